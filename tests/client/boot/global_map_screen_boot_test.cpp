// The global map's screen as the shipped game brings a player there: the game's content and
// start-up chain to home, the scene loader's road onto the map. Every island gets an on-screen
// marker, shown over it while it is active; a tap on an island's name picks it by hand (its
// pop-up opens and the camera glides over it, except for the island the player is at or during
// a trip); the enter button stands only on the player's island and loads it; during a walk the
// destination's marker offers to run the rest, or the energy dialog when short. Both cores agree
// after every command.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/core/core_reach.h"
#include "client/character/components/way_notifier.h"
#include "client/events/energy_dialog_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/energy_widgets.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/global_map/location_view_parts.h"
#include "client/ui/global_map/money_panel.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/raft_colors.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/window_by_key.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_player.h"
#include "client/world/global_map/global_map_travel.h"
#include "client/world/global_map/raid_token.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "engine/animation/animator.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using global_map::AreaLocation;
using global_map::CameraMover;
using global_map::RaftMover;
using global_map::TravelManager;
using Travel = GlobalMapTravelModule::CanTravelCheckResult;

struct MapEventsHeard {
  void OnEnter(const ui::EnterLocationButtonClickEvent& e) { Entered.push_back(e.LocationId); }
  void OnSelect(const global_map::LocationSelectEvent& e) { Selected.push_back(e.LocationId); }
  void OnAnnounced(const NewLocationPopUpShowEvent& e) { Announced.push_back(e.LocationId); }
  void OnAnnouncementClosed(const NewLocationPopUpClosedEvent& e) {
    AnnouncementsClosed.push_back(e.LocationId + (e.IsAgree ? " shown" : " closed"));
  }
  std::vector<std::string> Selected;
  std::vector<std::string> Announced;
  std::vector<std::string> AnnouncementsClosed;
  void OnEnergy(const ShowNotEnoughEnergyDialogueEvent& e) { EnergyNeeds.push_back(e.EnergyNeed); }
  void OnFake(const fake_interaction_events::InteractionWithFakeMechanicEvent& e) { Fakes.push_back(e.InteractionName); }
  std::vector<std::string> Fakes;
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Entered;
  std::vector<uint32_t> EnergyNeeds;
  Lifetime lifetime;
};

class GlobalMapScreenBootTest : public engine::test::EngineTest {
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
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
    InGameEventManager& events = *reach::Events(world);
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnEnter>(&heard));
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnEnergy>(&heard));
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnSelect>(&heard));
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnAnnounced>(&heard));
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnAnnouncementClosed>(&heard));
    events.SubscribeTo(BindEventHandler<&MapEventsHeard::OnFake>(&heard));
  }
  void TearDown() override {
    if (InGameEventManager* events = reach::Events(world)) {
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnEnter>(&heard));
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnEnergy>(&heard));
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnSelect>(&heard));
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnAnnounced>(&heard));
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnAnnouncementClosed>(&heard));
      events->UnSubscribeTo(BindEventHandler<&MapEventsHeard::OnFake>(&heard));
    }
    engine::test::EngineTest::TearDown();
  }

  GlobalMapTravelModuleCmd& TravelCmd() { return MemberOf<GlobalMapTravelModuleCmd>(*game.cmd); }
  ui::GlobalMapUI& Screen() { return *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>(); }
  ui::LocationUi& Marker(const std::string& id) {
    ui::LocationUi* marker = Screen().GetUi(id);
    if (marker == nullptr) throw std::logic_error("no marker of " + id);
    return *marker;
  }
  std::string SailableIsland() {
    for (const char* id : {"lagoon_isle", "reef_isle", "cannibal_isle", "driftwood_isle"}) {
      const uint32_t time = RaftMover::Instance(world)->GetTravelTime(id);
      if (TravelCmd()->CanTravelCheck(id, time, TravelType::Walk) == Travel::CanTravel) return id;
    }
    return {};
  }
  // The camera over the island at once, and a frame for the markers to follow.
  void LookAt(const std::string& id) {
    CameraMover::Of(world)->SetPositionToMove(TravelManager::Instance(world)->GetIslandByName(id).GetTransform().Position(),
                                              true);
    StepFrames(2);
  }
  void TapOn(const engine::Component& c) {
    engine::test::Tap(world, engine.driver, c.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(2);
  }
  // A walk under way to a sailable island, selected: its marker's run offer.
  ui::SpeedUpTravelBtn& WalkToASelectedIsland() {
    const std::string island = SailableIsland();
    EXPECT_FALSE(island.empty());
    EXPECT_TRUE(TravelManager::Instance(world)->StartNewTrip(island, TravelType::Walk));
    TravelManager::Instance(world)->GetIslandByName(island).SelectLocation();
    // The camera glides over it: its marker away from the screen's widgets.
    CameraMover& camera = *CameraMover::Of(world);
    for (int frame = 0; frame < 2000 && camera.IsMovingToPos(); ++frame) StepFrames(1);
    StepFrames(2);
    ui::LocationUi& marker = Marker(island);
    ui::SpeedUpTravelBtn& run = *marker.Indicator<ui::SpeedUpTravelBtn>();
    EXPECT_TRUE(run.IsShown());
    EXPECT_EQ(marker.GetRunBtn(), run.GetComponent<engine::RectTransform>());
    return run;
  }
  bool PopUpOpen() {
    auto* popUp = ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
    return popUp != nullptr && popUp->GetGameObject().ActiveSelf();
  }
  // The location pop-up's part of that kind; none without the pop-up or the part.
  template <class P>
  P* PanelPart() {
    auto* popUp = ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
    if (popUp == nullptr) return nullptr;
    for (auto& element : popUp->_elements) {
      if (auto* found = dynamic_cast<P*>(element.Get())) return found;
    }
    return nullptr;
  }
  void SavePicture(const std::string& name) {
    engine::ui::ScenePicture::ThroughCamera(world, *engine::Camera::Main(world))
        .Everything()
        .Ui()
        .SavePng(testsupport::BuildDir() / "scene_pictures" / (name + ".png"));
  }

  std::shared_ptr<testsupport::ManualTimer> logicClock = std::make_shared<testsupport::ManualTimer>();
  testsupport::ShippedGame game{engine};
  MapEventsHeard heard;
};

