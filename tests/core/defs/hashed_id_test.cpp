/*
 * Checks ids that hold one signed 32-bit number and can be built from text, by hashing it, or
 * directly from an integer. The tests cover conversion, absent input, printing, record metadata,
 * type separation and use as hash-set keys. The last test drives a separate text reader that
 * chooses between zero, a parsed number and the same text hash, so both routes must agree on plain
 * words.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "core/defs/hashed_id.h"
#include "core/hashing/string_hash.h"

namespace cairn {
// Outside the unnamed namespace: the id's generated comparisons need not all be used here.
class LocationTestDef;
// The definition type is only declared, never completed, so the macro has to work with an
// incomplete type.
CAIRN_HASHED_ID(LocationTestHashName, "SharedLogic.Defs.Items.Serialization.LocationTestHashName", LocationTestDef);

namespace {

TEST(HashedId, ConvertsFromTextIntegerAndBack) {
  const GameItemHashName fromText = "abc";
  // The hash has its top bit set, so the cast yields a negative number: 0xECE432AA is 3974378154
  // unsigned and -320589142 as int32_t.
  EXPECT_EQ(fromText.Value, static_cast<int32_t>(0xECE432AAu));
  const GameItemHashName fromInt = static_cast<int32_t>(0xECE432AAu);
  EXPECT_EQ(fromText, fromInt);
  EXPECT_EQ(static_cast<int32_t>(fromText), fromInt.Value);
  EXPECT_TRUE(fromText == static_cast<int32_t>(0xECE432AAu));
  EXPECT_TRUE(static_cast<int32_t>(0xECE432AAu) == fromText);
  EXPECT_TRUE(fromText != 5);
  EXPECT_TRUE(5 != fromText);
  EXPECT_EQ(GameItemHashName(std::string("abc")), fromText);
  EXPECT_EQ(GameItemHashName(std::optional<std::string>("abc")), fromText);
  static_assert(GameItemHashName("abc").Value == static_cast<int32_t>(0xECE432AAu));
}

TEST(HashedId, AbsentTextIsZeroButEmptyTextIsNot) {
  EXPECT_EQ(GameItemHashName(static_cast<const char*>(nullptr)).Value, 0);
  EXPECT_EQ(WithIdItemHashName(std::optional<std::string>()).Value, 0);
  EXPECT_EQ(GameItemHashName(nullptr).Value, 0);
  EXPECT_EQ(GameItemHashName("").Value, 0x2D2816FE);
  EXPECT_EQ(GameItemHashName().Value, 0);
}

TEST(HashedId, ToStringIsTheNumberNeverTheText) {
  EXPECT_EQ(GameItemHashName("abc").ToString(), "-320589142");
  EXPECT_EQ(WithIdItemHashName(42).ToString(), "42");
  EXPECT_EQ(WithIdItemHashName(0).ToString(), "0");
}

TEST(HashedId, IdTypesAreRecordsOfKindIdAndDoNotConvertIntoEachOther) {
  EXPECT_EQ(RecordInfo<GameItemHashName>::Name, "SharedLogic.Defs.Items.Serialization.GameItemHashName");
  EXPECT_EQ(RecordInfo<WithIdItemHashName>::Name, "SharedLogic.Defs.Items.Serialization.WithIdItemHashName");
  EXPECT_EQ(RecordInfo<LocationTestHashName>::Kind, RecordKind::Id);
  EXPECT_EQ(RecordInfo<GameItemHashName>::FieldCount, 1u);
  EXPECT_EQ(std::get<0>(RecordInfo<GameItemHashName>::Fields).Key, 0);
  EXPECT_EQ(std::get<0>(RecordInfo<GameItemHashName>::Fields).Name, "Value");
  static_assert(ByIdItem<GameItemHashName> && ByIdItem<WithIdItemHashName> && ByIdItem<LocationTestHashName>);
  static_assert(!std::is_constructible_v<GameItemHashName, WithIdItemHashName>);
  static_assert(!std::is_convertible_v<GameItemHashName, WithIdItemHashName>);
  // Both ids convert to and from int32_t, so this guards against two kinds of id being compared by
  // accident through that shared integer.
  static_assert(!std::equality_comparable_with<GameItemHashName, WithIdItemHashName>);
  static_assert(std::is_same_v<GameItemHashName::LinkedDefinition, GameItemDef>);
  // They meet through their integers.
  const GameItemHashName item = "wood";
  // The cast is needed because C++ does not chain two user-defined conversions implicitly; the
  // plain integer then converts on its own.
  const WithIdItemHashName any = static_cast<int32_t>(item);
  EXPECT_EQ(any.Value, item.Value);
}

TEST(HashedId, HashCodeIsTheValue) {
  EXPECT_EQ(std::hash<GameItemHashName>{}(GameItemHashName(77)), std::hash<int32_t>{}(77));
  // Equal text gives equal ids, so the second "wood" is dropped and two entries remain.
  std::unordered_set<GameItemHashName> set{"wood", "stone", "wood"};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.contains("stone"));
}

TEST(ByIdItemValueReader, ReadsZeroNumbersOrTheHash) {
  struct Case {
    const char* text;
    int32_t want;
  };
  // Surrounding spaces and a sign are accepted, and "none" counts as zero only in lower case. Text
  // that is not a whole int32_t number is hashed instead: 2147483647 parses, while 2147483648 is
  // one too large and is hashed as text rather than wrapped.
  const Case cases[] = {
      {nullptr, 0},
      {"", 0},
      {"none", 0},
      {"None", StringHash(std::string_view("None"))},
      {"12", 12},
      {" -7 ", -7},
      {"+3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", static_cast<int32_t>(0x80000000u)},
      {"2147483648", StringHash(std::string_view("2147483648"))},
      {"1e3", StringHash(std::string_view("1e3"))},
      {"-", StringHash(std::string_view("-"))},
      {"abc", static_cast<int32_t>(0xECE432AAu)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ByIdItemValueReader::Read(c.text), c.want) << (c.text ? c.text : "(absent)");
  }
  EXPECT_EQ(ByIdItemValueReader::Read(std::optional<std::string>()), 0);
  EXPECT_EQ(ByIdItemValueReader::Read("wood"), GameItemHashName("wood").Value);
}

}  // namespace
}  // namespace cairn
