// The global map as the shipped game brings a player there: the game's content as cairn installs
// it, the real start-up chain to home, and the scene loader's road onto "GlobalMap2". The map
// holds a marker of every island under its region's root and its own screen; a tap through the
// real input selects an island; a raft trip started through the travel commands moves the raft
// along its route with the time left, goes on from where it is after a speed-up and lands it at
// the destination, whose island then loads, populated. A player who stands on home's edge zone
// reaches the map that way; one who walks off home sails from the map's screen and goes ashore
// on another island. Both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/core_reach.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/energy_widgets.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/special_views_shower.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/global_map/global_map_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
#include "client/world/leave/location_leave.h"
#include "client/world/leave/player_collider_trigger.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine_object.h"
#include "client/world/population/island_scenes.h"
#include "client/world/population/island_map_tool.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using global_map::AreaLocation;
using global_map::RaftMover;
using global_map::TravelManager;
using Travel = GlobalMapTravelModule::CanTravelCheckResult;

class LocationLeaveBootTest : public engine::test::EngineTest {};

class GlobalMapBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    logicClock->Now = 1'750'000'000'000;
    game.timer = logicClock;
    ASSERT_TRUE(game.BootToHome());
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    ASSERT_TRUE(engine.driver.RunUntilServed(
        [&] {
          const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
          return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr &&
                 tool->IsLoaded() && RaftMover::Instance(world) != nullptr;
        },
        std::chrono::seconds(60)))
        << SceneLoader::LoadingStatusText(world);
    StepFrames(2);
    // The islands that came up are announced one a frame, each in its pop-up; nothing is logged.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  }

  GlobalMapTravelModuleCmd& TravelCmd() { return MemberOf<GlobalMapTravelModuleCmd>(*game.cmd); }
  TravelManager& Manager() { return *TravelManager::Instance(world); }
  RaftMover& Raft() { return *RaftMover::Instance(world); }

  engine::Vector2 ScreenPointOf(const AreaLocation& marker) {
    const Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(marker.GetTransform().Position());
    return {p.x, p.y};
  }

  // An island of the world the player may sail to now, with a route-derived time.
  std::string SailableIsland() {
    for (const char* id : {"lagoon_isle", "reef_isle", "cannibal_isle", "driftwood_isle"}) {
      if (TravelCmd()->GetOverridenTravelTime(id) != 0) continue;
      const uint32_t time = Raft().GetTravelTime(id);
      if (TravelCmd()->CanTravelCheck(id, time, TravelType::Walk) == Travel::CanTravel) return id;
    }
    return {};
  }

  // Frames of stepMs of logic time each, until ms have passed or done holds.
  bool Sail(int64_t ms, int64_t stepMs, const std::function<bool()>& done = {}) {
    for (int64_t passed = 0; passed < ms; passed += stepMs) {
      if (done && done()) return true;
      logicClock->Now += stepMs;
      StepFrames(1);
    }
    return !done || done();
  }

  std::shared_ptr<testsupport::ManualTimer> logicClock = std::make_shared<testsupport::ManualTimer>();
  testsupport::ShippedGame game{engine};
};

TEST_F(GlobalMapBootTest, TheMapHoldsEveryIslandsMarkerUnderItsRegionAndItsOwnScreen) {
  // The scene loader's ask for the map's screen is answered: no error, and the window is up.
  EXPECT_TRUE(TakeErrors().empty());
  const ui::WindowType screen = ui::WindowTypes::Of(world).Find(ui::window_keys::kGlobalMapUI);
  ASSERT_TRUE(screen.IsWindow());
  EXPECT_TRUE(ui::UiWindowsManager::Instance(world).IsActive(screen));

  const struct {
    const char* id;
    const char* region;
  } islands[] = {{"cannibal_isle", "FirstRegion"},
                 {"driftwood_isle", "FirstRegion"},
                 {"home_location", "FirstRegion"},
                 {"lagoon_isle", "FirstRegion"},
                 {"raiders_isle", "FirstRegion"},
                 {"reef_isle", "SecondRegion"},
                 {"sandbar_isle", "FirstRegion"}};
  const std::vector<AreaLocation*>& all = TravelManager::AllIslands(world);
  ASSERT_EQ(all.size(), std::size(islands));
  for (size_t i = 0; i < all.size(); ++i) {
    // Made in location-id order, each under the root named after its region.
    EXPECT_EQ(all[i]->nameKey, islands[i].id);
    EXPECT_EQ(all[i]->GetTransform().Parent()->GetGameObject().Name(), islands[i].region) << islands[i].id;
    EXPECT_EQ(all[i]->GetGameObject().Name(), std::string(islands[i].id) + "_" + global_map::kMarkerTemplate);
    EXPECT_EQ(global_map::GlobalMapTool::Get(world)->Marker(islands[i].id), all[i]);
    // Home is no generated island: always open.
    if (std::string(islands[i].id) == "home_location") {
      EXPECT_FALSE(all[i]->IsRandomLocation());
      EXPECT_TRUE(all[i]->IsActive());
    }
  }
  // Resting at home, the raft lies at home's landing point on the sea.
  const Vector3 home = Manager().GetIslandSamplePositionByName("home_location");
  EXPECT_LT((Raft().GetTransform().Position() - home).Magnitude(), 0.01f);
  EXPECT_EQ(Raft().RemainText(), "");
  // The map opened with the camera's view over the raft (meeting it at the raft's height).
  const engine::Transform& eye = engine::Camera::Main(world)->GetTransform();
  const float raftY = Raft().GetTransform().Position().y;
  const Vector3 ground = eye.Position() + eye.Forward() * ((raftY - eye.Position().y) / eye.Forward().y);
  EXPECT_NEAR(ground.x, Raft().GetTransform().Position().x, 0.05f);
  EXPECT_NEAR(ground.z, Raft().GetTransform().Position().z, 0.05f);
}

