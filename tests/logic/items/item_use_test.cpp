// Using things: cooldowns, the quick slots and their locks, the use of each kind of item, loot
// boxes, resource spending and the missing-items check, each through its module's commands on a
// test core; and the records of the two new states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/logic_events.h"
#include "core/formats/formats.h"
#include "item_use_support.h"
#include "logic/commerce/premium_status.h"
#include "logic/game_library.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storages_module.h"
#include "tests/logic/items/drop_test_defs.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/hex_bytes.h"

namespace cairn::items_test {
namespace {

using Names = std::vector<std::string>;
// Commands are looked up by these names at run time, so a misspelt one still compiles and shows up
// only when the success check inside Run fails.
constexpr const char* kCooldown = "CommonModules.ItemsCooldownModule";
constexpr const char* kUsing = "CommonModules.ItemsUsingModule";
constexpr const char* kEquipment = "CommonModules.EquipmentModule";
constexpr const char* kLootBox = "CommonModules.LootBoxModuleSystem";
constexpr const char* kMail = "CommonModules.MailStorageModule";
constexpr const char* kStorages = "CommonModules.StoragesModule";

// Puts a use on record through the cooldown module's own command. The item need not be held
// anywhere, so cooldown tests can skip stocking a storage.
void Stamp(UseCore& u, const std::string& id) { u.Run(kCooldown, "StoreTimeStamp", WithIdItemHashName(id)); }
// Fills a slot directly instead of through an equip command, so no storage has to hold the item
// first. Tests that compare events clear the heard names afterwards.
void Put(UseCore& u, EquipType slot, const std::string& id, int32_t count) {
  u.c.Equipment().SetAt(static_cast<int32_t>(slot), id, count, count, 0);
}
// Gives "empty" or the id and count, such as "potion 3", so one comparison checks both what lies
// in the slot and how much of it.
std::string SlotItem(UseCore& u, EquipType slot) {
  const GameItemsStack& stack = u.c.Equipment().GetEquip(slot);
  return stack.IsEmpty() ? "empty" : std::string(*stack.ItemId()) + " " + std::to_string(stack.Count);
}
// The same text for a slot of a storage; storage 0 is the inventory, other ids come from
// RegisterStorage.
std::string SlotItem(UseCore& u, int32_t storage, int32_t slot) {
  const GameItemsStack& stack = u.c.Storages().GetAt(storage, slot);
  return stack.IsEmpty() ? "empty" : std::string(*stack.ItemId()) + " " + std::to_string(stack.Count);
}

// --- cooldowns -----------------------------------------------------------------------------------

TEST(ItemsCooldown, TheTimeLeftCountsFromTheLastUseWithTheCooldownRoundedUp) {
  struct Case {
    const char* Item;
    AbsPctModificator Modifier;
    double SecondsLater;
    double Left;
  };
  // Only the cooldown is rounded, not the time left: 10 - 4.5 stays 5.5. A cooldown that has run
  // out goes below zero instead of stopping there, as 10 s past the berry's 30 s gives -10. In the
  // last row 30 s less a fifth is 24, less 2.5 is 21.5, which rounds up to 22.
  const Case cases[] = {
      {"coconut", {}, 4.5, 5.5},           // 10 s, 4.5 s ago
      {"potion", {}, 0, 10},               // 9.2 s counts as 10
      {"berry", {}, 40, -10},              // over 10 s ago
      {"berry", {0, -0.2f}, 0, 24},        // 30 s shortened by a fifth
      {"berry", {-2.5f, -0.2f}, 0, 22},    // ceil(21.5)
  };
  for (const Case& c : cases) {
    // A new core for each row, so neither a stamp nor a modifier carries over to the next.
    UseCore u;
    u.World().Cooldown = c.Modifier;
    Stamp(u, c.Item);
    // Must follow the stamp: After counts from the last command, and Run puts the clock back.
    u.After(c.SecondsLater);
    EXPECT_DOUBLE_EQ(u.Cooldowns().GetLeftTime(u.Def(c.Item)), c.Left) << c.Item << " " << c.SecondsLater;
  }
}

TEST(ItemsCooldown, AnItemNeverUsedOrNoConsumableHasNoTimeLeftAndAReuseKeepsItsPlace) {
  UseCore u;
  // -1 stands for "no cooldown known", which differs from the negative time of a cooldown that ran
  // out.
  EXPECT_EQ(u.Cooldowns().GetLeftTime(u.Def("coconut")), -1);
  Stamp(u, "sword");
  EXPECT_EQ(u.Cooldowns().GetLeftTime(u.Def("sword")), -1) << "not a consumable";
  Stamp(u, "coconut");
  Stamp(u, "potion");
  Stamp(u, "coconut");
  const auto& items = static_cast<const ItemsCooldownModuleState&>(u.Cooldowns().ModuleState()).Items;
  // The sword's stamp is stored although it has no cooldown to report, so the order is sword,
  // coconut, potion. The second coconut stamp updates entry 1 instead of adding a fourth.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].Key.Value, WithIdItemHashName("coconut").Value);
  EXPECT_EQ(items[1].Value.Value, u.c.time) << "the later use, in the first use's place";
}

// --- quick slots -----------------------------------------------------------------------------------

TEST(FastSlots, TheSecondSlotOpensWithPremiumAndTheThirdNever) {
  struct Case {
    bool Premium;
    EquipType Slot;
    bool Locked;
  };
  const Case cases[] = {{false, EquipType::Fastslot, false}, {false, EquipType::Fastslot2, true},
                        {false, EquipType::Fastslot3, true}, {true, EquipType::Fastslot, false},
                        {true, EquipType::Fastslot2, false}, {true, EquipType::Fastslot3, true}};
  // One core serves all the rows because the lock follows the premium flag as it stands at the
  // moment of asking.
  UseCore u;
  for (const Case& c : cases) {
    u.World().PremiumActive = c.Premium;
    EXPECT_EQ(u.c.Equipment().IsSlotLocked(c.Slot), c.Locked) << c.Premium << " " << static_cast<int>(c.Slot);
  }
}

TEST(FastSlots, ALockedSlotTakesNothingInButGivesBackWhatItHolds) {
  UseCore u;
  u.Add(0, "potion", 3);
  // A refused equip or swap still ends with the Success code that Run expects. The refusal can be
  // seen only in the slots, which is why the potions are looked for on both sides.
  u.Run(kEquipment, "EquipFastUsageSlot", EquipType::Fastslot3, 0, 0);
  u.Run(kEquipment, "SwapFastUsageSlot", EquipType::Fastslot2, 0, 0);
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot3), "empty");
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot2), "empty");
  EXPECT_EQ(SlotItem(u, 0, 0), "potion 3");
  u.World().PremiumActive = true;
  u.Run(kEquipment, "EquipFastUsageSlot", EquipType::Fastslot2, 0, 0);
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot2), "potion 3");
  u.World().PremiumActive = false;  // no event yet: the slot still holds its potions
  // Inventory slot 0 was emptied by the equip above, so this swap brings nothing into the locked
  // slot and only takes the potions out.
  u.Run(kEquipment, "SwapFastUsageSlot", EquipType::Fastslot2, 0, 0);
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot2), "empty") << "taking out of a locked slot still works";
  EXPECT_EQ(SlotItem(u, 0, 0), "potion 3");
}

