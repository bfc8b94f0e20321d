// The facade members of the items modules: commands reach the core under the modules' ids and
// return their values, failures raise, direct reads answer from the modules themselves.

#include <gtest/gtest.h>

#include <string>

#include "core/executors/local_command_executor.h"
#include "core/hash_helper.h"
#include "logic/commands/commands.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/

namespace cairn::items_test {
namespace {

struct FacadeCore {
  ItemsCore c;
  LocalCommandExecutor exec{*c.Core, *c.Timer, std::nullopt};
  Commands commands{*c.Core, exec};

  // The number of the last command the core stored.
  int32_t LastCommandNumber() const { return c.Core->Get<CommandsHistoryModule>()->Data().LastCommandId; }
};

TEST(ItemsCommands, StorageCommandsRunThroughTheCoreAndReturnTheirValues) {
  FacadeCore f;
  auto& storages = f.commands.StoragesModuleCommands;
  const int32_t box = storages.RegisterStorage(3);
  EXPECT_EQ(box, 2);
  EXPECT_EQ(f.LastCommandNumber(), 1);
  EXPECT_EQ(Commands::StoragesModuleCmd::CommandId<&StoragesModule::RegisterStorage>(),
            HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "RegisterStorage"));
  EXPECT_EQ(storages.Add(box, "stone", 7, 0, 1.0f), 7);
  const List<GameItemsStack> slots = storages.GetAllElementsWithTutorialItem(box, "sword");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[2].DurabilityValue, 4);
  storages.TakeAllFromToPlayerInventory(box);
  EXPECT_EQ(f.c.Inventory().Count("stone"), 7);
  storages.Separate(0, 0);
  storages.Swap(0, box, 1, 0);
  f.commands.StoragesSortingModuleCommands.Sort(box);
  f.commands.StoragesNamesModuleCommands.SetNameToStorage(box, "Box");
  EXPECT_EQ(f.commands.StoragesNamesModuleCommands->GetName(box), std::optional<std::string>("Box"));
  EXPECT_EQ(f.c.Inventory().Count("stone"), 5);  // two went back into the box
  f.commands.PlayerInventoryModuleCommands.Remove("stone", 1);
  EXPECT_EQ(f.c.Inventory().Count("stone"), 4);
  storages.UnRegisterStorage(box);
  EXPECT_FALSE(f.commands.StoragesModuleCommands->Contains(box));
}

TEST(ItemsCommands, TheTwoRemoveCommandsHaveTheirModulesIds) {
  const int32_t storages = Commands::StoragesModuleCmd::CommandId<&StoragesModule::Remove>();
  const int32_t inventory = Commands::PlayerInventoryModuleCmd::CommandId<&PlayerInventoryModule::Remove>();
  EXPECT_NE(storages, inventory);
  EXPECT_EQ(storages, HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Remove"));
  EXPECT_EQ(inventory, HashHelper::ComputeMethodHash("CommonModules.PlayerInventoryModule", "Remove"));
}

TEST(ItemsCommands, AFailingCommandRaisesAndReturnsNothing) {
  FacadeCore f;
  try {
    f.commands.StoragesModuleCommands.Remove(9, "stone", 1);
    FAIL() << "a command on a storage that does not exist succeeded";
  } catch (const CommandExecutionError& e) {
    EXPECT_EQ(e.ResultCode(), CommandResultCode::FatalInLogicException);
  }
  EXPECT_THROW(f.commands.StoragesModuleCommands.RegisterStorage(1), CommandExecutionError);
}

TEST(ItemsCommands, DirectReadsAnswerFromTheModulesThemselves) {
  FacadeCore f;
  f.c.Inventory().Add("stone", 3, 0, 1.0f);
  const auto& storages = f.commands.StoragesModuleCommands;
  const auto& inventory = f.commands.PlayerInventoryModuleCommands;
  EXPECT_EQ(&storages->GetAllElements(0), &f.c.Inventory().GetAllElements());
  EXPECT_EQ(&inventory->GetAt(0), &f.c.Inventory().GetAt(0));
  EXPECT_EQ(inventory->GetPocketElements().size(), 10u);
  EXPECT_EQ(inventory->GetItemCountCanBeStoraged("stone"), 2 + 9 * 5);
  EXPECT_EQ(inventory->GetItemCountCanBeStoraged(GameItemHashName("stone").Value), 47);
  EXPECT_EQ(storages->Count(0, "stone"), 3);
  EXPECT_TRUE(storages->IsEmpty(0));
  EXPECT_EQ(f.commands.StoragesNamesModuleCommands->IsNameValid(""), NameValidResult::IncorrectLength);
  EXPECT_EQ(f.LastCommandNumber(), 0) << "no command ran";
}

TEST(ItemsCommands, TheSessionStartSweepAsADirectCallChangesStateWithoutACommand) {
  FacadeCore f;
  const int32_t box = f.commands.StoragesModuleCommands.RegisterStorage(1);
  f.commands.StoragesNamesModuleCommands.SetNameToStorage(box, "Box");
  const int32_t last = f.LastCommandNumber();
  static_cast<StoragesNamesModuleState&>(f.c.Get<StoragesNamesModule>()->ModuleState()).Names.Add(7, "Gone");
  f.commands.StoragesNamesModuleCommands.HandleSessionStart();
  EXPECT_FALSE(f.commands.StoragesNamesModuleCommands->GetName(7).has_value());
  EXPECT_TRUE(f.commands.StoragesNamesModuleCommands->GetName(box).has_value());
  EXPECT_EQ(f.LastCommandNumber(), last);
}

}  // namespace
}  // namespace cairn::items_test