TEST_F(GlobalMapBootTest, ATapOnAMarkerSelectsItsIslandAndTheMapMovingUnderTheFingerIsADrag) {
  AreaLocation& driftwood = Manager().GetIslandByName("driftwood_isle");
  ASSERT_TRUE(driftwood.IsActive()) << "the driftwood isle's marker takes taps only while shown";
  engine::test::Tap(world, engine.driver, ScreenPointOf(driftwood));
  EXPECT_EQ(AreaLocation::Selected(world), &driftwood);
  ASSERT_NE(driftwood.SelectorRing(), nullptr);
  EXPECT_TRUE(driftwood.SelectorRing()->ActiveSelf());
  // The camera glides over the picked island; a tap while the map moves is a drag.
  global_map::CameraMover& mover = *global_map::CameraMover::Of(world);
  for (int frame = 0; frame < 2000 && mover.IsMovingToPos(); ++frame) StepFrames(1);

  // A second island's tap moves the ring.
  AreaLocation& home = Manager().GetIslandByName("home_location");
  engine::test::Tap(world, engine.driver, ScreenPointOf(home));
  EXPECT_EQ(AreaLocation::Selected(world), &home);
  EXPECT_FALSE(driftwood.SelectorRing()->ActiveSelf());

  // The map slides by more than half the marker's size between press and release: no tap.
  engine::PointerEventData pointer;
  engine::Transform& camera = engine::Camera::Main(world)->GetTransform();
  driftwood.OnPointerDown(pointer);
  const Vector3 was = camera.Position();
  camera.SetPosition(was + Vector3{6.0f, 0.0f, 0.0f});
  driftwood.OnPointerUp(pointer);
  driftwood.OnPointerClick(pointer);
  EXPECT_EQ(AreaLocation::Selected(world), &home);
  camera.SetPosition(was);
}

