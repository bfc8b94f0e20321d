// The interaction controller on the bundled player rig: the tool for a job comes from the off
// hand or the inventory and goes back at the end of the use and on a cancel, its own weapon
// changes do not cancel the use, a held "Using" repeats the use while the logic lets the player
// gather and the target is under 3 away, and the cancels by damage, death and weapon change.
// Every equipment change is a command through the facade, run on both cores.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/client/world_object_doubles.h"

namespace cairn {
namespace {

using engine::InputScript;

// A world object that records what the player does to it.
class RecordingUsable final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  explicit RecordingUsable(std::string id) : id_(std::move(id)) {}
  void Using(AnimatorSyncContext&, bool isUse, User::UseID type) override {
    Calls.push_back(std::string(isUse ? "use " : "stop ") + std::to_string(static_cast<int>(type)));
  }
  void CancelUsing(AnimatorSyncContext&, User::UseID type) override {
    Calls.push_back("cancel " + std::to_string(static_cast<int>(type)));
  }
  std::string GetUsableID() const override { return id_; }
  float ProceedTimer() const override { return 0.0f; }
  void SetProceedTimer(float) override {}
  std::vector<std::string> Calls;

 private:
  std::string id_;
};

class InteractionTest : public testsupport::PlayerModelTest {
 protected:
  InteractionTest() {
    BuildModel();
    interaction->OnStartUsing = [this] { heard.push_back("start"); };
    interaction->OnStopUsing = [this] { heard.push_back("stop"); };
    interaction->OnEndUsing = [this] { heard.push_back("end"); };
  }

  AimingTarget& Usable(const char* id, User::UseID kind, engine::Vector3 at) {
    engine::GameObject& object = world.CreateObject(id);
    object.GetTransform().SetPosition(at);
    usable = &object.AddComponent<RecordingUsable>(id);
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = kind;
    return object.AddComponent<AimingTarget>(setup);
  }
  // Frames until the running use ends or is cancelled.
  bool RunUntilHeard(const char* what, int frames = 400) {
    return RunUntil([&] { return !heard.empty() && heard.back() == what; }, frames);
  }
  void HoldUsing() { engine::Input::Of(world).Play(InputScript().Press(1, "Using")); }
  void ReleaseUsing() { engine::Input::Of(world).Play(InputScript().Release(1, "Using")); }
  bool Cycling() { return MainAnimator().GetBool(UsingStateBehaviour::InUseState); }

  std::vector<std::string> heard;
  RecordingUsable* usable = nullptr;
};

TEST_F(InteractionTest, AnAxeFromTheInventoryChopsAndGoesBackToItsSlot) {
  Give("wooden_club");
  Give("stone_axe");
  const int32_t axeSlot = SlotOf("stone_axe");
  ASSERT_GE(axeSlot, 0);
  AimingTarget& tree = Usable("palm_tree", User::UseID::ChopAxe, {0, 0, 1.5f});
  interaction->SetUsable(&tree);
  interaction->StartUse(User::UseID::ChopAxe);

  // The switch's own weapon change did not cancel the use.
  EXPECT_EQ(MainHand(), "stone_axe");
  EXPECT_EQ(SlotOf("stone_axe"), -1);
  EXPECT_TRUE(interaction->SwitchedWeapon());
  EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
  ASSERT_TRUE(RunUntil([&] { return Cycling(); }, 30)) << "the animator runs its using machine";
  EXPECT_TRUE(interaction->IsUsing());
  EXPECT_EQ(MainAnimator().GetInteger(AnimatorHashes::UseID), 0);

  // The clip's key frame chops.
  world.ClipMethods().Send(*model, "ChopMineResource");
  EXPECT_EQ(usable->Calls, (std::vector<std::string>{"use 1"}));

  // "Using" is not held: the use ends with the cycle, the axe back where it lay.
  ASSERT_TRUE(RunUntilHeard("end"));
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(MainHand(), "weapon_hand");
  EXPECT_EQ(SlotOf("stone_axe"), axeSlot);
  EXPECT_FALSE(interaction->SwitchedWeapon());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(InteractionTest, AToolInTheOffHandIsSwappedInAndBackOnEndAndOnCancel) {
  Give("wooden_club");
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("wooden_club"));
  Give("stone_axe");
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipOffHandWeapon(0, SlotOf("stone_axe"));
  ASSERT_EQ(MainHand(), "wooden_club");
  ASSERT_EQ(OffHand(), "stone_axe");
  AimingTarget& tree = Usable("palm_tree", User::UseID::ChopAxe, {0, 0, 1.5f});

  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "ended");
    heard.clear();
    interaction->SetUsable(&tree);
    interaction->StartUse(User::UseID::ChopAxe);
    EXPECT_EQ(MainHand(), "stone_axe");
    EXPECT_EQ(OffHand(), "wooden_club");
    ASSERT_TRUE(RunUntil([&] { return Cycling(); }, 30));
    if (cancel) {
      interaction->StopUse();
      EXPECT_EQ(usable->Calls.back(), "cancel 0");
    } else {
      ASSERT_TRUE(RunUntilHeard("end"));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"start", cancel ? "stop" : "end"}));
    EXPECT_EQ(MainHand(), "wooden_club");
    EXPECT_EQ(OffHand(), "stone_axe");
    StepFrames(3);
  }
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(InteractionTest, TheToolAlreadyInHandIsUsedAsItIs) {
  Give("stone_axe");
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("stone_axe"));
  AimingTarget& tree = Usable("palm_tree", User::UseID::ChopAxe, {0, 0, 1.5f});
  interaction->SetUsable(&tree);
  const int before = commands;
  interaction->StartUse(User::UseID::ChopAxe);
  EXPECT_EQ(commands, before) << "no switch";
  EXPECT_FALSE(interaction->SwitchedWeapon());
  ASSERT_TRUE(RunUntilHeard("end"));
  EXPECT_EQ(commands, before) << "nothing restored";
  EXPECT_EQ(MainHand(), "stone_axe");
}