TEST(FastSlots, TheMostSuitableSlotHoldsTheItemWithRoomElseIsEmptyElseTheFirstOpen) {
  struct Case {
    const char* Name;
    int32_t PotionsInFirst;  // 0: a berry lies there
    EquipType Expected;
  };
  // With premium on, two slots are open. 2 potions leave room in a stack of 10, so the first slot
  // is chosen; 10 leave none, so the empty second is; with a berry and a coconut in the way the
  // choice falls back to the first.
  const Case cases[] = {{"room beside the same item", 2, EquipType::Fastslot},
                        {"the same item full", 10, EquipType::Fastslot2},
                        {"every open slot holds another item", 0, EquipType::Fastslot}};
  for (const Case& c : cases) {
    UseCore u;
    u.World().PremiumActive = true;
    if (c.PotionsInFirst > 0) {
      Put(u, EquipType::Fastslot, "potion", c.PotionsInFirst);
    } else {
      Put(u, EquipType::Fastslot, "berry", 1);
      Put(u, EquipType::Fastslot2, "coconut", 1);
    }
    u.Add(0, "potion", 1);
    EquipType chosen = EquipType::None;
    EXPECT_TRUE(u.c.Equipment().TryGetMostCompatibleFastSlot(0, 0, chosen)) << c.Name;
    EXPECT_EQ(chosen, c.Expected) << c.Name;
  }
  // The command is run on the same layout as the last row, to show that it acts on the slot the
  // query names: the potion and the berry change places.
  UseCore u;
  u.World().PremiumActive = true;
  Put(u, EquipType::Fastslot, "berry", 1);
  Put(u, EquipType::Fastslot2, "coconut", 1);
  u.Add(0, "potion", 1);
  u.Run(kEquipment, "EquipFirstCompatibleFastUsageSlot", 0, 0);
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot), "potion 1");
  EXPECT_EQ(SlotItem(u, 0, 0), "berry 1") << "the occupant goes where the potion came from";
}

