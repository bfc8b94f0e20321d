// The facade members of item use, cooldowns, loot boxes, the quick slots and the missing-items
// check: every command runs on both cores of the double executor and leaves them byte-identical.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "logic/commands/commands.h"
#include "logic/items/item_use_support.h"  // the item-use tests' core, in tests/

namespace cairn::items_test {
namespace {

struct DoubleUse {
  UseCore u;
  LocalDoubleLogicCommandExecutor exec{*u.c.Core, *u.c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}};
  std::vector<std::string> failures;
  Commands commands = [this] {
    exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
    return Commands(*u.c.Core, exec);
  }();

  bool CoresAgree() const { return exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState(); }
};

TEST(ItemUseCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DoubleUse d;
  auto& storages = d.commands.StoragesModuleCommands;
  auto& equipment = d.commands.EquipmentModuleCommands;
  auto& use = d.commands.ItemsUsingModuleCommands;
  storages.Add(0, "coconut", 3, 0, 1.0f);
  storages.Add(0, "sword", 1, 0, 1.0f);
  storages.Add(0, "rope_box", 2, 0, 1.0f);
  equipment.EquipFirstCompatibleFastUsageSlot(0, 0);
  use.UseFastUsageSlot(EquipType::Fastslot);
  use.TutorialFastSlotUse(EquipType::Fastslot);  // cooling down: refused
  equipment.SwapFastUsageSlot(EquipType::Fastslot, 0, 0);
  equipment.EquipFastUsageSlot(EquipType::Fastslot, 0, 0);
  EXPECT_TRUE(use.UseItem(0, 1));
  EXPECT_FALSE(use.UseItem(0, 0)) << "nothing left there";
  EXPECT_TRUE(use->CanUse("rope_box"));
  d.commands.ItemsCooldownModuleCommands.StoreTimeStamp(WithIdItemHashName("berry"));
  EXPECT_GT(d.commands.ItemsCooldownModuleCommands->GetLeftTime(*UseDefs()->Get<GameItemDef>(GameItemHashName("berry"))), 0);
  const auto fromStorage = d.commands.LootBoxModuleSystemCommands.OpenFromStorage(0, 2);
  ASSERT_TRUE(fromStorage.has_value());
  d.commands.MailStorageModuleCommands.AddItem(MailItemRequest{"rope_box", 1}, "gift", false, -1, true);
  const auto fromMail = d.commands.LootBoxModuleSystemCommands.OpenFromMail(1);
  ASSERT_TRUE(fromMail.has_value());
  EXPECT_FALSE(d.commands.LootBoxModuleSystemCommands.OpenFromMail(7).has_value());
  d.commands.SessionStartSystemModuleCommands.RegisterSessionStart();
  EXPECT_TRUE(d.commands.MissingItemsCheckModuleCommands->HasNewAddedItems());
  d.commands.MissingItemsCheckModuleCommands.ProcessSeenChanges();
  EXPECT_EQ(d.commands.ResourcesSpendModuleCommands->GetCountInPlayerStorages("rope_box"), 1);
  EXPECT_TRUE(d.failures.empty()) << d.failures.front();
  EXPECT_TRUE(d.CoresAgree());
}

}  // namespace
}  // namespace cairn::items_test
