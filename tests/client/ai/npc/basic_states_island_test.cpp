// A crab built in code from the basic states and the decisions on the character test island:
// it idles while the player is far, notices the player walking up, chases and strikes it, every
// blow reaching the player's health only through the logic's damage command with both cores
// agreeing, and it leaves the fight for its death state when its body dies.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/any_state.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/basic_npc_states.h"
#include "client/ai/npc/npc_decisions.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_island_probe.h"
#include "tests/support/client/npc_state_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::CharacterIsland;

template <class D>
void Link(NPCStateBase& from, IState& to) {
  from.AddTransition(std::make_unique<FSMTransition>(&from, &to, std::make_unique<D>()));
}

struct CrabStates {
  std::shared_ptr<AnyState> Any = std::make_shared<AnyState>();
  std::shared_ptr<IdleState> Idle = std::make_shared<IdleState>();
  std::shared_ptr<FollowState> Follow = std::make_shared<FollowState>();
  std::shared_ptr<AttackState> Attack = std::make_shared<AttackState>();
  std::shared_ptr<DeathState> Death = std::make_shared<DeathState>();

  CrabStates() {
    auto swing = std::make_shared<AttackStateConfig>();
    swing->EnterActionTrigger = "Attack";
    swing->MoveSpeedCoeff = 1.5f;
    Attack->SetConfig(swing);
    Link<FindPlayerDecision>(*Idle, *Attack);
    Link<LosingPlayerDecision>(*Attack, *Follow);
    Link<FindPlayerDecision>(*Follow, *Attack);
    Link<IsDeadDecision>(*Any, *Death);
  }
  // Starts idle.
  AuthoredStates Authored() const { return {Any, {Follow, Attack, Death, Idle}}; }
};

class BasicStatesIslandTest : public engine::test::EngineTest {};

TEST_F(BasicStatesIslandTest, ACrabIdlesNoticesThePlayerChasesAndStrikesItThroughTheDamageCommand) {
  CharacterIsland isle(world);
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  const Vector3 crabAt{-4.0f, 0.0f, -12.0f};
  CrabStates states;
  testsupport::InstallNpcStateRigTemplates(world);
  testsupport::NpcStateRig crab =
      testsupport::PlaceNpcWithStates(world, crabAt, [&states] { return states.Authored(); });
  crab.Agent->SetStoppingDistance(1.0f);
  StepFrames(2);
  ASSERT_TRUE(crab.Controller->IsInitialized());
  // The crab's own aim lands only some of its swings; the fight is about the path of the hits.
  AttackHandler& attack = *crab.Components().AttackHandler;
  AttackInfo aimed = crab.Bot.Body->GetAttackInfo();
  aimed.Accuracy = 1000.0f;
  attack.SetAttackInfo(aimed);

  std::vector<Vector3> trail;
  const auto frame = [&] {
    Step();
    trail.push_back(crab.Bot.Object->GetTransform().Position());
  };
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(crab.Controller->CurrentState(), states.Idle.get()) << "the player is far";
  EXPECT_FALSE(attack.InBattle());

  // The player walks south towards the crab until it hears them, then stands.
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", -1));
  int walked = 0;
  for (; walked < 600 && crab.Controller->CurrentState() == states.Idle.get(); ++walked) frame();
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  ASSERT_EQ(crab.Controller->CurrentState(), states.Attack.get()) << "noticed after " << walked << " frames";
  EXPECT_TRUE(attack.InBattle());
  const float noticedAt = Vector3::Distance(player.GetTransform().Position(), crab.Bot.Object->GetTransform().Position());
  EXPECT_GT(noticedAt, 1.5f) << "noticed before it was in reach";

  const auto health = [&] { return testsupport::PlayerHealth(isle); };
  float before = health();
  ASSERT_GT(before, 0.0f);
  int blows = 0;
  int hurt = 0;
  // After the attack handler's own: sees each blow once it has been dealt.
  crab.Events->AddAttackEvent([&] {
    ++blows;
    const float now = health();
    EXPECT_LE(now, before);
    if (now < before) ++hurt;
    before = now;
    EXPECT_TRUE(isle.Game.CoresAgree()) << blows;
  });
  for (int i = 0; i < 900 && blows < 3; ++i) frame();
  EXPECT_EQ(blows, 3);
  EXPECT_GT(hurt, 0);
  EXPECT_EQ(crab.Controller->CurrentState(), states.Attack.get());
  EXPECT_GT(Vector3::Distance(crabAt, crab.Bot.Object->GetTransform().Position()), 1.0f) << "it chased the player";
  EXPECT_LE(Vector3::Distance(player.GetTransform().Position(), crab.Bot.Object->GetTransform().Position()), 1.6f);

  // Its body dies: the any-state takes it out of the fight whatever the attack was doing.
  crab.Bot.Body->ForceDeath();
  for (int i = 0; i < 60 && crab.Controller->CurrentState() != states.Death.get(); ++i) frame();
  EXPECT_EQ(crab.Controller->CurrentState(), states.Death.get());
  EXPECT_FALSE(attack.InBattle());
  EXPECT_FALSE(attack.NowInLoopAttack());
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
  isle.SaveTrail(trail, "npc_basic_states_chase.png");
}

}  // namespace
}  // namespace cairn
