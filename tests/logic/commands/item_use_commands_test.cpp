// The facade members of item use, cooldowns, loot boxes, the quick slots and the missing-items
// check: every command runs on both cores of the double executor and leaves them byte-identical.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/item_use_support.h"  // the item-use tests' core, in tests/
#include "tests/logic/commands/owned_facade.h"

namespace cairn::items_test {
namespace {

// Takes items through their uses on the double executor: fast slot, direct use, cooldown, loot
// boxes from storage and from mail, and the seen-changes check. The struct sets up core, executor,
// failure list and facade in that order, and the single test runs one long chain in which slot
// numbers depend on the earlier steps. Uses that are refused must come back as plain results,
// because the failure list has to be empty at the end.
struct DoubleUse {
  UseCore u;
  LocalDoubleLogicCommandExecutor exec{*u.c.Core, *u.c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}};
  std::vector<std::string> failures;
  // Runs while the struct is being built, so it may touch only members declared above it: u, exec
  // and failures.
  testsupport::OwnedFacade facade = [this] {
    exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
    return testsupport::OwnedFacade(*u.c.Core, exec);
  }();
  Commands& commands = *facade;

  bool CoresAgree() const { return exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState(); }
};

TEST(ItemUseCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DoubleUse d;
  auto& storages = MemberOf<StoragesModuleCmd>(d.commands);
  auto& equipment = MemberOf<EquipmentModuleCmd>(d.commands);
  auto& use = MemberOf<ItemsUsingModuleCmd>(d.commands);
  // These three adds fix the slots used below: coconuts in slot 0, the sword in slot 1, the rope
  // boxes in slot 2.
  storages.Add(0, "coconut", 3, 0, 1.0f);
  storages.Add(0, "sword", 1, 0, 1.0f);
  storages.Add(0, "rope_box", 2, 0, 1.0f);
  equipment.EquipFirstCompatibleFastUsageSlot(0, 0);
  use.UseFastUsageSlot(EquipType::Fastslot);
  use.TutorialFastSlotUse(EquipType::Fastslot);  // cooling down: refused
  equipment.SwapFastUsageSlot(EquipType::Fastslot, 0, 0);
  equipment.EquipFastUsageSlot(EquipType::Fastslot, 0, 0);
  EXPECT_TRUE(use.UseItem(0, 1));
  // Slot 0 was emptied when the coconuts went to the fast slot. Using an empty slot returns false
  // and does not count as a failed command.
  EXPECT_FALSE(use.UseItem(0, 0)) << "nothing left there";
  EXPECT_TRUE(use->CanUse("rope_box"));
  MemberOf<ItemsCooldownModuleCmd>(d.commands).StoreTimeStamp(WithIdItemHashName("berry"));
  // The wrapper's arrow reads the cooldown that the command just stored; without that time stamp
  // there would be nothing left to wait for.
  EXPECT_GT(MemberOf<ItemsCooldownModuleCmd>(d.commands)->GetLeftTime(*UseDefs()->Get<GameItemDef>(GameItemHashName("berry"))), 0);
  auto& lootBoxes = MemberOf<LootBoxModuleSystemCmd>(d.commands);
  const auto fromStorage = lootBoxes.OpenFromStorage(0, 2);
  // An ASSERT, so that the rest of the chain does not run on after a box that failed to open.
  ASSERT_TRUE(fromStorage.has_value());
  MemberOf<MailStorageModuleCmd>(d.commands).AddItem(MailItemRequest{"rope_box", 1}, "gift", false, -1, true);
  const auto fromMail = lootBoxes.OpenFromMail(1);
  ASSERT_TRUE(fromMail.has_value());
  // An entry that is not in the mail gives an empty optional.
  EXPECT_FALSE(lootBoxes.OpenFromMail(7).has_value());
  MemberOf<SessionStartSystemModuleCmd>(d.commands).RegisterSessionStart();
  EXPECT_TRUE(MemberOf<MissingItemsCheckModuleCmd>(d.commands)->HasNewAddedItems());
  MemberOf<MissingItemsCheckModuleCmd>(d.commands).ProcessSeenChanges();
  // Two boxes were stored and one was opened from slot 2, which leaves one; the box that came by
  // mail does not add to the player's storages.
  EXPECT_EQ(MemberOf<ResourcesSpendModuleCmd>(d.commands)->GetCountInPlayerStorages("rope_box"), 1);
  EXPECT_TRUE(d.failures.empty()) << d.failures.front();
  EXPECT_TRUE(d.CoresAgree());
}

}  // namespace
}  // namespace cairn::items_test
