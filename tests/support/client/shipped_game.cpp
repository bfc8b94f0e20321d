#include "tests/support/client/shipped_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/boot/tasks/logic_core_task.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/world/population/island_map_tool.h"
#include "core/executors/action.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "engine/scene/game_object.h"
#include "logic/commands/commands_member.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

ShippedGame::ShippedGame(engine::test::EngineHarness& harness) : engine(harness) {
  settings.DataFolder = engine.world.App().PersistentDataPath();
  settings.BundledDataFolder = BundledDataDir();
  settings.DefinitionsPath = BundledDefinitionsPath();
  InstallGameContent(engine.world, settings);
}

bool ShippedGame::BootToHome() {
  engine::World& world = engine.world;
  HeadlessOptions options;
  options.Log = engine.log;
  if (timer != nullptr) options.Timer = timer;
  options.RunFrames = [](engine::World&, engine::FrameLoop&) { return std::string(); };
  engine::GameObject& bootstrap = world.CreateObject("HeadlessSession");
  world.KeepAcrossSceneLoads(bootstrap);
  bootstrap.AddComponent<HeadlessBootRunner>(settings, out, err, options, &result);
  // The executor's maker, taken while the start-up's container answers (as the runner takes the
  // network's), then asked for the executor it made.
  std::shared_ptr<LocalExecutorsFactory> factory;
  const bool home = engine.driver.RunUntilServed(
      [&] {
        if (GameCore* core = GameCore::Instance(world); core != nullptr && factory == nullptr) {
          factory = std::dynamic_pointer_cast<LocalExecutorsFactory>(core->GetService<ICommandExecutorFactory>());
        }
        IslandMapTool* tool = IslandMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene && tool != nullptr && tool->IsLoaded() &&
               Player() != nullptr;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(home) << out.str() << err.str();
  EXPECT_NE(out.str().find("the game is yours to play"), std::string::npos) << out.str() << err.str();
  GameCore* core = GameCore::Instance(world);
  if (!home || core == nullptr || factory == nullptr || (executor = factory->LastMade()) == nullptr) {
    ADD_FAILURE() << "no local game on two cores";
    return false;
  }
  cmd = &core->SharedLogicCommands();
  FacadeBase(*cmd).OnCommandEnd() += Action<>([this] {
    ++commands;
    if (!CoresAgree()) ++disagreements;
  });
  return true;
}

bool ShippedGame::CoresAgree() const {
  SharedLogicCore& a = executor->FirstCore();
  SharedLogicCore& b = executor->SecondCore();
  return a.Get<IModulesChangesTracker>()->ModulesHash() == b.Get<IModulesChangesTracker>()->ModulesHash() &&
         a.SerializedState() == b.SerializedState();
}

engine::GameObject* ShippedGame::Player() const {
  const std::vector<engine::GameObject*> players = engine.world.FindGameObjectsWithTag("Player");
  return players.empty() ? nullptr : players.front();
}

}  // namespace cairn::testsupport