TEST_F(GlobalMapScreenBootTest, EveryIslandHasAMarkerOverItShownOnlyWhileTheIslandIsActive) {
  const std::vector<AreaLocation*>& islands = TravelManager::AllIslands(world);
  ASSERT_FALSE(islands.empty());
  EXPECT_EQ(Screen().Markers().size(), islands.size());
  LookAt("home_location");
  const engine::Camera& lens = *engine::Camera::Main(world);
  for (AreaLocation* island : islands) {
    SCOPED_TRACE(island->nameKey);
    ui::LocationUi& marker = Marker(island->nameKey);
    EXPECT_EQ(marker.GetAreaLocation(), island);
    EXPECT_EQ(marker.IsShown(), island->IsActive());
    if (!island->IsActive()) continue;
    const Vector3 at = lens.WorldToScreenPoint(island->GetTransform().Position());
    const engine::Vector2 centre = marker.GetComponent<engine::RectTransform>()->WorldRect().Center();
    EXPECT_NEAR(centre.x, at.x, 1.0f);
    EXPECT_NEAR(centre.y, at.y, 1.0f);
  }
  // The coin panel shows the balance; the cannibals' isle, out of view, is pointed at.
  auto* coins = Screen().GetGameObject().GetComponentInChildren<ui::MoneyPanel>();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->_countLabel->GetText(), std::to_string(MemberOf<MoneyModuleCmd>(*game.cmd)->GetMoneyAmount()));
  ASSERT_EQ(Screen().Pointers().size(), 1u);
  // The name carries the island's text.
  EXPECT_EQ(Marker("home_location").Indicator<ui::LocationNameIndicator>()->_label->GetText(), "Home island");
  SavePicture("global_map_screen_markers");
}