TEST_F(GlobalMapBootTest, TheRaftSailsWithTheTimeLeftGoesOnAfterASpeedUpAndTheIslandLoadsPopulated) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty()) << "no island of the world is open to a raft from home";
  const int before = game.commands;
  ASSERT_TRUE(Manager().StartNewTrip(island, TravelType::Walk));
  EXPECT_EQ(game.commands, before + 1);
  const std::vector<Vector3> route = RaftMover::CalcPath(world, "home_location", island).Corners();
  ASSERT_GE(route.size(), 2u);
  const auto expectedAt = [&](float fraction) {
    Vector3 dir;
    return NavMeshUtils::PathLerp(route, route.size(), fraction, dir);
  };
  const auto fractionNow = [&] {
    return 1.0f - static_cast<float>(TravelCmd()->GetTimeLeftMs().Value) /
                      static_cast<float>(TravelCmd()->GetTotalTimeOfTravelMs());
  };
  const int64_t total = TravelCmd()->GetTotalTimeOfTravelMs();
  ASSERT_GT(total, 20'000);

  // A quarter of the way in time is a quarter of the way along the route.
  StepFrames(1);
  Sail(total / 4, 1000);
  const float quarter = fractionNow();
  EXPECT_NEAR(quarter, 0.25f, 0.01f);
  EXPECT_LT((Raft().GetTransform().Position() - expectedAt(quarter)).Magnitude(), 0.3f) << quarter;
  EXPECT_NE(Raft().RemainText(), "");

  // Sped up by the energy run: the raft does not jump, and lands when the shorter trip ends.
  const Vector3 beforeRun = Raft().GetTransform().Position();
  ASSERT_TRUE(TravelCmd()->CanSetFastTravel());
  TravelCmd().ContinueTravelWithRun();
  ASSERT_LT(TravelCmd()->GetTotalTimeOfTravelMs(), total);
  StepFrames(1);
  EXPECT_LT((Raft().GetTransform().Position() - beforeRun).Magnitude(), 0.3f);
  ASSERT_TRUE(Sail(total, 1000, [&] { return !TravelCmd()->GetIsTravel() && TravelCmd()->GetFromTravel() == island; }));
  StepFrames(2);
  const Vector3 landing = Manager().GetIslandSamplePositionByName(island);
  EXPECT_LT((Raft().GetTransform().Position() - landing).Magnitude(), 0.01f);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);

  engine::ui::ScenePicture::TopDown(world, engine::Rect{-45, -45, 90, 90}, 10.0f)
      .Everything()
      .Path(route, engine::Color{1.0f, 0.8f, 0.2f, 1.0f}, 3.0f)
      .Disc(Raft().GetTransform().Position(), 1.2f, engine::Color{0.6f, 0.35f, 0.1f, 1.0f})
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "global_map_raft_trip.png");

  SceneLoader::LoadSceneByLocationId(world, island, false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        IslandMapTool* tool = IslandMapTool::Get(world);
        return tool != nullptr && tool->IsLoaded() && game.Player() != nullptr;
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  EXPECT_FALSE(IslandMapTool::Get(world)->Root().Children().empty());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlobalMapBootTest, TheScreenTellsWhereTheRaftIsOrGoesTheEnergyAndHealthAndCentresOnTheRaft) {
  ui::GlobalMapUI* screen = ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  ASSERT_NE(screen, nullptr);
  auto* title = screen->GetGameObject().GetComponentInChildren<ui::DestinationTitleUI>();
  auto* energy = screen->GetGameObject().GetComponentInChildren<ui::EnergyIndicator>();
  auto* recovery = screen->GetGameObject().GetComponentInChildren<ui::EnergyRecoveryIndicator>();
  auto* health = screen->GetGameObject().GetComponentInChildren<ui::HealthSatietyUI>();
  auto* aim = screen->GetGameObject().GetComponentInChildren<ui::AimOnPlayerUI>();
  ASSERT_TRUE(title && energy && recovery && health && aim);
  // The energy is shown once, by its bar and its recovery timer.
  EXPECT_EQ(screen->GetGameObject().GetComponentsInChildren<ui::EnergyIndicator>().size(), 1u);
  EXPECT_EQ(screen->GetGameObject().GetComponentInChildren<ui::EnergyUI>(), nullptr);
  EXPECT_EQ(title->_destinationTitle->GetText(), "You are at");
  EXPECT_EQ(title->_destinationName->GetText(), "Home");

  auto& stats = MemberOf<PlayerStatModuleCmd>(*game.cmd);
  const auto whole = [](float v) { return std::to_string(static_cast<long long>(v)); };
  EXPECT_EQ(health->_healthValueText->GetText(),
            whole(stats->GetStatValue(Stats::Health)) + "/" + whole(stats->GetStatValue(Stats::MaxHealth)));
  auto& energyCmd = MemberOf<EnergyModuleCmd>(*game.cmd);
  EXPECT_EQ(energy->_values->GetText(),
            std::to_string(energyCmd->GetCurrentEnergy()) + "/" + std::to_string(energyCmd->GetMaxEnergy()));
  EXPECT_EQ(recovery->_panel->ActiveSelf(), energyCmd->GetCurrentEnergy() != energyCmd->GetMaxEnergy());

  // Under way, the title follows the trip at once.
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  ASSERT_TRUE(Manager().StartNewTrip(island, TravelType::Walk));
  StepFrames(1);
  EXPECT_EQ(title->_destinationTitle->GetText(), "Sailing to");
  EXPECT_NE(title->_destinationName->GetText().find("Isle"), std::string::npos) << title->_destinationName->GetText();

  // The raft's button slides the camera's view over the raft, through the real input.
  engine::Transform& camera = engine::Camera::Main(world)->GetTransform();
  camera.SetPosition(camera.Position() + Vector3{-20.0f, 0.0f, 15.0f});
  StepFrames(1);
  engine::test::Tap(world, engine.driver, aim->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect().Center());
  global_map::CameraMover& mover = *global_map::CameraMover::Of(world);
  EXPECT_TRUE(mover.IsMovingToPos()) << "smoothly, not at once";
  for (int frame = 0; frame < 600 && mover.IsMovingToPos(); ++frame) StepFrames(1);
  ASSERT_FALSE(mover.IsMovingToPos());
  const Vector3 eye = camera.Position();
  const Vector3 forward = camera.Forward();
  const Vector3 raft = Raft().GetTransform().Position();
  const Vector3 ground = eye + forward * ((raft.y - eye.y) / forward.y);
  EXPECT_NEAR(ground.x, raft.x, 0.05f);
  EXPECT_NEAR(ground.z, raft.z, 0.05f);
  engine::ui::ScenePicture::ThroughCamera(world, *engine::Camera::Main(world))
      .Everything()
      .Ui()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "global_map_screen.png");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(GlobalMapBootTest, ALandingPointOffTheSeaGivesNoRouteAndAnErrorNamingTheIsland) {
  AreaLocation& reef = Manager().GetIslandByName("reef_isle");
  reef.GetSwimToTrans().SetPosition({400.0f, 0.0f, 400.0f});
  EXPECT_EQ(Raft().GetTravelTime("reef_isle"), global_map::kNoRouteTravelTime);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("\"reef_isle\""), std::string::npos) << errors[0];
  // No trip without end starts: the logic is not asked, the player stays at home.
  const int before = game.commands;
  EXPECT_FALSE(Manager().StartNewTrip("reef_isle", TravelType::Walk));
  EXPECT_EQ(game.commands, before);
  EXPECT_FALSE(TravelCmd()->GetIsTravel());
  TakeErrors();
  // No energy pays for a trip without end either.
  EXPECT_EQ(TravelCmd()->CanTravelCheck("reef_isle", global_map::kNoRouteTravelTime, TravelType::Run),
            Travel::NotEnoughEnergy);
}

