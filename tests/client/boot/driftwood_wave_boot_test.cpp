// The driftwood isle's wave of crabs as the shipped game brings a player there: the game's
// content as cairn installs it, the real start-up chain to home, the travel commands and the
// scene loader's road onto the island, a second time (the first leave renews the island). Some
// seconds after landing the island's trigger sends its wave from the spawn point nearest the
// player that is off screen; one crab killed is counted down by the logic; after a trip home and
// back the survivor is there again. Both cores agree after every command;
// build/<preset>/scene_pictures/driftwood_wave.png shows the wave from above.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/world/mobs/add_mob.h"
#include "client/world/population/island_map_tool.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/scene_picture.h"
#include "engine/ui/ui_picture.h"
#include "core/defs/definitions.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using Travel = GlobalMapTravelModule::CanTravelCheckResult;

constexpr const char* kIsland = "driftwood_isle";
constexpr const char* kScene = "driftwood_isle_scene";
constexpr const char* kHome = "home_location";
// The bundled trigger: 10 s after landing, one wave of two crabs.
constexpr float kWaveAfterSeconds = 10.0f;
constexpr int kWaveCrabs = 2;

class DriftwoodWaveBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    // The first leave renews the island (one never renewed is due at once), which drops what was
    // left on it: the wave is met on the visit after.
    GoTo(kIsland);
    GoTo(kHome);
    GoTo(kIsland);
  }

  // By the global map and the travel commands to the location, its scene loaded with the player.
  void GoTo(const std::string& location) {
    Commands& cmd = *game.cmd;
    const engine::Ref<IslandMapTool> before(IslandMapTool::Get(world));
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    ASSERT_TRUE(engine.driver.RunUntilServed(
        [&] {
          return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene &&
                 MemberOf<LocationsGeneratorModuleCmd>(cmd)->IsLocationActive(LocationItemHashName(location));
        },
        std::chrono::seconds(60)))
        << SceneLoader::LoadingStatusText(world);
    TakeErrors();  // the global map's own screens are other parts'
    auto& travel = MemberOf<GlobalMapTravelModuleCmd>(cmd);
    ASSERT_EQ(travel->CanTravelCheck(location, 1, TravelType::Walk), Travel::CanTravel);
    ASSERT_TRUE(travel.StartTravelTo(location, 1, TravelType::Walk));
    travel.EndTravel();
    SceneLoader::LoadSceneByLocationId(world, location, false);
    ASSERT_TRUE(engine.driver.RunUntilServed(
        [&] {
          IslandMapTool* tool = IslandMapTool::Get(world);
          return before.Get() == nullptr && tool != nullptr && tool->IsLoaded() && game.Player() != nullptr;
        },
        std::chrono::seconds(60)))
        << SceneLoader::LoadingStatusText(world);
    StepFrames(2);
    EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
  }

  // The island's spawn points as the logic placed them.
  std::vector<Vector3> SpawnPoints() {
    const auto& objects = MemberOf<LocationObjectsModuleCmd>(*game.cmd);
    std::vector<Vector3> points;
    for (const auto& [id, point] : GameCore::Instance(world)->GetDefinitions()->Get<LocationObjectsMapDef>(kScene)->GetMap().Objects) {
      const LocationObjectState* state = objects->GetIslandObjectInfo(kScene, point.Id);
      if (state != nullptr && state->ConfigID.value_or("") == "crab_spawn_point") {
        points.push_back({point.SpawnPosition.X, point.SpawnPosition.Y, point.SpawnPosition.Z});
      }
    }
    return points;
  }
  bool OnScreen(Vector3 at) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) return false;
    const Vector3 p = camera->WorldToScreenPoint(at);
    const engine::Screen& screen = app.Screen();
    return p.x >= 0 && p.x <= static_cast<float>(screen.Width()) && p.y >= 0 && p.y <= static_cast<float>(screen.Height());
  }
  int32_t CrabsLeft() {
    const Dictionary<std::string, int32_t> left = MemberOf<SpawnTriggerModuleCmd>(*game.cmd)->GetRemainingEnemies(kIsland);
    const int32_t* crabs = left.Find("crab");
    return crabs != nullptr ? *crabs : 0;
  }
  static float NearestOf(const std::vector<Vector3>& points, Vector3 at) {
    float nearest = std::numeric_limits<float>::max();
    for (const Vector3& p : points) nearest = std::min(nearest, Vector3::Distance(p, at));
    return nearest;
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(DriftwoodWaveBootTest, AWaveComesFromTheNearestPointOffScreenOneDiesAndTheSurvivorComesBack) {
  const std::vector<Vector3> points = SpawnPoints();
  ASSERT_EQ(points.size(), 3u) << "the island's spawn points";
  // The player stands by one point, which is on screen: the wave must come from another.
  Vector3 by = points.front();
  for (const Vector3& p : points) {
    if (p.x > by.x) by = p;
  }
  const Vector3 stand = by + Vector3{-4.0f, 0.0f, -3.0f};
  game.Player()->GetTransform().SetPosition(stand);
  // The island's own camera, which the player's top-down camera brings over the player.
  ASSERT_NE(engine::Camera::Main(world), nullptr) << "the island has the player's camera";
  StepFrames(120);
  ASSERT_TRUE(OnScreen(by)) << "the point by the player is in view";
  const Vector3 player = game.Player()->GetTransform().Position();
  const Vector3* expected = nullptr;
  for (const Vector3& p : points) {
    if (OnScreen(p)) continue;
    if (expected == nullptr || Vector3::Distance(p, player) < Vector3::Distance(*expected, player)) expected = &p;
  }
  ASSERT_NE(expected, nullptr) << "some point is off screen";
  EXPECT_TRUE(AddMob::AllAddMobs(world).empty()) << "no wave before its time";

  ASSERT_TRUE(RunUntil([&] { return !AddMob::AllAddMobs(world).empty(); },
                       static_cast<int>((kWaveAfterSeconds + 1.0f) / engine::test::kFrameSeconds)))
      << "the wave comes some seconds after landing";
  const std::vector<AddMob*> wave = AddMob::AllAddMobs(world);
  ASSERT_EQ(wave.size(), static_cast<size_t>(kWaveCrabs));
  for (AddMob* crab : wave) {
    EXPECT_EQ(crab->ConfigId(), "crab");
    EXPECT_LT(Vector3::Distance(crab->Transform().Position(), *expected), 1.5f) << "from the nearest point off screen";
  }
  EXPECT_EQ(CrabsLeft(), kWaveCrabs) << "the logic counts the wave";
  EXPECT_FALSE(MemberOf<SpawnTriggerModuleCmd>(*game.cmd)->CanSpawnNextWave("driftwood_crabs")) << "one wave only";

  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "driftwood_wave.png";
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-30, -30, 60, 60}, 12.0f).Colliders().Characters().SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));

  // One crab locked onto: the HUD draws its damage panel.
  BotController* body = wave.front()->GetComponent<BotController>();
  ASSERT_NE(body, nullptr);
  GameCore::Instance(world)->GameEvents().PushEvent(SetCurrentEnemyAimingTarget(body->GetAimingTarget()));
  StepFrames(10);
  const std::vector<ui::hud::BotStatusShower*> panels = world.FindObjectsOfType<ui::hud::BotStatusShower>();
  ASSERT_EQ(panels.size(), 1u) << "the HUD's damage panel";
  ASSERT_TRUE(panels.front()->GetGameObject().ActiveInHierarchy()) << "it opens on the crab";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, panels.front()->GetGameObject()), 3000) << "and the HUD draws it";
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "shipped_enemy_damage_panel.png");

  // The crab killed: the logic counts it down.
  cairn::Damage blow;
  blow.PhysicalDamage = body->MaxHealth() * 10.0f;
  body->Damage(blow, &game.Player()->GetTransform());
  StepFrames(2);
  EXPECT_TRUE(wave.front()->IsDead());
  EXPECT_EQ(CrabsLeft(), kWaveCrabs - 1);

  // Home and back: the survivor comes back at a spawn point; no new wave comes.
  GoTo(kHome);
  EXPECT_TRUE(AddMob::AllAddMobs(world).empty());
  GoTo(kIsland);
  const std::vector<AddMob*> back = AddMob::AllAddMobs(world);
  ASSERT_EQ(back.size(), static_cast<size_t>(kWaveCrabs - 1)) << "the survivor is back";
  EXPECT_LT(NearestOf(points, back.front()->Transform().Position()), 1.5f) << "at a spawn point";
  EXPECT_EQ(CrabsLeft(), kWaveCrabs - 1);
  RunFor(kWaveAfterSeconds + 1.0f);
  EXPECT_EQ(AddMob::AllAddMobs(world).size(), static_cast<size_t>(kWaveCrabs - 1)) << "the trigger fired once";
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_GT(game.commands, 0);
}

}  // namespace
}  // namespace cairn