TEST(FastSlots, ASlotCoolingDownIsPassedOverUntilItsTimeLeftReachesZero) {
  UseCore u;
  u.World().PremiumActive = true;
  Put(u, EquipType::Fastslot, "berry", 1);
  Put(u, EquipType::Fastslot2, "coconut", 1);
  Stamp(u, "berry");
  EquipType chosen = EquipType::None;
  // Each After counts from the last command, here the berry's stamp, and not from the After before
  // it. The three calls in this test therefore stand at 10, 30 and again 10 seconds after the use.
  u.After(10);
  EXPECT_TRUE(u.c.Equipment().TryGetMostCompatibleFastSlot("potion", chosen));
  EXPECT_EQ(chosen, EquipType::Fastslot2) << "20 s left on the berry";
  u.After(30);
  EXPECT_TRUE(u.c.Equipment().TryGetMostCompatibleFastSlot("potion", chosen));
  EXPECT_EQ(chosen, EquipType::Fastslot) << "0 s left is free, as for the use itself";
  EXPECT_TRUE(u.Using().CanUseConsumables("berry"));
  // Back to 20 s left on the berry. The first slot is cooling down, and without premium the second
  // is locked, so no slot can be chosen.
  u.After(10);
  u.World().PremiumActive = false;
  EXPECT_FALSE(u.c.Equipment().TryGetMostCompatibleFastSlot("potion", chosen)) << "cooling down or locked";
  // A failed search still leaves a real slot in chosen, so a caller has to go by the returned bool
  // and not by the slot.
  EXPECT_EQ(chosen, EquipType::Fastslot);
}

TEST(FastSlots, LosingPremiumEmptiesTheSecondSlotIntoTheInventoryAndTheMail) {
  UseCore u;
  u.World().PremiumActive = true;
  u.Add(0, "potion", 7);
  // Stones take the other inventory slots, so the only room for potions is beside the 7 in slot 0.
  // Of the 5 in the quick slot 3 fit there, making 10, and the remaining 2 have to go to the mail.
  for (int32_t slot = 1; slot < u.c.Inventory().GetMaxCapacity(); ++slot) u.Add(0, "stone", 5);
  Put(u, EquipType::Fastslot2, "potion", 5);
  u.heard.Names.clear();
  u.c.Events().PushEvent(PremiumActivateEvent{"premium", false});
  EXPECT_TRUE(u.heard.Names.empty()) << "an extension changes nothing";
  // The flag and the event are both needed: the flag decides whether the slot is locked, while the
  // event is what makes the module empty it.
  u.World().PremiumActive = false;
  u.c.Events().PushEvent(PremiumDeactivateEvent{});
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot2), "empty");
  EXPECT_EQ(u.Count("potion"), 10);
  const List<MailObject>& mails = u.Mail().GetAllItems();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Items[0].Key, GameItemHashName("potion"));
  EXPECT_EQ(mails[0].Items[0].Value, 2);
  // Thirty days in seconds: 30 * 86400.
  EXPECT_EQ(mails[0].LifeTime.Value, 2592000);
  // The exact number and order of the events is pinned, so a change that raises one more or one
  // less on the way out of the slot fails here.
  EXPECT_EQ(u.heard.Names, (Names{"FastSlot", "FastSlot", "FastSlot", "FastSlot", "EquipmentChange"}));
}

TEST(FastSlots, ReceivedUnitsOnlyTopUpSlotsAlreadyHoldingTheItem) {
  UseCore u;
  Put(u, EquipType::Fastslot, "potion", 8);
  // The result is how many units were taken, not how many are left over: 8 of 10 lie there, so 2
  // of the 7 fit and the caller still has 5 to place.
  EXPECT_EQ(u.c.Equipment().TryEquipToFastSlotsWithItem("potion", 7, std::nullopt), 2);
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot), "potion 10");
  EXPECT_EQ(u.c.Equipment().GetFreeCountInFastSlotsWithItem("potion"), 0);
  EXPECT_EQ(u.c.Equipment().GetCountInFastSlotsWithItem("potion"), 10);
  u.heard.Names.clear();
  // No quick slot holds a berry, so none is taken and no event is raised.
  EXPECT_EQ(u.c.Equipment().TryEquipToFastSlotsWithItem("berry", 7, std::nullopt), 0);
  EXPECT_TRUE(u.heard.Names.empty());
}

// --- using items ---------------------------------------------------------------------------------

TEST(ItemUse, AnEmptySlotOrAnItemWithoutADefinitionIsNoUse) {
  UseCore u;
  // The command itself succeeds; that nothing was used is told by its false result.
  EXPECT_FALSE(u.Run<bool>(kUsing, "UseItem", 0, 0).Result);
  // Written straight into the inventory's second element, since the id has no definition. The
  // failed use has to leave the stack, the events and the cooldown records as they were.
  GameItemsStack& ghost = u.c.Inventory().GetAllElements()[1];
  ghost.ItemHash = GameItemHashName("ghost");
  ghost.Count = 2;
  EXPECT_FALSE(u.Run<bool>(kUsing, "UseItem", 0, 1).Result);
  EXPECT_EQ(u.c.Inventory().GetAt(1).Count, 2);
  EXPECT_TRUE(u.heard.Names.empty());
  EXPECT_TRUE(static_cast<const ItemsCooldownModuleState&>(u.Cooldowns().ModuleState()).Items.empty());
}

