#include "platform/msgpack/reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <msgpack.hpp>
#include <string>

#include "hex.h"
#include "int_cases.h"
#include "platform/msgpack/writer.h"

namespace cairn::msgpack {
namespace {

using testing::AsBytes;
using testing::FromHex;
using testing::ToHex;

std::vector<std::byte> Packed(const ::msgpack::sbuffer& buf) {
  auto p = reinterpret_cast<const std::byte*>(buf.data());
  return {p, p + buf.size()};
}

// Every integer of the table reads into every type it fits, from its shortest form; into the
// others it fails with an overflow error and leaves the position at the value.
TEST(MsgpackReader, IntegersReadIntoEveryTypeTheyFit) {
  for (const auto& c : testing::kIntCases) {
    SCOPED_TRACE(c.Name());
    auto bytes = FromHex(c.Hex);
    testing::ForEachIntegerType([&](auto t) {
      using T = decltype(t);
      Reader r(bytes);
      if (c.template FitsIn<T>()) {
        T v = r.ReadInteger<T>();
        EXPECT_TRUE(c.Negative ? std::cmp_equal(v, c.Signed()) : std::cmp_equal(v, c.Bits));
        EXPECT_TRUE(r.AtEnd());
      } else {
        try {
          r.ReadInteger<T>();
          ADD_FAILURE() << "read into " << sizeof(T) * 8 << "-bit type";
        } catch (const Error& e) {
          EXPECT_EQ(e.Code(), ErrorCode::Overflow);
          EXPECT_NE(std::string(e.what()).find("integer " + c.Name() + " at offset 0 does not fit"),
                    std::string::npos)
              << e.what();
          EXPECT_EQ(r.Position(), 0u);
        }
      }
    });
  }
}

// Wider forms than needed read back to the same value (msgpack-cxx's fixed-width packers).
TEST(MsgpackReader, NonShortestIntegerFormsReadBack) {
  ::msgpack::sbuffer buf;
  ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
  pk.pack_fix_uint8(5);
  pk.pack_fix_uint16(5);
  pk.pack_fix_uint32(5);
  pk.pack_fix_uint64(5);
  pk.pack_fix_int8(5);
  pk.pack_fix_int16(5);
  pk.pack_fix_int32(5);
  pk.pack_fix_int64(5);
  pk.pack_fix_int8(-5);
  pk.pack_fix_int16(-5);
  pk.pack_fix_int32(-5);
  pk.pack_fix_int64(-5);
  auto bytes = Packed(buf);
  Reader r(bytes);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.ReadUInt8(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.ReadInt8(), -5);
  EXPECT_TRUE(r.AtEnd());

  auto hash = FromHex("ce 00 00 00 05");  // a state hash in a non-shortest form
  EXPECT_EQ(Reader(hash).ReadInt32(), 5);
  auto key = FromHex("d2 00 00 00 03");  // a union key, fixed form and shortest form
  EXPECT_EQ(Reader(key).ReadInt32(), 3);
}

TEST(MsgpackReader, PeekFormatKeepsTheHeaderWidth) {
  struct Case {
    uint8_t code;
    Format format;
  } cases[] = {{0x00, Format::PositiveFixInt}, {0x7f, Format::PositiveFixInt}, {0x80, Format::FixMap},
               {0x8f, Format::FixMap},         {0x90, Format::FixArray},       {0x9f, Format::FixArray},
               {0xa0, Format::FixStr},         {0xbf, Format::FixStr},         {0xc0, Format::Nil},
               {0xc1, Format::NeverUsed},      {0xc2, Format::False},          {0xc3, Format::True},
               {0xc4, Format::Bin8},           {0xc5, Format::Bin16},          {0xc6, Format::Bin32},
               {0xc7, Format::Ext8},           {0xc8, Format::Ext16},          {0xc9, Format::Ext32},
               {0xca, Format::Float32},        {0xcb, Format::Float64},        {0xcc, Format::UInt8},
               {0xcd, Format::UInt16},         {0xce, Format::UInt32},         {0xcf, Format::UInt64},
               {0xd0, Format::Int8},           {0xd1, Format::Int16},          {0xd2, Format::Int32},
               {0xd3, Format::Int64},          {0xd4, Format::FixExt1},        {0xd5, Format::FixExt2},
               {0xd6, Format::FixExt4},        {0xd7, Format::FixExt8},        {0xd8, Format::FixExt16},
               {0xd9, Format::Str8},           {0xda, Format::Str16},          {0xdb, Format::Str32},
               {0xdc, Format::Array16},        {0xdd, Format::Array32},        {0xde, Format::Map16},
               {0xdf, Format::Map32},          {0xe0, Format::NegativeFixInt}, {0xff, Format::NegativeFixInt}};
  for (const auto& c : cases) {
    std::byte b{c.code};
    Reader r({&b, 1});
    EXPECT_EQ(r.PeekFormat(), c.format) << std::hex << int{c.code};
    EXPECT_EQ(r.Position(), 0u);
  }
  // Every byte classifies the way msgpack-cxx's unpacker types the value it starts.
  EXPECT_EQ(TypeOf(FormatOf(0xd2)), Type::Integer);
  EXPECT_EQ(TypeOf(FormatOf(0xd9)), Type::String);
  EXPECT_EQ(TypeOf(FormatOf(0xc5)), Type::Binary);
  EXPECT_EQ(TypeOf(FormatOf(0xc1)), Type::Invalid);
}

TEST(MsgpackReader, NilBoolAndFloats) {
  auto bytes = FromHex("c0 c2 c3 c0 01");
  Reader r(bytes);
  EXPECT_TRUE(r.TryReadNil());
  EXPECT_FALSE(r.TryReadNil());  // leaves the bool in place
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_FALSE(r.ReadBool());
  EXPECT_TRUE(r.ReadBool());
  r.ReadNil();
  EXPECT_THROW(r.ReadBool(), Error);  // only c2 and c3 are booleans
  EXPECT_EQ(r.ReadInt32(), 1);

  // A float accepts float32, float64 and any integer form.
  auto floats = FromHex("ca 3f c0 00 00  cb 3f f8 00 00 00 00 00 00  05  ff  cd 01 2c  ca 7f c0 01 23");
  Reader f(floats);
  EXPECT_EQ(f.ReadFloat32(), 1.5f);
  EXPECT_EQ(f.ReadFloat32(), 1.5f);
  EXPECT_EQ(f.ReadFloat32(), 5.0f);
  EXPECT_EQ(f.ReadFloat32(), -1.0f);
  EXPECT_EQ(f.ReadFloat32(), 300.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(f.ReadFloat32()), 0x7fc00123u);
  Reader d(floats);
  EXPECT_EQ(d.ReadFloat64(), 1.5);
  EXPECT_EQ(d.ReadFloat64(), 1.5);
  EXPECT_EQ(d.ReadFloat64(), 5.0);
  EXPECT_EQ(d.ReadFloat64(), -1.0);
  auto text = FromHex("a1 61");
  EXPECT_THROW(Reader(text).ReadFloat32(), Error);
}

// Reading accepts every string form, and every byte-array form but str8, in either mode.
TEST(MsgpackReader, StringAndByteArrayForms) {
  struct Case {
    const char* hex;
    bool as_string;
    bool as_bytes;
  } cases[] = {
      {"a2 68 69", true, true},                 // fixstr / fixraw
      {"d9 02 68 69", true, false},             // str8: never a byte array
      {"da 00 02 68 69", true, true},           // str16 / raw16
      {"db 00 00 00 02 68 69", true, true},     // str32 / raw32
      {"c4 02 68 69", false, true},             // bin8
      {"c5 00 02 68 69", false, true},          // bin16
      {"c6 00 00 00 02 68 69", false, true},    // bin32
  };
  for (Options options : {Options::Standard(), Options::OldSpecMode()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.hex);
      auto bytes = FromHex(c.hex);
      Reader s(bytes, options);
      if (c.as_string) {
        EXPECT_EQ(s.ReadString(), "hi");
        EXPECT_TRUE(s.AtEnd());
      } else {
        EXPECT_THROW(s.ReadString(), Error);
        EXPECT_EQ(s.Position(), 0u);
      }
      Reader b(bytes, options);
      if (c.as_bytes) {
        EXPECT_EQ(ToHex(b.ReadBytes()), "68 69");
        EXPECT_TRUE(b.AtEnd());
      } else {
        EXPECT_THROW(b.ReadBytes(), Error);
        EXPECT_EQ(b.Position(), 0u);
      }
    }
  }
  auto nils = FromHex("c0 c0 a0 a0");
  Reader n(nils);
  EXPECT_EQ(n.ReadNullableString(), std::nullopt);
  EXPECT_EQ(n.ReadNullableBytes(), std::nullopt);
  EXPECT_EQ(n.ReadNullableString(), std::optional<std::string>(""));
  EXPECT_EQ(n.ReadNullableBytes(), std::optional<std::vector<std::byte>>(std::vector<std::byte>{}));
}

// What either option set writes reads back under either, at every header boundary.
TEST(MsgpackReader, EitherModeReadsWhatEitherWrites) {
  for (size_t length : {0, 3, 20, 31, 32, 40, 255, 256, 65535, 65536}) {
    std::string text(length, 'z');
    for (Options writing : {Options::Standard(), Options::OldSpecMode()}) {
      Writer w(writing);
      w.WriteString(text);
      w.WriteBytes(AsBytes(text));
      for (Options reading : {Options::Standard(), Options::OldSpecMode()}) {
        Reader r(w.Bytes(), reading);
        EXPECT_EQ(r.ReadRawStringView(), text);
        auto b = r.ReadBytesView();
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), text);
        EXPECT_TRUE(r.AtEnd());
      }
    }
  }
}

