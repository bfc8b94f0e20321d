// The player's motorcycle at home in the shipped game: the real start-up chain to a new game's
// home, whose broken motorbike workshop, repaired, gives way to the motorcycle (its template as
// cairn installs it). The player mounts through the interaction controller in
// 3000 ms of game time (controls off, damage ignored, the logic told), rides through the input
// axes (the bike moves, the charge goes through the logic's spend command per stretch of driving),
// is refused a get-out while fast, and gets off in 3000 ms once slow, back on foot. Running out of
// charge is said once, and every later try to drive without charge is said too. Both cores agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/motorcycle_bag_window.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/ui_windows_manager.h"
#include "client/character/character_die_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/player_controller.h"
#include "client/sound/object_sound_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/items/inventory_screen_widgets.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/window_by_key.h"
#include "client/ui/ui_windows_manager.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/events/player_controller_events.h"
#include "client/ui/window_keys.h"
#include "client/world/building/factory_motorcycle.h"
#include "client/world/transport/motorcycle.h"
#include "client/world/transport/motorcycle_views.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/motorcycle_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;

// Hears what the ride says.
struct RideHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void HighSpeed(const MotoCantGetOutHighSpeed&) { said.push_back("high speed"); }
  void Obstacle(const MotoCantGetOutObstacle&) { said.push_back("obstacle"); }
  void NoFuelGetIn(const MotoNoFuelGetInEvent&) { said.push_back("no fuel get in"); }
  void NoFuel(const MotoNoFuelEvent&) { said.push_back("no fuel"); }
  void NoCharge(const TryMoveWithNoCharge&) { said.push_back("no charge"); }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class MotorcycleBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    player = PlayerController::Instance(world);
    ASSERT_NE(player, nullptr);
    interaction = player->GetGameObject().GetComponentInChildren<CharacterInteractionController>();
    ASSERT_NE(interaction, nullptr);
    // The home's broken motorbike workshop, repaired with what its repair asks: it gives way to
    // the player's motorcycle where it stood.
    const std::vector<FabriqueMotorcycleSwitcher*> wrecks = world.FindObjectsOfType<FabriqueMotorcycleSwitcher>();
    ASSERT_EQ(wrecks.size(), 1u) << "a new game's home has the broken workshop";
    const int32_t fabrique = wrecks.front()->FabriqueID();
    const Vector3 wreckAt = wrecks.front()->GetTransform().Position();
    ASSERT_TRUE(MemberOf<BrokenFactoriesModuleCmd>(*game.cmd)->IsFabriqueBroken(fabrique));
    EXPECT_FALSE(Moto()->PlayerHasMotorcycle());
    EXPECT_TRUE(world.FindObjectsOfType<Motorcycle>().empty());
    const int32_t trade = MemberOf<BrokenFactoriesModuleCmd>(*game.cmd)->GetTradeIdByFabrique(fabrique);
    for (const auto& [hash, progress] : *MemberOf<ItemsTradeModuleCmd>(*game.cmd)->GetInfo(trade)) {
      std::optional<std::string_view> item;
      ASSERT_TRUE(GameCore::Instance(world)->GetDefinitions()->TryGetStringFromHash(hash, item) && item);
      MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, std::string(*item), progress.Needed, 0, 1.0f);
      MemberOf<ItemsTradeModuleCmd>(*game.cmd).AddItemsFromStorage(trade, 0, PocketOf(std::string(*item)));
    }
    ASSERT_TRUE(MemberOf<ItemsTradeModuleCmd>(*game.cmd).CompleteTrade(trade));
    StepFrames(2);
    EXPECT_TRUE(world.FindObjectsOfType<FabriqueMotorcycleSwitcher>().empty()) << "the wreck is gone";
    ASSERT_TRUE(Moto()->PlayerHasMotorcycle());
    const std::vector<Motorcycle*> bikes = world.FindObjectsOfType<Motorcycle>();
    ASSERT_EQ(bikes.size(), 1u);
    bike = bikes.front();
    bikeObject = &bike->GetGameObject();
    EXPECT_EQ(bike->MotorcycleId(), Moto()->GetPlayerMotorcycleID());
    const Vector3 bikeAt = bikeObject->GetTransform().Position();
    EXPECT_LT(std::hypot(bikeAt.x - wreckAt.x, bikeAt.z - wreckAt.z), 1e-3f) << "where the wreck stood, settled on the ground";
    StepFrames(2);
    ASSERT_EQ(bike->Player(), player);
    InGameEventManager& events = GameCore::Instance(world)->GameEvents();
    events.SubscribeTo(BindEventHandler<&RideHeard::HighSpeed>(&heard));
    events.SubscribeTo(BindEventHandler<&RideHeard::Obstacle>(&heard));
    events.SubscribeTo(BindEventHandler<&RideHeard::NoFuelGetIn>(&heard));
    events.SubscribeTo(BindEventHandler<&RideHeard::NoFuel>(&heard));
    events.SubscribeTo(BindEventHandler<&RideHeard::NoCharge>(&heard));
  }
  void TearDown() override {
    InGameEventManager& events = GameCore::Instance(world)->GameEvents();
    events.UnSubscribeTo(BindEventHandler<&RideHeard::HighSpeed>(&heard));
    events.UnSubscribeTo(BindEventHandler<&RideHeard::Obstacle>(&heard));
    events.UnSubscribeTo(BindEventHandler<&RideHeard::NoFuelGetIn>(&heard));
    events.UnSubscribeTo(BindEventHandler<&RideHeard::NoFuel>(&heard));
    events.UnSubscribeTo(BindEventHandler<&RideHeard::NoCharge>(&heard));
  }

  MotorcycleModuleCmd& Moto() { return MemberOf<MotorcycleModuleCmd>(*game.cmd); }
  int32_t Charge() { return Moto()->GetChargeValue(bike->MotorcycleId()); }
  ui::HUDViewState Hud() { return ui::UiWindowsManager::Instance(world).GetOrCreate<ui::HUDView>().CurrentState(); }
  MotorcycleMover& Mover() { return *bike->_mover.Get(); }
  MotorcycleFuelUser& Fuel() { return *bikeObject->GetComponent<MotorcycleFuelUser>(); }
  void Axis(const char* axis, float value) { engine::Input::Of(world).Play(engine::InputScript().Axis(1, axis, value)); }
  // Frames until ms of game time have passed.
  void Wait(int64_t ms) {
    double passed = 0;
    while (passed < static_cast<double>(ms)) {
      StepFrames(1);
      passed += static_cast<double>(world.Time().DeltaTime()) * 1000.0;
    }
  }
  int PocketOf(const std::string& item) {
    const List<GameItemsStack>& stacks = MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0);
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      if (stacks[i].ItemId().value_or("") == item) return static_cast<int>(i);
    }
    return -1;
  }
  // The player's use of one of the bike's points, as the HUD's use button starts it, until the
  // interaction controller has used it.
  bool UsePoint(MotorcycleInteractionPoint& point) {
    AimingTarget* target = point.GetComponent<AimingTarget>();
    if (target == nullptr) return false;
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    return RunUntil([&] { return interaction->IsUse(); }, 60) &&
           RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }
  // The saddle's use, until the mount starts.
  bool StartMount() {
    AimingTarget* target = bike->_driveInteractionPoint->GetComponent<AimingTarget>();
    if (target == nullptr) return false;
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    return RunUntil([&] { return bike->State() == Motorcycle::RideState::Mounting; }, 600);
  }
  void Mount() {
    ASSERT_TRUE(StartMount());
    Wait(Motorcycle::_getInTime + 50);
    ASSERT_EQ(bike->State(), Motorcycle::RideState::Riding);
  }

  testsupport::ShippedGame game{engine};
  PlayerController* player = nullptr;
  CharacterInteractionController* interaction = nullptr;
  engine::GameObject* bikeObject = nullptr;
  Motorcycle* bike = nullptr;
  RideHeard heard;
};

