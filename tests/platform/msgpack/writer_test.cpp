/*
 * Checks the exact bytes Writer produces, mostly as hex text compared with literal tables and with
 * what msgpack-cxx packs for the same input. Written runs a callback on a fresh Writer and returns
 * its bytes as hex, and CxxHex does the same for a reference buffer, so the two can be compared as
 * strings. The tables sit on the boundaries where a longer header takes over. The last test
 * compares raw bytes instead, over a long mixed run, and then checks that one Writer can be reused
 * after TakeBytes and Clear.
 */
#include "platform/msgpack/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <msgpack.hpp>
#include <string>

#include "hex.h"
#include "int_cases.h"

namespace cairn::msgpack {
namespace {

using testing::AsBytes;
using testing::FromHex;
using testing::ToHex;

std::string CxxHex(const ::msgpack::sbuffer& buf) {
  return ToHex({reinterpret_cast<const std::byte*>(buf.data()), buf.size()});
}

// Each call gets its own Writer, so the result holds just what this callback wrote, under Standard
// options unless told otherwise.
template <class F>
std::string Written(F&& write, Options options = Options::Standard()) {
  Writer w(options);
  write(w);
  return ToHex(w.Bytes());
}

// Integers take their shortest form whatever the declared width, and msgpack-cxx's packer
// agrees byte for byte.
TEST(MsgpackWriter, IntegersTakeShortestFormAtEveryWidth) {
  for (const auto& c : testing::kIntCases) {
    SCOPED_TRACE(c.Name());
    testing::ForEachIntegerType([&](auto t) {
      using T = decltype(t);
      // Types that cannot hold the value are left out; the cast below would change it.
      if (!c.template FitsIn<T>()) return;
      // For negative cases the cast relies on Bits holding the 64-bit two's complement pattern:
      // 0xfffffffffffffffb narrows to -5 as an int8_t.
      EXPECT_EQ(Written([&](Writer& w) { w.WriteInteger(static_cast<T>(c.Bits)); }), c.Hex)
          << "declared " << sizeof(T) * 8 << "-bit " << (std::is_signed_v<T> ? "signed" : "unsigned");
    });
    ::msgpack::sbuffer buf;
    ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
    // The sign picks the packer, because pack_uint64 would take a negative number's bits as a huge
    // positive value.
    if (c.Negative)
      pk.pack_int64(c.Signed());
    else
      pk.pack_uint64(c.Bits);
    EXPECT_EQ(CxxHex(buf), c.Hex);
  }
}

// The fixed form is d2 and four big-endian bytes whatever the value. Key 3 takes d2 00 00 00 03
// here, where WriteInteger would write the single byte 03.
TEST(MsgpackWriter, UnionKeysTakeTheFiveByteInt32Form) {
  struct Case {
    int32_t key;
    const char* hex;
  } cases[] = {{3, "d2 00 00 00 03"},
               {0, "d2 00 00 00 00"},
               {-1, "d2 ff ff ff ff"},
               {300, "d2 00 00 01 2c"},
               {std::numeric_limits<int32_t>::min(), "d2 80 00 00 00"},
               {std::numeric_limits<int32_t>::max(), "d2 7f ff ff ff"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](Writer& w) { w.WriteInt32Fixed(c.key); }), c.hex);
    ::msgpack::sbuffer buf;
    ::msgpack::packer<::msgpack::sbuffer>(&buf).pack_fix_int32(c.key);
    EXPECT_EQ(CxxHex(buf), c.hex);
  }
}

TEST(MsgpackWriter, NilBoolAndFloats) {
  EXPECT_EQ(Written([](Writer& w) { w.WriteNil(); }), "c0");
  EXPECT_EQ(Written([](Writer& w) { w.WriteBool(false); }), "c2");
  EXPECT_EQ(Written([](Writer& w) { w.WriteBool(true); }), "c3");

  struct F32 {
    float v;
    const char* hex;
  } f32[] = {{1.5f, "ca 3f c0 00 00"},
             {0.0f, "ca 00 00 00 00"},
             {-0.0f, "ca 80 00 00 00"},
             {-2.25f, "ca c0 10 00 00"},
             {std::numeric_limits<float>::infinity(), "ca 7f 80 00 00"},
             {std::numeric_limits<float>::denorm_min(), "ca 00 00 00 01"}};
  for (const auto& c : f32) {
    Writer w;
    w.WriteFloat32(c.v);
    EXPECT_EQ(ToHex(w.Bytes()), c.hex);
    auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(w.Bytes().data()), w.Size());
    // The type is asserted before via.f64 is read, since that union member is meaningful just for
    // floats.
    ASSERT_EQ(handle.get().type, ::msgpack::type::FLOAT32);
    // Compared as bits because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(handle.get().via.f64)), std::bit_cast<uint32_t>(c.v));
  }
  // Floats stay float32 even when they hold an integral value. (msgpack-cxx's packer would
  // write 3.0f as the integer 03 and -0.0f as 00, losing the sign: we write floats ourselves.)
  EXPECT_EQ(Written([](Writer& w) { w.WriteFloat32(3.0f); }), "ca 40 40 00 00");
  {
    ::msgpack::sbuffer buf;
    ::msgpack::packer<::msgpack::sbuffer>(&buf).pack_float(3.0f);
    // Pins the library behaviour described above; it is the reason float bytes are checked against
    // literals and not against this packer.
    EXPECT_EQ(CxxHex(buf), "03");
  }
  EXPECT_EQ(Written([](Writer& w) { w.WriteFloat64(1.5); }), "cb 3f f8 00 00 00 00 00 00");
  EXPECT_EQ(Written([](Writer& w) { w.WriteFloat64(-0.0); }), "cb 80 00 00 00 00 00 00 00");
  // NaN payload bits pass through unchanged.
  EXPECT_EQ(Written([](Writer& w) { w.WriteFloat32(std::bit_cast<float>(uint32_t{0x7fc00123})); }),
            "ca 7f c0 01 23");
}