TEST_F(GlobalMapBootTest, TheActivationShowBringsTheCameraOverTheIslandLightsTheGlowAndFadesItWhileNoTapIsTaken) {
  AreaLocation& driftwood = Manager().GetIslandByName("driftwood_isle");
  AreaLocation& home = Manager().GetIslandByName("home_location");
  global_map::ContentActivator& activator = *driftwood.GetContentActivator();
  ui::GlobalMapUI& screen = *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  global_map::CameraMover& mover = *global_map::CameraMover::Of(world);
  const global_map::ContentActivator::ShowSettings settings = activator._settings;

  activator.ShowEffect();
  EXPECT_TRUE(activator.IsActivationInProgress());
  EXPECT_TRUE(screen.IsModalBlocked());
  EXPECT_FLOAT_EQ(mover._cameraMoveSpeed, settings.CameraMoveSpeed);
  // Meanwhile a tap on an island selects nothing.
  engine::test::Tap(world, engine.driver, ScreenPointOf(home));
  EXPECT_EQ(AreaLocation::Selected(world), nullptr);

  float brightest = 0.0f;
  float passed = 0.0f;
  for (int frame = 0; frame < 2000 && activator.IsActivationInProgress(); ++frame) {
    StepFrames(1);
    passed += world.Time().DeltaTime();
    brightest = std::max(brightest, activator.GlowTransparency());
  }
  ASSERT_FALSE(activator.IsActivationInProgress());
  // It takes the activation delay and the fade at least, the camera's move at most its limit more.
  EXPECT_GE(passed, settings.ContentActivationDelay + settings.FVXHideTime - 0.05f);
  EXPECT_LE(passed, settings.MaxVFXShowDelay + settings.ContentActivationDelay + settings.FVXHideTime + 0.1f);
  ASSERT_NE(activator.Glow(), nullptr);
  EXPECT_EQ(activator.Glow()->GetTransform().Parent(), &driftwood.GetTransform());
  EXPECT_FLOAT_EQ(brightest, 1.0f);
  EXPECT_FLOAT_EQ(activator.GlowTransparency(), 0.0f);
  EXPECT_TRUE(activator.IsActive());
  EXPECT_FALSE(screen.IsModalBlocked());
  EXPECT_FLOAT_EQ(mover._cameraMoveSpeed, global_map::CameraMover::kDefaultMoveSpeed);
  // The camera ends over the island, lowered to the show's height.
  for (int frame = 0; frame < 2000 && mover.IsMovingToPos(); ++frame) StepFrames(1);
  const Vector3 eye = mover.GetCameraPosition();
  EXPECT_NEAR(eye.y, settings.CameraY, 0.05f);
  EXPECT_NEAR(eye.x, driftwood.GetTransform().Position().x, 0.05f);
  // Taps reach the map again.
  engine::test::Tap(world, engine.driver, ScreenPointOf(driftwood));
  EXPECT_EQ(AreaLocation::Selected(world), &driftwood);
  EXPECT_TRUE(game.CoresAgree());
}

// Hears the fake islands' taps.
struct FakeTaps {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const fake_interaction_events::InteractionWithFakeMechanicEvent& e) { names.push_back(e.InteractionName); }
  std::vector<std::string> names;
  Lifetime lifetime;
};

// The islands that came up wait for their announcements while a question dialog or the start's
// sequence of views is in front of the map; the controller tells it is in progress while one
// waits or its pop-up is in front, and no more once the last is closed.
TEST_F(LocationLeaveBootTest, NewIslandsAreNotAnnouncedOverAQuestionDialogOrTheStartSequence) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  ui::YesNoDialog::Show(world, "Leave?", "The raft is ready.", "OK");
  ASSERT_TRUE(ui::YesNoDialog::IsActive(world));
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr &&
               tool->IsLoaded() && RaftMover::Instance(world) != nullptr;
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  const auto popUpOpen = [&] {
    auto* popUp = ui::UiWindowsManager::Instance(world).Get<ui::NewLocationPopUp>();
    return popUp != nullptr && popUp->GetGameObject().ActiveSelf();
  };
  std::vector<global_map::LocationShowController*> controllers = world.FindObjectsOfType<global_map::LocationShowController>();
  ASSERT_EQ(controllers.size(), 1u);
  global_map::LocationShowController& shows = *controllers.front();
  StepFrames(30);
  ASSERT_TRUE(ui::YesNoDialog::IsActive(world)) << "the dialog outlives the scene change";
  ASSERT_FALSE(shows.Waiting().empty()) << "a new game's first look at the map has islands to announce";
  EXPECT_FALSE(popUpOpen());
  EXPECT_TRUE(shows.IsInProgress());
  const size_t waiting = shows.Waiting().size();

  engine::test::Tap(world, engine.driver,
                    ui::YesNoDialog::Instance(world)->GetParts().YesButton->GetComponent<engine::RectTransform>()->WorldRect().Center());
  for (int frame = 0; frame < 120 && !popUpOpen(); ++frame) StepFrames(1);
  ASSERT_TRUE(popUpOpen()) << "announced once the dialog has gone";
  EXPECT_FALSE(ui::YesNoDialog::IsActive(world));
  EXPECT_EQ(shows.Waiting().size(), waiting - 1);
  EXPECT_TRUE(shows.IsInProgress()) << "its pop-up is in front";

  // The start's sequence of views holds the next one back as well.
  SpecialViewsShower::Of(world).ShowProcess = true;
  ui::UiWindowsManager::Instance(world).Get<ui::NewLocationPopUp>()->Close();
  StepFrames(60);
  EXPECT_FALSE(popUpOpen());
  EXPECT_EQ(shows.Waiting().size(), waiting - 1);
  EXPECT_EQ(shows.IsInProgress(), waiting > 1);
  SpecialViewsShower::Of(world).ShowProcess = false;
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  EXPECT_TRUE(shows.Waiting().empty());
  EXPECT_FALSE(shows.IsInProgress());
  EXPECT_TRUE(game.CoresAgree());
}