TEST(MsgpackReader, ContainerHeaders) {
  auto bytes = FromHex("92 01 02  dc 00 01 03  dd 00 00 00 01 04  82 01 02 03 04  de 00 01 05 06  df 00 00 00 00");
  Reader r(bytes);
  EXPECT_EQ(r.ReadArrayHeader(), 2u);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_EQ(r.ReadInt32(), 2);
  EXPECT_EQ(r.ReadArrayHeader(), 1u);
  r.Skip();
  EXPECT_EQ(r.ReadArrayHeader(), 1u);
  r.Skip();
  EXPECT_EQ(r.ReadMapHeader(), 2u);
  for (int i = 0; i < 4; ++i) r.Skip();
  EXPECT_EQ(r.ReadMapHeader(), 1u);
  r.Skip();
  r.Skip();
  EXPECT_EQ(r.ReadMapHeader(), 0u);
  EXPECT_TRUE(r.AtEnd());

  auto map = FromHex("80");
  EXPECT_THROW(Reader(map).ReadArrayHeader(), Error);
  auto array = FromHex("90");
  EXPECT_THROW(Reader(array).ReadMapHeader(), Error);
}

// Skip passes over one whole value of every form, and the value after it reads correctly.
TEST(MsgpackReader, SkipPassesOverOneWholeValueOfEveryForm) {
  const char* values[] = {
      "c0", "c2", "c3", "00", "7f", "e0", "ff", "cc ff", "cd 01 2c", "ce 00 01 00 00",
      "cf 00 00 00 01 00 00 00 00", "d0 df", "d1 ff 38", "d2 80 00 00 00", "d3 80 00 00 00 00 00 00 00",
      "ca 3f c0 00 00", "cb 3f f8 00 00 00 00 00 00", "a0", "a3 61 62 63", "d9 01 61", "da 00 01 61",
      "db 00 00 00 01 61", "c4 00", "c4 01 2a", "c5 00 01 2a", "c6 00 00 00 01 2a", "d4 01 2a",
      "d5 01 2a 2a", "d6 01 2a 2a 2a 2a", "d7 01 00 00 00 00 00 00 00 00",
      "d8 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "c7 00 01", "c7 02 01 2a 2a",
      "c8 00 01 01 2a", "c9 00 00 00 01 01 2a", "90", "93 01 a1 61 c0", "dc 00 02 01 02",
      "dd 00 00 00 01 90", "80", "81 a1 6b 92 01 91 80", "de 00 01 01 02", "df 00 00 00 01 c0 c0",
      // A record with nested arrays and maps in surplus positions, as a newer writer would add.
      "95 01 92 93 01 02 03 81 a1 6b 91 91 90 c4 02 00 00 d6 ff 00 00 00 00 c0",
  };
  for (const char* v : values) {
    SCOPED_TRACE(v);
    auto bytes = FromHex(std::string(v) + " 2a");
    Reader r(bytes);
    r.Skip();
    EXPECT_EQ(r.Remaining(), 1u);
    EXPECT_EQ(r.ReadInt32(), 42);
    // msgpack-cxx's unpacker agrees on where the value ends.
    std::size_t off = 0;
    ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), off);
    EXPECT_EQ(off, bytes.size() - 1);
  }
}

