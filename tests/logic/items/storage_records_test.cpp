/*
 * Checks how storage records turn into MessagePack bytes and JSON text and back. The binary tests
 * feed hand-written bytes to formats::Read, inspect the decoded fields and, for one whole state,
 * expect formats::Write to give back the same bytes. In that form a record is an array in which
 * position alone tells one field from another, so inserting or reordering fields changes the
 * meaning of stored data even while a fresh write and read still agree. The JSON test covers the
 * other form, where the field names are the keys.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "items_test_defs.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::items_test {
namespace {

// Registered storage 2 of two slots: 3 stones (1 collected); a sword at durability 40 that
// rolled the ability "sharp" at power 1.5.
const Bytes kStoragesState = Hex({
    0x91,                                                   // StoragesModuleState [Storages]
    0x81, 0x02,                                             // {2:
    0x92,                                                   //   GameItemStorage [Stacks, MaxCapacity]
    0x92,                                                   //   two slots
    0x95, 0xd2, 0xf7, 0x31, 0xef, 0x37, 0x03, 0x00, 0x01, 0xc0,  // [stone, 3, 0, 1, nil]
    0x95, 0xce, 0x56, 0xf3, 0x06, 0x5d, 0x01, 0x28, 0x00,        // [sword, 1, 40, 0,
    0x91,                                                   //   [ItemPropertyInfo union
    0x92, 0xd2, 0x00, 0x00, 0x00, 0x00,                     //    key 0 as a fixed int32,
    0x91, 0x91,                                             //    ItemAbilitiesProperty [[ability]]
    0x92, 0xce, 0x4a, 0xec, 0x3b, 0xe2, 0xca, 0x3f, 0xc0, 0x00, 0x00,  // [sharp, 1.5f]]]
    0x02,                                                   //   MaxCapacity 2 }
});

// Reading and writing are checked against one fixed byte string, not against each other, so a
// mistake made alike in both directions still shows.
TEST(StorageRecords, AStoragesStateDecodesAsLaidOutAndWritesTheSameBytes) {
  const auto state = formats::Read<StoragesModuleState>(kStoragesState);
  ASSERT_EQ(state.Storages.Count(), 1);
  const GameItemStorage& storage = state.Storages.At(2);
  EXPECT_EQ(storage.MaxCapacity, 2);
  ASSERT_EQ(storage.Stacks.size(), 2u);
  const GameItemsStack& stones = storage.Stacks[0];
  EXPECT_EQ(stones.ItemHash, GameItemHashName("stone"));
  EXPECT_EQ(stones.Count, 3);
  EXPECT_EQ(stones.CollectedCount, 1);
  EXPECT_FALSE(stones.ItemProperties.has_value());
  const GameItemsStack& sword = storage.Stacks[1];
  EXPECT_EQ(sword.ItemHash, GameItemHashName("sword"));
  // Durability is the third position of a stack and the collected count the fourth: the sword's
  // 0x28 gives 40 here, and the 0x00 after it is the collected count.
  EXPECT_EQ(sword.DurabilityValue, 40);
  ASSERT_TRUE(sword.ItemProperties.has_value());
  ASSERT_EQ(sword.ItemProperties->size(), 1u);
  // As gives a null pointer when the union holds another kind or nothing, so the result is
  // asserted before it is used.
  const auto* abilities = (*sword.ItemProperties)[0].As<ItemAbilitiesProperty>();
  ASSERT_NE(abilities, nullptr);
  ASSERT_TRUE(abilities->Abilities.has_value());
  EXPECT_EQ(abilities->Abilities->at(0).AbilityId, WithIdItemHashName("sharp"));
  // 1.5 has an exact binary form (0x3fc00000), so plain equality holds without a tolerance.
  EXPECT_EQ(abilities->Abilities->at(0).Power, 1.5f);

  // Equal bytes also pin the integer forms. The stone's hash is negative and is written as an
  // int32 (0xd2), the sword's is positive and takes the uint32 form (0xce), small counts take one
  // byte, yet the union key 0 keeps its full five bytes.
  EXPECT_EQ(formats::Write(state), kStoragesState);
}

TEST(StorageRecords, ReadingRepairsDurabilityAndToleratesShortAndLongArrays) {
  // [stone, 2, -3, 0, nil, 7, 8]: a negative durability and two positions no reader knows.
  const auto stack = formats::Read<GameItemsStack>(
      Hex({0x97, 0xd2, 0xf7, 0x31, 0xef, 0x37, 0x02, 0xfd, 0x00, 0xc0, 0x07, 0x08}));
  // 0xfd is -3 and is raised to 0 while reading; the count of 2 beside it stays as stored.
  EXPECT_EQ(stack.DurabilityValue, 0);
  EXPECT_EQ(stack.Count, 2);
  // [[ ]]: a storage array of one position has no capacity.
  const auto storage = formats::Read<GameItemStorage>(Hex({0x91, 0x90}));
  // 0x91 0x90 is an array whose single element is an empty slot list, so the capacity falls back
  // to 0.
  EXPECT_EQ(storage.MaxCapacity, 0);
  EXPECT_TRUE(storage.Stacks.empty());
}

TEST(StorageRecords, UnknownPropertyKindsReadAsAbsentAndBadUnionsFail) {
  // [0, 1, 0, 0, [[0, [nil]], [5, 9], [0, [nil]]]]
  const Bytes three = Hex({0x95, 0x00, 0x01, 0x00, 0x00, 0x93,                       //
                           0x92, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x91, 0xc0,            //
                           0x92, 0xd2, 0x00, 0x00, 0x00, 0x05, 0x09,                  //
                           0x92, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x91, 0xc0});
  // Key 5 belongs to no known property kind. The reader has to step over its body (the 9) to stay
  // aligned, or the third element would be read from the wrong byte.
  const auto stack = formats::Read<GameItemsStack>(three);
  ASSERT_TRUE(stack.ItemProperties.has_value());
  ASSERT_EQ(stack.ItemProperties->size(), 3u);
  EXPECT_NE((*stack.ItemProperties)[0].As<ItemAbilitiesProperty>(), nullptr);
  // The unknown entry keeps its place as an empty value, so the list still has three elements and
  // the later index does not shift.
  EXPECT_FALSE((*stack.ItemProperties)[1].HasValue());
  EXPECT_NE((*stack.ItemProperties)[2].As<ItemAbilitiesProperty>(), nullptr);

  // The property list has one element, 0x93: an array of three where a union must have exactly
  // two, the key and the body.
  const Bytes badUnion = Hex({0x95, 0x00, 0x01, 0x00, 0x00, 0x91, 0x93, 0x00, 0x91, 0xc0, 0x00});
  try {
    formats::Read<GameItemsStack>(badUnion);
    FAIL() << "a union of three elements was read";
  } catch (const std::exception& e) {
    // The union error may arrive wrapped in an outer exception, so the message of a nested cause
    // is appended before the text is searched.
    std::string text = e.what();
    for (const std::exception* cause = &e;;) {
      try {
        // Throws the nested exception if there is one and otherwise simply returns, so the break
        // after it is reached when there is no cause to add.
        std::rethrow_if_nested(*cause);
        break;
      } catch (const std::exception& inner) {
        text += std::string(" / ") + inner.what();
        cause = &inner;
        break;
      }
    }
    EXPECT_NE(text.find("Invalid Union data was detected. Type:global::CommonModules.ItemPropertyInfo"), std::string::npos)
        << text;
  }
}

TEST(StorageRecords, ACopyThroughTheFormatKeepsEverySlot) {
  // Slot 1 stays empty between two filled ones, so the comparison also proves that an empty slot
  // survives and the sword is still at index 2.
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 3);
  storage.SetAt(0, "stone", 4, 2, 0);
  storage.SetAt(2, "sword", 1, 1, 17);
  ItemAbilitiesProperty property;
  property.Abilities = List<ItemAbility>{ItemAbility{WithIdItemHashName("sharp"), 0.25f}};
  // GetAt yields a reference into the storage, so this assignment changes the stored slot itself.
  storage.GetAt(2).ItemProperties = List<Poly<ItemPropertyInfo>>{Poly<ItemPropertyInfo>(property)};
  const auto copy = formats::Read<GameItemStorage>(formats::Write(storage));
  EXPECT_TRUE(DeepEquals(storage, copy));
  EXPECT_EQ(DeepHash(storage), DeepHash(copy));

  StoragesNamesModuleState names;
  names.Names.Add(3, "Tools");
  EXPECT_TRUE(DeepEquals(names, formats::Read<StoragesNamesModuleState>(formats::Write(names))));
}

// Keys are searched for with their quotes, so a name that merely occurs inside a longer key does
// not count. One slot with stones is enough to bring out the stack's own fields next to those of
// the storage and the inventory.
TEST(StorageRecords, TheJsonSaveUsesTheFieldNames) {
  PlayInventoryInfo inventory;
  inventory.Items = GameItemStorage::CreateByCapacity(&Defs(), 1);
  inventory.Items.SetAt(0, "stone", 2, 2, 0);
  const std::string text = json::ToJson(inventory);
  for (const char* name : {"\"Items\"", "\"Stacks\"", "\"MaxCapacity\"", "\"ItemHash\"", "\"Count\"",
                           "\"DurabilityValue\"", "\"CollectedCount\"", "\"ItemProperties\""})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
}

}  // namespace
}  // namespace cairn::items_test
