/*
 * Drives the storages module through a complete core: commands go in by module and command name,
 * results come back with a code, and queries are made on the module directly. Id 0 is the player's
 * inventory, id 1 the equipment, and registered storages start at 2. The recorder keeps announced
 * events in order; tests clear it after their setup, so the expected lists hold just what the
 * tested command caused. Many numbers rest on the test definitions, where a stack holds at most
 * five stones and a sword takes a slot of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/defs/hashed_id.h"
#include "core/hashing/deep_equality_comparer.h"
#include "items_core.h"
#include "logic/items/equipment_module.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/item_properties.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storage.h"
#include "logic/items/storages_module.h"

namespace cairn::items_test {
namespace {

// Commands are looked up by this text and the command's name, so a renamed command shows up when
// the test runs and not when it is compiled.
constexpr std::string_view kStorages = "CommonModules.StoragesModule";

using Names = std::vector<std::string>;

// An empty slot has no item id and gives an empty string, which lets the tests compare slots
// without unwrapping an optional.
std::string IdAt(IStorage& storage, int32_t index) {
  const auto id = storage.GetAt(index).ItemId();
  return id ? std::string(*id) : std::string();
}

TEST(StoragesModule, RegistersUnderTheSmallestFreeIdAndReusesItOnlyAfterRemoval) {
  ItemsCore c;
  // A new game registers the pets' provision storage first, under 2.
  EXPECT_TRUE(c.Storages().Contains(2));
  EXPECT_EQ(c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result, 3);
  EXPECT_EQ(c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result, 4);
  EXPECT_EQ(c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result, 5);
  c.Run(kStorages, "UnRegisterStorage", 4);
  EXPECT_FALSE(c.Storages().Contains(4));
  // Ids 2, 3 and 5 are taken, so the gap at 4 is filled before 6 is used.
  EXPECT_EQ(c.Run<int32_t>(kStorages, "RegisterStorage", 5).Result, 4);
  // The reused id brings nothing over from its former holder: the slot count is the 5 asked for
  // now, not the earlier 3.
  EXPECT_EQ(c.Storages().GetAllElements(4).size(), 5u);
  c.Recorder->Names.clear();
  // No storage has id 9. Its removal passes quietly, which is why the list below holds the removal
  // of 3 alone.
  c.Run(kStorages, "UnRegisterStorage", 9);
  c.Run(kStorages, "UnRegisterStorage", 3);
  EXPECT_EQ(c.Recorder->Names, (Names{"StorageRemove 3"}));
}

TEST(StoragesModule, IdsZeroAndOneAreTheInventoryAndTheEquipmentAndNeverRegistered) {
  ItemsCore c;
  // Comparing addresses proves that the module hands out the live inventory and not a copy, so
  // changes made through the interface reach the player's items.
  EXPECT_EQ(c.Storages().GetById(0), static_cast<IStorage*>(&c.Inventory()));
  EXPECT_EQ(c.Storages().GetById(1), static_cast<IStorage*>(c.Get<EquipmentModule>().get()));
  EXPECT_EQ(c.Storages().GetById(3), nullptr);
  EXPECT_FALSE(c.Storages().Contains(0));
  EXPECT_FALSE(c.Storages().Contains(1));
  c.Inventory().Add("stone", 2, 0, 1.0f);
  // IsEmpty answers true for 0 although the inventory holds two stones, because it does not look
  // at the two unregistered ids. IsStorageEmpty does look at them, so code that may be given id 0
  // or 1 has to use that one.
  EXPECT_TRUE(c.Storages().IsEmpty(0));
  EXPECT_TRUE(c.Storages().IsEmpty(1));
  EXPECT_FALSE(c.Storages().IsStorageEmpty(0));
  EXPECT_TRUE(c.Storages().IsStorageEmpty(1));
  // An id that leads to no storage counts as empty and raises no error.
  EXPECT_TRUE(c.Storages().IsStorageEmpty(7));
}

TEST(StoragesModule, SwapMergesOrExchangesAndReportsBothStorages) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  c.Storages().GetById(box)->SetAt(0, "stone", 3, 0, 0);
  c.Storages().GetById(box)->SetAt(1, "stone", 4, 0, 0);
  c.Recorder->Names.clear();
  c.Run(kStorages, "Swap", box, box, 0, 1);
  // Equal items are merged, not exchanged: 3 + 4 = 7 stones, of which slot 1 takes 5 and slot 0
  // keeps the remaining 2.
  EXPECT_EQ(c.Storages().GetAt(box, 1).Count, 5);
  EXPECT_EQ(c.Storages().GetAt(box, 0).Count, 2);
  // One event is sent for each side of the swap. Both sides are the same box here, so its event
  // appears twice.
  EXPECT_EQ(c.Recorder->Names, (Names{"StorageChange " + std::to_string(box), "StorageChange " + std::to_string(box)}));
}

TEST(StoragesModule, AddFromOfAWeaponIntoAFullStorageDoesNothing) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 1).Result;
  // The box has a single slot and the shell occupies it, so there is neither a free slot nor a
  // matching stack for the sword.
  c.Storages().GetById(box)->SetAt(0, "shell", 1, 0, 0);
  c.Inventory().Add("sword", 1, 0, 1.0f);
  c.Recorder->Names.clear();
  c.Run(kStorages, "AddFrom", 0, box, 0);
  EXPECT_EQ(IdAt(c.Inventory(), 0), "sword");
  EXPECT_TRUE(c.Recorder->Names.empty());
}

TEST(StoragesModule, AddFromIntoTheEquipmentAnnouncesTheEquipmentToo) {
  ItemsCore c;
  c.Inventory().Add("sword", 1, 0, 1.0f);
  c.Recorder->Names.clear();
  // The arguments are the source storage, the target storage and the slot in the source: inventory
  // slot 0 goes into the equipment.
  c.Run(kStorages, "AddFrom", 0, 1, 0);
  EXPECT_EQ(IdAt(*c.Storages().GetById(1), 0), "sword");
  EXPECT_TRUE(c.Inventory().GetAt(0).IsEmpty());
  // The swap empties the inventory slot through its own RemoveAt, which reports an empty
  // removal; then the swap's two storage events, the move's two and the equipment's two. (The
  // inventory hears a storage event before the recorder does, so its PlayerStorageChanged is
  // recorded first.)
  EXPECT_EQ(c.Recorder->Names,
            (Names{"ItemRemoved <none> 0", "PlayerStorageChanged", "StorageChange 0", "PlayerStorageChanged",
                   "StorageChange 0", "StorageChange 1", "PlayerStorageChanged", "StorageChange 0",
                   "StorageChange 1", "EquipmentChange", "FastUsageSlotChange"}));
}

TEST(StoragesModule, AddFromMovesWhatFitsOfAStackWithItsMarks) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  // SetAt takes the slot, the item, the count, the collected count and the durability: three
  // stones, one of them already credited to the player.
  c.Storages().GetById(box)->SetAt(0, "stone", 3, 1, 0);
  c.Recorder->Names.clear();
  c.Run(kStorages, "AddFrom", box, 0, 0);
  EXPECT_TRUE(c.Storages().GetAt(box, 0).IsEmpty());
  EXPECT_EQ(c.Inventory().Count("stone"), 3);
  // Everything that enters the inventory becomes collected, so the mark rises from 1 to 3.
  EXPECT_EQ(c.Inventory().GetAt(0).CollectedCount, 3);
  // Two of the three units were never credited.
  EXPECT_EQ(c.Recorder->Names,
            (Names{"ItemAdd stone 3", "PlayerStorageChanged", "StorageChange 0", "OnGetItem stone 2 0",
                   "OnAddToPlayerInventory stone 3", "StorageChange " + std::to_string(box), "PlayerStorageChanged",
                   "StorageChange 0"}));
}

TEST(StoragesModule, MovingCollectedUnitsBackIntoTheInventoryCreditsNothing) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  c.Inventory().Add("stone", 3, 0, 1.0f);
  c.Run(kStorages, "PutAllFromPlayerInventory", box);
  // The marks travel with the stones into the box. Were they lost here, the way back would credit
  // the same three units a second time.
  EXPECT_EQ(c.Storages().GetAt(box, 0).CollectedCount, 3);
  c.Recorder->Names.clear();
  c.Run(kStorages, "TakeAllFromToPlayerInventory", box);
  EXPECT_EQ(c.Inventory().Count("stone"), 3);
  // A reverse search limited to position 0 finds the text only at the very start, so this is a
  // prefix test.
  for (const std::string& name : c.Recorder->Names) EXPECT_EQ(name.rfind("OnGetItem ", 0), std::string::npos) << name;
}

TEST(StoragesModule, TakeAllIntoAFullTargetMovesNothingButStillReports) {
  ItemsCore c;
  const int32_t from = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  const int32_t to = c.Run<int32_t>(kStorages, "RegisterStorage", 1).Result;
  c.Storages().GetById(from)->SetAt(0, "stone", 2, 0, 0);
  c.Storages().GetById(from)->SetAt(1, "sword", 1, 0, 30);
  c.Storages().GetById(to)->SetAt(0, "shell", 7, 0, 0);
  // Held by value, so it stays a picture of the slots before the command and can be compared with
  // them afterwards.
  const List<GameItemsStack> before = c.Storages().GetAllElements(from);
  c.Recorder->Names.clear();
  c.Run(kStorages, "TakeAllFromStorageToStorage", from, to);
  EXPECT_TRUE(DeepEquals(before, c.Storages().GetAllElements(from)));
  // Events follow the command, not the units moved: a listener may hear of a change where none
  // took place.
  EXPECT_EQ(c.Recorder->Names, (Names{"StorageChange " + std::to_string(from), "StorageChange " + std::to_string(to)}));
  c.Recorder->Names.clear();
  // With the same storage on both sides the command ends early, without even the two events.
  c.Run(kStorages, "TakeAllFromStorageToStorage", from, from);
  EXPECT_TRUE(c.Recorder->Names.empty());
}

TEST(StoragesModule, TakeAllMovesDurableItemsOneToASlotAndStackablesByAdding) {
  ItemsCore c;
  const int32_t from = c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result;
  const int32_t to = c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result;
  IStorage& source = *c.Storages().GetById(from);
  source.SetAt(0, "stone", 4, 0, 0);
  source.SetAt(1, "sword", 1, 1, 30);
  source.SetAt(2, "stone", 4, 0, 0);
  c.Storages().GetById(to)->SetAt(0, "stone", 4, 0, 0);
  c.Run(kStorages, "TakeAllFromStorageToStorage", from, to);
  IStorage& target = *c.Storages().GetById(to);
  // The first 4 stones put 1 into slot 0 (4 to 5) and 3 into slot 1. The sword takes slot 2. Of
  // the last 4 stones, 2 fill slot 1 and 2 find no room, so the target ends with 10 and the source
  // keeps 2.
  EXPECT_EQ(target.Count("stone"), 10);
  EXPECT_EQ(IdAt(target, 2), "sword");  // the stones took slot 1 first
  // A durable item moves as a whole slot, so its wear and its collected mark arrive unchanged.
  EXPECT_EQ(target.GetAt(2).DurabilityValue, 30);
  EXPECT_EQ(target.GetAt(2).CollectedCount, 1);
  EXPECT_EQ(source.Count("stone"), 2);
  EXPECT_EQ(source.Count("sword"), 0);
}

TEST(StoragesModule, TheTutorialWeaponIsPutInOnceAtDurabilityFour) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result;
  // The command looks like a query but changes the storage first; the list it returns already
  // contains the weapon.
  auto result = c.Run<List<GameItemsStack>>(kStorages, "GetAllElementsWithTutorialItem", box, std::string("sword"));
  ASSERT_EQ(result.ResultCode, CommandResultCode::Success);
  ASSERT_EQ(result.Result.size(), 3u);
  EXPECT_EQ(result.Result[0].ItemHash, GameItemHashName("sword"));
  EXPECT_EQ(result.Result[0].DurabilityValue, 4);
  // A value other than 4 makes a second insertion or a reset of the weapon visible.
  c.Storages().GetById(box)->GetAt(0).DurabilityValue = 50;
  c.Run<List<GameItemsStack>>(kStorages, "GetAllElementsWithTutorialItem", box, std::string("sword"));
  EXPECT_EQ(c.Storages().GetAt(box, 0).DurabilityValue, 50);
  EXPECT_EQ(c.Storages().Count(box, "sword"), 1);
  // In a storage holding something, the weapon goes to the first empty slot.
  const int32_t other = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  c.Storages().GetById(other)->SetAt(0, "stone", 1, 0, 0);
  c.Run<List<GameItemsStack>>(kStorages, "GetAllElementsWithTutorialItem", other, std::string("sword"));
  EXPECT_EQ(c.Storages().GetAt(other, 1).DurabilityValue, 4);
}

// The slots start as empty, stone, sword, apple, so each item has to move to reach its expected
// place.
TEST(StoragesModule, SortingPutsWeaponsFirstAndEmptySlotsLast) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 4).Result;
  IStorage& storage = *c.Storages().GetById(box);
  storage.SetAt(1, "stone", 2, 0, 0);
  storage.SetAt(2, "sword", 1, 0, 20);
  storage.SetAt(3, "apple", 1, 0, 0);
  c.Recorder->Names.clear();
  c.Run("CommonModules.StoragesSortingModule", "Sort", box);
  EXPECT_EQ(IdAt(storage, 0), "sword");
  EXPECT_EQ(IdAt(storage, 1), "apple");
  EXPECT_EQ(IdAt(storage, 2), "stone");
  EXPECT_TRUE(storage.GetAt(3).IsEmpty());
  // However many slots trade places, the whole sort is announced with one event.
  EXPECT_EQ(c.Recorder->Names, (Names{"StorageChange " + std::to_string(box)}));
}

TEST(StoragesModule, AddReportsOnlyWhenUnitsWentInAndQueriesForward) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 1).Result;
  c.Recorder->Names.clear();
  // Seven stones are offered to a single slot that holds five, and the result is the number that
  // went in, not the number left over.
  EXPECT_EQ(c.Run<int32_t>(kStorages, "Add", box, std::string("stone"), 7, 0, 1.0f).Result, 5);
  // Nothing fits any more. The result is 0 and no second event follows, which the list below
  // confirms.
  EXPECT_EQ(c.Run<int32_t>(kStorages, "Add", box, std::string("stone"), 1, 0, 1.0f).Result, 0);
  EXPECT_EQ(c.Recorder->Names, (Names{"StorageChange " + std::to_string(box)}));
  EXPECT_EQ(c.Storages().Count(box, "stone"), 5);
  // -1 stands for no empty slot and must be checked before the result is used as an index.
  EXPECT_EQ(c.Storages().GetFreeStackIndex(box), -1);
  EXPECT_EQ(c.Storages().GetItemCountCanBeStoraged(box, "stone"), 0);
  EXPECT_TRUE(c.Storages().IsStorageContainsAnyItem(box, {"rope", "stone"}));
  EXPECT_FALSE(c.Storages().IsStorageContainsAnyItem(box, {"rope"}));
  // The box has stones and the inventory has room, so the first direction is possible. The
  // inventory is empty, which rules out the opposite one, and moving from the inventory into
  // itself is never offered.
  EXPECT_TRUE(c.Storages().CanTakeSomethingFromToPlayerInventory(box));
  EXPECT_FALSE(c.Storages().CanTakeSomethingToFromPlayerInventory(box));
  EXPECT_FALSE(c.Storages().CanTakeSomethingFromToPlayerInventory(0));
  const ItemCountList items = c.Storages().GetStorageItems(box);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Value, 5);
}

TEST(StoragesModule, OneUnitAndMailAdditionsCarryTheirProperties) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  ItemAbilitiesProperty property;
  property.Abilities = List<ItemAbility>{ItemAbility{WithIdItemHashName("sharp"), 2.5f}};
  const ItemPropertyList properties = List<Poly<ItemPropertyInfo>>{Poly<ItemPropertyInfo>(property)};
  // The last argument scales the durability: 0.5 lets the sword start at 50. The result counts the
  // units added, so 1 means success.
  EXPECT_EQ(c.Storages().AddOne(box, "sword", properties, 0.5f), 1);
  EXPECT_EQ(c.Storages().GetAt(box, 0).DurabilityValue, 50);
  EXPECT_TRUE(c.Storages().GetAt(box, 0).ItemProperties.has_value());
  EXPECT_EQ(c.Storages().AddOne(box, "common", properties, 1.0f), 0);  // no item
  // The sword occupies slot 0, so the one empty slot takes a single full stack: 5 of the 9 stones.
  EXPECT_EQ(c.Storages().AddByMailStorageLogic(box, "stone", 9, 1.0f, std::nullopt), 5);
  EXPECT_EQ(c.Storages().AddByMailStorageLogic(box, "sword", 1, 1.0f, std::nullopt), 0);  // no empty slot
  EXPECT_EQ(c.Storages().AddByMailStorageLogic(box, "stone", 0, 1.0f, std::nullopt), 0);
  // Taking 2 of the 5 stones away leaves 3, so the next call can add 2 more although no slot is
  // empty.
  c.Storages().Remove(box, "stone", 2);
  EXPECT_EQ(c.Storages().AddByMailStorageLogic(box, "stone", 9, 1.0f, std::nullopt), 2);  // into the partial stack
}

TEST(StoragesModule, ResizeAndFillRefusesAReductionUnlessAllowed) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 3).Result;
  c.Storages().ResizeAndFill(box, 5, false);
  EXPECT_EQ(c.Storages().GetAllElements(box).size(), 5u);
  // The module is called directly here, so its exception reaches the test. Sent as a command, the
  // same failure would come back as a result code.
  try {
    c.Storages().ResizeAndFill(box, 2, false);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "can not reduce max capacity");
  }
  // The last argument permits shrinking, and the slot list is really cut to the new size.
  c.Storages().ResizeAndFill(box, 2, true);
  EXPECT_EQ(c.Storages().GetAllElements(box).size(), 2u);
  // Resize without fill: a walk up to the capacity stays within the slots.
  c.Run(kStorages, "Resize", box, 6);
  EXPECT_EQ(c.Storages().GetAllElements(box).size(), 2u);
  // The capacity is now 6 while there are only 2 slots. The two numbers may differ, so a loop over
  // slots has to stop at the slot count as well.
  EXPECT_EQ(c.Storages().GetById(box)->GetMaxCapacity(), 6);
  c.Storages().GetById(box)->SetAt(1, "stone", 1, 0, 0);
  EXPECT_EQ(c.Storages().GetStorageItems(box).size(), 1u);
  // Taking everything from this storage must succeed despite the gap between capacity and slots,
  // and the stone in the last real slot must not be missed.
  EXPECT_EQ(c.Run(kStorages, "TakeAllFromToPlayerInventory", box).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(c.Inventory().Count("stone"), 1);
}

TEST(StoragesModule, ConcreteStackToTheInventory) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
  c.Storages().GetById(box)->SetAt(0, "axe", 1, 1, 33);
  c.Storages().GetById(box)->SetAt(1, "stone", 4, 4, 0);
  // Moves the whole stack in one slot, given by its index. The axe goes first and so lands in
  // inventory slot 0 with its durability of 33.
  c.Run(kStorages, "TakeAllFromConcreteStackToPlayerInventory", box, 0);
  c.Run(kStorages, "TakeAllFromConcreteStackToPlayerInventory", box, 1);
  EXPECT_EQ(IdAt(c.Inventory(), 0), "axe");
  EXPECT_EQ(c.Inventory().GetAt(0).DurabilityValue, 33);
  EXPECT_EQ(c.Inventory().Count("stone"), 4);
  EXPECT_TRUE(c.Storages().IsEmpty(box));
  c.Recorder->Names.clear();
  c.Run(kStorages, "TakeAllFromConcreteStackToPlayerInventory", box, 1);  // empty: nothing
  c.Run(kStorages, "TakeAllFromConcreteStackToPlayerInventory", 0, 1);    // the inventory itself
  EXPECT_TRUE(c.Recorder->Names.empty());
}

// Bad arguments fail inside the command: the core reports it as failed, logs the argument an
// argument error names, changes nothing and announces nothing, and refuses the rest.
TEST(StoragesModule, BadArgumentsFailTheCommandAndCrashTheCore) {
  // One bad call together with the argument name expected in the log. The call receives the core
  // as a parameter, so each case can run on a core of its own.
  struct Case {
    std::string Name;
    std::function<CommandResult<TVoid>(ItemsCore&)> Run;
    std::string Parameter;  // named by the error; empty for other errors
  };
  // Commands that return a number have another result type. Keeping just their code lets every
  // case share one function signature.
  const auto asVoid = [](CommandResultCode code) {
    CommandResult<TVoid> out;
    out.ResultCode = code;
    return out;
  };
  // The inventory holds 3 stones when these run. Asking for 9 therefore passes the check of the
  // count and fails on the item, which is why that error names id while -5 is rejected as count.
  const std::vector<Case> cases = {
      {"unknown storage", [](ItemsCore& c) { return c.Run(kStorages, "Remove", 9, std::string("stone"), 1); }, ""},
      {"slot out of range", [](ItemsCore& c) { return c.Run(kStorages, "RemoveAt", 0, 10, false); }, "index"},
      {"negative slot", [](ItemsCore& c) { return c.Run(kStorages, "Separate", 0, -1); }, "index"},
      {"too few units", [](ItemsCore& c) { return c.Run(kStorages, "Remove", 0, std::string("stone"), 9); }, "id"},
      {"negative count", [](ItemsCore& c) { return c.Run(kStorages, "Remove", 0, std::string("stone"), -5); },
       "count"},
      {"negative count from the inventory",
       [](ItemsCore& c) { return c.Run("CommonModules.PlayerInventoryModule", "Remove", std::string("stone"), -5); },
       "count"},
      {"unknown item",
       [&](ItemsCore& c) {
         return asVoid(c.Run<int32_t>(kStorages, "Add", 0, std::string("unobtainium"), 1, 0, 1.0f).ResultCode);
       },
       ""},
      {"negative capacity",
       [&](ItemsCore& c) { return asVoid(c.Run<int32_t>(kStorages, "RegisterStorage", -1).ResultCode); },
       "capacity"},
      {"registered only", [](ItemsCore& c) { return c.Run(kStorages, "Resize", 0, 4); }, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // A failed command leaves its core refusing further ones, so a core shared between cases would
    // hide what the later cases do.
    ItemsCore c;
    c.Inventory().Add("stone", 3, 0, 1.0f);
    c.Recorder->Names.clear();
    // Taken after the stones are added, so any difference later comes from the failing command.
    // Comparing serialized bytes covers the complete state and not just the storages.
    const Bytes before = c.Core->SerializedState();
    EXPECT_EQ(k.Run(c).ResultCode, CommandResultCode::FatalInLogicException);
    // The message is built only when the check fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(c.Recorder->Names.empty()) << c.Recorder->Names.front();
    EXPECT_EQ(c.Core->SerializedState(), before) << "nothing changed";
    if (!k.Parameter.empty()) {
      const bool named = std::any_of(c.Log->begin(), c.Log->end(), [&](const std::string& entry) {
        return entry.find("(parameter '" + k.Parameter + "')") != std::string::npos;
      });
      EXPECT_TRUE(named) << "no log entry names " << k.Parameter;
    }
    // Storage 2 exists in a new game, so this command would normally succeed; the refusal comes
    // from the earlier crash and not from its argument.
    EXPECT_EQ(c.Run(kStorages, "UnRegisterStorage", 2).ResultCode, CommandResultCode::FatalExceptionUseAfterCrash);
  }
}

// A slot that reads empty but still keeps a count (its item has no definition any more) is
// cleared before anything is placed into it: the old count never comes back under a new item.
TEST(StoragesModule, ASlotThatReadsEmptyButKeepsACountIsClearedBeforeItIsFilled) {
  // Writes through the reference from GetAt, past the checks of the normal calls, because no
  // definition exists for this item. The count stays in the slot while IsEmpty reports true. A
  // failed assertion leaves the lambda only, and the calling test goes on.
  const auto keepGhost = [](IStorage& storage, int32_t slot, int32_t count) {
    GameItemsStack& ghost = storage.GetAt(slot);
    ghost.ItemHash = GameItemHashName("withdrawn_item");
    ghost.Count = count;
    ghost.CollectedCount = count;
    ASSERT_TRUE(ghost.IsEmpty());
  };
  {
    SCOPED_TRACE("take all into the inventory");
    ItemsCore c;
    const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
    c.Storages().GetById(box)->SetAt(0, "sword", 1, 1, 70);
    c.Storages().GetById(box)->SetAt(1, "stone", 2, 2, 0);
    // Both ghosts lie in the slots that will be filled first. If an old count survived, the
    // sword's slot could read 5 + 1 = 6 instead of 1.
    keepGhost(c.Inventory(), 0, 5);
    keepGhost(c.Inventory(), 1, 4);
    ASSERT_EQ(c.Run(kStorages, "TakeAllFromToPlayerInventory", box).ResultCode, CommandResultCode::Success);
    EXPECT_EQ(c.Inventory().Count("sword"), 1);
    EXPECT_EQ(c.Inventory().GetAt(0).CollectedCount, 1);
    EXPECT_EQ(c.Inventory().Count("stone"), 2);
    EXPECT_TRUE(c.Storages().IsEmpty(box));
  }
  {
    SCOPED_TRACE("separate");
    ItemsCore c;
    c.Inventory().SetAt(0, "shell", 6, 6, 0);
    keepGhost(c.Inventory(), 1, 5);
    // Splits the 6 shells of slot 0 into 3 and 3 and puts the second half into the next empty
    // slot, the ghost's. Adding to its old 5 would give 8.
    ASSERT_EQ(c.Run(kStorages, "Separate", 0, 0).ResultCode, CommandResultCode::Success);
    EXPECT_EQ(c.Inventory().GetAt(0).Count, 3);
    EXPECT_EQ(c.Inventory().GetAt(1).Count, 3);
    EXPECT_EQ(c.Inventory().GetAt(1).CollectedCount, 3);
    // The total is still 6, so the split neither lost shells nor invented any.
    EXPECT_EQ(c.Inventory().Count("shell"), 6);
  }
}

}  // namespace
}  // namespace cairn::items_test
