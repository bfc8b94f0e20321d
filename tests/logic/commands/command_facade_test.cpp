// The game's command facade over the core's own modules: every module with commands has its
// member, in the core's module order.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/executors/local_command_executor.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/commands/commands.h"
#include "logic/commands/commands_member.h"
#include "logic/game_library.h"
#include "tests/logic/commands/game_core.h"

namespace cairn::exectest {
namespace {

// The whole game's index against the facade: a module with commands that has no member, or a
// member out of the core's module order, fails here.
TEST(GameCommands, EveryGameModuleWithCommandsHasAMemberInTheCoresModuleOrder) {
  testsupport::CoreKit kit(GameCodeLibrary());
  auto core = GameCore(kit);
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  Commands commands(*core, exec);
  const auto& members = commands.Members();
  for (size_t i = 1; i < members.size(); ++i) {
    EXPECT_GT(members[i - 1].ModuleHash, members[i].ModuleHash)
        << members[i].ModuleName << " (type hash " << members[i].ModuleHash << ") stands after "
        << members[i - 1].ModuleName << " (type hash " << members[i - 1].ModuleHash
        << "): members go in descending order of their module's type hash";
  }
  for (const SharedModuleTypeInfo& module : kit.HashMaps->ModulesInfo) {
    const bool fronted = std::any_of(members.begin(), members.end(), [&](const CommandFacadeBase::MemberInfo& m) {
      return m.ModuleHash == module.ModuleHash;
    });
    if (!module.ModuleCommandInfos.empty()) {
      EXPECT_TRUE(fronted) << module.ModuleType.FullName << " (type hash " << module.ModuleHash
                           << ") has commands but no facade member";
    }
  }
}

TEST(GameCommands, FrontsTheCoresOwnModulesInDescendingHashOrder) {
  testsupport::CoreKit kit(GameCodeLibrary());
  auto core = GameCore(kit);
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  Commands commands(*core, exec);
  EXPECT_EQ(commands.CommandsHistoryModuleCommands.GetDefinitionsVersion(),
            core->Get<CommandsHistoryModule>()->GetDefinitionsVersion());
  EXPECT_EQ(&commands.DefinitionsChangesHandlerModuleCommands.Get(), core->Get<DefinitionsChangesHandlerModule>().get());
  const auto& members = commands.Members();
  ASSERT_EQ(members.size(), 109u);
  EXPECT_EQ(commands.Wrappers().size(), members.size()) << "every member's wrapper";
  for (size_t i = 1; i < members.size(); ++i) {
    EXPECT_GT(members[i - 1].ModuleHash, members[i].ModuleHash) << members[i].ModuleName;
  }
  // Files that do not see the whole facade reach the same members.
  EXPECT_EQ(&MemberOf<BuildingModuleCmd>(commands), &commands.BuildingModuleCommands);
  EXPECT_EQ(&MemberOf<StoragesModuleCmd>(std::as_const(commands)), &commands.StoragesModuleCommands);
  EXPECT_EQ(&MemberOf<MotorBikeTradeFixerModuleCmd>(commands), &commands.MotorBikeTradeFixerModuleCommands);
}

}  // namespace
}  // namespace cairn::exectest
