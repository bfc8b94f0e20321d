// The byte layouts of ids, time stamps, enums, records, unions, collections, byte arrays and
// strings, as golden tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/command_data.h"
#include "core/logic/commands_history_module.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/core/formats/test_records.h"

namespace cairn::formats_test {
namespace {

using ::testing::HasSubstr;

// The value is 64 bits wide so that one table type serves both ids and time stamps. The hex is
// compared as text, so its spacing and lower case must match what ToHex prints.
struct IntCase {
  int64_t value;
  const char* hex;
};

// The rows sit on both sides of each change of width: 127 and 128, 255 and 256, 65535 and 65536,
// then -32 and -33, -128 and -129, -32768 and -32769. Positive values take the unsigned codes, so
// 300, which is 0x012c, is cd 01 2c; negative ones below -32 take the signed codes d0, d1 and d2.
TEST(FormatGolden, IdsAreOneBareIntegerInShortestForm) {
  const IntCase cases[] = {
      {0, "00"},          {5, "05"},          {127, "7f"},
      {128, "cc 80"},     {255, "cc ff"},     {256, "cd 01 00"},
      {300, "cd 01 2c"},  {65535, "cd ff ff"}, {65536, "ce 00 01 00 00"},
      {2147483647, "ce 7f ff ff ff"},         {-1, "ff"},
      {-32, "e0"},        {-33, "d0 df"},     {-128, "d0 80"},
      {-129, "d1 ff 7f"}, {-200, "d1 ff 38"}, {-32768, "d1 80 00"},
      {-32769, "d2 ff ff 7f ff"},             {-2147483648LL, "d2 80 00 00 00"},
  };
  for (const auto& c : cases) {
    // The cast loses nothing as long as each row stays within int32, whose two limits are in the
    // table.
    const auto v = static_cast<int32_t>(c.value);
    EXPECT_EQ(HexOf(GameItemHashName(v)), c.hex) << c.value;
    EXPECT_EQ(HexOf(WithIdItemHashName(v), kNet), c.hex) << c.value;
    EXPECT_EQ(FromHexAs<GameItemHashName>(c.hex).Value, v) << c.value;
  }
}

// The rows beyond 32 bits matter most here: 4294967295 is the last value to fit ce, and one more
// needs cf with eight bytes. On the negative side -2147483649, one below the int32 minimum, needs
// d3.
TEST(FormatGolden, TimeStampsAreOneBareIntegerInShortestForm) {
  const IntCase cases[] = {
      {0, "00"},
      {-1, "ff"},
      {65535, "cd ff ff"},
      {4294967295LL, "ce ff ff ff ff"},
      {4294967296LL, "cf 00 00 00 01 00 00 00 00"},
      {1700000000000LL, "cf 00 00 01 8b cf e5 68 00"},
      {-2147483649LL, "d3 ff ff ff ff 7f ff ff ff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexOf(SharedLogicTimeStamp(c.value)), c.hex) << c.value;
    EXPECT_EQ(FromHexAs<SharedLogicTimeStamp>(c.hex).Value, c.value) << c.value;
  }
}

TEST(FormatGolden, IdsAndTimeStampsReadFromAnyIntegerForm) {
  EXPECT_EQ(FromHexAs<GameItemHashName>("d3 00 00 00 00 00 00 00 05").Value, 5);
  EXPECT_EQ(FromHexAs<GameItemHashName>("ce 00 00 00 05").Value, 5);
  // 0x80000000 is one past the int32 maximum, so the same five bytes are a valid time stamp here
  // and a range error for an id on the next line. The cf value after that is 2 to the power 63,
  // one past the int64 maximum.
  EXPECT_EQ(FromHexAs<SharedLogicTimeStamp>("ce 80 00 00 00").Value, 2147483648LL);
  EXPECT_THAT(CauseOf([] { FromHexAs<GameItemHashName>("ce 80 00 00 00"); }), HasSubstr("int32"));
  EXPECT_THAT(CauseOf([] { FromHexAs<SharedLogicTimeStamp>("cf 80 00 00 00 00 00 00 00"); }),
              HasSubstr("int64"));
  // Nil is not an id nor a time stamp, and not the struct-record error either.
  for (const char* hex : {"c0", "a1 61", "ca 00 00 00 00", "c3", "90"}) {
    // The inputs are nil, the string "a", a float32 zero, true and an empty array. CauseOf returns
    // an empty text when the call succeeds, so a non-empty one shows that the value was refused.
    std::string id = CauseOf([&] { FromHexAs<GameItemHashName>(hex); });
    std::string ts = CauseOf([&] { FromHexAs<SharedLogicTimeStamp>(hex); });
    EXPECT_FALSE(id.empty()) << hex;
    EXPECT_FALSE(ts.empty()) << hex;
    EXPECT_THAT(id, ::testing::Not(HasSubstr("typecode is null"))) << hex;
  }
}

TEST(FormatGolden, IdsAndTimeStampsStayBareInsideCollections) {
  // The bytes follow the insertion order: 82 for two entries, then cd 01 2c with c3 for 300 and
  // true, then ff with c2 for -1 and false. An id serves as a map key without any wrapping of its
  // own. The pair further down is an array of two.
  Dictionary<WithIdItemHashName, bool> byId;
  byId.Add(WithIdItemHashName(300), true);
  byId.Add(WithIdItemHashName(-1), false);
  EXPECT_EQ(HexOf(byId), "82 cd 01 2c c3 ff c2");
  EXPECT_EQ(HexOf(List<GameItemHashName>{7, 128}), "92 07 cc 80");
  EXPECT_EQ(HexOf(KeyValuePair<WithIdItemHashName, SharedLogicTimeStamp>{5, 1700000000000LL}),
            "92 05 cf 00 00 01 8b cf e5 68 00");
}

TEST(FormatGolden, EnumsAreTheirUnderlyingInteger) {
  // Stats is stored as uint8, so its None is 255 and needs cc ff, while the None of ItemType is -1
  // and fits the single byte ff.
  EXPECT_EQ(HexOf(Stats::None), "cc ff");
  EXPECT_EQ(HexOf(Stats::Stamina), "01");
  EXPECT_EQ(HexOf(ItemType::None), "ff");
  EXPECT_EQ(HexOf(static_cast<ItemType>(1000)), "cd 03 e8");  // undefined values pass through
  EXPECT_EQ(FromHexAs<Stats>("cc ff"), Stats::None);
  // d0 is a signed form, but its value 5 fits uint8. What counts on reading is the value and not
  // the code, and so the two refusals below are for 256 and for -1.
  EXPECT_EQ(FromHexAs<Stats>("d0 05"), static_cast<Stats>(5));
  EXPECT_EQ(FromHexAs<ItemType>("ff"), ItemType::None);
  EXPECT_THAT(CauseOf([] { FromHexAs<Stats>("cd 01 00"); }), HasSubstr("uint8"));
  EXPECT_THAT(CauseOf([] { FromHexAs<Stats>("ff"); }), HasSubstr("uint8"));
  EXPECT_EQ(HexOf(Dictionary<Stats, int32_t>{{Stats::None, 1}}), "81 cc ff 01");
}

TEST(FormatGolden, ScalarsTakeShortestIntegersAndFloat32) {
  EXPECT_EQ(HexOf(int32_t{5}), "05");
  EXPECT_EQ(HexOf(int64_t{300}), "cd 01 2c");
  EXPECT_EQ(HexOf(int8_t{-1}), "ff");
  EXPECT_EQ(HexOf(uint32_t{4000000000u}), "ce ee 6b 28 00");
  EXPECT_EQ(HexOf(1.5f), "ca 3f c0 00 00");
  EXPECT_EQ(HexOf(3.0f), "ca 40 40 00 00");  // an integral float stays a float
  EXPECT_EQ(HexOf(0.5), "cb 3f e0 00 00 00 00 00 00");
  EXPECT_EQ(HexOf(true), "c3");
  EXPECT_EQ(HexOf(char16_t{0x263a}), "cd 26 3a");
  // Reading a float is more lenient than writing one: integers and float64 are converted, while
  // the writer keeps to ca even for 3.0.
  EXPECT_EQ(FromHexAs<float>("05"), 5.0f);
  EXPECT_EQ(FromHexAs<float>("cb 3f e0 00 00 00 00 00 00"), 0.5f);
}

TEST(FormatGolden, StringsAndByteArraysFollowTheOptionSet) {
  const std::string s3 = "abc";
  // A one-byte string header holds lengths up to 31. At 40, which is 0x28, the game options go
  // straight to the two-byte length da 00 28, since the old spec has no d9 form, while the network
  // options use d9 28. The 20 bytes of b20 still fit the short header: a0 plus 0x14 is b4.
  const std::string s40(40, 'x');
  const Bytes b3{std::byte{1}, std::byte{2}, std::byte{3}};
  const Bytes b20(20, std::byte{7});
  const Bytes b40(40, std::byte{7});
  const std::string x40 = ToHex(msgpack::testing::AsBytes(s40));
  const std::string x20 = ToHex(b20);
  // Where a row takes substr(0, 8), it compares three bytes of hex with their spaces, which is
  // just the header: 300 is 0x012c, hence da 01 2c or c5 01 2c.
  struct Case {
    std::string got, want;
  } cases[] = {
      {HexOf(s3), "a3 61 62 63"},
      {HexOf(s40), "da 00 28 " + x40},
      {HexOf(s40, kNet), "d9 28 " + x40},
      {HexOf(std::string(300, 'x')).substr(0, 8), "da 01 2c"},
      {HexOf(Nullable<std::string>{}), "c0"},
      {HexOf(b3), "a3 01 02 03"},
      {HexOf(b3, kNet), "c4 03 01 02 03"},
      {HexOf(b20), "b4 " + x20},
      {HexOf(b40), "da 00 28 " + ToHex(b40)},
      {HexOf(b40, kNet), "c4 28 " + ToHex(b40)},
      {HexOf(Bytes(300, std::byte{0}), kNet).substr(0, 8), "c5 01 2c"},
      {HexOf(Nullable<Bytes>{}), "c0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  // Every option set reads every form; a byte array under str8 is refused.
  for (auto options : {kGame, kNet}) {
    EXPECT_EQ(FromHexAs<std::string>("d9 28 " + x40, options), s40);
    EXPECT_EQ(FromHexAs<std::string>("da 00 28 " + x40, options), s40);
    EXPECT_EQ(FromHexAs<Bytes>("a3 01 02 03", options), b3);
    EXPECT_EQ(FromHexAs<Bytes>("c4 03 01 02 03", options), b3);
    EXPECT_EQ(FromHexAs<Bytes>("da 00 03 01 02 03", options), b3);
    // A length field wider than needed is accepted too: c6 spends four bytes on the length 3.
    EXPECT_EQ(FromHexAs<Bytes>("c6 00 00 00 03 01 02 03", options), b3);
    EXPECT_FALSE(CauseOf([&] { FromHexAs<Bytes>("d9 03 01 02 03", options); }).empty());
  }
}

TEST(FormatGolden, RecordsAreArraysByKey) {
  MoneyState money;
  money.Coins = 1000;
  EXPECT_EQ(HexOf(money), "91 cd 03 e8");

  // The array runs up to the highest key, with nil in each slot that has no value. 9a announces
  // ten slots: nil in 0, then A, B and C in 1 to 3, five nils in 4 to 8, and E in 9.
  GappedState g;
  g.A = 1;
  g.B = "b";
  g.C = true;
  g.E = 2;
  EXPECT_EQ(HexOf(g), "9a c0 01 a1 62 c3 c0 c0 c0 c0 c0 02");

  // A record without fields is an empty array, which keeps it apart from an absent record, written
  // as nil.
  EXPECT_EQ(HexOf(Empty{}), "90");
  EXPECT_EQ(HexOf(Nullable<Empty>{}), "c0");
  EXPECT_EQ(HexOf(AttackInfo{2.0f, 3}), "92 ca 40 00 00 00 03");
  EXPECT_EQ(HexOf(Nullable<AttackInfo>{}), "c0");

  ItemStorage storage;
  // The storage is 92 for its two fields, 91 for the list of one stack, 92 07 02 for the stack,
  // and 0a for the capacity of 10 that was never set here.
  storage.Items->push_back({GameItemHashName(7), 2});
  EXPECT_EQ(HexOf(storage), "92 91 92 07 02 0a");
}

TEST(FormatGolden, UnionsAreKeyAndBody) {
  Poly<ObjectState> door = DoorState{};
  door.As<DoorState>()->Hp = 5;
  door.As<DoorState>()->Open = true;
  // The union key is the exception to shortest integers: 3 is written as d2 with four bytes, not
  // as 03. The body follows as the plain record, 92 05 c3.
  EXPECT_EQ(HexOf(door), "92 d2 00 00 00 03 92 05 c3");
  EXPECT_EQ(HexOf(Poly<ObjectState>{}), "c0");
  // A type that the union does not list is written as nil, just like an empty Poly, so the bytes
  // no longer tell the two apart.
  EXPECT_EQ(HexOf(Poly<ObjectState>(UnlistedState{})), "c0");

  // The reader takes the key in any width, here the single byte 03. Writing the value again gives
  // the five-byte key, so such input does not come back byte for byte.
  auto fromShortKey = FromHexAs<Poly<ObjectState>>("92 03 92 05 c3");
  // An ASSERT, because the lines below dereference the result of As.
  ASSERT_NE(fromShortKey.As<DoorState>(), nullptr);
  EXPECT_TRUE(fromShortKey.As<DoorState>()->Open);
  EXPECT_EQ(fromShortKey.As<DoorState>()->Hp, 5);
  EXPECT_EQ(HexOf(fromShortKey), "92 d2 00 00 00 03 92 05 c3");
}

TEST(FormatGolden, CommandDataUnderBothOptionSets) {
  // In the bytes, 95 opens the five fields: the time as cf, the number 05, the id 0x12345678 as
  // ce, the parameters, and the result hash 00. The parameters are 91 for one argument and a4 for
  // its four bytes. The a3 after that belongs to the argument itself and is not read as a header
  // at this level.
  CommandData c = CommandData::Create(1700000000000LL, 5, 305419896, {FromHex("a3 61 62 63")});
  EXPECT_EQ(HexOf(c), "95 cf 00 00 01 8b cf e5 68 00 05 ce 12 34 56 78 91 a4 a3 61 62 63 00");
  EXPECT_EQ(HexOf(c, kNet), "95 cf 00 00 01 8b cf e5 68 00 05 ce 12 34 56 78 91 c4 04 a3 61 62 63 00");
  for (auto options : {kGame, kNet}) {
    // The reader stays on the game options even for bytes written with the network ones, so BIN
    // arguments must be readable under the old spec as well.
    CommandData back = formats::Read<CommandData>(formats::Write(c, options), kGame);
    EXPECT_EQ(back.Time, c.Time);
    EXPECT_EQ(back.CommandNumber, 5);
    EXPECT_EQ(back.CommandId, 305419896);
    EXPECT_EQ(back.Params, c.Params);
    EXPECT_EQ(back.ResultHash, 0);
  }

  struct NumberCase {
    int8_t number;
    const char* hex;
  } numbers[] = {{-1, "ff"}, {-33, "d0 df"}, {-128, "d0 80"}, {127, "7f"}};
  for (const auto& n : numbers) {
    // A default command has zeros and absent parameters, so the number is the one varying part:
    // -33 gives 95 00 d0 df 00 c0 00.
    CommandData d;
    d.CommandNumber = n.number;
    EXPECT_EQ(HexOf(d), std::string("95 00 ") + n.hex + " 00 c0 00");
  }
  CommandData neg;
  // In two's complement -123456789 is f8 a4 32 eb, and it needs all four bytes after d2.
  neg.CommandId = -123456789;
  EXPECT_EQ(HexOf(neg), "95 00 00 d2 f8 a4 32 eb c0 00");
  // Assigning an empty list turns the parameters from absent to present, and the fourth field from
  // c0 to 90.
  neg.Params = CommandParams::value_type{};
  EXPECT_EQ(HexOf(neg), "95 00 00 d2 f8 a4 32 eb 90 00");

  // An absent argument keeps its place: the header is still 92, with c0 as the second element, so
  // the positions of the arguments survive.
  CommandData nilSecond = CommandData::Create(1700000000000LL, 5, 305419896, {FromHex("a3 61 62 63"), std::nullopt});
  EXPECT_EQ(HexOf(nilSecond), "95 cf 00 00 01 8b cf e5 68 00 05 ce 12 34 56 78 92 a4 a3 61 62 63 c0 00");
  EXPECT_EQ(HexOf(nilSecond, kNet), "95 cf 00 00 01 8b cf e5 68 00 05 ce 12 34 56 78 92 c4 04 a3 61 62 63 c0 00");

  const Bytes b40(40, std::byte{9});
  CommandData big = CommandData::Create(0, 0, 0, {b40});
  EXPECT_EQ(HexOf(big), "95 00 00 00 91 da 00 28 " + ToHex(b40) + " 00");
  EXPECT_EQ(HexOf(big, kNet), "95 00 00 00 91 c4 28 " + ToHex(b40) + " 00");
}

// Absent arguments, no arguments and an absent argument are three different commands; each
// reads back as itself under either option set and writes again to the same bytes.
TEST(FormatGolden, CommandParamsKeepAbsentApartFromEmpty) {
  struct ParamsCase {
    const char* name;
    CommandParams params;
    const char* game;
    const char* net;
  };
  // The two hex columns differ just where an element is present: an empty byte array is a0 for the
  // game and c4 00 on the wire, while an absent one is c0 in both.
  const ParamsCase cases[] = {
      {"absent", std::nullopt, "c0", "c0"},
      {"empty", CommandParams::value_type{}, "90", "90"},
      {"one absent element", CommandParams::value_type{std::nullopt}, "91 c0", "91 c0"},
      {"one empty element", CommandParams::value_type{Bytes{}}, "91 a0", "91 c4 00"},
      {"absent between present", CommandParams::value_type{FromHex("01"), std::nullopt, Bytes{}}, "93 a1 01 c0 a0",
       "93 c4 01 01 c0 c4 00"},
  };
  for (const auto& c : cases) {
    CommandData command;
    command.Params = c.params;
    // The frame is that of a default command: 95, zeros for time, number and id, then the
    // parameters, then a zero result hash.
    const std::string game = std::string("95 00 00 00 ") + c.game + " 00";
    const std::string net = std::string("95 00 00 00 ") + c.net + " 00";
    EXPECT_EQ(HexOf(command), game) << c.name;
    EXPECT_EQ(HexOf(command, kNet), net) << c.name;
    // Both byte forms are read under both option sets, which makes four readings for each row.
    // HexOf defaults to the game options, so the rewritten bytes are compared with the game form
    // even when the wire form was read.
    for (const std::string& hex : {game, net}) {
      for (auto options : {kGame, kNet}) {
        const CommandData back = FromHexAs<CommandData>(hex, options);
        EXPECT_EQ(back.Params, c.params) << c.name << " from " << hex;
        EXPECT_EQ(HexOf(back), game) << c.name << " from " << hex;
      }
    }
  }
}

TEST(FormatGolden, CommandsHistoryData) {
  CommandsHistoryData h;
  h.LastCommandTimeStamp = 1700000000000LL;
  h.LastCommandId = 12;
  h.SharedLogicStartTime = 1690000000000LL;
  h.DefinitionsVersion = 57;
  // Four slots in key order: the last command's time, 0c for 12, the start time, and 39 for 57.
  EXPECT_EQ(HexOf(h), "94 cf 00 00 01 8b cf e5 68 00 0c cf 00 00 01 89 7b d9 84 00 39");
  EXPECT_EQ(HexOf(Nullable<CommandsHistoryData>{}), "c0");
  EXPECT_FALSE(FromHexAs<Nullable<CommandsHistoryData>>("c0").has_value());

  // An array shorter than the record is accepted, and the fields it does not reach read as zero.
  auto zero = FromHexAs<CommandsHistoryData>("90");
  EXPECT_EQ(zero.LastCommandTimeStamp, 0);
  EXPECT_EQ(zero.LastCommandId, 0);
  EXPECT_EQ(zero.SharedLogicStartTime, 0);
  EXPECT_EQ(zero.DefinitionsVersion, 0);

  // An array longer than the record is accepted too. The fifth element is itself an array, 93 01
  // 02 03, and must be skipped as a whole, not just by its header byte.
  auto back = FromHexAs<CommandsHistoryData>("95 cf 00 00 01 8b cf e5 68 00 0c cf 00 00 01 89 7b d9 84 00 39 93 01 02 03");
  EXPECT_EQ(back.LastCommandTimeStamp, 1700000000000LL);
  EXPECT_EQ(back.SharedLogicStartTime, 1690000000000LL);
  EXPECT_EQ(back.DefinitionsVersion, 57);
}

TEST(FormatGolden, ArrayOfByteArraysWithAbsentElements) {
  List<Nullable<Bytes>> arrays{Bytes{std::byte{1}}, std::nullopt};
  EXPECT_EQ(HexOf(arrays), "92 a1 01 c0");
  EXPECT_EQ(HexOf(arrays, kNet), "92 c4 01 01 c0");
  EXPECT_EQ(FromHexAs<List<Nullable<Bytes>>>("92 c4 01 01 c0"), arrays);
  // Here the list itself may be absent, not its elements: c0 reads as no list, and 90 as a list
  // that is present and empty.
  EXPECT_FALSE(FromHexAs<Nullable<List<Bytes>>>("c0").has_value());
  EXPECT_TRUE(FromHexAs<Nullable<List<Bytes>>>("90").has_value());
}

}  // namespace
}  // namespace cairn::formats_test

namespace cairn::formats_test {
namespace {

// The chain decides at compile time; the earlier place wins where two could answer.
TEST(FormatGolden, ChainPrecedence) {
  using formats::FormatKind;
  using formats::KindOf;
  // Asserting Record first is what gives the next line its weight: the type meets the record test
  // as well, so its kind shows which formatter is asked earlier. The id pair below works the same
  // way.
  static_assert(Record<SharedLogicTimeStamp>);  // a record, yet the time-stamp formatter wins
  static_assert(KindOf<SharedLogicTimeStamp>() == FormatKind::TimeStamp);
  static_assert(Record<GameItemHashName>);  // likewise the id formatter
  static_assert(KindOf<GameItemHashName>() == FormatKind::Id);
  static_assert(KindOf<WithIdItemHashName>() == FormatKind::Id);
  static_assert(KindOf<int32_t>() == FormatKind::Integer);
  static_assert(KindOf<formats::StateList>() == FormatKind::StateList);  // not the plain list form
  static_assert(KindOf<formats::StatePtr>() == FormatKind::State);
  static_assert(KindOf<CommandData>() == FormatKind::Record);
  static_assert(KindOf<CommandsHistoryData>() == FormatKind::Record);
  static_assert(KindOf<List<Bytes>>() == FormatKind::List);
  static_assert(KindOf<Stats>() == FormatKind::Enum);
  static_assert(KindOf<Poly<ObjectState>>() == FormatKind::Union);
  // A shared_ptr to one concrete state type has no formatter, although formats::StatePtr above has
  // one.
  static_assert(!formats::Formattable<std::shared_ptr<MoneyState>>);
  // The bytes confirm at run time what the assertions fix at compile time: the writer follows the
  // same precedence as KindOf.
  EXPECT_EQ(HexOf(GameItemHashName(7)), "07");  // not 91 07
  EXPECT_EQ(HexOf(SharedLogicTimeStamp(7)), "07");
}

}  // namespace
}  // namespace cairn::formats_test
