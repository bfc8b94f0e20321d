// The player controller on the bundled player template, on the character test island, driven by
// scripted input: the aggro timeout, the speed multipliers of walking, standing and walking to a
// target, the frame that stands when the next path point is too far, which "Using" edge starts
// which use, the stick's cancel, auto-harvest on an empty island, the cameras that wait for a
// main camera to come with a scene, the arrival action run while its target is locked, the
// damage it takes for the player, and the template's weapon models.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/character/combat/scene_weapons.h"
#include "client/character/combat/weapon_in_hand.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/events/sound_events.h"
#include "client/events/use_events.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::CharacterIsland;

// What the controller tells the client.
struct Heard {
  // The locked target is read inside the handler, while the controller is still busy with the use.
  // A test that looked after the frame would find the lock already cleared. Both lists grow
  // together, so entry i of one belongs to entry i of the other.
  void OnStartUse(const StartUseEvent& e) {
    StartUses.push_back(e.UseId);
    LockedAtStart.push_back(Controller != nullptr ? Controller->LockedTarget() : nullptr);
  }
  void OnEffect(const EffectsController::SpawnEffectEvent& e) { Effects.push_back(e.Type); }
  void OnHit(const OnHitEvent& e) { Hits.push_back(e.TargetPosition); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  const PlayerController* Controller = nullptr;
  std::vector<User::UseID> StartUses;
  std::vector<AimingTarget*> LockedAtStart;  // the controller's locked target as each use started
  std::vector<EffectsController::EffectType> Effects;
  std::vector<Vector3> Hits;
  Lifetime lifetime_;
};

// The bundled player on its island, in a world of its own (for tables of cases).
struct ControlledPlayer {
  // The controller pointer is handed to the listener before it subscribes, so no use can be
  // recorded without its lock. The two frames at the end let the player settle before a test acts,
  // and events raised in them are recorded too.
  explicit ControlledPlayer(engine::test::EngineHarness& h) : harness(h), isle(h.world) {
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    controller = player->GetComponent<PlayerController>();
    heard.Controller = controller;
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Heard::OnStartUse>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnEffect>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnHit>(&heard));
    h.driver.StepFrames(2);
  }
  // Script frames count from this call, not from the start of the world: after Play, the next Step
  // is frame 1. Tests can therefore step freely before they play a script.
  void Play(const InputScript& script) { engine::Input::Of(harness.world).Play(script); }
  void Step(float seconds = engine::test::kFrameSeconds) { harness.driver.Step(seconds); }
  // The island's target, a mob, at an offset from the player.
  void TargetAt(Vector3 offset) { isle.Target->GetTransform().SetPosition(player->GetTransform().Position() + offset); }
  // Returns the controller's own answer: true if the blow was taken, false if it was refused. The
  // blow is small so that it tests the reaction without aiming to kill.
  bool Hit() {
    Damage blow;
    blow.PhysicalDamage = 1.0f;
    return controller->Damage(blow, nullptr);
  }
  void Give(const char* item) { MemberOf<StoragesModuleCmd>(isle.Game.Facade()).Add(0, item, 1, 0, 1.0f); }
  // A palm tree beside the player, to use in the given way; the mob far away.
  AimingTarget& UsableBeside(User::UseID kind) {
    // Thirty units away the mob is no enemy target, so it cannot compete with the usable object
    // for the player's attention.
    TargetAt({0, 0, 30});
    engine::GameObject& object = harness.world.CreateObject("Usable");
    // Near enough to become the current usable target after one frame, yet far enough that using
    // it starts with an automatic walk.
    object.GetTransform().SetPosition(Position() + Vector3(-1.5f, 0, 0));
    object.AddComponent<testsupport::TestResource>("palm_tree");
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = kind;
    return object.AddComponent<AimingTarget>(setup);
  }
  Vector3 Position() const { return player->GetTransform().Position(); }

  // The harness is only borrowed and must outlive this struct, so each test declares it first.
  // Members are destroyed in reverse order: the listener goes before the island whose events it
  // subscribed to.
  engine::test::EngineHarness& harness;
  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  Heard heard;
};