TEST(ItemUse, WeaponsGoToTheMainHandThenTheOffHandThenReplaceTheMainHand) {
  UseCore u;
  u.Add(0, "sword", 1);
  u.Add(0, "sword", 1);
  u.Add(0, "axe", 1);
  // Slot 0's sword goes to the main hand and slot 1's to the off hand. The axe in slot 2 finds
  // both hands taken and changes places with the main-hand sword, which is why slot 2 ends with a
  // sword.
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(u.Run<bool>(kUsing, "UseItem", 0, slot).Result);
  EXPECT_EQ(SlotItem(u, EquipType::MainWeapon), "axe 1");
  EXPECT_EQ(SlotItem(u, EquipType::OffhandWeapon), "sword 1");
  EXPECT_EQ(SlotItem(u, 0, 2), "sword 1") << "the main-hand sword went where the axe came from";
}

TEST(ItemUse, AConsumableFromAChestIsCreditedAndLeavesItsShellThereUntilItsCooldownRuns) {
  UseCore u;
  const int32_t chest = u.Run<int32_t>(kStorages, "RegisterStorage", 4).Result;
  u.Add(chest, "coconut", 2);
  u.heard.Names.clear();
  EXPECT_TRUE(u.Run<bool>(kUsing, "UseItem", chest, 0).Result);
  const std::string in = " " + std::to_string(chest);
  // Using from a chest first reports the coconut itself as received, with the chest's id, and then
  // as used. The shell it leaves in the chest raises no OnGetItem of its own.
  EXPECT_EQ(u.heard.Names, (Names{"OnGetItem coconut 1" + in, "ConsumableUse coconut", "ItemUse coconut"}));
  EXPECT_EQ(u.Count("coconut", chest), 1);
  EXPECT_EQ(u.Count("shell", chest), 1);
  // Run leaves the clock at its default, so the time left can be read only after After has set it.
  // With 0 it stands exactly at the use, and the full 10 s are left.
  u.After(0);
  EXPECT_DOUBLE_EQ(u.Cooldowns().GetLeftTime(u.Def("coconut")), 10);
  const int64_t stamped = u.c.time;

  u.heard.Names.clear();
  EXPECT_FALSE(u.Run<bool>(kUsing, "UseItem", chest, 0).Result);
  EXPECT_EQ(u.heard.Names, (Names{"Refused"}));
  EXPECT_EQ(u.Count("coconut", chest), 1);
  // A refused try must not renew the time stamp, or tries made too early would keep pushing the
  // end of the cooldown back.
  EXPECT_EQ(static_cast<const ItemsCooldownModuleState&>(u.Cooldowns().ModuleState()).Items[0].Value.Value, stamped);
}

TEST(ItemUse, AQuickSlotConsumableLeavesItsShellInTheInventoryAndATutorialUseIsFree) {
  UseCore u;
  Put(u, EquipType::Fastslot, "coconut", 2);
  u.heard.Names.clear();
  u.Run(kUsing, "UseFastUsageSlot", EquipType::Fastslot);
  // Unlike the use from a chest, the coconut is not reported as received, while its shell is, as
  // one unit into storage 0. The slot's own change is reported last.
  EXPECT_EQ(u.heard.Names, (Names{"ConsumableUse coconut", "OnGetItem shell 1 0", "FastSlot"}))
      << "no ItemUse from a quick slot";
  EXPECT_EQ(SlotItem(u, EquipType::Fastslot), "coconut 1");
  EXPECT_EQ(u.Count("shell"), 1);
  u.After(0);
  EXPECT_DOUBLE_EQ(u.Cooldowns().GetLeftTime(u.Def("coconut")), 10);

  // A second core, because the use above has already started the coconut's cooldown.
  UseCore t;
  Put(t, EquipType::Fastslot, "coconut", 2);
  t.Run(kUsing, "TutorialFastSlotUse", EquipType::Fastslot);
  // The tutorial use hands out the shell but takes no coconut and records no use, so both are
  // still there and the time left is -1.
  EXPECT_EQ(SlotItem(t, EquipType::Fastslot), "coconut 2");
  EXPECT_EQ(t.Count("shell"), 1);
  EXPECT_EQ(t.Cooldowns().GetLeftTime(t.Def("coconut")), -1);

  t.heard.Names.clear();
  // Neither call raises an event or fails as a command: the second quick slot holds nothing, and
  // the main hand is no quick slot, which only leaves a debug line.
  t.Run(kUsing, "UseFastUsageSlot", EquipType::Fastslot2);
  t.Run(kUsing, "UseFastUsageSlot", EquipType::MainWeapon);
  EXPECT_TRUE(t.heard.Names.empty());
  EXPECT_TRUE(t.Logged("Debug equip type MainWeapon is not fast slot"));
}

