// Bytes we write parse in msgpack-cxx to the same values: a second, independent reader of the
// layouts the golden tables fix.

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <cstring>
#include <string>

#include "core/commands/command_data.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/core/formats/test_records.h"

namespace cairn::formats_test {
namespace {

::msgpack::object_handle Parse(const Bytes& b) {
  // unpack stops after the first value and moves offset past it, so leftover bytes would go
  // unnoticed without the check below. The handle owns the parsed tree, and string and binary
  // contents are copied into it. Callers may therefore pass a temporary, but must keep the handle
  // for as long as they hold references into the tree.
  size_t offset = 0;
  auto oh = ::msgpack::unpack(reinterpret_cast<const char*>(b.data()), b.size(), offset);
  EXPECT_EQ(offset, b.size()) << "one value, nothing after it";
  return oh;
}

// Precondition: o is BIN or STR. Whatever is not BIN is read through the str member of the union,
// which would be meaningless for another type. An empty value skips memcpy, as its pointers may be
// null.
Bytes RawOf(const ::msgpack::object& o) {
  const char* p = o.type == ::msgpack::type::BIN ? o.via.bin.ptr : o.via.str.ptr;
  const uint32_t n = o.type == ::msgpack::type::BIN ? o.via.bin.size : o.via.str.size;
  Bytes out(n);
  if (n != 0) std::memcpy(out.data(), p, n);
  return out;
}

TEST(FormatCrossCheck, CommandDataParsesToItsFields) {
  // The argument is itself a packed string, "abc", but it travels as four opaque bytes. The second
  // argument has 40 bytes, past the 31 that a one-byte string header can hold, so short and long
  // headers are both parsed.
  const Bytes arg = FromHex("a3 61 62 63");
  CommandData c = CommandData::Create(1700000000000LL, -33, -123456789, {arg, Bytes(40, std::byte{1})});
  c.ResultHash = 99999;
  for (auto options : {kGame, kNet}) {
    auto oh = Parse(formats::Write(c, options));
    const auto& a = oh.get().via.array;
    ASSERT_EQ(a.size, 5u);
    EXPECT_EQ(a.ptr[0].as<int64_t>(), c.Time);
    EXPECT_EQ(a.ptr[1].as<int32_t>(), -33);
    EXPECT_EQ(a.ptr[2].as<int32_t>(), -123456789);
    ASSERT_EQ(a.ptr[3].type, ::msgpack::type::ARRAY);
    ASSERT_EQ(a.ptr[3].via.array.size, 2u);
    const auto& e0 = a.ptr[3].via.array.ptr[0];
    // The old spec has no binary family, so byte arrays go out as strings there and as BIN under
    // the network options. RawOf evens out the difference, and the contents compare equal either
    // way.
    EXPECT_EQ(e0.type, options.OldSpec ? ::msgpack::type::STR : ::msgpack::type::BIN);
    EXPECT_EQ(RawOf(e0), arg);
    EXPECT_EQ(RawOf(a.ptr[3].via.array.ptr[1]), Bytes(40, std::byte{1}));
    EXPECT_EQ(a.ptr[4].as<int32_t>(), 99999);
  }
}

TEST(FormatCrossCheck, NestedRecordParsesToItsValues) {
  WorldState w;
  ItemStorage s;
  // Capacity is left at its default, which is the 10 expected in the second slot further down.
  s.Items->push_back({GameItemHashName(-70000), 3});
  w.Storages.Add(WithIdItemHashName(300), s);
  DoorState door;
  door.Hp = 4;
  door.Open = true;
  w.Objects.emplace(2, door);
  w.Timers.push_back({WithIdItemHashName(3), SharedLogicTimeStamp(1700000000000LL)});
  w.Precise = 1.0 / 3.0;
  w.Attack = {1.5f, 2};
  w.Types = {ItemType::None};

  auto oh = Parse(formats::Write(w, kGame));
  const auto& a = oh.get().via.array;
  // Slots follow the record's keys, not the order of the assignments above: Types is read from
  // slot 4, Precise from 6 and Attack from 9.
  ASSERT_EQ(a.size, 11u);
  // Storages: {300: [[[-70000, 3]], 10]}
  const auto& storages = a.ptr[0].via.map;
  ASSERT_EQ(storages.size, 1u);
  EXPECT_EQ(storages.ptr[0].key.as<int32_t>(), 300);
  const auto& storage = storages.ptr[0].val.via.array;
  EXPECT_EQ(storage.ptr[0].via.array.ptr[0].via.array.ptr[0].as<int32_t>(), -70000);
  EXPECT_EQ(storage.ptr[1].as<int32_t>(), 10);
  // Objects: {2: [3, [4, true]]}, the key in its five-byte form.
  const auto& union_ = a.ptr[1].via.map.ptr[0].val.via.array;
  ASSERT_EQ(union_.size, 2u);
  EXPECT_EQ(union_.ptr[0].as<int32_t>(), 3);
  EXPECT_EQ(union_.ptr[1].via.array.ptr[0].as<int32_t>(), 4);
  EXPECT_TRUE(union_.ptr[1].via.array.ptr[1].as<bool>());
  // Timers: [[3, 1700000000000]]
  EXPECT_EQ(a.ptr[2].via.array.ptr[0].via.array.ptr[1].as<int64_t>(), 1700000000000LL);
  EXPECT_EQ(a.ptr[4].via.array.ptr[0].as<int32_t>(), -1);
  // The slot is written as nil rather than left out, which keeps the later slots at their
  // positions.
  EXPECT_EQ(a.ptr[5].type, ::msgpack::type::NIL);
  // The type is checked as well as the value because as<double>() also converts narrower numbers.
  // For Attack's 1.5, exact in both widths, the type check is the one that tells float32 from
  // float64.
  EXPECT_EQ(a.ptr[6].type, ::msgpack::type::FLOAT64);
  EXPECT_EQ(a.ptr[6].as<double>(), 1.0 / 3.0);
  EXPECT_EQ(a.ptr[9].via.array.ptr[0].type, ::msgpack::type::FLOAT32);
  EXPECT_EQ(a.ptr[9].via.array.ptr[0].as<float>(), 1.5f);
}

TEST(FormatCrossCheck, MsgpackCxxBytesReadBack) {
  // msgpack-cxx packs the array form of a stack and a list of them; we read both.
  ::msgpack::sbuffer buf;
  ::msgpack::packer<::msgpack::sbuffer> pk(buf);
  // pack_array writes just a header, so the calls after it must supply exactly that many values.
  // Together they build [[[-70000, 200]], 500]: a storage of one stack, then its capacity.
  pk.pack_array(2);
  pk.pack_array(1);
  pk.pack_array(2);
  pk.pack(int64_t{-70000});
  // The unsigned arguments give the forms cc c8 and cd 01 f4, and the reader has to accept them
  // for Count and Capacity.
  pk.pack(uint8_t{200});
  pk.pack(uint16_t{500});
  Bytes b(buf.size());
  std::memcpy(b.data(), buf.data(), buf.size());
  auto storage = formats::Read<ItemStorage>(b, kGame);
  ASSERT_EQ(storage.Items->size(), 1u);
  EXPECT_EQ(storage.Items->at(0).Id.Value, -70000);
  EXPECT_EQ(storage.Items->at(0).Count, 200);
  EXPECT_EQ(storage.Capacity, 500);
}

}  // namespace
}  // namespace cairn::formats_test