TEST_F(MotorcycleBootTest, ThePlayerMountsRidesSpendingChargeIsRefusedAFastGetOutAndGetsOffOnceSlow) {
  // Getting in: controls off, damage ignored, the logic told at once; 3000 ms of game time.
  const std::size_t before = game.commandsRun.size();
  ASSERT_TRUE(StartMount());
  EXPECT_FALSE(player->IsInputEnable());
  EXPECT_TRUE(player->IgnoreDamage);
  EXPECT_EQ(Hud(), ui::HUDViewState::HideInputControls);
  EXPECT_TRUE(Moto()->IsPlayerOnMotorcycle());
  // The logic told once (the game's own ticks run meanwhile).
  const int32_t told = MotorcycleModuleCmd::CommandId<&MotorcycleModule::SetPlayerOnMotorcycleState>();
  EXPECT_EQ(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(before), game.commandsRun.end(), told), 1);
  EXPECT_EQ(player->GetTransform().Parent(), bike->_drivePoint.Get());
  Wait(Motorcycle::_getInTime - 100);
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Mounting) << "not before 3000 ms";
  EXPECT_FALSE(Mover().IsActive());
  Wait(150);
  ASSERT_EQ(bike->State(), Motorcycle::RideState::Riding);
  EXPECT_TRUE(Mover().IsActive());
  EXPECT_FALSE(player->IgnoreDamage);
  EXPECT_EQ(Hud(), ui::HUDViewState::OnMotorcycle);
  EXPECT_TRUE(heard.said.empty()) << "the bike has charge";

  // Riding: full throttle for a while moves the bike forward; the charge goes per stretch of
  // driving, through the logic.
  const int32_t fullCharge = Charge();
  ASSERT_GT(fullCharge, 2);
  const Vector3 start = bikeObject->GetTransform().Position();
  const Vector3 forward = bikeObject->GetTransform().Forward();
  Axis("Vertical", 1.0f);
  Wait(static_cast<int64_t>(Fuel()._fuelSpendTickTime * 2500.0f));
  const float travelled = Vector3::Dot(bikeObject->GetTransform().Position() - start, forward);
  EXPECT_GT(travelled, 1.0f) << "forward";
  EXPECT_EQ(Charge(), fullCharge - 2 * Fuel()._fuelSpendValue);
  EXPECT_EQ(player->GetTransform().Parent(), bike->_drivePoint.Get()) << "the rider goes with the bike";

  // Fast: the get-out is refused and said; the ride goes on.
  ASSERT_GT(Mover().GetSqrMoveSpeed(), bike->_speedValueForGetOut);
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  EXPECT_EQ(heard.said, std::vector<std::string>{"high speed"});
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Riding);

  // No input: the bike slows; no charge goes and the counter stands.
  Axis("Vertical", 0.0f);
  StepFrames(1);
  const int32_t idleCharge = Charge();
  const float counter = Fuel().SpendTimeCounter();
  Wait(4000);
  EXPECT_EQ(Charge(), idleCharge);
  EXPECT_EQ(Fuel().SpendTimeCounter(), counter);
  ASSERT_LE(Mover().GetSqrMoveSpeed(), bike->_speedValueForGetOut) << "slowed down";

  // Slow: off the bike in the stop time and 3000 ms, on foot at the get-out point.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{start.x - 10, start.z - 4, 20, 24}, 20.0f)
      .Everything()
      .Path({start, bikeObject->GetTransform().Position()}, engine::Color{1.0f, 0.8f, 0.2f, 1.0f}, 2.0f)
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "motorcycle_ride_home.png");
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Stopping);
  EXPECT_FALSE(Mover().IsActive());
  Wait(static_cast<int64_t>(Mover()._stopTime * 1000.0f) + 20);
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Dismounting);
  EXPECT_TRUE(player->IgnoreDamage);
  EXPECT_LT(Vector3::Distance(player->GetTransform().Position(), bike->_getOutPoint->Position()), 1e-3f);
  EXPECT_TRUE(Moto()->IsPlayerOnMotorcycle()) << "until the 3000 ms are over";
  Wait(Motorcycle::_getOutTime + 50);
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Parked);
  EXPECT_FALSE(Moto()->IsPlayerOnMotorcycle());
  EXPECT_TRUE(player->IsInputEnable());
  EXPECT_FALSE(player->IgnoreDamage);
  EXPECT_EQ(Hud(), ui::HUDViewState::Default);
  EXPECT_NE(player->GetTransform().Parent(), bike->_drivePoint.Get());

  // The bag's use opens the bag's window, which the game's own installers registered, over the
  // player's motorcycle.
  TakeErrors();
  ASSERT_TRUE(UsePoint(*bike->_bagInteractionPoint));
  StepFrames(2);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ASSERT_TRUE(windows.IsActive<MotorcycleBagUI>());
  auto* window = dynamic_cast<ui::MotorcycleBagWindow*>(windows.Get<MotorcycleBagUI>());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_bagPanel->Cells().size(), 4u);
  EXPECT_EQ(window->_bagPanel->LockedCount(), 2);

  // A fuel can double-tapped in the player's pockets goes into the fuel cell; the charge button
  // burns it into charge and the discharge button turns charge back into fuel.
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "fuel_can", 1, 0, 1.0f);
  StepFrames(2);
  engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
  const auto centre = [](engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return engine::Vector2(r.x + r.width / 2, r.y + r.height / 2);
  };
  const List<GameItemsStack>& pockets = MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0);
  int can = -1;
  for (int i = 0; i < 10 && can < 0; ++i) {
    const auto id = pockets[static_cast<std::size_t>(i)].ItemId();
    if (id && *id == "fuel_can") can = i;
  }
  ASSERT_GE(can, 0);
  auto cells = window->CharacterPanel()->BagViews().at(0)->inventoryElementsController->PooledCells();
  const engine::Vector2 at = centre(*dynamic_cast<ui::InventoryElement*>(cells.at(static_cast<std::size_t>(can))));
  engine::test::Tap(world, engine.driver, at);
  StepFrames(1);
  engine::test::Tap(world, engine.driver, at);
  StepFrames(2);
  const WithIdItemHashName id = bike->MotorcycleId();
  ASSERT_FALSE(Moto()->GetFuelInventoryStorage(id).Stacks.at(0).IsEmpty()) << "the fuel cell holds the can";
  const int32_t charged = Charge();
  engine::test::Tap(world, engine.driver, centre(*window->_chargePanel->_chargeButton));
  StepFrames(2);
  EXPECT_GT(Charge(), charged);
  EXPECT_TRUE(Moto()->GetFuelInventoryStorage(id).Stacks.at(0).IsEmpty()) << "the can burnt";
  engine::test::Tap(world, engine.driver, centre(*window->_chargePanel->_dischargeButton));
  StepFrames(2);
  EXPECT_EQ(Charge(), charged);
  EXPECT_FALSE(Moto()->GetFuelInventoryStorage(id).Stacks.at(0).IsEmpty()) << "a can back";
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// The player's bag, with the repaired bike standing at home, draws the motorcycle's button; its
// tap opens the bike's bag.
TEST_F(MotorcycleBootTest, ThePlayersBagDrawsTheMotorcycleButtonWhoseTapOpensTheBikesBag) {
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kPlayerInventoryUI, "the test"), nullptr);
  StepFrames(30);
  ui::MotorcycleInventoryButton* button = nullptr;
  for (auto* found : windows.Get<ui::PlayerInventoryUI>()->GetGameObject().GetComponentsInChildren<ui::MotorcycleInventoryButton>()) {
    button = found;
  }
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << "the bike stands where the player is";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, button->GetGameObject()), 3000) << "the bag draws the button";
  engine::test::Tap(world, engine.driver, button->GetComponent<engine::RectTransform>()->WorldRect().Center());
  StepFrames(10);
  EXPECT_TRUE(windows.IsActive<MotorcycleBagUI>()) << "its tap opens the bike's bag";
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(MotorcycleBootTest, AGetOutAtExactlyTheLimitIsTakenAndABlockedPlaceIsRefused) {
  Mount();
  // Something solid where the rider would step off: refused and said.
  engine::GameObject& crate = world.CreateObject("Crate");
  crate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  Axis("Vertical", 0.0f);
  bike->_checker->OnTriggerEnter(*crate.GetComponent<engine::Collider>());
  Mover()._rigidbody->SetVelocity({});
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  EXPECT_EQ(heard.said, std::vector<std::string>{"obstacle"});
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Riding);
  // The rider's own shapes and trigger volumes never block.
  bike->_checker->OnTriggerExit(*crate.GetComponent<engine::Collider>());
  for (engine::Collider* own : player->GetGameObject().GetComponentsInChildren<engine::Collider>()) {
    bike->_checker->OnTriggerEnter(*own);
  }
  EXPECT_FALSE(bike->_checker->HasContacts());

  // At exactly the greatest squared speed: taken.
  const float limit = bike->_speedValueForGetOut;
  Mover()._rigidbody->SetVelocity({std::sqrt(limit), 0.0f, 0.0f});
  ASSERT_EQ(Mover().GetSqrMoveSpeed(), limit);
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Stopping);
  EXPECT_EQ(heard.said.size(), 1u);
  Wait(static_cast<int64_t>(Mover()._stopTime * 1000.0f) + Motorcycle::_getOutTime + 100);
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Parked);
  EXPECT_TRUE(game.CoresAgree());
}