// Back from a pause the raft is put right a fifth of a second later, not in the app's first
// frames; its label tells the time left in the map's own words.
TEST_F(GlobalMapBootTest, BackFromAPauseTheRaftResumesAFifthOfASecondLater) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  ASSERT_TRUE(Manager().StartNewTrip(island, TravelType::Walk));
  StepFrames(3);
  ASSERT_TRUE(Raft().IsMoving());
  EXPECT_EQ(Raft().RemainText(), ui::GlobalMapUiHelper::GetTimerText(world, TravelCmd()->GetTimeLeftMs().Value));
  Raft().StopMoving();
  world.SetPaused(true);
  world.SetPaused(false);
  StepFrames(1);
  EXPECT_FALSE(Raft().IsMoving()) << "not in the first frame back";
  RunFor(0.1f);
  EXPECT_FALSE(Raft().IsMoving()) << "nor a tenth of a second later";
  RunFor(0.2f);
  EXPECT_TRUE(Raft().IsMoving());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(GlobalMapBootTest, ATapOnTheFogBankTellsAboutItInADialog) {
  ui::GlobalMapUI& screen = *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  ASSERT_EQ(screen.FakeLocations().size(), 1u) << "the map's scenery registers with its screen";
  global_map::FakeLocation& fake = *screen.FakeLocations()[0].Get();
  FakeTaps heard;
  InGameEventManager& events = *reach::Events(world);
  events.SubscribeTo(BindEventHandler<&FakeTaps::On>(&heard));
  global_map::CameraMover::Of(world)->SetPositionToMove(fake.GetTransform().Position(), true);
  StepFrames(1);
  const Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(fake.GetTransform().Position());
  engine::test::Tap(world, engine.driver, {p.x, p.y});
  ASSERT_TRUE(ui::YesNoDialog::IsActive(world));
  ui::YesNoDialog::Parts& dialog = ui::YesNoDialog::Instance(world)->GetParts();
  EXPECT_EQ(dialog.TitleText->GetText(), "Fog bank");
  EXPECT_NE(dialog.DescriptionText->GetText().find("fog"), std::string::npos) << dialog.DescriptionText->GetText();
  EXPECT_EQ(heard.names, std::vector<std::string>{"fog_bank"});
  events.UnSubscribeTo(BindEventHandler<&FakeTaps::On>(&heard));
  EXPECT_TRUE(TakeErrors().empty());
}

// The cannibals' isle asks for a pointer of the map's screen in its own colour: shown at the
// screen's edge towards the isle while it is out of view, its button sliding the view over the
// isle, hidden once the isle is in view.
TEST_F(GlobalMapBootTest, AnIslandWithAPointerOutOfViewIsPointedAtAndThePointerBringsItIntoView) {
  ui::GlobalMapUI& screen = *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  const std::vector<ui::GlobalMapObjectPointer*> pointers = screen.Pointers();
  ASSERT_EQ(pointers.size(), 1u) << "one island of the world asks for a pointer";
  ui::GlobalMapObjectPointer& pointer = *pointers[0];
  AreaLocation& cannibal = Manager().GetIslandByName("cannibal_isle");
  engine::GameObject& content = *cannibal.GetContentActivator()->_content.Get();
  EXPECT_EQ(pointer.Data().Target.Get(), &content);
  EXPECT_EQ(pointer.Data().PointerRootColor, *engine::ParseHtmlColor("#E8A33D"));
  EXPECT_EQ(pointer.Data().Icon, nullptr) << "the isle names no icon";
  EXPECT_FALSE(pointer.Data().GetPointerEnabled);
  ASSERT_TRUE(content.ActiveInHierarchy()) << "the isle is shown";

  // The view far west of every island: the pointer shows at the screen's east edge.
  global_map::CameraMover& mover = *global_map::CameraMover::Of(world);
  mover.SetPositionToMove({-300.0f, 0.0f, 30.0f}, true);
  StepFrames(2);
  ASSERT_TRUE(pointer.IsShown());
  const engine::Rect arrow = pointer._root->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Camera& lens = *engine::Camera::Main(world);
  EXPECT_GT(arrow.Center().x, lens.PixelWidth() * 0.75f) << "towards the isle";
  EXPECT_LT(arrow.Center().x, static_cast<float>(lens.PixelWidth()));
  engine::ui::ScenePicture::ThroughCamera(world, lens)
      .Everything()
      .Ui()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "global_map_island_pointer.png");

  // A tap on it slides the view over the isle; then the pointer hides.
  engine::test::Tap(world, engine.driver, arrow.Center());
  EXPECT_TRUE(mover.IsMovingToPos());
  for (int frame = 0; frame < 2000 && mover.IsMovingToPos(); ++frame) StepFrames(1);
  const engine::Transform& eye = engine::Camera::Main(world)->GetTransform();
  const Vector3 ground = eye.Position() + eye.Forward() * (-eye.Position().y / eye.Forward().y);
  EXPECT_NEAR(ground.x, content.GetTransform().Position().x, 0.05f);
  EXPECT_NEAR(ground.z, content.GetTransform().Position().z, 0.05f);
  StepFrames(1);
  EXPECT_FALSE(pointer.IsShown());
  EXPECT_TRUE(game.CoresAgree());
}