TEST(PlayerController, AggroEndsOnTheFrameItsTimerReachesFiveSeconds) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  p.TargetAt({1.5f, 0, 0});
  p.Step(0.125f);
  ASSERT_EQ(p.controller->CurrentEnemyTarget(), p.isle.TargetAim) << "the mob within the weapon's search radius";
  // The blow lands between two frames, so the timer still reads exactly 0 until the next Step adds
  // to it.
  ASSERT_TRUE(p.Hit());
  EXPECT_TRUE(p.controller->InAggroState());
  EXPECT_EQ(p.controller->AggroTimer(), 0.0f);
  EXPECT_EQ(p.heard.Effects, (std::vector<EffectsController::EffectType>{EffectsController::EffectType::Blood}));
  EXPECT_EQ(p.heard.Hits.size(), 1u);
  // 0.125 s frames add up exactly: 39 of them leave it at 4.875 s.
  for (int frame = 1; frame < 40; ++frame) p.Step(0.125f);
  EXPECT_TRUE(p.controller->InAggroState());
  // The 40th frame brings the timer from 4.875 to exactly 5.0, so the aggro ends on reaching the
  // limit, not on passing it. A frame length with no exact binary form, such as 0.1, could shift
  // this by a frame.
  p.Step(0.125f);
  EXPECT_FALSE(p.controller->InAggroState()) << "the frame the timer reaches 5 s";
  EXPECT_TRUE(p.isle.Game.CoresAgree());
  EXPECT_TRUE(p.isle.Game.Failures().empty());
}

TEST(PlayerController, DamageIsRefusedWhileIgnoredOrDeadAndMissesKeepTheAggro) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  p.TargetAt({1.5f, 0, 0});
  p.Step();
  // An ignored blow is turned away before the aggro is entered. The dodged blow below is also
  // refused, but only after entering it, so the two refusals must be told apart by the aggro state
  // and not by the return value.
  p.controller->IgnoreDamage = true;
  EXPECT_FALSE(p.Hit());
  EXPECT_FALSE(p.controller->InAggroState());
  p.controller->IgnoreDamage = false;

  // The logic refuses a dodged blow: no effect, but the aggro was entered with its timer at 0.
  Damage dodged;
  dodged.IsMiss = true;
  EXPECT_FALSE(p.controller->Damage(dodged, nullptr));
  EXPECT_TRUE(p.controller->InAggroState());
  EXPECT_EQ(p.controller->AggroTimer(), 0.0f);
  EXPECT_TRUE(p.heard.Effects.empty());
  EXPECT_TRUE(p.heard.Hits.empty());

  // Dead: refused.
  Damage blow;
  blow.PhysicalDamage = 1e6f;
  // The killing blow goes straight to the logic, past the controller's Damage, so the controller
  // has to learn of the death from the logic's state.
  MemberOf<PlayerDamageReceiveModuleCmd>(p.isle.Game.Facade()).ProceedDamage(blow, false);
  EXPECT_TRUE(p.controller->IsDead());
  // Counted after the death, so whatever the killing blow caused is left out and only the refused
  // hit is measured.
  const std::size_t effects = p.heard.Effects.size();
  EXPECT_FALSE(p.Hit());
  EXPECT_EQ(p.heard.Effects.size(), effects);
  EXPECT_TRUE(p.isle.Game.CoresAgree());
}

// Chooses how a case is brought to its state: Standing waits until an attack has begun, while the
// other two step two frames and then check whether the move is automatic.
enum class Doing { Walking, Standing, ToTarget };

struct MultiplierCase {
  const char* name;
  bool aggro;
  Doing doing;
  Vector3 target;  // offset of the mob from the player
  InputScript input;
  float expected;
};