TEST_F(GlobalMapScreenBootTest, ATapOnAnIslandsNameOpensItsPopUpAndGlidesTheCameraAboveIt) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  LookAt(island);
  ui::LocationUi& marker = Marker(island);
  ASSERT_TRUE(marker.IsShown());
  TapOn(*marker.Indicator<ui::LocationNameIndicator>()->_button);
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>()->GetLocation().Id, island);
  EXPECT_TRUE(marker.IsSelected());
  CameraMover& camera = *CameraMover::Of(world);
  ASSERT_TRUE(camera.IsMovingToPos());
  const Vector3 aim = TravelManager::Instance(world)->GetIslandByName(island).GetTransform().Position() + Vector3{0, 1, 0};
  const Vector3 goal = camera.GetPosToMove(aim, camera.GetCameraPosition());
  EXPECT_NEAR(camera.Goal().x, goal.x, 1e-3f);
  EXPECT_NEAR(camera.Goal().z, goal.z, 1e-3f);
  ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>()->Close();
  StepFrames(30);
  ASSERT_FALSE(PopUpOpen());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(GlobalMapScreenBootTest, APickByHandOfTheIslandThePlayerIsAtOrDuringATripOpensNothing) {
  InGameEventManager& events = *reach::Events(world);
  events.PushEvent(global_map::LocationManualSelectEvent{"home_location"});
  StepFrames(5);
  EXPECT_FALSE(PopUpOpen()) << "the player stands there";
  events.PushEvent(global_map::LocationManualSelectEvent{""});
  StepFrames(5);
  EXPECT_FALSE(PopUpOpen());
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  ASSERT_TRUE(TravelManager::Instance(world)->StartNewTrip(island, TravelType::Walk));
  StepFrames(2);
  events.PushEvent(global_map::LocationManualSelectEvent{island});
  StepFrames(5);
  EXPECT_FALSE(PopUpOpen()) << "a trip is under way";
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(GlobalMapScreenBootTest, TheEnterButtonStandsOnlyOnThePlayersIslandAndEntersIt) {
  LookAt("home_location");
  for (AreaLocation* island : TravelManager::AllIslands(world)) {
    if (!island->IsActive()) continue;
    SCOPED_TRACE(island->nameKey);
    EXPECT_EQ(Marker(island->nameKey).Indicator<ui::LocationEnterBtn>()->_button->GetGameObject().ActiveSelf(),
              island->nameKey == "home_location");
  }
  ASSERT_NE(Marker("home_location").GetEnterBtn(), nullptr);
  TapOn(*Marker("home_location").Indicator<ui::LocationEnterBtn>()->_button);
  EXPECT_EQ(heard.Entered, std::vector<std::string>{"home_location"});
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return !SceneNames::Of(world).IsOnGlobalMap(); }, std::chrono::seconds(60)));
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(GlobalMapScreenBootTest, DuringAWalkTheDestinationsMarkerOffersToRunTheRestForItsEnergy) {
  ui::SpeedUpTravelBtn& run = WalkToASelectedIsland();
  const uint32_t need = TravelCmd()->GetCurrentEnergyNeeded();
  EXPECT_EQ(run._richTextLabel->GetText(), "<sprite=\"CAIRN\" name=\"Icon_Energy_White\">" + std::to_string(need));
  EXPECT_EQ(run._label->GetText(), "Run");
  ASSERT_TRUE(TravelCmd()->CanSetFastTravel());
  TapOn(*run._button);
  EXPECT_EQ(TravelCmd()->GetTravelType(), TravelType::Run);
  StepFrames(2);
  EXPECT_FALSE(run.IsShown()) << "running already";
  EXPECT_TRUE(heard.EnergyNeeds.empty());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(GlobalMapScreenBootTest, TheScreensSpeedUpButtonStandsDuringAWalkAndRunsTheRest) {
  auto* speedUp = Screen().GetGameObject().GetComponentInChildren<ui::SpeedUpTravelUIButton>();
  ASSERT_NE(speedUp, nullptr);
  StepFrames(1);
  EXPECT_FALSE(speedUp->IsShown()) << "no trip";
  WalkToASelectedIsland();
  ASSERT_TRUE(speedUp->IsShown());
  EXPECT_EQ(speedUp->_label->GetText(),
            "Run the rest for <sprite=\"CAIRN\" name=\"energy\">" + std::to_string(TravelCmd()->GetCurrentEnergyNeeded()));
  TapOn(*speedUp->_button);
  EXPECT_EQ(TravelCmd()->GetTravelType(), TravelType::Run);
  StepFrames(1);
  EXPECT_FALSE(speedUp->IsShown());
  EXPECT_TRUE(game.CoresAgree());
}

// The screen's enter button: at rest it loads the island the trip ended at, after the handler
// other code set; during a trip it is gone and a tap does nothing.
TEST_F(GlobalMapScreenBootTest, TheScreensEnterButtonStandsAtRestAndLoadsTheIslandTheTripEndedAt) {
  ui::EnterLocationButton* enter = Screen().GetEnterLocationButton();
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->GetGameObject().Name(), "EnterLocationButton");
  StepFrames(1);
  EXPECT_TRUE(enter->IsShown());
  ASSERT_NE(enter->GetRectTransform(), nullptr);
  int handled = 0;
  enter->OnEnterClickHandler = [&handled] { ++handled; };
  const std::string island = SailableIsland();
  ASSERT_TRUE(TravelManager::Instance(world)->StartNewTrip(island, TravelType::Walk));
  StepFrames(2);
  EXPECT_FALSE(enter->IsShown()) << "a trip is under way";
  enter->OnClick();
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(heard.Entered.empty());
  EXPECT_TRUE(SceneNames::Of(world).IsOnGlobalMap());

  const int64_t left = TravelCmd()->GetTimeLeftMs().Value;
  for (int64_t passed = 0; passed <= left + 2000 && TravelCmd()->GetIsTravel(); passed += 1000) {
    logicClock->Now += 1000;
    StepFrames(1);
  }
  StepFrames(5);
  ASSERT_FALSE(TravelCmd()->GetIsTravel());
  ASSERT_TRUE(enter->IsShown());
  TapOn(*enter->GetRectTransform());
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(heard.Entered, std::vector<std::string>{island});
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return !SceneNames::Of(world).IsOnGlobalMap(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(game.CoresAgree());
}

// The raft's run offer: off at rest, on when the raft sets off on foot, a tap on it runs the
// rest; then it switches itself off and stays off.
TEST_F(GlobalMapScreenBootTest, TheRaftsRunOfferShowsOnAWalkRunsTheRestOnATapAndThenSwitchesItselfOff) {
  RaftMover& raft = *RaftMover::Instance(world);
  auto* offer = raft.GetGameObject().GetComponentInChildren<ui::SpeedUpTravelButton>(true);
  ASSERT_NE(offer, nullptr);
  StepFrames(1);
  EXPECT_FALSE(offer->GetGameObject().ActiveInHierarchy()) << "no trip";
  ui::SpeedUpTravelBtn& run = WalkToASelectedIsland();
  (void)run;
  ASSERT_TRUE(offer->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(offer->_label->GetText(),
            "Run the rest for <sprite=\"CAIRN\" name=\"energy\">" + std::to_string(TravelCmd()->GetCurrentEnergyNeeded()));
  ASSERT_TRUE(TravelCmd()->CanSetFastTravel());
  // Over the raft, the screen's widgets put away: only the world can take the tap.
  CameraMover::Of(world)->SetPositionToMove(raft.GetTransform().Position(), true);
  Screen().GetGameObject().SetActive(false);
  StepFrames(2);
  const engine::Camera& lens = *engine::Camera::Main(world);
  const Vector3 at = lens.WorldToScreenPoint(offer->GetTransform().Position());
  ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < static_cast<float>(lens.PixelWidth()) && at.y < static_cast<float>(lens.PixelHeight()));
  engine::test::Tap(world, engine.driver, {at.x, at.y});
  StepFrames(2);
  Screen().GetGameObject().SetActive(true);
  EXPECT_EQ(TravelCmd()->GetTravelType(), TravelType::Run);
  EXPECT_FALSE(offer->GetGameObject().ActiveInHierarchy()) << "running already";
  StepFrames(5);
  EXPECT_FALSE(offer->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(game.CoresAgree());
}

// The energy bar shows the energy over its maximum and follows a change; the recovery timer
// stands only while the energy is short, with "+1" and the time to the next point.
TEST_F(GlobalMapScreenBootTest, TheEnergyBarFollowsTheEnergyAndTheRecoveryTimerStandsOnlyWhileItIsShort) {
  auto* bar = Screen().GetGameObject().GetComponentInChildren<ui::EnergyIndicator>();
  auto* recovery = Screen().GetGameObject().GetComponentInChildren<ui::EnergyRecoveryIndicator>();
  ASSERT_TRUE(bar != nullptr && recovery != nullptr);
  auto& energy = MemberOf<EnergyModuleCmd>(*game.cmd);
  StepFrames(2);
  const uint32_t max = energy->GetMaxEnergy();
  ASSERT_GT(max, 1u);
  if (energy->GetCurrentEnergy() < max) energy.AddEnergy(max - energy->GetCurrentEnergy());
  StepFrames(2);
  EXPECT_EQ(bar->_values->GetText(), std::to_string(max) + "/" + std::to_string(max));
  EXPECT_FLOAT_EQ(bar->_bar->targetValue, 1.0f);
  EXPECT_FALSE(recovery->_panel->ActiveSelf()) << "full";

  energy.SpendEnergy(max / 2);
  StepFrames(2);
  const uint32_t now = energy->GetCurrentEnergy();
  EXPECT_EQ(bar->_values->GetText(), std::to_string(now) + "/" + std::to_string(max));
  EXPECT_FLOAT_EQ(bar->_bar->targetValue, static_cast<float>(now) / static_cast<float>(max)) << "set to animate";
  ASSERT_TRUE(recovery->_panel->ActiveSelf());
  EXPECT_EQ(recovery->_amount->GetText(), "+1");
  EXPECT_EQ(recovery->_time->GetText(), ui::GameItemExtensions::GetTimerTextFromMs(energy->GetTimeTillNextEnergy().Value));
  EXPECT_TRUE(game.CoresAgree());
}

// A fake location has its own marker: its name in blue over it; a tap on it tells of the place
// in the plain dialog and tells the game of the interaction.
TEST_F(GlobalMapScreenBootTest, AFakeLocationsMarkerNamesItOverItAndATapTellsOfThePlace) {
  const std::vector<global_map::FakeLocation*> fakes = world.FindObjectsOfType<global_map::FakeLocation>();
  ASSERT_FALSE(fakes.empty());
  ASSERT_EQ(Screen().FakeMarkers().size(), fakes.size());
  ui::FakeLocationUi& marker = *Screen().FakeMarkers().front();
  global_map::FakeLocation& fake = *marker.GetFakeLocation();
  EXPECT_EQ(marker._label->GetText(), "Fog bank");
  EXPECT_EQ(marker._label->GetColor(), ui::RaftColors::GetColor(ColorType::Blue));
  CameraMover::Of(world)->SetPositionToMove(fake.GetTransform().Position(), true);
  StepFrames(2);
  const Vector3 at = engine::Camera::Main(world)->WorldToScreenPoint(fake.GetTransform().Position());
  const engine::Vector2 centre = marker.GetComponent<engine::RectTransform>()->WorldRect().Center();
  EXPECT_NEAR(centre.x, at.x, 1.0f);
  EXPECT_NEAR(centre.y, at.y, 1.0f);
  TapOn(marker);
  StepFrames(10);
  EXPECT_TRUE(ui::YesNoDialog::IsActive(world));
  EXPECT_EQ(heard.Fakes, std::vector<std::string>{"fog_bank"});
  EXPECT_EQ(game.disagreements, 0);
}

// The player's figure on the raft: standing at rest, walking at half speed and running at full
// during a trip, standing again once it is over; an unknown travel type is refused.
TEST_F(GlobalMapScreenBootTest, TheFigureOnTheRaftWalksOrRunsDuringATripAndStandsOnceItIsOver) {
  global_map::GlobalMapPlayer* figure = global_map::GlobalMapPlayer::Instance(world);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->GetTransform().Parent(), &RaftMover::Instance(world)->GetTransform());
  engine::Animator& animator = *figure->_animator;
  StepFrames(3);
  EXPECT_FALSE(figure->_motorcycle->GetGameObject().ActiveSelf()) << "no motorcycle here";
  EXPECT_FALSE(animator.GetBool(global_map::kOnMotorcycle));
  EXPECT_FLOAT_EQ(animator.GetFloat(global_map::kVert), 0.0f);

  WalkToASelectedIsland();
  StepFrames(3);
  EXPECT_FLOAT_EQ(animator.GetFloat(global_map::kVert), 0.5f) << "walking";
  TravelCmd().ContinueTravelWithRun();
  StepFrames(3);
  EXPECT_FLOAT_EQ(animator.GetFloat(global_map::kVert), 1.0f) << "running";
  const int64_t left = TravelCmd()->GetTimeLeftMs().Value;
  for (int64_t passed = 0; passed <= left + 2000 && TravelCmd()->GetIsTravel(); passed += 1000) {
    logicClock->Now += 1000;
    StepFrames(1);
  }
  StepFrames(5);
  ASSERT_FALSE(TravelCmd()->GetIsTravel());
  // The look of a run at rest: standing.
  figure->UpdateView(TravelType::Run);
  EXPECT_FLOAT_EQ(animator.GetFloat(global_map::kVert), 0.0f);
  EXPECT_FALSE(animator.GetBool(global_map::kOnMotorcycle));
  try {
    figure->UpdateView(static_cast<TravelType>(7));
    ADD_FAILURE() << "an unknown travel type was taken";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Using unknown TravelType!");
  }
  EXPECT_TRUE(game.CoresAgree());
}

// The map opened where the player's motorcycle stands: the figure starts riding, and the logic
// has the player on it.
TEST_F(GlobalMapScreenBootTest, WithTheMotorcycleParkedWhereThePlayerIsTheFigureStartsRiding) {
  auto& motorcycle = MemberOf<MotorcycleModuleCmd>(*game.cmd);
  motorcycle.CreatePlayerMotorcycle();
  motorcycle.SetPlayerMotorcycleLocation(TravelCmd()->GetToTravel());
  ASSERT_FALSE(motorcycle->IsPlayerOnMotorcycle());
  const global_map::GlobalMapPlayer* before = global_map::GlobalMapPlayer::Instance(world);
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapPlayer* figure = global_map::GlobalMapPlayer::Instance(world);
        return figure != nullptr && figure != before && !figure->ViewPending();
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  StepFrames(3);
  global_map::GlobalMapPlayer& figure = *global_map::GlobalMapPlayer::Instance(world);
  EXPECT_EQ(figure.StartingTravelType(), TravelType::Transport);
  EXPECT_TRUE(motorcycle->IsPlayerOnMotorcycle()) << "one command put the player on it";
  EXPECT_TRUE(figure._motorcycle->GetGameObject().ActiveSelf());
  EXPECT_TRUE(figure._animator->GetBool(global_map::kOnMotorcycle)) << "the riding state entered";
  EXPECT_FLOAT_EQ(figure._animator->GetFloat(global_map::kVert), 1.0f);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// The bundled map's islands show the panel's parts: the cannibals' isle its difficulty, the gear it
// asks for, its finds and the shop's gear offer; driftwood its three ways of travel, the ride with
// the fuel it costs.
TEST_F(GlobalMapScreenBootTest, TheBundledIslandsShowADifficultyPanelAndThreeWaysOfTravel) {
  const auto open = [&](const std::string& id) -> ui::LocationPopUp& {
    reach::Events(world)->PushEvent(global_map::LocationManualSelectEvent{id});
    StepFrames(30);
    EXPECT_TRUE(PopUpOpen()) << id;
    return *ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
  };
  ui::LocationPopUp& popUp = open("cannibal_isle");
  ASSERT_EQ(popUp.GetLocation().Id, "cannibal_isle");
  EXPECT_TRUE(PanelPart<ui::LocationDifficulty>()->IsActive());
  ui::LocationGearScore* gear = PanelPart<ui::LocationGearScore>();
  ASSERT_TRUE(gear->IsActive()) << "a fresh player's gear is short of 40";
  EXPECT_NE(gear->_symbols->GetText().find("/40"), std::string::npos) << gear->_symbols->GetText();
  EXPECT_FALSE(PanelPart<ui::LocationDescription>()->IsActive());
  // What the isle gives, its common and its rare finds, each entry by its name.
  ui::LocationResourcesGroup* finds = PanelPart<ui::LocationResourcesGroup>();
  ASSERT_TRUE(finds != nullptr && finds->IsActive());
  const auto names = [](const ui::LocationResources& list) {
    std::vector<std::string> shown;
    for (const auto& entry : list.Entries()) {
      if (entry->GetGameObject().ActiveSelf()) shown.push_back(entry->_name->GetText());
    }
    return shown;
  };
  EXPECT_EQ(names(*finds->_base), (std::vector<std::string>{"Wood", "Fibre"}));
  EXPECT_EQ(names(*finds->_rare), std::vector<std::string>{"Rope"});
  // Gear short of the isle's: the shop's sharper axe offered, its ribbon telling why.
  ui::LocationOffer* offer = PanelPart<ui::LocationOffer>();
  ASSERT_TRUE(offer != nullptr && offer->IsActive()) << "a weak player is offered gear";
  ASSERT_NE(offer->CurrentResource(), nullptr);
  EXPECT_EQ(offer->CurrentResource()->Id, "shop_stone_axe");
  EXPECT_EQ(offer->_ribbonLabel->GetText(), "Gear too weak? A sharper axe");
  EXPECT_FALSE(PanelPart<ui::LocationWarning>()->IsActive()) << "nothing keeps the player from going";
  // Each part drawn on the panel's picture, the panel over the map.
  EXPECT_GT(engine::test::PixelsDrawnBy(world, popUp.GetGameObject()), 50000) << "the island's panel";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, PanelPart<ui::LocationDifficulty>()->GetGameObject()), 500) << "its difficulty";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, finds->GetGameObject()), 1000) << "its finds";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, offer->GetGameObject()), 5000) << "its offer";
  SavePicture("location_panel_offer");
  popUp.Close();
  StepFrames(30);

  open("driftwood_isle");
  ui::LocationTravelButtons* buttons = PanelPart<ui::LocationTravelButtons>();
  ASSERT_NE(buttons, nullptr);
  for (ui::CombinedTextButton* button : {buttons->_walkButton.Get(), buttons->_runButton.Get(), buttons->_transportButton.Get()}) {
    EXPECT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name();
  }
  EXPECT_EQ(buttons->_transportButton->_texts[0]->GetText(), "Ride");
  EXPECT_EQ(buttons->_transportButton->_texts[1]->GetText(),
            std::to_string(RaftMover::Instance(world)->GetFuelNeeded("driftwood_isle")));
  popUp.Close();
  StepFrames(30);
  EXPECT_EQ(game.disagreements, 0);
}

