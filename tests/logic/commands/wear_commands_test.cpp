// The equipment's wear commands through the facade: a tool worn out by interactions and
// attacks breaks and is replaced from the inventory on both cores of the double executor alike.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/abilities_test_defs.h"  // the items tests' core, in tests/
#include "logic/items/player_inventory_module.h"
#include "tests/logic/commands/owned_facade.h"

namespace cairn::items_test {
namespace {

TEST(WearCommands, AToolWornOutOnBothCoresIsReplacedAlike) {
  std::unique_ptr<ItemsCore> c = AbilitiesCore();
  LocalDoubleLogicCommandExecutor exec{*c->Core, *c->Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}};
  std::vector<std::string> failures;
  exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [&](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
  testsupport::OwnedFacade commandsOwner(*c->Core, exec);
  Commands& commands = *commandsOwner;
  auto& equipment = MemberOf<EquipmentModuleCmd>(commands);
  MemberOf<StoragesModuleCmd>(commands).Add(0, "pick", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(commands).Add(0, "cap", 1, 0, 1.0f);
  equipment.EquipWeapon(0, 0);
  equipment.ProceedInteract(2);
  EXPECT_EQ(equipment->GetMainWeaponDurabilityNormalized(), 1.0f / 3.0f);
  equipment.ProccedAttack(false);  // the last point: it breaks, the second pick takes its place
  equipment.ProccedAttack(false);
  EXPECT_TRUE(equipment.TryEquipArmorFromPlayerStorage(EquipType::Helm));
  EXPECT_FALSE(equipment.TryEquipArmorFromPlayerStorage(EquipType::MainWeapon));

  ASSERT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(exec.FirstCore().SerializedState(), exec.SecondCore().SerializedState());
  for (SharedLogicCore* core : {&exec.FirstCore(), &exec.SecondCore()}) {
    const auto& e = *core->Get<EquipmentModule>();
    EXPECT_EQ(e.GetMainHandWeapon()->Id, "pick");
    EXPECT_EQ(e.GetEquip(EquipType::MainWeapon).Durability(), 2);
    EXPECT_EQ(e.GetItem(EquipType::Helm)->Id, "cap");
    EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("pick"), 0);
  }
}

}  // namespace
}  // namespace cairn::items_test