TEST(PlayerController, SpeedMultipliersOfWalkingStandingAndWalkingToATarget) {
  const InputScript stick = InputScript().Axis(1, "Vertical", 1.0f);
  const InputScript hold = InputScript().Press(1, "Fire3");
  // The release on frame 2 leaves the walk to run on by itself, so the multiplier read afterwards
  // belongs to the walk and not to a held attack.
  const InputScript tap = InputScript().Press(1, "Fire3").Release(2, "Fire3");
  const Vector3 near{1.0f, 0, 0};   // within reach
  const Vector3 aside{2.8f, 0, 0};  // within the search radius, out of reach
  const Vector3 away{0, 0, 30};     // no enemy target
  // The multipliers are values of their own, not products. Walking in aggro gives 0.8 and
  // attacking gives 0.8, but attacking in aggro gives 0.5 and not 0.64.
  const std::vector<MultiplierCase> cases = {
      {"walking", false, Doing::Walking, near, stick, 1.0f},
      {"walking in aggro", true, Doing::Walking, near, stick, 0.8f},
      {"attacking on the spot", false, Doing::Standing, away, hold, 0.8f},
      {"attacking on arrival, in aggro", true, Doing::Standing, near, hold, 0.5f},
      {"walking to a target", false, Doing::ToTarget, aside, tap, 1.0f},
      {"walking to a target in aggro", true, Doing::ToTarget, aside, tap, 0.5f},
  };
  for (const MultiplierCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, as aggro, a locked target or held input would otherwise carry
    // over into the next one.
    engine::test::EngineHarness h;
    ControlledPlayer p(h);
    p.TargetAt(c.target);
    p.Step();
    if (c.aggro) {
      ASSERT_TRUE(p.Hit());
    }
    p.Play(c.input);
    if (c.doing == Doing::Standing) {
      ASSERT_TRUE(h.driver.RunUntil([&] { return p.controller->IsAttacking(); }, 60));
      // One more frame, so that the multiplier read below comes from a frame that began with the
      // attack already under way.
      p.Step();
    } else {
      p.Step();
      p.Step();
      EXPECT_EQ(p.controller->IsAutomaticMove(), c.doing == Doing::ToTarget);
    }
    // Also guards the wait above: if the aggro had run out before the attack began, the case would
    // be measuring the wrong multiplier.
    EXPECT_EQ(p.controller->InAggroState(), c.aggro);
    EXPECT_FLOAT_EQ(p.controller->LastSpeedMultiplier(), c.expected);
    EXPECT_TRUE(p.isle.Game.Failures().empty());
  }
}

TEST(PlayerController, TheCharacterStandsWhenTheNextPathPointIsOver2_25Away) {
  // Frame time x speed 5 is the step along the path: 2.0 walks, 2.5 stands.
  for (const auto& [seconds, walks] : std::vector<std::pair<float, bool>>{{0.4f, true}, {0.5f, false}}) {
    SCOPED_TRACE(seconds);
    engine::test::EngineHarness h;
    // Lets the 0.4 s and 0.5 s frames through whole. With a lower cap both would be cut to the
    // same length and the two cases would no longer differ.
    h.world.Time().SetMaximumDeltaTime(1.0f);
    ControlledPlayer p(h);
    p.TargetAt({2.8f, 0, 0});
    p.Play(InputScript().Press(1, "Fire3").Release(2, "Fire3"));
    p.Step();
    ASSERT_TRUE(p.controller->IsAutomaticMove());
    const Vector3 before = p.Position();
    p.Step(seconds);
    // Half a unit separates a real step from standing: at 0.4 s the step is 2.0, under 2.25, and
    // the player moves; at 0.5 s it is 2.5 and the player stays.
    EXPECT_EQ(Vector3::Distance(before, p.Position()) > 0.5f, walks);
    EXPECT_TRUE(p.controller->IsAutomaticMove()) << "still on its way";
  }
}

