/*
 * Checks how stacks move between the slots of GameItemStorage and how they are weighed for
 * sorting. The swap and take cases fill small storages through SetAt, run StoragesOperations on
 * two slots and read both sides back, so a lost or doubled unit shows. The expected counts rest on
 * the shared test definitions, where a stack of stone stops at 5 and one of shell holds at least
 * 7.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "items_test_defs.h"
#include "logic/items/default_game_item_stack_comparer.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storages_operations.h"

namespace cairn::items_test {
namespace {

GameItemStorage Storage(int32_t slots) { return GameItemStorage::CreateByCapacity(&Defs(), slots); }

std::string IdAt(const GameItemStorage& storage, int32_t index) {
  const auto id = storage.GetAt(index).ItemId();
  return id ? std::string(*id) : std::string();
}

ItemPropertyList Abilities(float power) {
  ItemAbilitiesProperty property;
  property.Abilities = List<ItemAbility>{ItemAbility{WithIdItemHashName("sharp"), power}};
  return List<Poly<ItemPropertyInfo>>{Poly<ItemPropertyInfo>(property)};
}

// Expects a stack that has properties, with an abilities property first and at least one ability
// in it.
float PowerOf(const GameItemsStack& stack) {
  return (*stack.ItemProperties)[0].As<ItemAbilitiesProperty>()->Abilities->at(0).Power;
}

TEST(StoragesOperations, SwapMergesTheSameStackableItemAsFarAsItFits) {
  struct Case {
    std::string Item;
    int32_t TargetAfter;
    int32_t SourceAfter;
  };
  // Stone has room for 5 - 4 = 1 more, so 2 of the 3 stay behind. For shell, 4 + 3 = 7 fits whole
  // and the source slot must end up empty.
  for (const Case& c : {Case{"stone", 5, 2}, Case{"shell", 7, 0}}) {
    GameItemStorage from = Storage(1);
    GameItemStorage to = Storage(1);
    from.SetAt(0, c.Item, 3, 3, 0);
    to.SetAt(0, c.Item, 4, 0, 0);
    StoragesOperations::Swap(from, 0, to, 0, Defs());
    EXPECT_EQ(to.GetAt(0).Count, c.TargetAfter) << c.Item;
    EXPECT_EQ(from.GetAt(0).Count, c.SourceAfter) << c.Item;
    if (c.SourceAfter == 0) {
      EXPECT_TRUE(from.GetAt(0).IsEmpty());
    }
  }
}

TEST(StoragesOperations, SwapExchangesWeaponsWithTheirDurabilityAndProperties) {
  GameItemStorage a = Storage(2);
  GameItemStorage b = Storage(1);
  a.SetAt(1, "sword", 1, 1, 40);
  // SetAt takes count, collected count and durability but no properties, so these are put on the
  // stack in the slot afterwards.
  a.GetAt(1).ItemProperties = Abilities(1.5f);
  b.SetAt(0, "axe", 1, 0, 70);
  StoragesOperations::Swap(a, 1, b, 0, Defs());
  EXPECT_EQ(IdAt(a, 1), "axe");
  EXPECT_EQ(a.GetAt(1).DurabilityValue, 70);
  // The axe came without properties, so its new slot must not keep those of the sword.
  EXPECT_FALSE(a.GetAt(1).ItemProperties.has_value());
  EXPECT_EQ(IdAt(b, 0), "sword");
  EXPECT_EQ(b.GetAt(0).DurabilityValue, 40);
  EXPECT_EQ(b.GetAt(0).CollectedCount, 1);
  EXPECT_FLOAT_EQ(PowerOf(b.GetAt(0)), 1.5f);
}

// Owns a storage and records the removals it reports.
struct RemovalRecorder {
  std::vector<std::pair<std::optional<std::string>, int32_t>> Removed;
  // The id arrives as a view, so it is copied into a string that the list owns. A missing id stays
  // nullopt, distinct from an empty one.
  void OnRemoved(std::optional<std::string_view> id, int32_t n) {
    Removed.emplace_back(id ? std::optional<std::string>(std::string(*id)) : std::nullopt, n);
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

TEST(StoragesOperations, SwapIntoAnEmptySlotMovesTheStackAndReportsAnEmptyRemoval) {
  GameItemStorage from = Storage(1);
  GameItemStorage to = Storage(2);
  RemovalRecorder recorder;
  from.ReportTo<nullptr, &RemovalRecorder::OnRemoved>(recorder);
  auto& removed = recorder.Removed;
  from.SetAt(0, "stone", 4, 2, 0);
  StoragesOperations::Swap(from, 0, to, 1, Defs());
  EXPECT_TRUE(from.GetAt(0).IsEmpty());
  EXPECT_EQ(to.GetAt(1).Count, 4);
  EXPECT_EQ(to.GetAt(1).CollectedCount, 2);
  ASSERT_EQ(removed.size(), 1u);
  // The report carries neither stone nor the 4 units that left, so a listener cannot learn from it
  // what was moved.
  EXPECT_EQ(removed[0].first, std::nullopt);
  EXPECT_EQ(removed[0].second, 0);
}

TEST(StoragesOperations, SwapWithinOneStorageAndOntoItselfKeepsEveryUnit) {
  GameItemStorage s = Storage(3);
  s.SetAt(0, "stone", 3, 0, 0);
  s.SetAt(2, "sword", 1, 0, 60);
  StoragesOperations::Swap(s, 0, s, 2, Defs());
  EXPECT_EQ(IdAt(s, 0), "sword");
  EXPECT_EQ(IdAt(s, 2), "stone");
  // Source and target are the same slot here, where merging a stack into itself could double or
  // lose units.
  StoragesOperations::Swap(s, 0, s, 0, Defs());
  StoragesOperations::Swap(s, 2, s, 2, Defs());
  EXPECT_EQ(s.Count("sword"), 1);
  EXPECT_EQ(s.Count("stone"), 3);
}

TEST(StoragesOperations, TryTakeFromToMovesWhatFitsAndRefusesAnotherItem) {
  GameItemStorage from = Storage(1);
  GameItemStorage to = Storage(2);
  from.SetAt(0, "stone", 4, 1, 0);
  to.SetAt(0, "stone", 3, 0, 0);
  to.SetAt(1, "shell", 1, 0, 0);
  EXPECT_EQ(StoragesOperations::TryTakeFromTo(from, 0, to, 1, Defs()), 0);
  // The target holds 3 of 5, so 2 of the 4 stones move; after that it is full and a further call
  // moves 0.
  EXPECT_EQ(StoragesOperations::TryTakeFromTo(from, 0, to, 0, Defs()), 2);
  EXPECT_EQ(to.GetAt(0).Count, 5);
  EXPECT_EQ(from.GetAt(0).Count, 2);
  EXPECT_EQ(StoragesOperations::TryTakeFromTo(from, 0, to, 0, Defs()), 0);
}

TEST(DefaultGameItemStackComparer, WeighsStacksByKindAndSortsHeavierFirst) {
  const DefaultGameItemStackComparer comparer;
  GameItemStorage s = Storage(6);
  s.SetAt(1, "stone", 1, 0, 0);
  s.SetAt(2, "sword", 1, 0, 10);
  s.SetAt(3, "apple", 1, 0, 0);
  s.SetAt(4, "helm", 1, 0, 10);
  s.SetAt(5, "rope", 1, 0, 0);
  std::vector<int32_t> weights;
  // Slot 0 was left empty and weighs 0; the other weights follow slot order, from stone with 2 to
  // rope with 1.
  for (const GameItemsStack& stack : s.Stacks) weights.push_back(comparer.GetWeight(&stack));
  EXPECT_EQ(weights, (std::vector<int32_t>{0, 2, 5, 3, 4, 1}));
  EXPECT_EQ(comparer.GetWeight(nullptr), -1);
  // A negative result puts the first stack earlier: sword with 5 goes before stone with 2, and the
  // empty slot after both.
  EXPECT_LT(comparer.Compare(&s.Stacks[2], &s.Stacks[1]), 0);
  EXPECT_GT(comparer.Compare(&s.Stacks[0], &s.Stacks[1]), 0);
  EXPECT_EQ(comparer.Compare(&s.Stacks[0], &s.Stacks[0]), 0);
}

}  // namespace
}  // namespace cairn::items_test
