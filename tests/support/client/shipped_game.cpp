/*
 * Boots the game on a test's world and drives it by stepping frames until a condition holds or a
 * time limit runs out. The constructor settles the settings and installs the content; BootToHome
 * then starts the runner, waits for the populated home island, and hooks the counters onto the
 * command facade. WalkTo uses that facade, so it needs a successful boot. Two free functions serve
 * tests of the running game: one filters expected window errors out of a log, the other closes
 * island announcements.
 */
#include "tests/support/client/shipped_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/boot/tasks/logic_core_task.h"
#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/customization_views.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/population/island_map_tool.h"
#include "core/executors/action.h"
#include "core/records/enum.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

ShippedGame::ShippedGame(engine::test::EngineHarness& harness, const std::function<void(AppSettings&)>& configure)
    : engine(harness) {
  // The defaults go in before configure, so a test can replace any of them, and the content is
  // installed last, from the final values.
  settings.DataFolder = engine.world.App().PersistentDataPath();
  settings.BundledDataFolder = BundledDataDir();
  settings.DefinitionsPath = BundledDefinitionsPath();
  if (configure) configure(settings);
  InstallGameContent(engine.world, settings);
}

void ShippedGame::Start(std::shared_ptr<bot::BotRun> bot) {
  engine::World& world = engine.world;
  HeadlessOptions options;
  options.Log = engine.log;
  options.Timer = timer;
  // Returns at once without stepping a frame, which leaves the frame loop to the test. The runner
  // writes to out, err and result of this object, so it has to stay alive and in place while the
  // game runs.
  options.RunFrames = [](engine::World&, engine::FrameLoop&) { return std::string(); };
  options.Bot = std::move(bot);
  options.GamesPlatform = gamesPlatform;
  StartHeadlessGame(world, settings, out, err, options, &result);
}