TEST(PlayerController, ChopsStartOnUsingDownDialoguesOnRelease) {
  for (const User::UseID kind : {User::UseID::ChopAxe, User::UseID::Dialogue}) {
    SCOPED_TRACE(static_cast<int>(kind));
    engine::test::EngineHarness h;
    ControlledPlayer p(h);
    p.Give("stone_axe");
    AimingTarget& usable = p.UsableBeside(kind);
    p.Step();
    ASSERT_EQ(p.controller->GetCurrentUsableTarget(), &usable);

    // Press and release are two frames apart, so the checks after frame 1 and after frame 3 each
    // see just one of the edges.
    p.Play(InputScript().Press(1, "Using").Release(3, "Using"));
    p.Step();
    EXPECT_EQ(p.controller->IsAutomaticMove(), kind == User::UseID::ChopAxe) << "on the press";
    p.Step();
    p.Step();
    if (kind == User::UseID::Dialogue) {
      EXPECT_TRUE(p.controller->IsAutomaticMove()) << "on the release";
    }
    EXPECT_TRUE(p.isle.Game.Failures().empty());
  }
}

// The look for the main camera walks the whole scene: it is made at the start and after each
// scene load, never on every frame.
TEST(PlayerController, TheCamerasRunOnceAMainCameraThatCameWithASceneInitialisedThem) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  EXPECT_FALSE(p.controller->CamerasInitialized()) << "no main camera yet";
  // Setting a camera type must be harmless while there are no cameras. The last type set here,
  // top-down, is the one expected once they are initialised.
  p.controller->SetCameraType(PlayerController::CameraType::Drag, true);  // nothing to aim yet
  p.controller->SetCameraType(PlayerController::CameraType::TopDown, false);

  // Registering only stores the function; the camera is created when the scene is loaded further
  // down.
  h.world.RegisterScene("Eye", [](engine::World& w) {
    engine::GameObject& eye = w.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
  });
  engine::GameObject& early = h.world.CreateObject("Early Camera");
  early.SetTag("MainCamera");
  early.AddComponent<engine::Camera>();
  p.Step();
  p.Step();
  EXPECT_FALSE(p.controller->CamerasInitialized()) << "a camera put in the scene meanwhile is not looked for";
  // Removed before the load, so the scene's own camera is the one found by its tag.
  h.world.Destroy(early);

  // Additive, because the player and the island must stay in the world beside the new scene.
  h.world.LoadScene("Eye", engine::LoadSceneMode::Additive);
  p.Step();
  p.Step();
  EXPECT_TRUE(p.controller->CamerasInitialized()) << "looked for after the load";
  engine::Camera* main = engine::Camera::Main(h.world);
  ASSERT_NE(main, nullptr);
  const Vector3 offset = main->GetTransform().Position() - p.Position();
  EXPECT_GT(offset.SqrMagnitude(), 1.0f) << "the top-down camera stands off the player";
  EXPECT_TRUE(p.isle.Game.Failures().empty());
}

// The arrival action runs while the target is still locked, and both are cleared after it.
TEST(PlayerController, TheArrivalActionRunsWhileTheTargetIsStillLocked) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  p.Give("stone_axe");
  AimingTarget& usable = p.UsableBeside(User::UseID::ChopAxe);
  p.Step();
  ASSERT_EQ(p.controller->GetCurrentUsableTarget(), &usable);

  p.Play(InputScript().Press(1, "Using").Release(3, "Using"));
  ASSERT_TRUE(h.driver.RunUntil([&] { return !p.heard.StartUses.empty(); }, 120)) << "walked there and started";
  EXPECT_EQ(p.heard.StartUses, std::vector<User::UseID>{User::UseID::ChopAxe});
  // This list was filled during the event, whereas the next check reads the controller after the
  // frame has ended. Together they pin the order: run the action first, then clear the lock.
  EXPECT_EQ(p.heard.LockedAtStart, std::vector<AimingTarget*>{&usable}) << "still locked while the action ran";
  EXPECT_EQ(p.controller->LockedTarget(), nullptr) << "cleared after it";
  EXPECT_TRUE(p.isle.Game.Failures().empty());
}

TEST(PlayerController, AUseStartedWithNoUsableTargetReportsTheKindItStarted) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  ASSERT_EQ(p.controller->GetCurrentUsableTarget(), nullptr);
  // No frame is stepped after the push, so the use has to start within the call itself. With no
  // target to read a kind from, the reported one must come from the use being started.
  p.isle.Game.Root().GameEvents().PushEvent(UnlockableObjectUnlock{});
  EXPECT_EQ(p.heard.StartUses, (std::vector<User::UseID>{User::UseID::LongPickUp}));
}