TEST(MsgpackReader, DepthGuardCountsStepsAndGivesThemBack) {
  auto bytes = FromHex("91 91 91 00  91 91 91 91 00");
  Reader r(bytes, Options::Standard().WithMaxDepth(3));
  r.Skip();  // three levels fit a limit of three
  EXPECT_EQ(r.Position(), 4u);
  EXPECT_THROW(r.Skip(), Error);

  Reader g(bytes, Options::Standard().WithMaxDepth(2));
  {
    auto outer = g.EnterNesting();
    EXPECT_EQ(g.Depth(), 1u);
    {
      auto inner = g.EnterNesting();
      EXPECT_EQ(g.Depth(), 2u);
      EXPECT_THROW((void)g.EnterNesting(), Error);
      EXPECT_EQ(g.Depth(), 2u);
    }
    EXPECT_EQ(g.Depth(), 1u);
    // A skip inside one step has one level left: the first array nests three deep.
    try {
      g.Skip();
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.Code(), ErrorCode::DepthExceeded);
      EXPECT_STREQ(e.what(), "MessagePack: nesting deeper than 2 levels at offset 1");
    }
  }
  EXPECT_EQ(g.Depth(), 0u);

  Reader zero(bytes, Options::Standard().WithMaxDepth(0));
  EXPECT_THROW(zero.Skip(), Error);
  auto scalar = FromHex("05");
  Reader zs(scalar, Options::Standard().WithMaxDepth(0));
  zs.Skip();  // scalars take no step
  EXPECT_TRUE(zs.AtEnd());
}