bool ShippedGame::BootToHome() {
  engine::World& world = engine.world;
  Start();
  const bool local = settings.LoadMode == LoadModes::Local;
  // The local executor's maker, taken while the start-up's container answers (as the runner
  // takes the network's), then asked for the executor it made.
  std::shared_ptr<LocalExecutorsFactory> factory;
  const bool home = engine.driver.RunUntilServed(
      [&] {
        if (whileBooting) whileBooting();
        // Looked up on each pass until found, and only in the local mode. The executor itself is
        // fetched after the boot, once the factory has made it.
        if (GameCore* core = GameCore::Instance(world); local && core != nullptr && factory == nullptr) {
          factory = std::dynamic_pointer_cast<LocalExecutorsFactory>(core->GetService<ICommandExecutorFactory>());
        }
        IslandMapTool* tool = IslandMapTool::Get(world);
        // The printed line alone is not enough: the home scene must also be current, its map tool
        // loaded and a player present, or later steps could run against a half-built island.
        return out.str().find("the game is yours to play") != std::string::npos &&
               SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene && tool != nullptr && tool->IsLoaded() &&
               Player() != nullptr;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(home) << out.str() << err.str();
  GameCore* core = GameCore::Instance(world);
  if (!home || core == nullptr) return false;
  // Done before the counters are hooked up, so commands sent by these choices are missing from
  // commands, disagreements and commandsRun.
  if (chooseFirstLooks) ChooseFirstLooks();
  // Also stores the executor, which CoresAgree and the command log below depend on. In the network
  // mode the test is skipped and executor stays null.
  if (local && (factory == nullptr || (executor = factory->LastMade()) == nullptr)) {
    ADD_FAILURE() << "no local game on two cores";
    return false;
  }
  cmd = &core->SharedLogicCommands();
  // Runs at the end of each command. Without an executor CoresAgree answers true, so disagreements
  // stays 0 in the network mode while commands still counts.
  FacadeBase(*cmd).OnCommandEnd() += Action<>([this] {
    ++commands;
    if (!CoresAgree()) ++disagreements;
  });
  if (executor) {
    // Adds to the handler already set instead of replacing it, so whatever listened before still
    // hears each command.
    executor->OnCommandRun = executor->OnCommandRun + Action<const CommandData&>([this](const CommandData& data) {
      commandsRun.push_back(data.CommandId);
    });
  }
  return true;
}

// A window that is absent or inactive is skipped, so calling this with neither shown does nothing.
// The appearance window is looked up only after the gender choice has had its frames, as it may
// open in answer to that choice.
void ShippedGame::ChooseFirstLooks() {
  auto& windows = ui::UiWindowsManager::Instance(engine.world);
  if (auto* gender = windows.Get<ui::ChangeGenderView>(); gender != nullptr && gender->GetGameObject().ActiveInHierarchy()) {
    engine.driver.Step();  // its start-up wiring
    if (gender->_freeChange->GetGameObject().ActiveSelf()) gender->_freeChange->Press();
    engine.driver.StepFrames(2);
  }
  if (auto* looks = windows.Get<ui::CustomizationView>(); looks != nullptr && looks->GetGameObject().ActiveInHierarchy()) {
    looks->_closeBtn->Press();
    engine.driver.StepFrames(2);
  }
}

bool ShippedGame::WalkTo(const std::string& locationId) {
  engine::World& world = engine.world;
  // Keeps hold of the map tool being left. The last wait needs this reference to read null, so the
  // old island's tool, still loaded, is not taken for the new one.
  const engine::Ref<IslandMapTool> before(IslandMapTool::Get(world));
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  const bool onMap = engine.driver.RunUntilServed(
      [&] {
        // The map scene being current is not sufficient; the destination must also be active in
        // the logic before travel to it is asked for.
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene &&
               MemberOf<LocationsGeneratorModuleCmd>(*cmd)->IsLocationActive(LocationItemHashName(locationId));
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(onMap) << SceneLoader::LoadingStatusText(world);
  if (!onMap) return false;
  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // StartTravelTo runs only when the check passes. The failure text repeats the check afterwards,
  // so a start that failed after a passing check can still be reported as CanTravel.
  if (travel->CanTravelCheck(locationId, 1, TravelType::Walk) != GlobalMapTravelModule::CanTravelCheckResult::CanTravel ||
      !travel.StartTravelTo(locationId, 1, TravelType::Walk)) {
    ADD_FAILURE() << "no walk to " << locationId << ": "
                  << EnumName(travel->CanTravelCheck(locationId, 1, TravelType::Walk)).value_or("?");
    return false;
  }
  // Travel ends in the logic straight after it starts, so no walking time is waited for; the
  // island's scene is loaded only then.
  travel.EndTravel();
  SceneLoader::LoadSceneByLocationId(world, locationId, false);
  const bool ashore = engine.driver.RunUntilServed(
      [&] {
        IslandMapTool* tool = IslandMapTool::Get(world);
        return before.Get() == nullptr && tool != nullptr && tool->IsLoaded() && Player() != nullptr;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(ashore) << SceneLoader::LoadingStatusText(world);
  return ashore;
}

// Equal hashes alone do not count as agreement: the serialized states must match too. Before
// BootToHome has set the executor the answer is also true.
bool ShippedGame::CoresAgree() const {
  if (executor == nullptr) return true;
  SharedLogicCore& a = executor->FirstCore();
  SharedLogicCore& b = executor->SecondCore();
  return a.Get<IModulesChangesTracker>()->ModulesHash() == b.Get<IModulesChangesTracker>()->ModulesHash() &&
         a.SerializedState() == b.SerializedState();
}

engine::GameObject* ShippedGame::Player() const {
  const std::vector<engine::GameObject*> players = engine.world.FindGameObjectsWithTag("Player");
  return players.empty() ? nullptr : players.front();
}

std::vector<std::string> ErrorsBesidesAsksFor(std::vector<std::string> errors, std::initializer_list<std::string_view> windows) {
  std::erase_if(errors, [&](const std::string& error) {
    for (std::string_view window : windows) {
      // The closing quote is part of the match, so allowing "Shop" does not drop an error about
      // "ShopUI". The remaining errors keep their order.
      if (error.find("asked for the window \"" + std::string(window) + "\"") != std::string::npos) return true;
    }
    return false;
  });
  return errors;
}

bool DismissNewIslandAnnouncements(engine::World& world, engine::test::LoopDriver& driver) {
  // The next announcement comes a frame after one closes: done after frames quiet in a row.
  int quiet = 0;
  // Counts closed frames in a row and starts again at 0 whenever the pop-up is open. With no
  // announcement at all it returns true after 10 frames; the 2000-frame limit ends a run that
  // never settles, with quiet below 10 and so false.
  for (int frame = 0; frame < 2000 && quiet < 10; ++frame) {
    driver.Step();
    auto* popUp = ui::UiWindowsManager::Instance(world).Get<ui::NewLocationPopUp>();
    const bool open = popUp != nullptr && popUp->GetGameObject().ActiveSelf();
    quiet = open ? 0 : quiet + 1;
    // Close is called only in the Show state. In another state of its motion the pop-up is left
    // alone and looked at again next frame.
    if (open && popUp->_motion.Get() != nullptr && popUp->_motion->State() == ui::PopUpMotion::PopUpState::Show) popUp->Close();
  }
  return quiet >= 10;
}

}  // namespace cairn::testsupport