// The sandbar stays on the map two hours from its appearance: its panel counts them down and
// closes itself on the frame they run out; past its end the logic takes it off the map.
TEST_F(GlobalMapScreenBootTest, AnIslandsLifetimeRowCountsDownInItsPanelAndClosesItWhenItRunsOut) {
  LookAt("sandbar_isle");
  ui::LocationUi& marker = Marker("sandbar_isle");
  ASSERT_TRUE(marker.IsShown());
  TapOn(*marker.Indicator<ui::LocationNameIndicator>()->_button);
  StepFrames(30);
  ASSERT_TRUE(PopUpOpen());
  ui::LocationLifeTime* life = PanelPart<ui::LocationLifeTime>();
  ASSERT_NE(life, nullptr);
  ASSERT_TRUE(life->IsActive());
  EXPECT_EQ(life->_availability->GetText(), "Disappears in");
  EXPECT_EQ(life->_timer->GetText(), "2h 0m 0s");
  SavePicture("location_panel_lifetime");

  struct Step {
    int64_t passMs;
    const char* timer;  // empty: the row is gone
    bool open;
  };
  const std::vector<Step> steps = {
      {60LL * 60 * 1000, "1h 0m 0s", true},
      {59LL * 60 * 1000 + 30 * 1000, "30s", true},
      {30 * 1000, "", false},  // the very end: less than a millisecond left
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.timer);
    logicClock->Now += step.passMs;
    StepFrames(30);
    EXPECT_EQ(life->_timer->GetText(), step.timer);
    EXPECT_EQ(life->_availability->GetGameObject().ActiveSelf(), step.open);
    EXPECT_EQ(PopUpOpen(), step.open);
  }
  const auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*game.cmd);
  logicClock->Now += 1000;
  for (int frame = 0; frame < 600 && generator->IsLocationActive(LocationItemHashName("sandbar_isle")); ++frame) StepFrames(1);
  StepFrames(2);
  EXPECT_FALSE(generator->IsLocationActive(LocationItemHashName("sandbar_isle")));
  EXPECT_FALSE(marker.IsShown());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// The raiders' isle appears three hours after the map was first entered. Meanwhile its raid