// A crate destroyed where the rider would step off sends no exit from the volume: it no longer
// blocks, and the rider gets off.
TEST_F(MotorcycleBootTest, AnObstacleDestroyedInTheGetOutPlaceNoLongerBlocksIt) {
  Mount();
  engine::GameObject& crate = world.CreateObject("Crate");
  crate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  Axis("Vertical", 0.0f);
  bike->_checker->OnTriggerEnter(*crate.GetComponent<engine::Collider>());
  Mover()._rigidbody->SetVelocity({});
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  ASSERT_EQ(heard.said, std::vector<std::string>{"obstacle"});
  world.DestroyImmediate(crate);
  EXPECT_FALSE(bike->_checker->HasContacts());
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  EXPECT_EQ(bike->State(), Motorcycle::RideState::Stopping);
  EXPECT_EQ(heard.said.size(), 1u);
  EXPECT_TRUE(game.CoresAgree());
}

// The player's death and strike are heard by the ride and the player's sounds alike: each
// removes only its own listening, so the sounds going quiet leave the ride listening, and a bike
// that goes leaves the sounds listening.
TEST_F(MotorcycleBootTest, EachListenerOfThePlayersDeathAndStrikeRemovesOnlyItself) {
  CharacterDieController& death = *player->GetCharacterDieController();
  PlayerSoundController* sounds = player->GetGameObject().GetComponentInChildren<PlayerSoundController>(true);
  ASSERT_NE(sounds, nullptr) << "the player's template carries its sounds";
  CharacterAttacker* attacker = player->GetGameObject().GetComponentInChildren<CharacterAttacker>(true);
  ASSERT_NE(attacker, nullptr);
  const std::size_t listening = death.OnDie.Count();
  ASSERT_GE(listening, 2u) << "the ride and the sounds";
  const std::size_t striking = attacker->OnSimpleAttack.Count();
  ASSERT_GE(striking, 1u);
  sounds->SetEnabled(false);
  EXPECT_EQ(death.OnDie.Count(), listening - 1);
  EXPECT_EQ(attacker->OnSimpleAttack.Count(), striking - 1);
  sounds->SetEnabled(true);
  EXPECT_EQ(death.OnDie.Count(), listening);
  EXPECT_EQ(attacker->OnSimpleAttack.Count(), striking);
  world.DestroyImmediate(*bikeObject);
  bike = nullptr;
  EXPECT_EQ(death.OnDie.Count(), listening - 1) << "the sounds still hear the death";
  EXPECT_EQ(attacker->OnSimpleAttack.Count(), striking);
}