TEST_F(InteractionTest, AHeldUsingRepeatsWhileTheTargetIsNearerThanThree) {
  Give("stone_axe");
  AimingTarget& tree = Usable("palm_tree", User::UseID::ChopAxe, {0, 0, 2.9f});
  HoldUsing();
  interaction->SetUsable(&tree);
  interaction->StartUse(User::UseID::ChopAxe);
  // Three cycles end while "Using" is held and the tree is 2.9 away: the use goes on.
  int ends = 0;
  bool wasCycling = false;
  RunUntil(
      [&] {
        const bool now = Cycling();
        if (wasCycling && !now) ++ends;
        wasCycling = now;
        return ends == 3;
      },
      1200);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
  EXPECT_EQ(MainHand(), "stone_axe");

  // At 3 the cycle that runs is the last; the axe goes back.
  tree.GetTransform().SetPosition({0, 0, 3.0f});
  ASSERT_TRUE(RunUntilHeard("end"));
  EXPECT_EQ(MainHand(), "weapon_hand");
  EXPECT_GE(SlotOf("stone_axe"), 0);

  // Near again, but "Using" released: one cycle only.
  tree.GetTransform().SetPosition({0, 0, 1.0f});
  ReleaseUsing();
  StepFrames(2);
  heard.clear();
  interaction->StartUse(User::UseID::ChopAxe);
  ASSERT_TRUE(RunUntilHeard("end"));
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(InteractionTest, DamageDeathAndOtherWeaponChangesCancel) {
  Give("wooden_club");
  AimingTarget& crate = Usable("palm_tree", User::UseID::PickUp, {0, 0, 1.0f});
  struct Case {
    const char* name;
    std::function<void()> act;
    bool cancels;
  };
  Damage bite;
  bite.PhysicalDamage = 1.0f;
  const std::vector<Case> cases = {
      {"a buff through the damage channel", [&] { MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedDamage(bite, true); },
       false},
      {"real damage", [&] { MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedDamage(bite, false); }, true},
      {"a weapon change of another cause",
       [&] { MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("wooden_club")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    interaction->SetUsable(&crate);
    interaction->StartUse(User::UseID::PickUp);
    c.act();
    EXPECT_EQ(heard.size() == 2 && heard.back() == "stop", c.cancels) << heard.size();
    if (!c.cancels) interaction->StopUse();
    StepFrames(2);
  }
  // The death the logic reports cancels too.
  heard.clear();
  interaction->StartUse(User::UseID::PickUp);
  game.Root().GameEvents().PushEvent(PlayerStatsDieEvent{});
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "stop"}));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(InteractionTest, AUseStartedWithoutAUsableTargetReportsTheKindItStarted) {
  AimingTarget& door = Usable("driftwood_gate", User::UseID::Kick, {0, 0, 1.0f});
  // An unlock starts a long pick-up with no target selected.
  game.Root().GameEvents().PushEvent(UnlockableObjectUnlock{});
  EXPECT_EQ(heard, (std::vector<std::string>{"stop", "start"}));
  EXPECT_EQ(StartedUseKind(nullptr, *interaction), User::UseID::LongPickUp);
  // With a target selected, its kind.
  EXPECT_EQ(StartedUseKind(&door, *interaction), User::UseID::Kick);
  // A second start while the animator uses does nothing, not even a report.
  ASSERT_TRUE(RunUntil([&] { return Cycling(); }, 30));
  interaction->StartUse(User::UseID::Dialogue);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(interaction->StartedUseID(), User::UseID::LongPickUp);
}

}  // namespace
}  // namespace cairn