TEST(ItemUse, EachKindOfItemHasItsOwnUse) {
  struct Case {
    const char* Item;
    bool PetAllowed;
    bool Used;
    int32_t LeftAfter;  // units of the item in the inventory
    // Compared whole and in order, so an empty list means the use raised none of the recorded
    // events.
    Names Heard;
    const char* Log;
  };
  // A true result need not mean that a unit was taken: the ticket is used and stays, while coins
  // and an egg the pets module accepts are gone. A loot box is refused here and is opened through
  // the loot box module instead.
  const Case cases[] = {
      {"ticket", true, true, 1, {"Redirect ticket", "ItemUse ticket"}, nullptr},
      {"coins", true, true, 0, {"ItemUse coins"}, nullptr},
      {"egg", true, true, 0, {"ItemUse egg"}, nullptr},
      {"egg", false, false, 1, {}, nullptr},
      {"rope_box", true, false, 1, {}, "Error Cannot use CommonModules.LootBoxDef"},
      {"shell", true, false, 1, {}, "Error Cannot use SharedLogic.Defs.Items.GameItemDef"},
  };
  for (const Case& c : cases) {
    UseCore u;
    u.World().PetAllowed = c.PetAllowed;
    u.Add(0, c.Item, 1);
    // Read before the use, so the check needs only the difference: one unit of coins adds 1, and
    // the other items add nothing.
    const int64_t money = u.c.Get<MoneyModule>()->GetMoneyAmount();
    u.heard.Names.clear();
    EXPECT_EQ(u.Run<bool>(kUsing, "UseItem", 0, 0).Result, c.Used) << c.Item;
    EXPECT_EQ(u.Count(c.Item), c.LeftAfter) << c.Item;
    EXPECT_EQ(u.heard.Names, c.Heard) << c.Item;
    // A null Log means that the log is not checked, not that it must be empty.
    if (c.Log != nullptr) {
      EXPECT_TRUE(u.Logged(c.Log)) << c.Item;
    }
    EXPECT_EQ(u.c.Get<MoneyModule>()->GetMoneyAmount(), money + (c.Item == std::string("coins") ? 1 : 0));
  }
}

TEST(ItemUse, CanUseFollowsTheKindAndTheCooldown) {
  UseCore u;
  // The question is put by id alone, so nothing has to be held. A loot box counts as usable here
  // although UseItem refuses it.
  const std::pair<const char*, bool> cases[] = {{"ghost", false}, {"stone", false},  {"coconut", true}, {"rope_box", true},
                                                {"ticket", true}, {"egg", true},     {"sword", true}};
  for (const auto& [item, usable] : cases) EXPECT_EQ(u.Using().CanUse(item), usable) << item;
  Stamp(u, "coconut");
  u.After(1);
  EXPECT_FALSE(u.Using().CanUse("coconut"));
  // The narrower question is for consumables only: a sword passes CanUse but not this one.
  EXPECT_FALSE(u.Using().CanUseConsumables("sword"));
}

TEST(ItemUse, ABagPickedUpWhileNoneIsWornIsPutOnAtOnce) {
  UseCore u;
  u.Add(0, "bag6", 1);
  EXPECT_EQ(SlotItem(u, EquipType::Bag), "bag6 1");
  // A bag that is already worn is not replaced on pickup, so the second one stays in the inventory
  // as an ordinary item.
  u.Add(0, "bag4", 1);
  EXPECT_EQ(SlotItem(u, EquipType::Bag), "bag6 1");
  EXPECT_EQ(u.Count("bag4"), 1);
}

// --- loot boxes ----------------------------------------------------------------------------------

using Finds = LootBoxResult;

TEST(LootBoxes, OpeningFromAStorageTakesOneBoxAndMailsItsFindsWithTheBoxLifetime) {
  UseCore u;
  u.Add(0, "rope_box", 3);
  u.Add(0, "stone", 1);
  // The finds are both returned and mailed. They do not enter the inventory, so a full inventory
  // cannot stop an opening.
  const auto opened = u.Run<Nullable<Finds>>(kLootBox, "OpenFromStorage", 0, 0).Result;
  ASSERT_TRUE(opened.has_value());
  ASSERT_EQ(opened->size(), 1u);
  EXPECT_EQ((*opened)[0].Key, "rope");
  EXPECT_EQ((*opened)[0].Value, 3);
  EXPECT_EQ(u.Count("rope_box"), 2);
  const List<MailObject>& mails = u.Mail().GetAllItems();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Items[0].Value, 3);
  EXPECT_EQ(mails[0].LifeTime.Value, 3600);
  // A slot without a box gives a result without a value, not a failed command, and takes nothing.
  EXPECT_FALSE(u.Run<Nullable<Finds>>(kLootBox, "OpenFromStorage", 0, 1).Result.has_value()) << "a stone";
  EXPECT_FALSE(u.Run<Nullable<Finds>>(kLootBox, "OpenFromStorage", 0, 5).Result.has_value()) << "empty";
  EXPECT_EQ(u.Count("stone"), 1);
}