TEST_F(MotorcycleBootTest, TheChargeRunningOutIsSaidOnceThenEveryTryToDriveWithoutIt) {
  Mount();
  // One tick spends what is left.
  Fuel()._fuelSpendValue = Charge();
  Fuel()._fuelSpendTickTime = 0.0f;
  Axis("Vertical", 1.0f);
  StepFrames(1);  // the spend
  ASSERT_EQ(Charge(), 0);
  EXPECT_TRUE(heard.said.empty());
  StepFrames(1);  // the frame that reads the charge at 0
  EXPECT_EQ(heard.said, std::vector<std::string>{"no fuel"});
  EXPECT_FLOAT_EQ(Mover().MoveMultiplier(), Fuel()._noFuelMoveForceMultiplier) << "weakened";
  StepFrames(3);
  EXPECT_EQ(heard.said, (std::vector<std::string>{"no fuel", "no charge", "no charge", "no charge"}));
  // Without input nothing more is said.
  Axis("Vertical", 0.0f);
  StepFrames(3);
  EXPECT_EQ(heard.said.size(), 4u);

  // Getting in without charge says so when the mount ends.
  Mover()._rigidbody->SetVelocity({});
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  Wait(static_cast<int64_t>(Mover()._stopTime * 1000.0f) + Motorcycle::_getOutTime + 100);
  ASSERT_EQ(bike->State(), Motorcycle::RideState::Parked);
  heard.said.clear();
  Mount();
  EXPECT_EQ(heard.said, std::vector<std::string>{"no fuel get in"});
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MotorcycleBootTest, SeatingAtOnceWaitsTwoFramesAndSaysNothingOfTheCharge) {
  Moto().SetLowCharge(bike->MotorcycleId());
  const MotorcycleSettings* settings = nullptr;
  ASSERT_TRUE(GameCore::Instance(world)->GetDefinitions()->TryGetValue(bike->MotorcycleId().Value, settings));
  engine::GameObject& spare = world.Instantiate(*world.App().Resources().Load<engine::GameObject>(settings->PrefabName),
                                                bikeObject->GetTransform().Position() + Vector3{0, 0, 4},
                                                engine::Quaternion::Identity());
  Motorcycle& other = *spare.GetComponent<Motorcycle>();
  other.Initialize(bike->MotorcycleId());
  int seated = 0;
  other.OnGetInImmediately.Add([&] { ++seated; });
  other.GetPlayerImmediately();
  StepFrames(1);
  EXPECT_EQ(other.State(), Motorcycle::RideState::Mounting) << "seated, not yet riding";
  EXPECT_EQ(player->GetTransform().Parent(), other._drivePoint.Get());
  EXPECT_TRUE(Moto()->IsPlayerOnMotorcycle());
  EXPECT_FALSE(player->IgnoreDamage);
  StepFrames(2);
  EXPECT_EQ(other.State(), Motorcycle::RideState::Riding);
  EXPECT_EQ(seated, 1);
  EXPECT_TRUE(heard.said.empty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MotorcycleBootTest, TheRidersAnimationsFollowTheRideOnlyWhileSeatedAndStopAtOnce) {
  MotorcycleAnimator& animator = *bikeObject->GetComponent<MotorcycleAnimator>();
  MotorcycleAnimatorSyncContext& context = *animator._animatorSyncContext.Get();
  ASSERT_TRUE(animator.IsBound()) << "bound to the player once the player is up";
  ASSERT_EQ(context.BoundCount(), 2u) << "the bike's own animator and the rider's";
  const auto moveSpeed = [&] { return context.GetMainAnimator()->GetFloat(MotorcycleAnimator::kMotoMoveSpeed); };

  // Not seated: the mover's callbacks change nothing.
  Mover().OnMove.Raise(MotorcycleMover::MoveDirection::Forward, 4.0f);
  EXPECT_EQ(animator.MoveSpeedForAnimation(), 0.0f);
  EXPECT_FALSE(context.ExecuteForMainGetBool(MotorcycleAnimator::kOnMotorcycle));

  Mount();
  EXPECT_TRUE(context.ExecuteForMainGetBool(MotorcycleAnimator::kOnMotorcycle));
  // One step of smoothing towards the signed squared speed, the parameter its share of the
  // border squared (at most 1).
  animator.StopAnimations();
  const float step = std::min(1.0f, animator._stepAnimation * world.Time().FixedDeltaTime());
  animator.PlayOnMoveAnimation(MotorcycleMover::MoveDirection::Forward, 2.0f);
  EXPECT_FLOAT_EQ(animator.MoveSpeedForAnimation(), 2.0f * step);
  const float border = animator._animationMoveForwardSpeedBorder;
  EXPECT_FLOAT_EQ(moveSpeed(), std::min(1.0f, 2.0f * step / (border * border)));
  animator.PlayOnMoveAnimation(MotorcycleMover::MoveDirection::Back, 50.0f);
  EXPECT_LT(animator.MoveSpeedForAnimation(), 0.0f);
  const float back = animator._animationMoveBackSpeedBorder;
  EXPECT_FLOAT_EQ(moveSpeed(), std::min(1.0f, -animator.MoveSpeedForAnimation() / (back * back)));

  // The stop: both read 0 at once; getting out turns the ride's pose off.
  Mover()._rigidbody->SetVelocity({});
  Axis("Vertical", 0.0f);
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  Wait(static_cast<int64_t>(Mover()._stopTime * 1000.0f) + 20);
  EXPECT_EQ(animator.MoveSpeedForAnimation(), 0.0f);
  EXPECT_EQ(animator.RotationSpeedForAnimation(), 0.0f);
  EXPECT_EQ(moveSpeed(), 0.0f);
  EXPECT_FALSE(context.ExecuteForMainGetBool(MotorcycleAnimator::kOnMotorcycle));

  // Off and on again: one handler per callback, as before.
  const std::size_t handlers = animator.HandlerCount();
  const std::size_t onMove = Mover().OnMove.Count();
  animator.SetEnabled(false);
  EXPECT_EQ(animator.HandlerCount(), 0u);
  EXPECT_EQ(Mover().OnMove.Count(), onMove - 1);
  animator.SetEnabled(true);
  EXPECT_EQ(animator.HandlerCount(), handlers);
  EXPECT_EQ(Mover().OnMove.Count(), onMove);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MotorcycleBootTest, ACollisionAtTheCrashSpeedIsACrashIntoACreatureOrAHardOneAndBelowItNothing) {
  MotorcycleCrashDetector& crash = *bikeObject->GetComponent<MotorcycleCrashDetector>();
  int hard = 0;
  int meat = 0;
  crash.OnCrashHard.Add([&] { ++hard; });
  crash.OnCrashMeat.Add([&] { ++meat; });
  engine::GameObject& rock = world.CreateObject("Rock");
  const float threshold = crash._speedValueForCrash;
  Mover()._rigidbody->SetVelocity({0.0f, 0.0f, std::sqrt(threshold)});
  ASSERT_EQ(Mover().GetSqrMoveSpeed(), threshold);
  crash.Classify(&rock);
  crash.Classify(&player->GetGameObject());  // the player takes damage: a creature
  EXPECT_EQ(hard, 1);
  EXPECT_EQ(meat, 1);
  Mover()._rigidbody->SetVelocity({0.0f, 0.0f, std::sqrt(threshold) * 0.99f});
  crash.Classify(&rock);
  EXPECT_EQ(hard, 1) << "below the crash speed";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MotorcycleBootTest, TheRideIsHeardFromTheStartThroughItsRunToTheStopAndEachCrash) {
  auto backend = std::make_shared<engine::RecordingAudioBackend>();
  engine::Audio::Of(world).SetBackend(backend);
  const auto heardStart = [&](const std::string& clip) {
    const std::vector<std::string>& log = backend->Log();
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.rfind("start " + clip + " ", 0) == 0; });
  };
  const auto plays = [&](const char* clip) { return backend->Find(clip) != nullptr; };
  Mount();
  EXPECT_TRUE(heardStart("Moto_Start"));
  EXPECT_TRUE(plays("Moto_Idle")) << "idle once seated";
  Axis("Vertical", 1.0f);
  Wait(1000);
  EXPECT_TRUE(plays("Moto_Run"));
  Axis("Vertical", 0.0f);
  Wait(4000);
  GameCore::Instance(world)->GameEvents().PushEvent(MotorcycleGetOutButtonClickEvent{});
  Wait(static_cast<int64_t>(Mover()._stopTime * 1000.0f) + Motorcycle::_getOutTime + 50);
  ASSERT_EQ(bike->State(), Motorcycle::RideState::Parked);
  EXPECT_FALSE(plays("Moto_Run"));
  EXPECT_FALSE(plays("Moto_Idle"));
  EXPECT_TRUE(heardStart("Moto_Stop"));

  MotorcycleCrashDetector& crash = *bikeObject->GetComponent<MotorcycleCrashDetector>();
  engine::GameObject& rock = world.CreateObject("Rock");
  Mover()._rigidbody->SetVelocity({0.0f, 0.0f, std::sqrt(crash._speedValueForCrash)});
  crash.Classify(&rock);
  crash.Classify(&player->GetGameObject());
  StepFrames(1);
  EXPECT_TRUE(heardStart("Moto_Hit_Hard"));
  EXPECT_TRUE(heardStart("Moto_Hit_Meat"));
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
