// The reading rules of the array form: missing positions keep constructor values, surplus and
// unknown positions are skipped, nil means absent for class records and fails for structs,
// hooks run, and writing then reading gives the same bytes again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/commands/command_data.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/core/formats/test_records.h"

namespace cairn::formats_test {
namespace {

using ::testing::HasSubstr;

// Reads a T and then an int32 that follows it, proving the reader stopped right after the T.
template <class T>
T ReadThenSentinel(std::string_view hex) {
  Bytes b = FromHex(std::string(hex) + " 2a");
  msgpack::Reader r(b, kGame);
  T value{};
  formats::ReadFrom(r, value);
  int32_t sentinel = 0;
  formats::ReadFrom(r, sentinel);
  EXPECT_EQ(sentinel, 42) << hex;
  EXPECT_TRUE(r.AtEnd()) << hex;
  return value;
}

TEST(FormatRecordRules, MissingPositionsKeepConstructorValues) {
  auto fromEmpty = FromHexAs<ItemStorage>("90");
  ASSERT_TRUE(fromEmpty.Items.has_value());  // the constructor's empty list, not absent
  EXPECT_TRUE(fromEmpty.Items->empty());
  EXPECT_EQ(fromEmpty.Capacity, 10);

  auto fromNil = FromHexAs<ItemStorage>("91 c0");
  EXPECT_FALSE(fromNil.Items.has_value());
  EXPECT_EQ(fromNil.Capacity, 10);

  EXPECT_EQ(FromHexAs<AttackInfo>("90"), (AttackInfo{0.0f, 0}));

  auto command = FromHexAs<CommandData>("94 01 02 03 90");
  EXPECT_EQ(command.Time, 1);
  EXPECT_EQ(command.CommandId, 3);
  EXPECT_EQ(command.ResultHash, 0);
  ASSERT_TRUE(command.Params.has_value());
  EXPECT_TRUE(command.Params->empty());
}

TEST(FormatRecordRules, SurplusAndGapPositionsAreSkippedWhole) {
  // Two surplus values, the second nested arrays and maps.
  auto stack = ReadThenSentinel<ItemsStack>("94 07 02 a3 61 62 63 92 81 01 92 02 03 de 00 01 c0 c0");
  EXPECT_EQ(stack.Id.Value, 7);
  EXPECT_EQ(stack.Count, 2);

  auto command = ReadThenSentinel<CommandData>("97 01 02 03 c0 04 05 92 06 07");
  EXPECT_EQ(command.ResultHash, 4);

  // Whatever stands at the gaps of a gapped record is skipped.
  auto g = ReadThenSentinel<GappedState>(
      "9a 81 a1 78 93 01 02 03 05 a1 62 c2 c0 cb 00 00 00 00 00 00 00 00 90 80 c3 07");
  EXPECT_EQ(g.A, 5);
  EXPECT_EQ(g.B, "b");
  EXPECT_FALSE(g.D.has_value());
  EXPECT_EQ(g.E, 7);
}

TEST(FormatRecordRules, NilIsAbsentForClassRecordsAndFailsForStructs) {
  EXPECT_FALSE(FromHexAs<Nullable<ItemStorage>>("c0").has_value());
  EXPECT_EQ(CauseOf([] { FromHexAs<CommandData>("c0"); }), "typecode is null, struct not supported");
  EXPECT_EQ(CauseOf([] { FromHexAs<AttackInfo>("c0"); }), "typecode is null, struct not supported");
  EXPECT_FALSE(FromHexAs<Nullable<AttackInfo>>("c0").has_value());
  // A struct inside a record names where it stood.
  EXPECT_EQ(CauseOf([] { FromHexAs<WorldState>("9a 80 80 90 80 90 c0 00 00 90 c0"); }),
            "Tests.WorldState.Attack: typecode is null, struct not supported");

  // A map value of a class record may be nil: an entry without a record.
  auto world = FromHexAs<WorldState>("91 81 05 c0");
  ASSERT_EQ(world.Storages.Count(), 1);
  EXPECT_FALSE(world.Storages.At(WithIdItemHashName(5)).has_value());
}

TEST(FormatRecordRules, RecordsWithoutMembersSkipWhateverStandsThere) {
  for (const char* hex : {"90", "92 01 02", "05", "81 01 02", "a3 61 62 63"}) ReadThenSentinel<Empty>(hex);
  EXPECT_FALSE(FromHexAs<Nullable<Empty>>("c0").has_value());
  EXPECT_TRUE(FromHexAs<Nullable<Empty>>("93 01 02 03").has_value());
}

TEST(FormatRecordRules, UnionReading) {
  // An unknown key: the body is skipped and the value is absent.
  auto unknown = ReadThenSentinel<Poly<ObjectState>>("92 d2 00 00 00 63 93 01 92 02 03 81 04 05");
  EXPECT_FALSE(unknown.HasValue());
  EXPECT_FALSE(ReadThenSentinel<Poly<ObjectState>>("c0").HasValue());

  auto chest = ReadThenSentinel<Poly<ObjectState>>("92 00 92 09 91 92 07 01");
  ASSERT_NE(chest.As<ChestState>(), nullptr);
  EXPECT_EQ(chest->Hp, 9);
  EXPECT_EQ(*chest.As<ChestState>()->Loot, (List<ItemsStack>{{GameItemHashName(7), 1}}));

  for (const char* hex : {"93 03 90 90", "91 03", "90"}) {
    EXPECT_EQ(CauseOf([&] { FromHexAs<Poly<ObjectState>>(hex); }),
              "Invalid Union data was detected. Type:global::Tests.LocationObjectState")
        << hex;
  }
}

TEST(FormatRecordRules, CollectionsAndPairs) {
  EXPECT_THAT(CauseOf([] { FromHexAs<Dictionary<int32_t, int32_t>>("82 01 02 01 03"); }),
              HasSubstr("same key"));
  EXPECT_THAT(CauseOf([] { FromHexAs<SortedMap<int32_t, int32_t>>("82 01 02 01 03"); }), HasSubstr("same key"));
  EXPECT_THAT(CauseOf([] { FromHexAs<KeyValuePair<int32_t, int32_t>>("93 01 02 03"); }),
              HasSubstr("KeyValuePair"));
  EXPECT_EQ(FromHexAs<List<int32_t>>("c0"), List<int32_t>{});  // nil for a never-absent list: empty
  EXPECT_EQ(FromHexAs<std::string>("c0"), "");
  EXPECT_FALSE(FromHexAs<Nullable<List<int32_t>>>("c0").has_value());

  // A sorted map writes in key order; a dictionary in its insertion order.
  EXPECT_EQ(HexOf(SortedMap<int32_t, bool>{{3, true}, {1, false}}), "82 01 c2 03 c3");
  Dictionary<int32_t, bool> d;
  d.Add(3, true);
  d.Add(1, false);
  EXPECT_EQ(HexOf(d), "82 03 c3 01 c2");
}

TEST(FormatRecordRules, HooksRunAroundTheRecord) {
  Hooked h;
  h.Parts = {1, 2, 3};
  EXPECT_EQ(HexOf(h), "92 93 01 02 03 06");
  EXPECT_EQ(h.Total, 6);
  auto back = FromHexAs<Hooked>("92 93 01 02 03 06");
  EXPECT_EQ(back.ReadCount, 1);
  EXPECT_FALSE(FromHexAs<Nullable<Hooked>>("c0").has_value());
}

TEST(FormatRecordRules, WrongTypesAndTruncationNameTheMember) {
  struct Case {
    const char* hex;
    const char* expected;
  } cases[] = {
      {"92 07 a1 61", "Tests.GameItemsStack.Count: "},
      {"92 07", "Tests.GameItemsStack: "},
      {"92 07 cd 01", "Tests.GameItemsStack.Count: "},
      {"92 07 ce 80 00 00 00", "Tests.GameItemsStack.Count: "},
      {"a1 61", "Tests.GameItemsStack: "},
      {"dc ff ff 01", "Tests.GameItemsStack: "},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(CauseOf([&] { FromHexAs<ItemsStack>(c.hex); }), HasSubstr(c.expected)) << c.hex;
  }
  // Nested: the path from the outside in.
  EXPECT_THAT(CauseOf([] { FromHexAs<ItemStorage>("91 91 92 07 c3"); }),
              HasSubstr("Tests.GameItemStorage.Items: Tests.GameItemsStack.Count: "));
  // The serializer's own message names the type it was asked for.
  try {
    FromHexAs<ItemStorage>("91 91 92 07 c3");
    FAIL();
  } catch (const formats::SerializationError& e) {
    EXPECT_EQ(e.TypeName(), "Tests.GameItemStorage");
    EXPECT_THAT(e.what(), HasSubstr("Failed to deserialize Tests.GameItemStorage value: "));
  }
}

TEST(FormatRecordRules, NestingIsBounded) {
  // 200 nested nodes take 400 steps, beyond the reader's limit of 256.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "91 91 ";
  deep += "91 90";
  EXPECT_THAT(CauseOf([&] { FromHexAs<Node>(deep); }), HasSubstr("nesting deeper"));
  std::string fine;
  for (int i = 0; i < 100; ++i) fine += "91 91 ";
  fine += "91 90";
  EXPECT_EQ(HexOf(FromHexAs<Node>(fine)), fine);
  // Unknown positions nested deeply are bounded too.
  EXPECT_FALSE(CauseOf([&] { FromHexAs<ItemsStack>("93 07 02 " + deep); }).empty());
  // A limit of 2 lets a record hold a list but not a list of records.
  EXPECT_NO_THROW(FromHexAs<ItemStorage>("91 90", kGame.WithMaxDepth(2)));
  EXPECT_FALSE(CauseOf([] { FromHexAs<ItemStorage>("91 91 90", kGame.WithMaxDepth(2)); }).empty());
}

// Every member at its longest form, and an array header of three bytes (21 positions).
struct Longest {
  int64_t Low = 0;
  uint64_t High = 0;
  double Real = 0;
  float Short = 0;
  std::string Text;
  List<bool> Flags;
  Dictionary<int64_t, std::string> Names;
  Poly<ObjectState> Object;
  Nullable<List<int64_t>> Maybe;
  int32_t Last = 0;
  CAIRN_RECORD(Longest, "Tests.Longest", Class, (0, Low), (1, High), (2, Real), (3, Short), (4, Text), (5, Flags),
               (6, Names), (7, Object), (8, Maybe), (20, Last));
};

// A record is written through room reserved from a bound of its size; values at their longest
// forms must fit it (the debug build checks every write against the room) and come out as
// they go in.
TEST(FormatRecordRules, LongestFormsWriteAndReadBack) {
  Longest v;
  v.Low = INT64_MIN;
  v.High = UINT64_MAX;
  v.Real = -1.5e300;
  v.Short = 3.5f;
  v.Text.assign(70'000, 't');
  v.Flags.assign(70'000, true);
  for (int64_t i = 0; i < 20; ++i) v.Names.Add(INT64_MIN + i, std::string(300, 'n'));
  ChestState chest;
  chest.Hp = INT32_MIN;
  chest.Loot.emplace(17, ItemsStack{});
  v.Object = std::move(chest);
  v.Maybe.emplace(16, INT64_MIN);
  v.Last = INT32_MIN;
  const List<Longest> list{v, Longest{}, v};
  for (const auto& options : {kGame, kNet}) {
    const Bytes bytes = formats::Write(list, options);
    const auto back = formats::Read<List<Longest>>(bytes, options);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].Low, INT64_MIN);
    EXPECT_EQ(back[2].High, UINT64_MAX);
    EXPECT_EQ(back[2].Text, v.Text);
    EXPECT_EQ(back[2].Flags, v.Flags);
    EXPECT_EQ(back[2].Names.Count(), 20);
    ASSERT_NE(back[2].Object.As<ChestState>(), nullptr);
    EXPECT_EQ(back[2].Object.As<ChestState>()->Loot->size(), 17u);
    EXPECT_EQ(back[2].Last, INT32_MIN);
    EXPECT_EQ(formats::Write(back, options), bytes) << "the same bytes again";
  }
}

// A record far larger than the one byte (nil) that stands for it.
struct Wide {
  std::string A, B, C, D, E;
  CAIRN_RECORD(Wide, "Tests.Wide", Class, (0, A), (1, B), (2, C), (3, D), (4, E));
};

// Mended: a few megabytes of nils made a hundred times as much memory, and the state list's
// reservation took any count the bytes allowed.
TEST(FormatRecordRules, WhatAReadMakesIsBoundedByItsInputSize) {
  auto nils = [](uint32_t n) {
    Bytes b{std::byte{0xdd}, std::byte(n >> 24), std::byte(n >> 16), std::byte(n >> 8), std::byte(n)};
    b.insert(b.end(), n, std::byte{0xc0});
    return b;
  };
  const Bytes many = nils(1'000'000);  // 160 MB of records from 1 MB
  EXPECT_THAT(CauseOf([&] { formats::Read<List<Wide>>(many, kGame); }), HasSubstr("bytes of memory"));
  EXPECT_EQ(formats::Read<List<Wide>>(nils(5'000), kGame).size(), 5'000u) << "within the allowance";
  try {
    formats::Read<List<Wide>>(many, kGame);
  } catch (const formats::SerializationError& e) {
    try {
      std::rethrow_exception(e.Cause());
    } catch (const msgpack::Error& cause) {
      EXPECT_EQ(cause.Code(), msgpack::ErrorCode::MemoryExceeded);
    }
  }
}

TEST(FormatRecordRules, RoundTripsOfNestedRecords) {
  WorldState w;
  ItemStorage s;
  s.Items->push_back({GameItemHashName(7), 3});
  s.Items->push_back({GameItemHashName(-70000), 1});
  w.Storages.Add(WithIdItemHashName(1), s);
  w.Storages.Add(WithIdItemHashName(-5), std::nullopt);
  w.Storages.Add(WithIdItemHashName(9), ItemStorage{std::nullopt, 0});
  ChestState chest;
  chest.Hp = 4;
  chest.Loot = List<ItemsStack>{{GameItemHashName(2), 2}};
  w.Objects.emplace(2, chest);
  w.Objects.emplace(1, DoorState{});
  w.Objects.emplace(3, Poly<ObjectState>{});
  w.Timers.push_back({WithIdItemHashName(3), SharedLogicTimeStamp(1700000000000LL)});
  w.Ticks[Stats::None] = {0.25f, -1.0f};
  w.Types = {ItemType::None, ItemType::Weapon};
  w.Blob = Bytes(40, std::byte{0xab});
  w.Precise = 1.0 / 3.0;
  w.Letter = u'\u263a';
  w.Flags = {true, false, true};
  w.Attack = {1.5f, 2};
  w.MaybeAttack = AttackInfo{0.0f, -1};

  for (auto options : {kGame, kNet}) {
    Bytes first = formats::Write(w, options);
    WorldState back = formats::Read<WorldState>(first, options);
    EXPECT_EQ(formats::Write(back, options), first);
    EXPECT_EQ(back.Storages, w.Storages);
    EXPECT_EQ(back.Timers.at(0).Value, w.Timers.at(0).Value);
    EXPECT_EQ(back.Ticks, w.Ticks);
    EXPECT_EQ(back.Types, w.Types);
    EXPECT_EQ(back.Blob, w.Blob);
    EXPECT_EQ(back.Precise, w.Precise);
    EXPECT_EQ(back.Letter, w.Letter);
    EXPECT_EQ(back.Flags, w.Flags);
    EXPECT_EQ(back.Attack, w.Attack);
    EXPECT_EQ(back.MaybeAttack, w.MaybeAttack);
    ASSERT_EQ(back.Objects.size(), 3u);
    EXPECT_NE(back.Objects.at(1).As<DoorState>(), nullptr);
    EXPECT_EQ(back.Objects.at(2).As<ChestState>()->Loot, chest.Loot);
    EXPECT_FALSE(back.Objects.at(3).HasValue());
    // The other option set reads the same bytes to the same record.
    EXPECT_EQ(formats::Write(formats::Read<WorldState>(first, options == kGame ? kNet : kGame), options), first);
  }
}

}  // namespace
}  // namespace cairn::formats_test