TEST(LootBoxes, OpeningFromTheMailTakesOneBoxOfThatMail) {
  UseCore u;
  u.Run(kMail, "AddItem", MailItemRequest{"rope_box", 1}, std::string("gift"), false, int64_t{-1}, true);
  // Makes a second mail, so the list starts as one box, two boxes. Opening index 0 removes the
  // first mail and adds one with ropes. The two-box mail then moves up to index 0, and opening it
  // leaves one box there.
  u.Run(kMail, "AddItemForceNewStack", MailItemRequest{"rope_box", 2}, std::string("gift"), false, int64_t{-1}, true);
  EXPECT_TRUE(u.Run<Nullable<Finds>>(kLootBox, "OpenFromMail", 0).Result.has_value());
  ASSERT_EQ(u.Mail().GetAllItems().size(), 2u) << "the one-box mail went, the finds came";
  EXPECT_EQ(u.Mail().GetAllItems()[0].Items[0].Value, 2);
  EXPECT_TRUE(u.Run<Nullable<Finds>>(kLootBox, "OpenFromMail", 0).Result.has_value());
  EXPECT_EQ(u.Mail().GetAllItems()[0].Items[0].Value, 1);
  // By now the list holds one box and two mails of ropes, so 3 is just past its end and -1 just
  // before its start.
  for (int32_t bad : {-1, 3, 1}) {  // 1 holds the ropes found
    // Cleared for each index, so the error found below belongs to this try and not to the one
    // before.
    u.c.Log->clear();
    EXPECT_FALSE(u.Run<Nullable<Finds>>(kLootBox, "OpenFromMail", bad).Result.has_value()) << bad;
    EXPECT_TRUE(u.Logged("Error 1")) << bad;
  }
  EXPECT_EQ(u.Mail().GetAllItems().size(), 3u);
}

TEST(LootBoxes, AUnitItemFoundTwiceComesAsOneMailPerUnit) {
  UseCore u;
  u.Add(0, "sword_box", 1);
  const auto opened = u.Run<Nullable<Finds>>(kLootBox, "OpenFromStorage", 0, 0).Result;
  ASSERT_TRUE(opened.has_value());
  int32_t swords = 0;
  // The counts are added up because the two swords may be listed as one find or as two; only the
  // mails must be split by unit.
  for (const auto& [id, count] : *opened) swords += id == "sword" ? count : 0;
  EXPECT_EQ(swords, 2);
  EXPECT_EQ(u.Mail().GetAllItems().size(), 2u);
  EXPECT_EQ(u.Mail().Count(GameItemHashName("sword")), 2);
}

// --- resource spending ---------------------------------------------------------------------------

struct HomeWithBox {
  UseCore u;
  // Members are initialized in the order they are declared, and this initializer runs commands on
  // u, so box has to stay below it. The new id is also handed to the fake building module, which
  // is what makes the storage a box of the home base.
  int32_t box = [this] {
    const int32_t id = u.Run<int32_t>(kStorages, "RegisterStorage", 5).Result;
    u.World().Boxes = {id};
    return id;
  }();
  Dictionary<std::string, int32_t> Needs(std::initializer_list<std::pair<std::string, int32_t>> needs) {
    Dictionary<std::string, int32_t> map;
    for (const auto& [id, n] : needs) map.Set(id, n);
    return map;
  }
};

TEST(ResourcesSpend, TheInventoryPaysFirstAndTheBoxOnlyWhatItLacks) {
  HomeWithBox h;
  // The boxes count as the player's while on the home location, so the test first makes sure that
  // the core starts there.
  ASSERT_TRUE(h.u.c.Get<LocationsGeneratorModule>()->IsOnHomeLocation());
  h.u.Add(0, "fiber", 3);
  h.u.Add(h.box, "fiber", 5);
  EXPECT_EQ(h.u.Resources().GetCountInPlayerStorages("fiber"), 8);
  EXPECT_FALSE(h.u.Resources().TrySpendResources(h.Needs({{"fiber", 9}})));
  EXPECT_EQ(h.u.Count("fiber") + h.u.Count("fiber", h.box), 8) << "nothing removed";
  // 3 fibers come from the inventory and the other 3 from the box, which keeps 2 of its 5.
  EXPECT_TRUE(h.u.Resources().TrySpendResources(h.Needs({{"fiber", 6}})));
  EXPECT_EQ(h.u.Count("fiber"), 0);
  EXPECT_EQ(h.u.Count("fiber", h.box), 2);
}