// The header each option set chooses for strings and byte arrays, at every length boundary.
TEST(MsgpackWriter, StringAndByteArrayHeadersPerOptionSet) {
  // Headers only; the payload's hex is appended later. The old columns agree with each other
  // because OldSpec writes strings and byte arrays alike. At length 32 they go straight to da 00
  // 20, having no 8-bit length form, while bin_standard uses c4 even for length 0.
  struct Case {
    size_t length;
    const char* str_standard;
    const char* str_old;
    const char* bin_standard;
    const char* bin_old;
  } cases[] = {
      {0, "a0", "a0", "c4 00", "a0"},
      {3, "a3", "a3", "c4 03", "a3"},
      {20, "b4", "b4", "c4 14", "b4"},
      {31, "bf", "bf", "c4 1f", "bf"},
      {32, "d9 20", "da 00 20", "c4 20", "da 00 20"},
      {40, "d9 28", "da 00 28", "c4 28", "da 00 28"},
      {255, "d9 ff", "da 00 ff", "c4 ff", "da 00 ff"},
      {256, "da 01 00", "da 01 00", "c5 01 00", "da 01 00"},
      {65535, "da ff ff", "da ff ff", "c5 ff ff", "da ff ff"},
      {65536, "db 00 01 00 00", "db 00 01 00 00", "c6 00 01 00 00", "db 00 01 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // A repeating alphabet makes most misplaced or repeated chunks show up, which a payload of one
    // repeated letter would hide.
    for (size_t i = 0; i < c.length; ++i) text[i] = static_cast<char>('a' + i % 26);
    std::span<const std::byte> payload = AsBytes(text);
    // The separating space belongs to the payload, so an empty one adds nothing: length 3 gives
    // "a3 61 62 63" and length 0 just "a0".
    std::string payload_hex = c.length == 0 ? "" : " " + ToHex(payload);

    auto check = [&](Options options, bool bytes, const char* header) {
      Writer w(options);
      if (bytes)
        w.WriteBytes(payload);
      else
        w.WriteString(text);
      EXPECT_EQ(ToHex(w.Bytes()), header + payload_hex) << (options.OldSpec ? "old spec " : "standard ")
                                                        << (bytes ? "bytes" : "string");
      // msgpack-cxx's packer writes the same: str / bin headers, or the older MessagePack format's raw.
      ::msgpack::sbuffer buf;
      ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
      auto n = static_cast<uint32_t>(c.length);
      // OldSpec is tested before the bytes flag because in that mode the flag makes no difference
      // to the output.
      if (options.OldSpec) {
        pk.pack_v4raw(n);
        pk.pack_v4raw_body(text.data(), n);
      } else if (bytes) {
        pk.pack_bin(n);
        pk.pack_bin_body(text.data(), n);
      } else {
        pk.pack_str(n);
        pk.pack_str_body(text.data(), n);
      }
      EXPECT_EQ(CxxHex(buf), ToHex(w.Bytes()));
    };
    check(Options::Standard(), false, c.str_standard);
    // Network has no columns of its own: it must choose the same headers as Standard.
    check(Options::Network(), false, c.str_standard);
    check(Options::OldSpecMode(), false, c.str_old);
    check(Options::Standard(), true, c.bin_standard);
    check(Options::Network(), true, c.bin_standard);
    check(Options::OldSpecMode(), true, c.bin_old);
  }
}

TEST(MsgpackWriter, ContainerHeaders) {
  // Arrays and maps have no 8-bit count form, so 16 entries go directly from the one-byte header
  // to dc 00 10 or de 00 10. Headers are written without elements, which is what makes the count
  // of 4294967295 practical to test.
  struct Case {
    size_t count;
    const char* array;
    const char* map;
  } cases[] = {{0, "90", "80"},
               {1, "91", "81"},
               {15, "9f", "8f"},
               {16, "dc 00 10", "de 00 10"},
               {65535, "dc ff ff", "de ff ff"},
               {65536, "dd 00 01 00 00", "df 00 01 00 00"},
               {4294967295u, "dd ff ff ff ff", "df ff ff ff ff"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](Writer& w) { w.WriteArrayHeader(c.count); }), c.array);
    EXPECT_EQ(Written([&](Writer& w) { w.WriteMapHeader(c.count); }), c.map);
    ::msgpack::sbuffer a, m;
    ::msgpack::packer<::msgpack::sbuffer>(&a).pack_array(static_cast<uint32_t>(c.count));
    ::msgpack::packer<::msgpack::sbuffer>(&m).pack_map(static_cast<uint32_t>(c.count));
    EXPECT_EQ(CxxHex(a), c.array);
    EXPECT_EQ(CxxHex(m), c.map);
  }
  Writer w;
  // 2^32 is one more than a 32-bit count can hold. Size staying 0 shows that the call throws
  // before it puts any byte in the buffer.
  EXPECT_THROW(w.WriteArrayHeader(size_t{1} << 32), Error);
  EXPECT_THROW(w.WriteMapHeader(size_t{1} << 32), Error);
  EXPECT_EQ(w.Size(), 0u);
}