// A reader over a window of a larger array never reads past the window's end.
TEST(MsgpackReader, ReadsOnlyItsWindow) {
  auto bytes = FromHex("00 01 02 03 04 05 06 07 08 09  ce 00 00 01 2c 05");
  std::span<const std::byte> all(bytes);
  Reader exact(all.subspan(10, 5));
  EXPECT_EQ(exact.ReadInt32(), 300);
  EXPECT_TRUE(exact.AtEnd());
  Reader window(all.subspan(10, 4));  // the value needs a fifth byte
  EXPECT_EQ(window.Remaining(), 4u);
  EXPECT_THROW(window.ReadInt32(), Error);
  EXPECT_THROW(Reader(all.subspan(10, 4)).Skip(), Error);
  Reader first(all.subspan(9, 2));  // bytes after the first value are not examined
  EXPECT_EQ(first.ReadInt32(), 9);
  EXPECT_EQ(first.Remaining(), 1u);
}

TEST(MsgpackReader, ErrorContextIsPrefixed) {
  auto bytes = FromHex("a1 61");
  try {
    Reader(bytes).ReadInt32();
    FAIL();
  } catch (Error& e) {
    e.AddContext("MoneyModuleState.Coins");
    EXPECT_STREQ(e.what(), "MoneyModuleState.Coins: MessagePack: expected int32 at offset 0, found fixstr (0xa1)");
    EXPECT_EQ(e.Offset(), 0u);
  }
}

}  // namespace
}  // namespace cairn::msgpack