TEST(ResourcesSpend, NothingIsSpentUnlessEveryNeedIsMet) {
  HomeWithBox h;
  h.u.Add(0, "fiber", 2);
  h.u.Add(h.box, "stone", 4);
  EXPECT_FALSE(h.u.Resources().HaveAllResources(h.Needs({{"fiber", 2}, {"stone", 9}})));
  // The fiber alone could be paid, but only 4 of the 9 stones are there. The fiber still being
  // there afterwards shows that the needs are all checked before anything is removed.
  EXPECT_FALSE(h.u.Resources().TrySpendResources(h.Needs({{"fiber", 2}, {"stone", 9}})));
  EXPECT_EQ(h.u.Count("fiber"), 2);
  // No needs count as met, so an empty cost can always be paid.
  EXPECT_TRUE(h.u.Resources().HaveAllResources({}));
  EXPECT_TRUE(h.u.Resources().TrySpendResources({}));
  EXPECT_EQ(h.u.Count("stone", h.box), 4);
}

TEST(ResourcesSpend, TheInventorySlotComesBeforeABoxSlotAndHomeChecksTheBoxes) {
  HomeWithBox h;
  h.u.Add(h.box, "rope", 1);
  // One of the listed ids is enough: there is no shell, but the box holds a rope.
  EXPECT_TRUE(h.u.Resources().AnyExistsInPlayerStoragesOnHome({"shell", "rope"}));
  auto found = h.u.Resources().GetStorageWithItem("rope");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->first, h.u.c.Storages().GetById(h.box));
  // The stone takes slot 0, so the rope lands in slot 1 and the slot index found cannot be
  // mistaken for a default 0.
  h.u.Add(0, "stone", 1);
  h.u.Add(0, "rope", 1);
  found = h.u.Resources().GetStorageWithItem("rope");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->first, h.u.c.Storages().GetById(0));
  EXPECT_EQ(found->second, 1);
  EXPECT_FALSE(h.u.Resources().GetStorageWithItem("shell").has_value());
  EXPECT_EQ(h.u.Resources().GetFullOwnCount("rope"), 2);
}

// --- missing items -------------------------------------------------------------------------------

