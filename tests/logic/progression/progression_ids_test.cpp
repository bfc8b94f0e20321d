// The action and trigger numbers that definitions and saves carry, and the game's hashed ids:
// conversions, comparisons, factories and their three forms (MessagePack, JSON, definitions).

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <unordered_set>

#include "core/hashing/string_hash.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/progression/action_types.h"
#include "logic/progression/hashed_ids.h"
#include "logic/progression/quest_defs.h"
#include "core/containers/dictionary.h"
#include "logic/progression/quest_state.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn {
namespace {

using formats_test::FromHexAs;
using formats_test::HexOf;

// Pins the numbers, names and encodings of the action and trigger enums and of the four hashed id
// types. The enum tests compare declared values with literal numbers, so renumbering or inserting
// an entry fails here. The id tests start from a text, hash it with StringHash and follow the
// resulting integer through comparisons, factories, MessagePack and JSON. Some rules are static
// assertions, which stop the build instead of failing a run.
TEST(ActionTypes, NumbersAreTheOnesDefinitionsAndSavesCarry) {
  struct Case {
    int number;
    ActionType action;
    std::string_view name;
  };
  // The names must match the enum's own spelling letter for letter, InventorySlotsAvaliable
  // included.
  const Case cases[] = {
      {0, ActionType::None, "None"},
      {8, ActionType::Craft, "Craft"},
      {26, ActionType::InventorySlotsAvaliable, "InventorySlotsAvaliable"},
      {33, ActionType::CompleteQuestNTimes, "CompleteQuestNTimes"},
      {56, ActionType::Death, "Death"},
      {64, ActionType::DisposableOfferDiscard, "DisposableOfferDiscard"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.action), c.number) << c.name;
    EXPECT_EQ(EnumName(c.action), std::optional<std::string_view>(c.name));
  }
  static_assert(std::is_same_v<std::underlying_type_t<ActionType>, uint8_t>);
  EXPECT_EQ(EnumInfoOf<ActionType>.Values.size(), 65u);
  // The list must be in numeric order without holes: 65 values put the last one, 64, at index 64.
  for (size_t i = 0; i < EnumInfoOf<ActionType>.Values.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(EnumInfoOf<ActionType>.Values[i].Value), i) << "no gaps, no renumbering";
  }
  // As a statistics key: one bare byte.
  EXPECT_EQ(HexOf(ActionType::CompleteQuestNTimes), "21");
  // 33 is 0x21 and 64 is 0x40. MessagePack writes integers up to 127 as the byte itself, so the
  // highest action still fits in one.
  EXPECT_EQ(HexOf(ActionType::DisposableOfferDiscard), "40");
}

TEST(ActionTypes, TriggerTypesRunFromLootItemToLeverArmChanged) {
  static_assert(std::is_same_v<std::underlying_type_t<TriggerType>, int32_t>);
  // Fourteen values, with the first at 0 and the last at 13, leave no room for a gap if each
  // number is used once.
  EXPECT_EQ(EnumInfoOf<TriggerType>.Values.size(), 14u);
  EXPECT_EQ(static_cast<int>(TriggerType::LootItem), 0);
  EXPECT_EQ(static_cast<int>(TriggerType::CrossLocationTrigger), 10);
  EXPECT_EQ(static_cast<int>(TriggerType::LeverArmChanged), 13);
}

TEST(GameHashedIds, IdsOfOneTextCarryTheStringHash) {
  // The expected value comes from the hash function itself, so this checks that the id types add
  // nothing of their own to the text before hashing.
  const int32_t hash = StringHash(std::string_view("Quest_Story_2"));
  const QuestHashName fromText = "Quest_Story_2";
  EXPECT_EQ(fromText.Value, hash);
  // An id compares with a plain integer from either side, and two ids of one type compare by their
  // integers.
  EXPECT_TRUE(fromText == hash);
  EXPECT_TRUE(hash == fromText);
  EXPECT_EQ(fromText, QuestHashName(hash));
  EXPECT_TRUE(fromText != QuestHashName(hash + 1));
  EXPECT_EQ(LocationItemHashName("Quest_Story_2").Value, hash);
  EXPECT_EQ(ShopResourceItemHashName("Quest_Story_2").Value, GameItemHashName("Quest_Story_2").Value);

  // Zero is the empty id: it equals a default-made one and prints as "0". ToString gives the
  // number, since the id keeps no text.
  EXPECT_EQ(QuestHashName(0), QuestHashName());
  EXPECT_EQ(QuestHashName(0).ToString(), "0");
  EXPECT_EQ(LocationItemHashName(-12).ToString(), "-12");

  // Two quest-item ids made apart from one text are one id, with one hash code.
  const QuestItemHashName a = std::string("key_fragment");
  const QuestItemHashName b = std::string_view("key_fragment");
  EXPECT_EQ(a, b);
  // Equal ids need equal hash codes, or the set below could hold both as separate elements.
  EXPECT_EQ(std::hash<QuestItemHashName>{}(a), std::hash<QuestItemHashName>{}(b));
  EXPECT_EQ(std::unordered_set<QuestItemHashName>({a, b}).size(), 1u);
}