TEST(PlayerController, TheStickCancelsAWalkToATarget) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  p.TargetAt({2.8f, 0, 0});
  // Frames 1 and 2 tap the attack and start the walk, which is checked after frame 2. The stick
  // comes in on frame 4, so frame 3 still belongs to the walk.
  p.Play(InputScript().Press(1, "Fire3").Release(2, "Fire3").Axis(4, "Vertical", 1.0f));
  p.Step();
  p.Step();
  ASSERT_TRUE(p.controller->IsAutomaticMove());
  p.Step();
  p.Step();
  EXPECT_FALSE(p.controller->IsAutomaticMove());
  EXPECT_EQ(p.controller->LockedTarget(), nullptr);
  // A walk to a target outside aggro also has multiplier 1.0, so this value alone proves nothing;
  // the two checks before it show that the walk has ended.
  EXPECT_FLOAT_EQ(p.controller->LastSpeedMultiplier(), 1.0f) << "walking by the stick again";
}

TEST(PlayerController, AutoHarvestWithNothingToGatherOrFightEndsInTheSameFrame) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  std::vector<AutoHarvestUI::DisableReason> reasons;
  // Declared after the player and the list of reasons, so it is destroyed before both: its pointer
  // stays valid and the event manager outlives it.
  struct Listener {
    std::vector<AutoHarvestUI::DisableReason>* Reasons;
    void OnDisable(const auto_harvest_ui_events::AutoHarvestDisableEvent& e) { Reasons->push_back(e.Reason); }
    const Lifetime& GetLifetime() const { return lifetime; }
    Lifetime lifetime;
  } listener{&reasons, {}};
  p.isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&Listener::OnDisable>(&listener));
  // No tool for the tree, the mob out of the search radius.
  AutoHarvestUI::EnableAutoHarvest(h.world);
  p.Step();
  EXPECT_FALSE(AutoHarvestUI::IsAutoHarvestActive(h.world));
  // Comparing the whole list also shows that the harvest was switched off exactly once.
  EXPECT_EQ(reasons, (std::vector<AutoHarvestUI::DisableReason>{AutoHarvestUI::DisableReason::NoTool}));
  EXPECT_FALSE(p.controller->IsAutomaticMove());
}

TEST(PlayerTemplate, TheBundledPlayerHoldsAModelOfEachWeaponItsItemTypeAsksFor) {
  engine::test::EngineHarness h;
  ControlledPlayer p(h);
  EXPECT_EQ(PlayerController::Instance(h.world), p.controller);
  EXPECT_TRUE(p.controller->IsInitialized());
  WeaponInHand* hands = p.player->GetComponentInChildren<WeaponInHand>();
  ASSERT_NE(hands, nullptr);
  Commands& c = p.isle.Game.Facade();
  // The item has to be in the inventory before its index can be looked up, and the frame after
  // equipping gives the hands time to change their model.
  const auto equip = [&](const char* item) {
    p.Give(item);
    MemberOf<EquipmentModuleCmd>(c).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(c)->GetIndexOf(item));
    p.Step();
  };
  equip("wooden_club");
  ASSERT_NE(hands->RightModel(), nullptr) << "one-handed: the right-hand model";
  EXPECT_EQ(hands->RightModel()->GetTransform().Parent()->GetGameObject().Name(), "Hand_R");
  // The club is not taken off first: the bow is equipped straight over it, and its model is looked
  // for in the other hand.
  equip("wooden_bow");
  ASSERT_NE(hands->LeftModel(), nullptr) << "a bow: the left-hand model";
  EXPECT_NE(hands->LeftModel()->GetComponentInChildren<AnimatedWeapon>(), nullptr);
  EXPECT_TRUE(p.isle.Game.Failures().empty());
  EXPECT_TRUE(p.isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
