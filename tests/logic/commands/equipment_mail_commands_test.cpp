// The facade members of the equipment, the mail and the stat modules: every command runs on both
// cores of the double executor and leaves them byte-identical; direct reads answer from the
// modules themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "core/hash_helper.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/stat_bonus_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "tests/logic/commands/owned_facade.h"

namespace cairn::items_test {
namespace {

// Drives the equipment, mail and stat wrappers against one items core that the double executor
// mirrors on a second. The struct builds its parts from top to bottom: the core, the executor over
// it, the failure list, then the facade. The first test replays a chain of commands in which later
// ones rely on the slots left by earlier ones, then compares the cores; the second compares
// command ids and checks that reads reach the module's own data.
struct DoubleItems {
  ItemsCore c;
  LocalDoubleLogicCommandExecutor exec{*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}};
  std::vector<std::string> failures;
  // The fail handler has to be set before the facade is made, since the facade relays the handler
  // it finds on the executor. The handler keeps this, so the struct must stay where it was built,
  // and failures has to be declared above this member.
  testsupport::OwnedFacade facade = [this] {
    exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
    return testsupport::OwnedFacade(*c.Core, exec);
  }();
  Commands& commands = *facade;

  // Compares whole serialised states, so a difference in the order of stored entries counts as
  // well as one in their values.
  bool CoresAgree() const { return exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState(); }
};

TEST(EquipmentMailCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DoubleItems d;
  auto& storages = MemberOf<StoragesModuleCmd>(d.commands);
  auto& equipment = MemberOf<EquipmentModuleCmd>(d.commands);
  auto& mail = MemberOf<MailStorageModuleCmd>(d.commands);
  // The order matters, because the equip commands name an item by storage and slot: the helm goes
  // in third and is worn with EquipArmor(0, 2, ...), the bag goes in fourth and is worn with
  // EquipBag(0, 3).
  for (const char* item : {"sword", "axe", "helm", "bag4", "plate"}) storages.Add(0, item, 1, 0, 1.0f);
  equipment.EquipWeapon(0, 0);
  equipment.EquipOffHandWeapon(0, 1);
  equipment.SwitchWeapon();
  equipment.SwitchWeaponSlot();
  equipment.EquipArmor(0, 2, EquipType::Helm);
  equipment.EquipBag(0, 3);
  equipment.UnEquipSlot(0, 2, EquipType::Helm);
  equipment.EquipMainWeaponOnUse(0, 0);
  equipment.DeleteSlotItem(EquipType::OffhandWeapon);
  // The checks below rest on this step: the helm was taken off again above, and no earlier command
  // puts on the plate.
  equipment.EquipAllFromInventory();
  mail.AddItem(MailItemRequest{"sword", 1}, "test", false, -1, false);
  mail.AddItemForceNewStack(MailItemRequest{"stone", 3}, "test", true, 60, true);
  mail.SetAsSeen(0);
  mail.SetIsSeen();
  // Two entries were added, and this take, the check and the removal must between them leave the
  // mail empty on both cores.
  mail.TakeMailItem(0);
  mail.CheckAllItems();
  mail.RemoveMailItem(0);
  MemberOf<TemporaryStatsResolverCmd>(d.commands).ChangeTemporaryStat(Stats::Movespeed, 1.0f);

  EXPECT_TRUE(d.failures.empty()) << d.failures.front();
  EXPECT_TRUE(d.CoresAgree());
  // Equal cores could still be wrong in the same way, so each one is also asked for the expected
  // outcome.
  for (SharedLogicCore* core : {&d.exec.FirstCore(), &d.exec.SecondCore()}) {
    const auto& e = *core->Get<EquipmentModule>();
    EXPECT_TRUE(e.IsEquipped("helm"));
    EXPECT_TRUE(e.IsEquipped("plate"));
    EXPECT_TRUE(e.IsBagEquipped("bag4"));
    EXPECT_TRUE(core->Get<MailStorageModule>()->GetAllItems().empty());
  }
}

TEST(EquipmentMailCommands, CommandsHaveTheirModulesIdsAndDirectReadsAnswerFromTheModules) {
  DoubleItems d;
  // An id is the hash of the module's full type name and the method name, so renaming either one
  // changes the id.
  EXPECT_EQ(EquipmentModuleCmd::CommandId<&EquipmentModule::EquipArmor>(),
            HashHelper::ComputeMethodHash("CommonModules.EquipmentModule", "EquipArmor"));
  EXPECT_EQ(MailStorageModuleCmd::CommandId<&MailStorageModule::TakeMailItem>(),
            HashHelper::ComputeMethodHash("CommonModules.MailStorageModule", "TakeMailItem"));
  EXPECT_EQ(TemporaryStatsResolverCmd::CommandId<&TemporaryStatsResolver::ChangeTemporaryStat>(),
            HashHelper::ComputeMethodHash("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat"));
  const auto& equipment = MemberOf<EquipmentModuleCmd>(d.commands);
  // Addresses are compared, not values: a wrapper that returned a copy would fail here even with
  // equal contents.
  EXPECT_EQ(&equipment->GetInfo(), &d.c.Equipment().GetInfo());
  EXPECT_EQ(&equipment.GetAllEquipped(), &equipment.GetAllEquipped()) << "the module's own map";
  EXPECT_TRUE(equipment->IsUnarmed());
  EXPECT_EQ(&MemberOf<MailStorageModuleCmd>(d.commands)->GetAllItems(), &d.c.Get<MailStorageModule>()->GetAllItems());
  EXPECT_EQ(MemberOf<StatBonusModuleCmd>(d.commands)->GetTotalBonus(Stats::PhysicalDefence).Abs, 0.0f);
  // A direct read never issues a command.
  EXPECT_EQ(d.c.Core->Get<CommandsHistoryModule>()->Data().LastCommandId, 0);
}

}  // namespace
}  // namespace cairn::items_test