// token walks the sea's road from the raid's start towards it, as far along the road's length as
// the delay has run, the time left over its head, its way drawn on to the player's home; when
// the time is up the island appears on the map and the token goes, and the island's panel tells
// a new player the level it asks for.
TEST_F(GlobalMapScreenBootTest, ARaidTokenWalksItsRoadTowardsTheDelayedIslandAsTheDelayRuns) {
  global_map::RaidToken* token = nullptr;
  for (global_map::RaidToken* candidate : world.FindObjectsOfType<global_map::RaidToken>()) {
    if (candidate->LocationId() == "raiders_isle") token = candidate;
  }
  ASSERT_NE(token, nullptr);
  const auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*game.cmd);
  const LocationItemHashName raiders("raiders_isle");
  ASSERT_FALSE(generator->IsLocationActive(raiders));
  EXPECT_FALSE(Marker("raiders_isle").IsShown());
  EXPECT_EQ(token->Island(), &TravelManager::Instance(world)->GetIslandByName("raiders_isle"));
  const AreaLocation& home = TravelManager::Instance(world)->GetIslandByName("home_location");
  EXPECT_EQ(token->Target(), &home);
  // Its way there drawn as an enemy's, in red.
  const ToTargetWayNotifier* way = token->GetComponent<ToTargetWayNotifier>();
  ASSERT_NE(way, nullptr);
  ASSERT_NE(way->Notifier(), nullptr);
  EXPECT_TRUE(way->Notifier()->GetGameObject().ActiveSelf());
  EXPECT_GT(way->Notifier()->Line()->PositionCount(), 1);
  EXPECT_EQ(way->Notifier()->RouteMaterial()->GetColor("_color"), (engine::Color{1, 0, 0, 1}));

  // The road: from the raid's start to the island, both ends on the sea within the sampling's reach.
  const std::vector<Vector3>& road = token->Route();
  ASSERT_GE(road.size(), 2u);
  const auto flat = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  EXPECT_LT(flat(road.front(), {-50, 0, -12}), 0.5f);
  EXPECT_LE(flat(road.back(), {-44, 0, 42}), 10.0f);
  std::vector<float> at = {0.0f};  // the road's length up to each corner
  for (size_t i = 1; i < road.size(); ++i) at.push_back(at.back() + Vector3::Distance(road[i - 1], road[i]));
  // The point at a share of the road's length.
  const auto along = [&](float share) {
    const float want = share * at.back();
    size_t i = 1;
    while (i + 1 < road.size() && at[i] < want) ++i;
    const float segment = at[i] - at[i - 1];
    return Vector3::Lerp(road[i - 1], road[i], segment > 0.0f ? (want - at[i - 1]) / segment : 1.0f);
  };

  struct Step {
    int64_t passMs;
    float share;
    const char* label;
  };
  const std::vector<Step> steps = {
      {0, 0.0f, "3h 00m"},
      {60LL * 60 * 1000, 1.0f / 3.0f, "2h 00m"},
      {30LL * 60 * 1000, 0.5f, "1h 30m"},
      {89LL * 60 * 1000 + 30 * 1000, 1.0f - 30.0f / 10800.0f, "00m 30s"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    logicClock->Now += step.passMs;
    StepFrames(2);
    ASSERT_TRUE(token->GetGameObject().ActiveSelf());
    EXPECT_EQ(token->_remainingTime->GetText(), step.label);
    const Vector3 expected = along(step.share);
    EXPECT_LT(flat(token->GetTransform().Position(), expected), 0.05f)
        << token->GetTransform().Position().x << "," << token->GetTransform().Position().z;
    if (step.share == 0.5f) {
      CameraMover::Of(world)->SetPositionToMove(token->GetTransform().Position(), true);
      StepFrames(2);
      SavePicture("global_map_raid_token");
    }
  }
  EXPECT_FALSE(generator->IsLocationActive(raiders));

  // The time is up: the token asks for the island, which appears.
  logicClock->Now += 30 * 1000;
  for (int frame = 0; frame < 600 && !generator->IsLocationActive(raiders); ++frame) StepFrames(1);
  StepFrames(2);
  EXPECT_TRUE(generator->IsLocationActive(raiders));
  EXPECT_TRUE(Marker("raiders_isle").IsShown());
  EXPECT_FALSE(token->GetGameObject().ActiveSelf());
  EXPECT_FALSE(way->Notifier()->GetGameObject().ActiveSelf()) << "the way put away";

  // The raiders ask for level 4: a new player is told so and offered no way there.
  reach::Events(world)->PushEvent(global_map::LocationManualSelectEvent{"raiders_isle"});
  StepFrames(30);
  ASSERT_TRUE(PopUpOpen());
  ui::LocationWarning* warning = PanelPart<ui::LocationWarning>();
  ASSERT_TRUE(warning != nullptr && warning->IsActive());
  EXPECT_EQ(warning->_label->GetText(), "Reach level 4 to travel here");
  EXPECT_GT(engine::test::PixelsDrawnBy(world, warning->GetGameObject()), 1000) << "the warning is drawn";
  EXPECT_FALSE(warning->_showButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(PanelPart<ui::LocationTravelButtons>()->IsActive()) << "no walk, run or ride";
  ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>()->Close();
  StepFrames(30);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// A delayed island whose timer starts while the map is open gets its raid token at once, heading
// for home; the same start heard again makes no second token, and an island whose record names
// no token template gets none, with an error naming it.
TEST_F(GlobalMapScreenBootTest, ADelayedTimerStartedWhileTheMapIsOpenBringsItsRaidTokenOnce) {
  const auto tokensOf = [&](const std::string& id) {
    std::vector<global_map::RaidToken*> found;
    for (global_map::RaidToken* token : world.FindObjectsOfType<global_map::RaidToken>()) {
      if (token->LocationId() == id) found.push_back(token);
    }
    return found;
  };
  ASSERT_EQ(tokensOf("raiders_isle").size(), 1u) << "made at load";
  // As after the raid came and the island went: no token on the map.
  world.DestroyImmediate(tokensOf("raiders_isle").front()->GetGameObject());
  ASSERT_TRUE(tokensOf("raiders_isle").empty());
  InGameEventManager& events = *reach::Events(world);
  events.PushEvent(StartDelayedLocationTimerEvent{"raiders_isle"});
  StepFrames(2);
  std::vector<global_map::RaidToken*> made = tokensOf("raiders_isle");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front()->Island(), &TravelManager::Instance(world)->GetIslandByName("raiders_isle"));
  EXPECT_EQ(made.front()->Target(), &TravelManager::Instance(world)->GetIslandByName("home_location"));
  EXPECT_EQ(made.front()->GetTransform().Parent()->GetGameObject().Name(),
            global_map::RegionRootName(Areas::FirstRegion));
  events.PushEvent(StartDelayedLocationTimerEvent{"raiders_isle"});
  StepFrames(2);
  EXPECT_EQ(tokensOf("raiders_isle").size(), 1u);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  events.PushEvent(StartDelayedLocationTimerEvent{"reef_isle"});
  StepFrames(2);
  EXPECT_TRUE(tokensOf("reef_isle").empty());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"reef_isle\""), std::string::npos) << errors[0];
  EXPECT_TRUE(game.CoresAgree());
}

