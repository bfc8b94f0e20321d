/*
 * Checks how the player's inventory changes size with the bag, credits newly gained units,
 * announces its changes and answers lookups. Each test builds its own core, fills slots directly
 * or through commands, and compares the recorded event names, order included. The recorder keeps
 * everything since the core was made, so a test clears it after its setup and before the step it
 * judges. Setup stacks are often given a collected count equal to their count, so that they count
 * as already credited. The last test takes the state out of the core to see who still hears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/hashed_id.h"
#include "core/events/event_manager.h"
#include "core/random/argument_errors.h"
#include "items_core.h"
#include "logic/items/equipment_events.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"

namespace cairn::items_test {
namespace {

using Names = std::vector<std::string>;

// Gives the parameter name of the argument error that the call throws. Without an error it returns
// a text that matches no parameter, and other exceptions pass through and fail the test.
template <class F>
std::string ArgumentNameOf(F&& f) {
  try {
    f();
  } catch (const ArgumentError& e) {
    return e.ParamName();
  }
  return "<no error>";
}

// A single unit outside any storage, for events that carry a stack.
GameItemsStack Stack(const std::string& id) {
  GameItemsStack stack = GameItemsStack::Create(SharedDefs().get(), *SharedDefs()->Get<GameItemDef>(id), 1);
  return stack;
}

TEST(PlayerInventoryModule, ANewGameHasTenEmptyPocketsAndNoBag) {
  ItemsCore c;
  EXPECT_EQ(c.Inventory().GetMaxCapacity(), 10);
  EXPECT_EQ(c.Inventory().GetAllElements().size(), 10u);
  EXPECT_EQ(c.Inventory().GetFreeStacksCount(), 10);
  // Without a bag the result is no list at all, not an empty one.
  EXPECT_FALSE(c.Inventory().GetBagElements().has_value());
  EXPECT_FALSE(c.Inventory().CanRemoveBug());
  EXPECT_EQ(c.Inventory().GetPocketElements().size(), 10u);
}

TEST(PlayerInventoryModule, TheBagSlotWidensAndNarrowsTheInventory) {
  ItemsCore c;
  c.Recorder->Names.clear();
  // The event is pushed directly, without equipping a bag: 10 pockets and 6 bag slots make 16.
  c.Events().PushEvent(BagChangeEvent{Stack("bag6")});
  EXPECT_EQ(c.Inventory().GetAllElements().size(), 16u);
  EXPECT_EQ(c.Recorder->Names, (Names{"PlayerStorageChanged", "StorageChange 0"}));
  EXPECT_TRUE(c.Inventory().CanRemoveBug());
  ASSERT_TRUE(c.Inventory().GetBagElements().has_value());
  EXPECT_EQ(c.Inventory().GetBagElements()->size(), 6u);

  // Slots 10 to 15 belong to the bag. These two lie on either side of the cut that a bag of 4
  // makes, since that keeps slots 0 to 13.
  c.Inventory().SetAt(15, "stone", 2, 0, 0);
  c.Inventory().SetAt(13, "rope", 1, 0, 0);
  // Items in bag slots block the removal even though all the pockets are empty.
  EXPECT_FALSE(c.Inventory().CanRemoveBug());
  c.Events().PushEvent(BagChangeEvent{Stack("bag4")});
  EXPECT_EQ(c.Inventory().GetAllElements().size(), 14u);
  EXPECT_EQ(c.Inventory().Count("stone"), 0);  // slot 15 went with the bigger bag
  EXPECT_EQ(c.Inventory().Count("rope"), 1);

  // An empty stack stands for no bag, and only the pockets remain.
  c.Events().PushEvent(BagChangeEvent{GameItemsStack::Create(SharedDefs().get())});
  EXPECT_EQ(c.Inventory().GetAllElements().size(), 10u);
  EXPECT_EQ(c.Inventory().GetMaxCapacity(), 10);
  // Taking the bag off twice changes no size, so nothing is announced.
  c.Recorder->Names.clear();
  c.Events().PushEvent(BagChangeEvent{GameItemsStack::Create(SharedDefs().get())});
  EXPECT_TRUE(c.Recorder->Names.empty());
  // An item that is not a bag is refused with an exception, which comes straight through PushEvent
  // to the caller.
  EXPECT_THROW(c.Events().PushEvent(BagChangeEvent{Stack("stone")}), std::logic_error);
}

TEST(PlayerInventoryModule, AddingNewUnitsCreditsThemAndAnnouncesEveryStep) {
  ItemsCore c;
  c.Recorder->Names.clear();
  EXPECT_EQ(c.Inventory().Add("stone", 5, 0, 1.0f), 5);
  EXPECT_EQ(c.Recorder->Names, (Names{"ItemAdd stone 5", "PlayerStorageChanged", "StorageChange 0",
                                      "OnGetItem stone 5 0", "OnAddToPlayerInventory stone 5"}));
  // Once credited, the units are marked as collected, so a later move does not credit them again.
  EXPECT_EQ(c.Inventory().GetAt(0).CollectedCount, 5);
}

TEST(PlayerInventoryModule, AddingToAFullInventoryOnlyReportsTheAttempt) {
  ItemsCore c;
  // A sword in each of the ten slots leaves no room for stone.
  for (int32_t i = 0; i < 10; ++i) c.Inventory().SetAt(i, "sword", 1, 1, 100);
  c.Recorder->Names.clear();
  EXPECT_EQ(c.Inventory().Add("stone", 3, 0, 1.0f), 0);
  // The attempt is still reported, with a count of 0, but there is no add, storage or credit
  // event.
  EXPECT_EQ(c.Recorder->Names, (Names{"OnAddToPlayerInventory stone 0"}));
}

TEST(PlayerInventoryModule, OnlyUnitsNotCollectedBeforeAreCredited) {
  struct Case {
    int32_t Collected;
    Names Credits;
  };
  // Three stones move out of a box. With 3 collected nothing is credited; with 1 collected the
  // credit is 3 - 1 = 2.
  for (const Case& k : {Case{3, {}}, Case{1, {"OnGetItem stone 2 0"}}}) {
    ItemsCore c;
    const int32_t box = c.Run<int32_t>("CommonModules.StoragesModule", "RegisterStorage", 1).Result;
    c.Storages().GetById(box)->SetAt(0, "stone", 3, k.Collected, 0);
    c.Recorder->Names.clear();
    c.Run("CommonModules.StoragesModule", "TakeAllFromToPlayerInventory", box);
    // Keeps the credits only, as the move may push other events too.
    Names credits;
    for (const std::string& name : c.Recorder->Names)
      if (name.rfind("OnGetItem ", 0) == 0) credits.push_back(name);
    EXPECT_EQ(credits, k.Credits) << k.Collected;
  }
}

TEST(PlayerInventoryModule, PuttingIntoASlotChecksCountsAndCreditsWithoutAnAddEvent) {
  ItemsCore c;
  // A rope stack holds 3, so 4 is refused as the item argument; 3 collected out of 2 is refused as
  // the collected count.
  EXPECT_EQ(ArgumentNameOf([&] { c.Inventory().SetAt(0, "rope", 4, 0, 0); }), "item");
  EXPECT_EQ(ArgumentNameOf([&] { c.Inventory().SetAt(0, "rope", 2, 3, 0); }), "collectedCount");
  EXPECT_EQ(ArgumentNameOf([&] { c.Inventory().Add("rope", 2, 3, 1.0f); }), "collectedCount");
  EXPECT_EQ(ArgumentNameOf([&] { c.Inventory().TrySetAt(0, "rope", 2, 3, 0); }), "collectedCount");
  // The refused calls left the slot untouched.
  EXPECT_TRUE(c.Inventory().GetAt(0).IsEmpty());
  c.Recorder->Names.clear();
  c.Inventory().SetAt(0, "rope", 2, 1, 0);
  EXPECT_EQ(c.Recorder->Names, (Names{"OnGetItem rope 1 0"}));
  EXPECT_EQ(c.Inventory().GetAt(0).CollectedCount, 2);
  c.Recorder->Names.clear();
  // The slot holds 2 of 3 ropes, so one of the three offered fits and is credited; the next try
  // places none.
  EXPECT_EQ(c.Inventory().TrySetAt(0, "rope", 3, 0, 0), 1);
  EXPECT_EQ(c.Recorder->Names, (Names{"OnGetItem rope 1 0"}));
  EXPECT_EQ(c.Inventory().TrySetAt(0, "rope", 3, 0, 0), 0);
}

TEST(PlayerInventoryModule, RemovalsAreAnnounced) {
  ItemsCore c;
  c.Inventory().SetAt(0, "rope", 1, 1, 0);
  c.Inventory().SetAt(1, "stone", 4, 4, 0);
  c.Recorder->Names.clear();
  c.Inventory().RemoveOneAt(0);
  EXPECT_EQ(c.Recorder->Names, (Names{"ItemRemoved rope 1", "PlayerStorageChanged", "StorageChange 0"}));
  c.Recorder->Names.clear();
  // With true as the second argument the slot is emptied without any event.
  c.Inventory().RemoveAt(1, true);
  EXPECT_TRUE(c.Recorder->Names.empty());
}

TEST(PlayerInventoryModule, RemoveIsTheFacadeCommandAndLookupsAnswer) {
  ItemsCore c;
  c.Inventory().SetAt(3, "stone", 2, 2, 0);
  c.Inventory().SetAt(5, "stone", 5, 5, 0);
  EXPECT_EQ(c.Inventory().GetIndexOf("stone"), 3);
  EXPECT_EQ(c.Inventory().GetIndexOf("rope"), -1);
  // The smaller stack holds 2, so a limit of 2 finds it and a limit of 1 finds none.
  EXPECT_TRUE(c.Inventory().AnyStackLessOrEqual("stone", 2));
  EXPECT_FALSE(c.Inventory().AnyStackLessOrEqual("stone", 1));
  // Slot 3 has room for 3, slot 5 is full, and the 8 free slots take 5 each, which makes 43.
  EXPECT_EQ(c.Inventory().GetItemCountCanBeStoraged("stone"), 3 + 8 * 5);
  EXPECT_EQ(c.Inventory().GetItemCountCanBeStoraged(GameItemHashName("stone").Value), 43);
  EXPECT_TRUE(c.Inventory().CanPlaceInInventory({{GameItemHashName("stone"), 43}}));
  EXPECT_FALSE(c.Inventory().CanPlaceInInventory({{GameItemHashName("stone"), 44}}));
  c.Recorder->Names.clear();
  EXPECT_EQ(c.Run("CommonModules.PlayerInventoryModule", "Remove", std::string("stone"), 3).ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(c.Inventory().Count("stone"), 4);
  EXPECT_EQ(c.Recorder->Names, (Names{"ItemRemoved stone 3", "PlayerStorageChanged", "StorageChange 0"}));
  // Only 4 stones are left, so asking for 5 fails the command.
  EXPECT_EQ(c.Run("CommonModules.PlayerInventoryModule", "Remove", std::string("stone"), 5).ResultCode,
            CommandResultCode::FatalInLogicException);
}

// The inventory hears its storage through reports bound to its lifetime: a copy of its state (a
// clone, the second core's) reports to nobody, and the state reports to nothing once the module
// is gone.
TEST(PlayerInventoryModule, OnlyItsOwnLiveStorageReportsToTheModule) {
  // The shared pointer taken below keeps the state alive after its core is gone, which the last
  // part of the test depends on.
  ItemsCore c;
  std::shared_ptr<PlayInventoryInfo> inventory;
  for (const auto& s : c.Core->ModulesStates())
    if (auto typed = std::dynamic_pointer_cast<PlayInventoryInfo>(s)) inventory = typed;
  ASSERT_NE(inventory, nullptr);
  EXPECT_TRUE(inventory->Items.ReportsToAnOwner());

  auto clone = std::static_pointer_cast<PlayInventoryInfo>(inventory->StateType().Clone(*inventory));
  c.Recorder->Names.clear();
  EXPECT_EQ(clone->Items.Add("stone", 2, 0, 1.0f), 2);
  clone->Items.RemoveAt(0, false);
  EXPECT_FALSE(clone->Items.ReportsToAnOwner());
  // The message is only evaluated when the check fails, and then the list has a first entry.
  EXPECT_TRUE(c.Recorder->Names.empty()) << c.Recorder->Names.front();

  // The recorder goes before the core whose events it listens to.
  c.Recorder.reset();
  c.Core.reset();
  EXPECT_FALSE(inventory->Items.ReportsToAnOwner());
  // No module is left to supply the definitions, so the storage is given them directly before the
  // add.
  inventory->Items.SetDefs(SharedDefs().get());
  EXPECT_EQ(inventory->Items.Add("stone", 1, 0, 1.0f), 1);  // no call into the gone module
}

}  // namespace
}  // namespace cairn::items_test