// At home the player stands on the island's edge zone: the check, once a second while no zone
// lies below, finds it; the scene changes in the first frame after more than a second over it,
// and the global map comes up with its markers.
TEST_F(LocationLeaveBootTest, StandingOnTheEdgeZoneForMoreThanASecondLeavesForTheGlobalMap) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  engine::GameObject* player = game.Player();
  ASSERT_NE(player, nullptr);
  LocationLeave* leave = player->GetComponent<LocationLeave>();
  ASSERT_NE(leave, nullptr);
  StepFrames(70);  // a check or two on the island's open ground
  EXPECT_FALSE(leave->IsOverZone());
  const Vector3 inland = player->GetTransform().Position();
  EXPECT_EQ(leave->GetLastPositionOutsideZoneLeave(), inland);

  engine::GameObject* zone = world.Find("ZoneLeave");
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->Layer(), kZoneLeaveLayer);
  player->GetTransform().SetPosition(zone->GetTransform().Position());
  int frames = 0;
  while (!leave->IsOverZone() && frames < 70) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_TRUE(leave->IsOverZone()) << "the once-a-second check never found the zone";
  // Over it from the first frame the ray hit: no change while a second or less has passed. The
  // change may take the player's component with the home scene, so it is read only while it lives.
  const engine::Ref<LocationLeave> alive(leave);
  Vector3 lastOutside = leave->GetLastPositionOutsideZoneLeave();
  while (alive.Get() != nullptr && alive->TimeOverZone() <= 1.0f) {
    EXPECT_NE(SceneLoader::SceneToLoad(world), SceneNames::GlobalMapScene) << alive->TimeOverZone();
    EXPECT_EQ(SceneNames::Of(world).CurrentSceneName(), SceneNames::HomeScene);
    lastOutside = alive->GetLastPositionOutsideZoneLeave();
    StepFrames(1);
  }
  EXPECT_EQ(SceneLoader::SceneToLoad(world), SceneNames::GlobalMapScene);
  // The corpse of a player who died here would lie where they last stood outside the zone.
  if (alive.Get() != nullptr) lastOutside = alive->GetLastPositionOutsideZoneLeave();
  EXPECT_EQ(lastOutside, inland);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr && tool->IsLoaded();
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  EXPECT_EQ(TravelManager::AllIslands(world).size(), 7u);
  EXPECT_TRUE(game.CoresAgree());
}

// A player who dies while standing on the edge zone (before the second over it is up) leaves
// the corpse where they last stood outside it, not on the zone that would take them straight
// back to the map when they return for it.
TEST_F(LocationLeaveBootTest, APlayerWhoDiesOverTheEdgeZoneLeavesTheCorpseWhereTheyLastStoodOutsideIt) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  // An isle that keeps a corpse, and something carried for it to hold.
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  engine::GameObject* player = game.Player();
  ASSERT_NE(player, nullptr);
  LocationLeave* leave = player->GetComponent<LocationLeave>();
  ASSERT_NE(leave, nullptr);
  StepFrames(70);
  const Vector3 inland = player->GetTransform().Position();
  engine::GameObject* zone = world.Find("ZoneLeave");
  ASSERT_NE(zone, nullptr);
  player->GetTransform().SetPosition(zone->GetTransform().Position());
  int frames = 0;
  while (!leave->IsOverZone() && frames < 70) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_TRUE(leave->IsOverZone());
  ASSERT_LE(leave->TimeOverZone(), 0.5f);
  const Vector3 onZone = player->GetTransform().Position();
  auto& damage = MemberOf<PlayerDamageReceiveModuleCmd>(*game.cmd);
  damage.ProceedCrystalDamage(MemberOf<PlayerHealthModuleCmd>(*game.cmd)->GetHealth() + 1.0f, "test");
  StepFrames(2);
  const DeathModuleState& death = MemberOf<DeathModuleCmd>(*game.cmd)->GetState();
  ASSERT_TRUE(death.Position.has_value());
  const Vector3 corpse{death.Position->X, death.Position->Y, death.Position->Z};
  EXPECT_NEAR(corpse.x, inland.x, 1e-3f);
  EXPECT_NEAR(corpse.z, inland.z, 1e-3f);
  EXPECT_GT(Vector3::Distance(corpse, onZone), 1.0f);
  // Dead, the player never leaves through the zone.
  StepFrames(90);
  EXPECT_NE(SceneLoader::SceneToLoad(world), SceneNames::GlobalMapScene);
  EXPECT_EQ(game.disagreements, 0);
  TakeErrors();  // the death's pop-up is another part's window
}

// Hears the map's goings ashore.
struct EntriesHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const ui::EnterLocationButtonClickEvent& e) { ids.push_back(e.LocationId); }
  std::vector<std::string> ids;
  Lifetime lifetime;
};