// A card's closing timer follows the logic every frame: the sandbar's two hours, the raiders'
// three before the raid, nothing for an island that is not generated.
TEST_F(GlobalMapScreenBootTest, AnIslandCloseTimerRedrawsTheTimeLeftEveryFrame) {
  engine::GameObject& card = world.CreateObject("Card");
  engine::Text& text = card.AddComponent<engine::Text>();
  ui::IslandCloseTimer& timer = card.AddComponent<ui::IslandCloseTimer>();
  timer._text = &text;
  const std::string icon = ": <sprite=\"CAIRN\" name=\"IconTimerOrange\"> ";
  timer.Setup("sandbar_isle", true, false);
  StepFrames(1);
  EXPECT_EQ(text.GetText(), "Closes in" + icon + "02:00:00");
  logicClock->Now += 61 * 1000;
  StepFrames(1);
  EXPECT_EQ(text.GetText(), "Closes in" + icon + "01:58:59");
  timer.Setup("raiders_isle", true, true);
  StepFrames(1);
  EXPECT_EQ(text.GetText(), "Raid starts in" + icon + "02:58:59");
  timer.Setup("home_location", false, false);
  StepFrames(1);
  EXPECT_EQ(text.GetText(), "");
}

TEST_F(GlobalMapScreenBootTest, ShortOfEnergyTheRunOfferOpensTheEnergyDialogForTheRestOfTheTrip) {
  ui::SpeedUpTravelBtn& run = WalkToASelectedIsland();
  auto& energy = MemberOf<EnergyModuleCmd>(*game.cmd);
  energy.SpendEnergy(energy->GetCurrentEnergy());
  ASSERT_FALSE(TravelCmd()->CanSetFastTravel());
  TapOn(*run._button);
  EXPECT_EQ(heard.EnergyNeeds, std::vector<uint32_t>{TravelCmd()->GetCurrentEnergyNeeded()});
  EXPECT_EQ(TravelCmd()->GetTravelType(), TravelType::Walk) << "no command";
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(GlobalMapScreenBootTest, ANewIslandsAnnouncementShowsItOnTheMapOnceOrIsClosed) {
  const auto announce = [&](const std::string& id) {
    EXPECT_TRUE(ui::ShowWindowByKey(world, ui::NewLocationPopUpData{id}, true, "the test"));
    StepFrames(30);
    return ui::UiWindowsManager::Instance(world).Get<ui::NewLocationPopUp>();
  };
  ui::NewLocationPopUp* popUp = announce("reef_isle");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(heard.Announced, std::vector<std::string>{"reef_isle"});
  EXPECT_EQ(popUp->_titleText->GetText(), "Reef Isle is on the map");
  EXPECT_FALSE(popUp->_timerText->GetTransform().Parent()->GetGameObject().ActiveSelf()) << "it has no lifetime";
  ASSERT_TRUE(ui::TutorialController::IsWorking(world)) << "a fresh game runs its tutorial";
  EXPECT_FALSE(popUp->_closeBtn->GetGameObject().ActiveSelf()) << "only the show button, during the tutorial";
  SavePicture("global_map_new_island");
  TapOn(*popUp->_showBtn);
  StepFrames(30);
  EXPECT_FALSE(popUp->GetGameObject().ActiveSelf());
  EXPECT_EQ(AreaLocation::Selected(world), &TravelManager::Instance(world)->GetIslandByName("reef_isle"));
  EXPECT_EQ(heard.Selected, std::vector<std::string>{"reef_isle"});
  EXPECT_TRUE(CameraMover::Of(world)->IsMovingToPos()) << "towards it";
  // Shown again while it is selected: the pop-up closes without selecting it twice.
  popUp = announce("reef_isle");
  TapOn(*popUp->_showBtn);
  StepFrames(30);
  EXPECT_EQ(heard.Selected, std::vector<std::string>{"reef_isle"});
  popUp = announce("lagoon_isle");
  popUp->Close();  // as its close button does once the tutorial is over
  StepFrames(30);
  EXPECT_FALSE(popUp->GetGameObject().ActiveSelf());
  // The sandbar's announcement counts down the two hours it stays.
  popUp = announce("sandbar_isle");
  EXPECT_TRUE(popUp->_timerText->GetTransform().Parent()->GetGameObject().ActiveSelf());
  EXPECT_EQ(popUp->_timerText->GetText(), "2h 0m 0s");
  popUp->Close();
  StepFrames(30);
  EXPECT_EQ(heard.AnnouncementsClosed,
            (std::vector<std::string>{"reef_isle shown", "reef_isle shown", "lagoon_isle closed", "sandbar_isle closed"}));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// A player on the map, through the real input: taps an island's name, reads its panel, sets off
// on foot, finds too little energy to run the rest and buys it back in the energy dialog, runs,
// and once landed enters the island from its marker.
TEST_F(GlobalMapScreenBootTest, AScriptedPlayerPicksAnIslandReadsItsPanelWalksRunsTheRestAndEntersIt) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  LookAt(island);
  TapOn(*Marker(island).Indicator<ui::LocationNameIndicator>()->_button);
  StepFrames(30);  // the pop-up slides in
  ASSERT_TRUE(PopUpOpen());
  ui::LocationPopUp& panel = *ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
  EXPECT_EQ(panel._titleText->GetText(), Marker(island).Indicator<ui::LocationNameIndicator>()->_label->GetText());
  ui::LocationTravelButtons* buttons = PanelPart<ui::LocationTravelButtons>();
  ASSERT_NE(buttons, nullptr);
  ASSERT_TRUE(buttons->_walkButton->GetGameObject().ActiveInHierarchy());
  // The walk names its time and keeps the editor's second line; the run costs its energy below.
  const RaftMover& raft = *RaftMover::Instance(world);
  const int64_t walkMs = static_cast<int64_t>(raft.GetTravelTime(island)) * 1000;
  EXPECT_EQ(buttons->_walkButton->_texts[0]->GetText(), "Walk " + ui::GameItemExtensions::GetTimerText(world, walkMs, true));
  EXPECT_EQ(buttons->_walkButton->_texts[1]->GetText(), "");
  ASSERT_TRUE(buttons->_runButton->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(buttons->_runButton->_texts[0]->GetText(), "Run");
  EXPECT_EQ(buttons->_runButton->_texts[1]->GetText(), std::to_string(raft.GetEnergyNeeded(island)));
  SavePicture("global_map_location_panel");
  TapOn(*buttons->_walkButton);
  StepFrames(30);
  ASSERT_TRUE(TravelCmd()->GetIsTravel());
  ASSERT_EQ(TravelCmd()->GetTravelType(), TravelType::Walk);
  EXPECT_TRUE(game.CoresAgree());

  // The run offer on the destination's marker, once the camera rests over it.
  CameraMover& camera = *CameraMover::Of(world);
  for (int frame = 0; frame < 2000 && camera.IsMovingToPos(); ++frame) StepFrames(1);
  LookAt(island);
  ui::SpeedUpTravelBtn& run = *Marker(island).Indicator<ui::SpeedUpTravelBtn>();
  ASSERT_TRUE(run.IsShown());
  auto& energy = MemberOf<EnergyModuleCmd>(*game.cmd);
  energy.SpendEnergy(energy->GetCurrentEnergy());
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(100'000u);  // enough to buy the energy back
  TapOn(*run._button);
  ASSERT_EQ(heard.EnergyNeeds.size(), 1u);
  StepFrames(30);
  auto* dialog = world.FindObjectOfType<ui::NotEnoughEnergyDialog>();
  ASSERT_NE(dialog, nullptr);
  TapOn(*dialog->_yesButton);
  StepFrames(60);
  ASSERT_TRUE(TravelCmd()->CanSetFastTravel()) << "the energy is bought back";
  LookAt(island);
  TapOn(*run._button);
  ASSERT_EQ(TravelCmd()->GetTravelType(), TravelType::Run);
  EXPECT_TRUE(game.CoresAgree());

  // The trip's time passes; the raft lands and the island's enter button stands on its marker.
  const int64_t left = TravelCmd()->GetTimeLeftMs().Value;
  for (int64_t passed = 0; passed <= left + 2000 && TravelCmd()->GetIsTravel(); passed += 1000) {
    logicClock->Now += 1000;
    StepFrames(1);
  }
  StepFrames(5);
  ASSERT_FALSE(TravelCmd()->GetIsTravel());
  LookAt(island);
  ui::LocationEnterBtn& enter = *Marker(island).Indicator<ui::LocationEnterBtn>();
  ASSERT_TRUE(enter._button->GetGameObject().ActiveSelf());
  TapOn(*enter._button);
  EXPECT_EQ(heard.Entered, std::vector<std::string>{island});
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return !SceneNames::Of(world).IsOnGlobalMap(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(*game.cmd)->IsOnLocation(LocationItemHashName(island)));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(GlobalMapScreenBootTest, TheMapsTimersShowSecondsOnlyInTheLastMinute) {
  struct Case {
    int64_t ms;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {45LL * 60 * 1000, "00h 45m"},
      {30LL * 1000, "00m 30s"},
      {-5000, "00m 00s"},
      {(2LL * 3600 + 5 * 60 + 59) * 1000, "2h 05m"},
      {60LL * 1000, "00h 01m"},
      {59'999, "00m 59s"},
      {26LL * 3600 * 1000, "26h 00m"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::GlobalMapUiHelper::GetTimerText(world, c.ms), c.expected) << c.ms;
}

TEST_F(GlobalMapScreenBootTest, ATravelButtonIsLoweredOnlyWhenThreeAreShownAndItIsAnInnerOne) {
  struct Case {
    int shown, index, count;
    bool lowered;
  };
  const std::vector<Case> cases = {
      {2, 1, 3, false}, {3, 0, 3, false}, {3, 1, 3, true}, {3, 2, 3, false}, {2, 0, 2, false}, {3, 1, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::LocationUi::IsTravelButtonLowered(c.shown, c.index, c.count), c.lowered)
        << c.shown << " shown, " << c.index << " of " << c.count;
  }
  // Whether a screen point lies inside the margins.
  const engine::Camera& lens = *engine::Camera::Main(world);
  const float w = static_cast<float>(lens.PixelWidth());
  const float h = static_cast<float>(lens.PixelHeight());
  struct Point {
    Vector3 at;
    bool onScreen;
  };
  const std::vector<Point> points = {{{10, 20, 0}, true}, {{9, 20, 0}, false}, {{w - 30, h - 40, 0}, true},
                                     {{w - 29, 50, 0}, false}, {{50, h - 39, 0}, false}};
  for (const Point& p : points) {
    EXPECT_EQ(ui::GlobalMapUiHelper::IsObjectOnScreen(world, p.at, {10, 20}, {30, 40}), p.onScreen) << p.at.x << "," << p.at.y;
  }
}

}  // namespace
}  // namespace cairn