struct SessionStarts {
  UseCore u;
  MissingItemsCheckModule& Check() const { return *u.c.Get<MissingItemsCheckModule>(); }
  const MissingItemsCheckModuleState& State() const {
    return static_cast<const MissingItemsCheckModuleState&>(Check().ModuleState());
  }
  // The missing-items check is driven by the real session-start command and not called directly,
  // so the tests cover that link too.
  void Start() { u.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart"); }
  int32_t Mailed(const std::string& id) const { return u.Mail().Count(GameItemHashName(id)); }
  // Removing a mail moves the others up, so index 0 is taken until the list is empty. Tents in the
  // mail count as owned, so this is how a test loses them again.
  void ClearMail() {
    while (!u.Mail().GetAllItems().empty()) u.Run(kMail, "RemoveMailItem", 0);
  }
};

TEST(MissingItems, ALostFactoryIsMailedAtSessionStartsUpToItsLimit) {
  SessionStarts s;
  s.Start();
  EXPECT_EQ(s.Mailed("tent_1"), 0) << "a new game owns nothing to lose";
  EXPECT_FALSE(s.Check().HasNewAddedItems());
  // The second start is the first that can find a loss. It mails tent_1 and raises the news flag,
  // which stays up until ProcessSeenChanges runs.
  s.Start();
  EXPECT_EQ(s.Mailed("tent_1"), 1);
  EXPECT_EQ(s.Mailed("tent_2"), 0) << "its grade waits in the mail now";
  EXPECT_TRUE(s.Check().HasNewAddedItems());
  ASSERT_EQ(s.Check().GetLastGetItems().size(), 1u);
  EXPECT_EQ(s.Check().GetLastGetItems()[0]->Id, "tent_1");
  s.u.Run("CommonModules.MissingItemsCheckModule", "ProcessSeenChanges");
  EXPECT_FALSE(s.Check().HasNewAddedItems());

  // With the mail emptied the tent is missing again. The next start sends it a second time and
  // raises its event, but leaves the news flag down.
  s.ClearMail();
  s.u.heard.Names.clear();
  s.Start();
  EXPECT_EQ(s.Mailed("tent_1"), 1);
  EXPECT_FALSE(s.Check().HasNewAddedItems()) << "a second re-send is no news";
  EXPECT_EQ(s.u.heard.Names, (Names{"Missing tent_1"}));
  EXPECT_EQ(*s.State().ItemGetCount.Find(GameItemHashName("tent_1")), 2);

  // The third loss meets the limit of two: nothing is mailed, the list of last items is emptied,
  // and the log tells why.
  s.ClearMail();
  s.u.c.Log->clear();
  s.Start();
  EXPECT_EQ(s.Mailed("tent_1"), 0);
  EXPECT_TRUE(s.State().LastGetItems.empty());
  EXPECT_TRUE(s.u.Logged("Debug item tent_1 is missing"));
  EXPECT_TRUE(s.u.Logged("Debug can not add tent_1 missing item cause limit 2/2"));
}

TEST(MissingItems, AnyGradePlacedStoredAtHomeOrWaitingInTheMailStopsTheResend) {
  // Each case provides tent_2, the higher grade, and expects that tent_1 is not sent, so owning a
  // grade counts as owning the item it came from.
  const std::vector<std::pair<const char*, std::function<void(SessionStarts&)>>> cases = {
      {"placed", [](SessionStarts& s) { s.u.World().Built = {"tent_2"}; }},
      {"in the inventory", [](SessionStarts& s) { s.u.Add(0, "tent_2", 1); }},
      {"in a home box",
       [](SessionStarts& s) {
         const int32_t box = s.u.Run<int32_t>(kStorages, "RegisterStorage", 2).Result;
         s.u.World().Boxes = {box};
         s.u.Add(box, "tent_2", 1);
       }},
      {"in the mail",
       [](SessionStarts& s) {
         s.u.Run(kMail, "AddItem", MailItemRequest{"tent_2", 1}, std::string("gift"), false, int64_t{-1}, true);
       }},
  };
  for (const auto& [name, setUp] : cases) {
    SessionStarts s;
    s.Start();
    // Has to come between the two starts: the first sends nothing in a new game, and the second
    // would mail tent_1 if the item were not found.
    setUp(s);
    s.Start();
    EXPECT_EQ(s.Mailed("tent_1"), 0) << name;
    EXPECT_TRUE(s.State().LastGetItems.empty()) << name;
    EXPECT_FALSE(s.Check().HasNewAddedItems()) << name;
  }
}

// --- definitions -------------------------------------------------------------------------------

TEST(ItemUseDefinitions, TheLoadRefusesABoxWithoutADropAndALeftoverThatIsNoItem) {
  // The unchanged definitions must pass first, so the refusals below come from the one odd record
  // added in each case.
  EXPECT_NO_THROW(CheckGameDefinitions(*UseDefs()));
  const std::pair<std::string, std::string> cases[] = {
      {Collection("LootBoxDef", {LootBoxRecord("odd_box", "no_such_drop", -1)}),
       "CommonModules.LootBoxDef record \"odd_box\": dropId \"no_such_drop\" names no drop"},
      {Collection("Consumables", {ConsumableWith("odd_fruit", 5, "1", "{\"pit\":1}")}),
       "CommonModules.Consumables record \"odd_fruit\": onUseDrop names \"pit\", which is no item"},
  };
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  for (const auto& [collection, message] : cases) {
    std::string doc = DropDocument(TestDropRows());
    // Takes off the bracket that closes the JSON array, so the extra collection can be appended
    // after a comma and the array closed again.
    doc.pop_back();
    const Definitions defs = Definitions::FromDocument(doc + "," + collection + "]", catalogue, 1);
    try {
      CheckGameDefinitions(defs);
      // Reached only if the check threw nothing, so a check that lets the odd record through fails
      // the test instead of passing silently.
      ADD_FAILURE() << message;
    } catch (const DefinitionsError& e) {
      // Looks for the message as a part of the whole text, so other words around it do not matter.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// --- records -------------------------------------------------------------------------------------

TEST(ItemUseRecords, TheCooldownAndMissingItemsStatesDecodeAsLaidOutAndWriteTheSameBytes) {
  // [[[sword, 1700000000000]]]: one use on record.
  const Bytes cooldowns = Hex({0x91, 0x91, 0x92, 0xce, 0x56, 0xf3, 0x06, 0x5d, 0xcf, 0x00, 0x00, 0x01, 0x8b, 0xcf, 0xe5,
                               0x68, 0x00});
  const auto cooldown = formats::Read<ItemsCooldownModuleState>(cooldowns);
  ASSERT_EQ(cooldown.Items.size(), 1u);
  EXPECT_EQ(cooldown.Items[0].Key, WithIdItemHashName("sword"));
  EXPECT_EQ(cooldown.Items[0].Value.Value, 1700000000000);
  // Writing is compared with the bytes as well, because a reader and a writer that changed
  // together would still agree with each other but no longer with states already stored.
  EXPECT_EQ(formats::Write(cooldown), cooldowns);

  // [{sword: 1}, [sword], true]
  const Bytes missing = Hex({0x93, 0x81, 0xce, 0x56, 0xf3, 0x06, 0x5d, 0x01, 0x91, 0xce, 0x56, 0xf3, 0x06, 0x5d, 0xc3});
  // The three fields get different kinds of values (a map, a list and a flag), so a change in
  // their order cannot go unnoticed.
  const auto check = formats::Read<MissingItemsCheckModuleState>(missing);
  EXPECT_EQ(*check.ItemGetCount.Find(GameItemHashName("sword")), 1);
  ASSERT_EQ(check.LastGetItems.size(), 1u);
  EXPECT_EQ(check.LastGetItems[0], GameItemHashName("sword"));
  EXPECT_TRUE(check.HasNotSeenChanges);
  EXPECT_EQ(formats::Write(check), missing);
}

}  // namespace
}  // namespace cairn::items_test