// The whole way through the real input: the player walks south off home until the edge zone
// takes them to the map; on the map's screen a tap selects an island, "Sail" starts the trip
// (one travel command), the raft lands when the trip's time is up, and "Enter" loads that
// island, populated, with the player on it, told to the game as the enter button tells it.
TEST_F(LocationLeaveBootTest, AWalkOffHomeSailsFromTheMapsScreenAndGoesAshoreOnAnotherIsland) {
  auto logicClock = std::make_shared<testsupport::ManualTimer>();
  logicClock->Now = 1'750'000'000'000;
  testsupport::ShippedGame game{engine};
  game.timer = logicClock;
  ASSERT_TRUE(game.BootToHome());
  ASSERT_NE(game.Player(), nullptr);
  const auto onMap = [&] {
    const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
    return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr &&
           tool->IsLoaded() && RaftMover::Instance(world) != nullptr;
  };
  engine::Input& input = engine::Input::Of(world);
  input.Play(engine::InputScript().Axis(1, "Vertical", -1.0f));
  ASSERT_TRUE(engine.driver.RunUntilServed(onMap, std::chrono::seconds(120)))
      << "walking south never left home; " << SceneLoader::LoadingStatusText(world);
  input.Play(engine::InputScript().Axis(1, "Vertical", 0.0f));
  StepFrames(2);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));

  ui::GlobalMapUI* screen = ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  ASSERT_NE(screen, nullptr);
  auto* trip = screen->GetGameObject().GetComponentInChildren<ui::TripButtonsUI>();
  ASSERT_NE(trip, nullptr);
  engine::GameObject& sail = trip->_sail->GetGameObject();
  ui::EnterLocationButton* enter = screen->GetEnterLocationButton();
  ASSERT_NE(enter, nullptr);
  engine::GameObject& ashore = enter->_button->GetGameObject();
  const auto centre = [](engine::GameObject& button) {
    return button.GetComponent<engine::RectTransform>()->WorldRect().Center();
  };
  // At home's landing point with nothing chosen: enter, no sail.
  EXPECT_TRUE(ashore.ActiveInHierarchy());
  EXPECT_FALSE(sail.ActiveInHierarchy());

  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*game.cmd);
  TravelManager& manager = *TravelManager::Instance(world);
  // Home itself chosen: nowhere to sail.
  const auto tapMarker = [&](const std::string& id) {
    const Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(manager.GetIslandByName(id).GetTransform().Position());
    engine::test::Tap(world, engine.driver, {p.x, p.y});
    // A pick by hand opens the island's pop-up; the player closes it to use the trip buttons.
    StepFrames(30);
    if (auto* popUp = ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>(); popUp != nullptr && popUp->GetGameObject().ActiveSelf()) {
      popUp->Close();
      StepFrames(30);
    }
  };
  tapMarker("home_location");
  ASSERT_EQ(trip->SelectedLocation(), "home_location");
  EXPECT_FALSE(sail.ActiveInHierarchy());

  // The first island the raft can reach on foot (an open island with a route-derived time).
  std::string island;
  for (const char* id : {"driftwood_isle", "lagoon_isle", "reef_isle", "cannibal_isle"}) {
    if (!manager.GetIslandByName(id).IsActive()) continue;
    tapMarker(id);
    ASSERT_EQ(trip->SelectedLocation(), id);
    ASSERT_TRUE(sail.ActiveInHierarchy()) << id;
    const bool open = ui::LocationTravelHelper::CanTravel(world, id);
    // The cover shows whether the logic would take the trip.
    const engine::Color cover = trip->_startTrip->_cover->GetColor();
    EXPECT_EQ(cover, open ? trip->_startTrip->_activeColor : trip->_startTrip->_inactiveColor) << id;
    if (!open) {
      // A grey button sends nothing.
      const int before = game.commands;
      engine::test::Tap(world, engine.driver, centre(sail));
      EXPECT_EQ(game.commands, before) << id;
      EXPECT_FALSE(travel->GetIsTravel());
      continue;
    }
    island = id;
    break;
  }
  ASSERT_FALSE(island.empty()) << "no island is open to a raft from home";
  engine::ui::ScenePicture::ThroughCamera(world, *engine::Camera::Main(world))
      .Everything()
      .Ui()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "global_map_trip_buttons.png");
  const int before = game.commands;
  engine::test::Tap(world, engine.driver, centre(sail));
  EXPECT_EQ(game.commands, before + 1);
  ASSERT_TRUE(travel->GetIsTravel());
  EXPECT_EQ(travel->GetToTravel(), island);
  // At sea: neither button.
  EXPECT_FALSE(sail.ActiveInHierarchy());
  EXPECT_FALSE(ashore.ActiveInHierarchy());

  const int64_t total = travel->GetTotalTimeOfTravelMs();
  for (int64_t passed = 0; passed <= total + 2000 && travel->GetFromTravel() != island; passed += 1000) {
    logicClock->Now += 1000;
    StepFrames(1);
  }
  ASSERT_EQ(travel->GetFromTravel(), island) << "the raft never landed";
  StepFrames(2);
  EXPECT_LT((RaftMover::Instance(world)->GetTransform().Position() - manager.GetIslandSamplePositionByName(island)).Magnitude(),
            0.01f);
  ASSERT_TRUE(ashore.ActiveInHierarchy());
  EXPECT_TRUE(game.CoresAgree());

  EntriesHeard entries;
  reach::Events(world)->SubscribeTo(BindEventHandler<&EntriesHeard::On>(&entries));
  engine::test::Tap(world, engine.driver, centre(ashore));
  EXPECT_EQ(entries.ids, std::vector<std::string>{island});
  if (InGameEventManager* events = reach::Events(world)) events->UnSubscribeTo(BindEventHandler<&EntriesHeard::On>(&entries));
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        IslandMapTool* tool = IslandMapTool::Get(world);
        return tool != nullptr && tool->IsLoaded() && game.Player() != nullptr;
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  EXPECT_EQ(MemberOf<LocationsGeneratorModuleCmd>(*game.cmd)->GetCurrentLocationId().value_or(""), island);
  EXPECT_FALSE(IslandMapTool::Get(world)->Root().Children().empty());
  // The island it landed on has its own edge zone.
  EXPECT_NE(world.Find("ZoneLeave"), nullptr);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(TakeErrors().empty());
}