// Whole values as the game and network serializers lay them out.
TEST(MsgpackWriter, WholeValuesOfBothOptionSets) {
  // A one-member record holding 1,000: an array of 1 with the uint16 form.
  EXPECT_EQ(Written([](Writer& w) {
              w.WriteArrayHeader(1);
              // Declared as 64-bit, yet 1000 is 0x03e8 and fits the uint16 form: cd 03 e8.
              w.WriteInteger(int64_t{1000});
            }),
            "91 cd 03 e8");
  EXPECT_EQ(Written([](Writer& w) { w.WriteString("abc"); }, Options::OldSpecMode()), "a3 61 62 63");
  // An enum whose 8-bit value 255 is its "none", and a 32-bit enum at -1.
  EXPECT_EQ(Written([](Writer& w) { w.WriteInteger(uint8_t{255}); }), "cc ff");
  // Signedness decides the form: -1 is a one-byte negative fixint, while the unsigned 255 above
  // needs cc in front of the same ff.
  EXPECT_EQ(Written([](Writer& w) { w.WriteInteger(int32_t{-1}); }), "ff");

  // A six-position request carrying two bytes of operation data: bin header on the network,
  // fixstr header in OldSpec mode.
  auto request = [](Writer& w) {
    w.WriteArrayHeader(6);
    w.WriteInteger(uint8_t{1});
    w.WriteInteger(int64_t{1234});
    w.WriteInteger(uint8_t{4});
    auto data = FromHex("91 90");
    // data dies when the callback returns, and Written reads the buffer after that, so the
    // expected hex also depends on WriteBytes having copied the payload.
    w.WriteBytes(data);
    w.WriteInteger(int32_t{0});
    w.WriteNil();
  };
  // The two results differ in the byte array's header alone, c4 02 against a2; the integers and
  // the nil are the same in both modes.
  EXPECT_EQ(Written(request, Options::Network()), "96 01 cd 04 d2 04 c4 02 91 90 00 c0");
  EXPECT_EQ(Written(request, Options::OldSpecMode()), "96 01 cd 04 d2 04 a2 91 90 00 c0");
}

TEST(MsgpackWriter, BufferGrowsAndHandsOverExactlyTheBytesWritten) {
  Writer w(Options::OldSpecMode());
  ::msgpack::sbuffer buf;
  ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
  for (uint32_t i = 0; i < 20000; ++i) {
    // Unsigned multiplication wraps modulo 2^32, which scatters the values over the 32-bit range
    // and mixes integer forms of different lengths.
    uint32_t v = i * 2654435761u;
    w.WriteInteger(v);
    pk.pack_uint32(v);
    // Lengths cycle through 0 to 69, crossing from the one-byte header to the three-byte one at
    // 32, so writes of many sizes meet the buffer's growth points.
    std::string s(i % 70, 'q');
    w.WriteString(s);
    pk.pack_v4raw(static_cast<uint32_t>(s.size()));
    pk.pack_v4raw_body(s.data(), static_cast<uint32_t>(s.size()));
  }
  ASSERT_EQ(w.Size(), buf.size());
  // Taking the bytes also empties the writer, so its size has to be compared before this call.
  std::vector<std::byte> out = w.TakeBytes();
  ASSERT_EQ(out.size(), buf.size());
  EXPECT_EQ(std::memcmp(out.data(), buf.data(), buf.size()), 0);
  EXPECT_EQ(w.Size(), 0u);

  // The writer is usable again after handing its bytes over, and after Clear.
  w.WriteInteger(7);
  // Drops the 7 just written. Had Clear kept it, the final hex would be "07 08".
  w.Clear();
  w.WriteInteger(8);
  EXPECT_EQ(ToHex(w.TakeBytes()), "08");
}

}  // namespace
}  // namespace cairn::msgpack