// The ids are all one integer inside, so mixing two kinds would go unnoticed at run time; these
// assertions keep such code from compiling. Crossing over takes an explicit cast to int32_t, as
// the last line does with 77.
TEST(GameHashedIds, TwoIdTypesMeetOnlyThroughTheirIntegers) {
  static_assert(!std::equality_comparable_with<LocationItemHashName, QuestHashName>);
  static_assert(!std::is_convertible_v<QuestHashName, LocationItemHashName>);
  static_assert(!std::is_convertible_v<GameItemHashName, ShopResourceItemHashName>);
  static_assert(ByIdItem<LocationItemHashName> && ByIdItem<QuestHashName> && ByIdItem<QuestItemHashName> &&
                ByIdItem<ShopResourceItemHashName>);
  const LocationItemHashName location = 77;
  const QuestHashName quest = 77;
  EXPECT_EQ(static_cast<int32_t>(location), static_cast<int32_t>(quest));
}

// Each factory must give the same id as hashing the record's Id text directly, so ids made from
// records and from literals can be compared.
TEST(GameHashedIds, FactoriesHashTheRecordsId) {
  QuestConfig quest;
  quest.Id = "Quest_Story_2";
  EXPECT_EQ(QuestHashName::FromQuestConfigItem(quest), QuestHashName("Quest_Story_2"));
  QuestItemDef item;
  item.Id = "key_fragment";
  EXPECT_EQ(QuestItemHashName::FromQuestConfigItem(item), QuestItemHashName("key_fragment"));
  // A shop entry's id from any item record.
  CoinsDef coins;
  coins.Id = "coins";
  // A coins record is enough here, which shows that the factory is not tied to shop records.
  EXPECT_EQ(ShopResourceItemHashName::FromGameItem(coins), ShopResourceItemHashName("coins"));
}

TEST(GameHashedIds, EachIsOneIntegerInEveryForm) {
  struct Names {
    std::string_view location, quest, questItem, shop;
  } names{RecordInfo<LocationItemHashName>::Name, RecordInfo<QuestHashName>::Name,
          RecordInfo<QuestItemHashName>::Name, RecordInfo<ShopResourceItemHashName>::Name};
  // The whole registered name is compared, prefix included, so moving or renaming a type in C++
  // must leave these strings as they are.
  EXPECT_EQ(names.location, "CommonModules.Modules.Serialization.LocationItemHashName");
  EXPECT_EQ(names.quest, "CommonModules.Modules.Serialization.QuestHashName");
  EXPECT_EQ(names.questItem, "CommonModules.Modules.Serialization.QuestItemHashName");
  EXPECT_EQ(names.shop, "CommonModules.Modules.Serialization.ShopResourceItemHashName");

  // The writer picks the shortest MessagePack form: 5 and -1 take a single byte, while 300 is
  // 0x012c and needs the two-byte form marked by cd.
  EXPECT_EQ(HexOf(QuestHashName(5)), "05");
  EXPECT_EQ(HexOf(LocationItemHashName(-1)), "ff");
  EXPECT_EQ(HexOf(ShopResourceItemHashName(300)), "cd 01 2c");
  // Here 5 is stored wider than needed, as a four-byte integer (d2) and as a one-byte unsigned one
  // (cc), and both must read back as 5.
  EXPECT_EQ(FromHexAs<QuestHashName>("d2 00 00 00 05"), QuestHashName(5)) << "any integer encoding reads";
  EXPECT_EQ(FromHexAs<QuestItemHashName>("cc 05"), QuestItemHashName(5));

  // The JSON save writes an id member as the object of its one keyed member; an id-keyed map
  // takes a number, "none", the empty text or an id text as a key.
  QuestContainerObj quest;
  quest.Id = 5;
  EXPECT_NE(json::ToJson(quest).find(R"("Id":{"Value":5})"), std::string::npos) << json::ToJson(quest);
  EXPECT_EQ(json::FromJson<QuestContainerObj>(R"({"Id":{"Value":-3}})").Id, QuestHashName(-3));
  struct Case {
    const char* json;
    QuestHashName want;
  };
  // Text that parses as a number is taken as the id itself, sign included, so "5" gives 5 and not
  // the hash of "5". "none" and the empty text give the empty id 0, and other text such as
  // Quest_Story_2 is hashed.
  for (const Case& c : {Case{R"({"5":1})", 5}, Case{R"({"none":1})", 0}, Case{R"({"":1})", 0},
                        Case{R"({"-3":1})", -3}, Case{R"({"Quest_Story_2":1})", "Quest_Story_2"}}) {
    const auto map = json::FromJson<Dictionary<QuestHashName, int32_t>>(c.json);
    ASSERT_EQ(map.Count(), 1) << c.json;
    EXPECT_EQ(map.begin()->Key, c.want) << c.json;
  }
  // As a map key the id is written as a bare number in quotes, without the Value object that an id
  // member gets.
  EXPECT_EQ(json::ToJson(Dictionary<LocationItemHashName, bool>{{LocationItemHashName(9), true}}), R"({"9":true})");
}

}  // namespace
}  // namespace cairn