// Hears the player triggers.
struct TriggersHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const PlayerColliderTrigger::PlayerColliderTriggerEvent& e) { ids.push_back(e.Id); }
  std::vector<std::string> ids;
  Lifetime lifetime;
};

// A player trigger at home says its id when the player steps in, and nothing for anything else.
TEST_F(LocationLeaveBootTest, APlayerTriggerSaysItsIdWhenThePlayerStepsInAndNothingForAnythingElse) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  engine::GameObject* player = game.Player();
  ASSERT_NE(player, nullptr);
  TriggersHeard heard;
  InGameEventManager& events = *reach::Events(world);
  events.SubscribeTo(BindEventHandler<&TriggersHeard::On>(&heard));

  const Vector3 ahead = player->GetTransform().Position() + Vector3{0.0f, 0.0f, 6.0f};
  engine::GameObject& volume = world.CreateObject("ShoreTrigger");
  volume.GetTransform().SetPosition(ahead);
  engine::BoxCollider& box = volume.AddComponent<engine::BoxCollider>();
  box.SetSize({3.0f, 3.0f, 3.0f});
  box.SetIsTrigger(true);
  volume.AddComponent<PlayerColliderTrigger>()._triggerId = "home_shore";

  // A crate dropped into it: nothing.
  engine::GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition(ahead + Vector3{0.0f, 3.0f, 0.0f});
  crate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  crate.AddComponent<engine::Rigidbody>();
  StepFrames(60);
  EXPECT_TRUE(heard.ids.empty());

  // The player moved into it: its id, once.
  player->GetTransform().SetPosition(ahead);
  StepFrames(5);
  EXPECT_EQ(heard.ids, std::vector<std::string>{"home_shore"});
  events.UnSubscribeTo(BindEventHandler<&TriggersHeard::On>(&heard));
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// Killed on the driftwood isle, whose loot stays where its owner died: the map, once the player is
// on it again, points at the isle with the corpse's pointer beside the islands' own.
TEST_F(LocationLeaveBootTest, APlayerKilledOnTheDriftwoodIsleIsPointedToTheCorpseFromTheMap) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  // A first visit: the isle, never renewed, is due for its renewal at once and renews as the
  // player leaves (for the lagoon); on the second its next renewal is an hour away.
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ASSERT_TRUE(game.WalkTo("lagoon_isle"));
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  StepFrames(2);
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone_axe", 1, 0, 1.0f);  // a corpse holds what was carried
  auto& damage = MemberOf<PlayerDamageReceiveModuleCmd>(*game.cmd);
  damage.ProceedCrystalDamage(MemberOf<PlayerHealthModuleCmd>(*game.cmd)->GetHealth() + 1.0f, "test");
  StepFrames(2);
  ASSERT_TRUE(MemberOf<DeathModuleCmd>(*game.cmd)->IsDeadPlayerOnLocation(LocationItemHashName("driftwood_isle")));

  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr && tool->IsLoaded();
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  StepFrames(2);
  ui::GlobalMapUI& screen = *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  engine::GameObject& driftwood =
      *global_map::TravelManager::Instance(world)->GetIslandByName("driftwood_isle").GetContentActivator()->_content.Get();
  const ui::GlobalMapObjectPointer* corpse = nullptr;
  for (const ui::GlobalMapObjectPointer* pointer : screen.Pointers()) {
    if (pointer->Data().Target.Get() == &driftwood) corpse = pointer;
  }
  ASSERT_NE(corpse, nullptr) << "the isle where the player lies is pointed at";
  EXPECT_EQ(corpse->Data().PointerRootColor, (engine::Color{253.0f / 255.0f, 30.0f / 255.0f, 63.0f / 255.0f, 1.0f}));
  ASSERT_TRUE(corpse->Data().GetPointerEnabled);
  EXPECT_TRUE(corpse->Data().GetPointerEnabled()) << "while the corpse lies there";
  EXPECT_EQ(game.disagreements, 0);
  TakeErrors();  // the islands' announcements and the death's pop-up are other parts' windows
}

}  // namespace
}  // namespace cairn
