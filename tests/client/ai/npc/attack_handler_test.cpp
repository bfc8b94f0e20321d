// An NPC's attack handling on a local game's event bridge, driven through the model's event
// handler as the clips call it: what one attack event counts, resolves, rolls and runs; the area
// checks against the oldest filled indicator; show and real throws; battle entry and exit;
// switching off; and faults below an event that must not escape it.

#include "client/ai/npc/attack_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/projectiles/projectile_damage_processor.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::AttackEventsHeard;
using testsupport::TestAITimer;
using testsupport::TestNpcBody;
using testsupport::RecordingAreaIndicator;
using testsupport::RecordingDamageable;
using testsupport::RecordingEffects;

// The player stands two units along +z from the NPC while the fixture turns the NPC to face +x.
// Straight ahead and towards the player are therefore different directions, so a throw's target
// position tells which of the two was used.
constexpr Vector3 kNpcAt{1.0f, 0.0f, 2.0f};
constexpr Vector3 kPlayerAt{1.0f, 0.0f, 4.0f};

// Shared setup: an NPC with a child model object that carries the event handler, a player that
// records hits and effects, and a local game whose bridge reports to `heard`. Tests set up attacks
// on `handler` and then fire the model's events by hand, with no animator involved, so the outcome
// can be checked straight after each call.
class AttackHandlerTest : public engine::test::EngineTest {
 protected:
  AttackHandlerTest() : game(world) {
    engine::GameObject& npc = world.CreateObject("Npc");
    npc.GetTransform().SetPosition(kNpcAt);
    npc.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // facing +x
    body = &npc.AddComponent<TestNpcBody>();
    body->Attack.ItemType = ItemType::All;
    // Later expectations derive from these numbers: PhysD 10 plus the NPC's PhysBonus of 5 gives
    // the 15 a thrown projectile carries, and ApS 2 gives an attack duration of 1 / 2 = 0.5.
    body->Attack.PhysD = 10.0f;
    body->Attack.Accuracy = 1000.0f;
    body->Attack.ApS = 2.0f;
    body->Attack.Range = 1.5f;
    npcEffects = &npc.AddComponent<RecordingEffects>();
    npcEffects->PhysBonus = 5.0f;
    engine::GameObject& model = world.CreateObject("Model");
    model.GetTransform().SetParent(&npc.GetTransform());
    events = &model.AddComponent<AnimEventHandler>();
    engine::GameObject& playerObject = world.CreateObject("Player");
    playerObject.GetTransform().SetPosition(kPlayerAt);
    player = &playerObject;
    receiver = &playerObject.AddComponent<RecordingDamageable>();
    playerEffects = &playerObject.AddComponent<RecordingEffects>();
    InGameEventManager& bridge = game.Root().GameEvents();
    bridge.SubscribeTo(BindEventHandler<&AttackEventsHeard::OnRun>(&heard));
    bridge.SubscribeTo(BindEventHandler<&AttackEventsHeard::OnStart>(&heard));
    bridge.SubscribeTo(BindEventHandler<&AttackEventsHeard::OnFinish>(&heard));
    // The timer, the event handler and the body are handed over by reference or pointer and stay
    // owned by the fixture or the world, so they have to outlive the handler.
    handler = std::make_unique<AttackHandler>(npcEffects, timer, *events, *body);
    handler->Activate();
    // Target and damage are switched on here for every test; the cases that need either one off
    // change it after this point.
    handler->SetTarget(player);
    handler->EnableDamage();
  }

  engine::GameObject& Npc() const { return body->GetGameObject(); }

  testsupport::LocalGame game;
  TestNpcBody* body = nullptr;
  RecordingEffects* npcEffects = nullptr;
  AnimEventHandler* events = nullptr;
  engine::GameObject* player = nullptr;
  RecordingDamageable* receiver = nullptr;
  RecordingEffects* playerEffects = nullptr;
  TestAITimer timer;
  AttackEventsHeard heard;
  // Declared last so that it is destroyed first, while the timer, the listener and the game it
  // works with still exist. It is a unique_ptr so that a test can also end the handler early with
  // reset().
  std::unique_ptr<AttackHandler> handler;
};

TEST_F(AttackHandlerTest, OneAttackEventCountsResolvesOneHitRollsOnceThenRunsTheHookOnce) {
  handler->SetEffectParameters({1.0f, {"slow", "", "bleed"}});
  handler->StartLoopAttack(&Npc());
  // This is a reference to the generator the handler itself draws from. Seeding has to come before
  // the copy below, otherwise the replay and the real attack would start from different states.
  SharedLogicRandom& random = AttackHandler::SharedRandom(world);
  random.ResetBySeed(7);
  // The same rolls replayed on copies: one damage calculation, then one effect roll.
  SharedLogicRandom expectedRandom = random;
  // A copy as well: the replay advances these counters without touching the handler's own, which
  // are compared with them after the event.
  DamageRandomObject expectedRolls = handler->RandomDamage();
  // Damage is worked out before the effect roll because both draw from the same copied generator;
  // swapping them would hand each step the other's numbers.
  const Damage expectedHit = DamageCalculator::ProceedDamage(handler->GetCurrentAttackInfo(), ArmorInfo{}, expectedRandom,
                                                             expectedRolls);
  const bool expectedEffects = DamageCalculator::ProceedPseudoProbability(
      expectedRandom, 1.0f, expectedRolls.CurrAttackChanceIncrement, expectedRolls.AttackChanceTimesIncrement);

  std::vector<std::string> order;
  // The hook records the attack count and the hits as they stand when it runs, which pins the
  // order: count first, then the hit, then the hook.
  handler->AttackActionProceed = [&] {
    order.push_back("hook after " + std::to_string(handler->AttackCount()) + " count, " +
                    std::to_string(receiver->Hits.size()) + " hit");
  };
  events->AttackAnimEvent();

  EXPECT_EQ(handler->AttackCount(), 1);
  ASSERT_EQ(receiver->Hits.size(), 1u);
  EXPECT_EQ(receiver->Hits[0].PhysicalDamage, expectedHit.PhysicalDamage);
  EXPECT_EQ(receiver->Hits[0].Source, "test_npc");
  EXPECT_EQ(receiver->Attackers[0], &Npc().GetTransform());
  // Matching counters show that the handler advanced its roll state as the single replay did. An
  // extra or a missing effect roll would show up here even if the damage came out equal.
  EXPECT_EQ(handler->RandomDamage().CurrAttackChanceIncrement, expectedRolls.CurrAttackChanceIncrement);
  EXPECT_EQ(handler->RandomDamage().AttackChanceTimesIncrement, expectedRolls.AttackChanceTimesIncrement);
  // The expected list follows the replayed roll instead of assuming success, since a chance of 1
  // can still fail on a single roll.
  const std::vector<std::string> expectedAdded =
      expectedEffects ? std::vector<std::string>{"slow", "bleed"} : std::vector<std::string>{};
  EXPECT_EQ(playerEffects->Added, expectedAdded);
  EXPECT_EQ(order, std::vector<std::string>{"hook after 1 count, 1 hit"});

  events->AttackAnimEvent();  // the hook ran once
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(handler->AttackCount(), 2);
}

TEST_F(AttackHandlerTest, WhatAnAttackEventHurtsByTheCurrentCheck) {
  // `hits` is the number of hits per event, while `effects` only says whether anything was added
  // over the two events each case fires.
  struct Case {
    const char* name;
    std::function<void(AttackHandler&, engine::GameObject&)> setup;
    std::size_t hits;
    bool effects;
  };
  const std::vector<Case> cases = {
      {"melee loop", [](AttackHandler& h, engine::GameObject& npc) { h.StartLoopAttack(&npc); }, 1, true},
      {"paused melee loop keeps its check",
       [](AttackHandler& h, engine::GameObject& npc) {
         h.StartLoopAttack(&npc);
         h.PauseLoopAttack();
       },
       1, true},
      {"no check", [](AttackHandler&, engine::GameObject&) {}, 0, false},
      {"finished melee loop",
       [](AttackHandler& h, engine::GameObject& npc) {
         h.StartLoopAttack(&npc);
         h.FinishLoopAttack();
       },
       0, false},
      {"no target",
       [](AttackHandler& h, engine::GameObject& npc) {
         // Without a target there is neither a hit nor an effect, yet the checks shared by all
         // cases still expect both events to be counted and the hook to run.
         h.SetTarget(nullptr);
         h.StartLoopAttack(&npc);
       },
       0, false},
      {"damage off, effects still rolled",
       [](AttackHandler& h, engine::GameObject& npc) {
         // Switching damage off stops only the hit; effects have their own switch, which the last
         // case turns off while the hit still lands.
         h.DisableDamage();
         h.StartLoopAttack(&npc);
       },
       0, true},
      {"effects with chance 0",
       [](AttackHandler& h, engine::GameObject& npc) {
         h.SetEffectParameters({0.0f, {"slow"}});
         h.StartLoopAttack(&npc);
       },
       1, false},
      {"effects off",
       [](AttackHandler& h, engine::GameObject& npc) {
         h.UnsetEffectParameters();
         h.StartLoopAttack(&npc);
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one handler, so whatever the previous one changed is put back first: target,
    // damage, melee check and effects. The setup runs after this and overrides only what its case
    // is about.
    handler->SetTarget(player);
    handler->EnableDamage();
    handler->FinishLoopAttack();
    handler->SetEffectParameters({1.0f, {"slow"}});
    receiver->Hits.clear();
    playerEffects->Added.clear();
    int hooks = 0;
    handler->AttackActionProceed = [&] { ++hooks; };
    // The attack count is never reset between cases, so each one measures from its own starting
    // value.
    const int count = handler->AttackCount();
    c.setup(*handler, Npc());
    // Twice: a roll with the chance clamped to 1 may fail once, never twice running.
    events->AttackAnimEvent();
    events->AttackAnimEvent();
    // Every event counts, whether or not it hurts anybody. The hook is dropped after its first
    // run, so two events still give one call.
    EXPECT_EQ(handler->AttackCount(), count + 2);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(receiver->Hits.size(), c.hits * 2);
    // Only emptiness is compared, because one of the two rolls may fail and the list may then hold
    // one entry or two.
    EXPECT_EQ(!playerEffects->Added.empty(), c.effects);
  }
}

TEST_F(AttackHandlerTest, AnAreaHurtsOnlyWhoStandsInTheOldestFilledIndicator) {
  handler->SetEffectParameters({1.0f, {"slow"}});
  RecordingAreaIndicator outside, inside;
  inside.InArea = true;
  handler->StartAreaAttack(&Npc());
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::Area);
  // A started area is in preparation until its indicator is filled. ProcessAreaAttack then queues
  // the indicator, which ends the preparation and makes the handler count as attacking.
  EXPECT_TRUE(handler->PrepareAttack());
  EXPECT_FALSE(handler->NowInAttack());
  handler->ProcessAreaAttack(outside);
  handler->ProcessAreaAttack(inside);
  EXPECT_FALSE(handler->PrepareAttack());
  EXPECT_TRUE(handler->NowInAttack());
  handler->PauseLoopAttack();  // not the melee loop's check: nothing changes
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::Area);

  events->AttackAnimEvent();  // the oldest only: the player is outside it
  EXPECT_TRUE(receiver->Hits.empty());
  ASSERT_EQ(outside.Tested.size(), 1u);
  EXPECT_EQ(outside.Tested[0], kPlayerAt);
  EXPECT_EQ(outside.Finishes, 1);
  EXPECT_TRUE(inside.Tested.empty());
  EXPECT_EQ(inside.Finishes, 0);
  EXPECT_EQ(handler->QueuedIndicators(), 1u);

  events->AttackAnimEvent();
  // The second event takes the other indicator, which does contain the player. The attack ends
  // with it, because nothing is left in the queue.
  EXPECT_EQ(receiver->Hits.size(), 1u);
  EXPECT_EQ(inside.Finishes, 1);
  EXPECT_EQ(handler->QueuedIndicators(), 0u);
  EXPECT_FALSE(handler->NowInAttack());
  events->AttackAnimEvent();  // nothing queued
  EXPECT_EQ(receiver->Hits.size(), 1u);
  // Three events give a count of three although only one of them hurt: the first missed, the
  // second hit and the third found an empty queue.
  EXPECT_EQ(handler->AttackCount(), 3);

  // Finished with an indicator still queued: it goes, and so does the attack.
  RecordingAreaIndicator left;
  handler->StartAreaAttack(&Npc());
  handler->ProcessAreaAttack(left);
  EXPECT_TRUE(handler->NowInAttack());
  handler->FinishAreaAttack();
  EXPECT_EQ(left.Finishes, 1);
  EXPECT_FALSE(handler->NowInAttack());
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::None);
}

TEST_F(AttackHandlerTest, AnAreaStartedInTheMeleeLoopIsFinishedWhenFullAndNeverHurts) {
  handler->StartLoopAttack(&Npc());
  // The melee check stays in force when an area is started during the loop, so the condition
  // remains Simple.
  handler->StartAreaAttack(&Npc());
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::Simple);
  RecordingAreaIndicator area;
  // The player is marked as inside on purpose: if this area were ever tested, it would hurt. A
  // missing hit therefore means that it was finished without being queued.
  area.InArea = true;
  handler->ProcessAreaAttack(area);
  EXPECT_EQ(area.Finishes, 1);
  EXPECT_EQ(handler->QueuedIndicators(), 0u);
  EXPECT_TRUE(area.Tested.empty());
  // The loop ends before the event fires; otherwise the melee check itself would land a hit and
  // hide what the area did.
  handler->FinishLoopAttack();
  events->AttackAnimEvent();
  EXPECT_TRUE(receiver->Hits.empty());
}

TEST_F(AttackHandlerTest, AShowThrowFliesAheadHarmlessThenTheRealOneAtThePlayer) {
  // The real throw is queued first and the show throw second, yet the first cast launches the show
  // one: waiting show throws go ahead of real ones.
  handler->StartProjectileAttack({ProjectileType::Arrow, 12.0f, 0.75f, std::nullopt}, &Npc());
  handler->StartFakeProjectile({ProjectileType::NewArrow, 8.0f, 3.0f, Vector3{0.0f, 1.0f, 0.0f}});
  int hooks = 0;
  handler->AttackActionProceed = [&] { ++hooks; };

  events->CastAnimEvent();
  ASSERT_EQ(heard.Runs.size(), 1u);
  const RunProjectileEvent& show = heard.Runs[0];
  EXPECT_EQ(show.Type, ProjectileType::NewArrow);
  EXPECT_EQ(show.Speed, 8.0f);
  EXPECT_EQ(show.SpawnPosition, kNpcAt);
  // The target lies 15 units along the NPC's facing: (1, 0, 2) + (15, 0, 0) = (16, 0, 2). The
  // comparison has a tolerance because the direction comes out of a rotation in floating point.
  EXPECT_LT(Vector3::Distance(show.TargetPosition, kNpcAt + Vector3{15.0f, 0.0f, 0.0f}), 1e-4f);
  // A null processor is what makes the show throw harmless: there is nothing to resolve a hit when
  // it lands.
  EXPECT_EQ(show.Processor, nullptr);
  EXPECT_EQ(show.OverrideProjectileSpawnOffset, (Vector3{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(handler->AttackCount(), 0);
  EXPECT_EQ(handler->QueuedProjectiles(), 1u);
  // The show throw is not counted, and the handler is still attacking because the real throw
  // remains queued.
  EXPECT_TRUE(handler->NowInAttack());
  EXPECT_EQ(hooks, 1);

  const DamageRandomObject rollsBefore = handler->RandomDamage();
  events->CastAnimEvent();
  ASSERT_EQ(heard.Runs.size(), 2u);
  const RunProjectileEvent& real = heard.Runs[1];
  EXPECT_EQ(real.Type, ProjectileType::Arrow);
  EXPECT_EQ(real.Speed, 12.0f);
  EXPECT_EQ(real.SpawnPosition, kNpcAt);
  EXPECT_EQ(real.TargetPosition, kPlayerAt);
  EXPECT_FALSE(real.OverrideProjectileSpawnOffset.has_value());
  auto* processor = dynamic_cast<ProjectileDamageProcessor*>(real.Processor.get());
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->Range(), 0.75f);
  EXPECT_TRUE(processor->Attack().IsRemoteAttack);
  // 10 from the body plus the bonus of 5 from the NPC's effects, already added when the throw is
  // launched.
  EXPECT_EQ(processor->Attack().PhysD, 15.0f);  // with the NPC's own bonus
  EXPECT_EQ(processor->Attack().AttackSourceNameKey, "test_npc");
  EXPECT_EQ(handler->AttackCount(), 1);
  EXPECT_FALSE(handler->NowInAttack());
  // Still one: the show throw already used up the hook.
  EXPECT_EQ(hooks, 1);
  EXPECT_TRUE(receiver->Hits.empty());  // the hit is the landing's

  // The flight rolls on its copy: the NPC's next blows are not moved.
  processor->TryProcess(kPlayerAt);
  processor->TryProcess(kPlayerAt);
  EXPECT_EQ(receiver->Hits.size(), 2u);
  EXPECT_TRUE(receiver->Hits[0].IsRemote);
  EXPECT_EQ(handler->RandomDamage().AttackChanceTimesIncrement, rollsBefore.AttackChanceTimesIncrement);
  EXPECT_EQ(handler->RandomDamage().CurrCriticalChanceIncrement, rollsBefore.CurrCriticalChanceIncrement);

  events->CastAnimEvent();  // nothing queued
  EXPECT_EQ(heard.Runs.size(), 2u);
  EXPECT_EQ(handler->AttackCount(), 1);
}

TEST_F(AttackHandlerTest, QueuedThrowsGoOneAThrowInOrderAtWhereThePlayerIsThen) {
  // The speeds 1, 2 and 3 serve as labels, so the order of the launches can be read back from the
  // recorded events.
  for (float speed : {1.0f, 2.0f, 3.0f}) {
    handler->StartProjectileAttack({ProjectileType::Remains, speed, 1.0f, std::nullopt}, &Npc());
  }
  const std::vector<Vector3> at = {{3.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 1.0f}, {-2.0f, 0.0f, 0.0f}};
  for (const Vector3& p : at) {
    // The player moves between casts, after all three throws were queued. Each recorded target
    // must match the position at its own cast, so the aim is taken at launch and not when the
    // throw is queued.
    player->GetTransform().SetPosition(p);
    events->CastAnimEvent();
  }
  ASSERT_EQ(heard.Runs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heard.Runs[i].Speed, static_cast<float>(i + 1));
    EXPECT_EQ(heard.Runs[i].TargetPosition, at[i]);
  }
  EXPECT_EQ(handler->AttackCount(), 3);
}

TEST_F(AttackHandlerTest, AThrowWithThePlayerGoneLaunchesNothingButRunsTheHook) {
  handler->StartProjectileAttack({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt}, &Npc());
  handler->StartFakeProjectile({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt});
  world.Destroy(*player);
  StepFrames(1);
  int hooks = 0;
  handler->AttackActionProceed = [&] { ++hooks; };
  // The show throw is the one due here, and even that needs a living target to launch. The real
  // throw is left in its queue, uncounted.
  events->CastAnimEvent();
  EXPECT_TRUE(heard.Runs.empty());
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(handler->QueuedProjectiles(), 1u);
  EXPECT_EQ(handler->AttackCount(), 0);
}

TEST_F(AttackHandlerTest, BattleEntryAndExitArePushedOnceEach) {
  handler->ExitBattle();  // never entered
  handler->EnterBattle();
  handler->EnterBattle();
  EXPECT_TRUE(handler->InBattle());
  handler->ExitBattle();
  handler->ExitBattle();
  const AttackHandler* self = handler.get();
  // Five calls leave two events: an exit without an entry, a second entry and a second exit push
  // nothing. Each event also names the handler it came from.
  EXPECT_EQ(heard.Battle, (std::vector<std::pair<bool, const AttackHandler*>>{{true, self}, {false, self}}));
}

TEST_F(AttackHandlerTest, TheFirstAttackOfAnyKindStartsTheClockOnce) {
  timer.Now = 3.0f;
  EXPECT_EQ(handler->TimeFromAttackStart(), 0.0f);
  handler->StartFakeProjectile({});  // a show throw is no attack
  timer.Now = 4.0f;
  EXPECT_EQ(handler->TimeFromAttackStart(), 0.0f);
  // The clock starts here at 4.0. The loop started at 6.5 does not restart it, so the elapsed time
  // is 6.5 - 4.0 = 2.5; a restart would give 0.
  handler->StartAreaAttack(&Npc());
  timer.Now = 6.5f;
  handler->StartLoopAttack(&Npc());
  EXPECT_EQ(handler->TimeFromAttackStart(), 2.5f);
  EXPECT_EQ(handler->GetSimpleAttackDuration(), 0.5f);
}

TEST_F(AttackHandlerTest, SwitchingOffDropsQueuedAttacksAndStopsHearingTheModel) {
  RecordingAreaIndicator first, second;
  // The loop is finished before the areas start, because an area filled under the melee check
  // would be finished at once instead of being queued.
  handler->StartLoopAttack(&Npc());
  handler->FinishLoopAttack();
  handler->StartAreaAttack(&Npc());
  handler->ProcessAreaAttack(first);
  handler->StartAreaAttack(&Npc());
  handler->ProcessAreaAttack(second);
  // Three areas are started but only two filled, so one is still in preparation when the handler
  // is switched off and PrepareAttack has something to clear.
  handler->StartAreaAttack(&Npc());
  handler->StartProjectileAttack({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt}, &Npc());
  handler->StartFakeProjectile({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt});

  handler->Deactivate();
  EXPECT_FALSE(handler->IsActivated());
  EXPECT_EQ(first.Finishes, 1);
  EXPECT_EQ(second.Finishes, 1);
  EXPECT_EQ(handler->QueuedIndicators(), 0u);
  EXPECT_EQ(handler->QueuedProjectiles(), 0u);
  // Switching off empties the queue of real throws but keeps the show throw.
  EXPECT_EQ(handler->QueuedFakeProjectiles(), 1u);
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::None);
  EXPECT_FALSE(handler->PrepareAttack());
  EXPECT_FALSE(handler->NowInAttack());
  events->AttackAnimEvent();
  events->CastAnimEvent();
  EXPECT_EQ(handler->AttackCount(), 0);
  EXPECT_TRUE(heard.Runs.empty());
  handler->Deactivate();  // the second does nothing
  EXPECT_EQ(first.Finishes, 1);

  // Back on: heard once, not twice; the melee loop's check survived the switch.
  handler->StartLoopAttack(&Npc());
  handler->Deactivate();
  EXPECT_EQ(handler->CurrentCondition(), AttackCheckCondition::Simple);
  handler->Activate();
  // Activating twice must not subscribe twice: the single event below has to give one count and
  // one hit, not two.
  handler->Activate();
  events->AttackAnimEvent();
  EXPECT_EQ(handler->AttackCount(), 1);
  EXPECT_EQ(receiver->Hits.size(), 1u);

  handler.reset();  // gone: the model's events reach nothing
  events->AttackAnimEvent();
  events->CastAnimEvent();
}

TEST_F(AttackHandlerTest, AHandlerEndedByItsOwnHitRunsNoFurtherStep) {
  handler->StartLoopAttack(&Npc());
  int hooks = 0;
  handler->AttackActionProceed = [&] { ++hooks; };
  // The receiver destroys the handler from inside the handler's own event. Whatever follows the
  // hit has to notice that the handler is gone before touching its members, and the hook must not
  // run.
  receiver->OnHit = [&] { handler.reset(); };
  events->AttackAnimEvent();
  EXPECT_EQ(receiver->Hits.size(), 1u);
  EXPECT_EQ(hooks, 0);
}

TEST_F(AttackHandlerTest, AFaultBelowAnEventIsLoggedAndTheEventGoesOn) {
  handler->StartLoopAttack(&Npc());
  receiver->Throws = true;
  int hooks = 0;
  handler->AttackActionProceed = [&] { ++hooks; };
  events->AttackAnimEvent();
  // The count is raised before the hit is dealt, so it stands although the receiver throws. The
  // hook still runs afterwards, and the fault leaves exactly one logged error.
  EXPECT_EQ(handler->AttackCount(), 1);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(TakeErrors().size(), 1u);

  // A pool that refuses the request: dropped, not counted, not retried.
  heard.ThrowOnRun = true;
  handler->StartProjectileAttack({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt}, &Npc());
  // The hook has to be set again because the first event consumed it; this second run brings the
  // total to two.
  handler->AttackActionProceed = [&] { ++hooks; };
  events->CastAnimEvent();
  EXPECT_EQ(hooks, 2);
  EXPECT_EQ(handler->AttackCount(), 1);
  // The request leaves the queue even though its launch failed, so a later cast would not try it
  // again.
  EXPECT_EQ(handler->QueuedProjectiles(), 0u);
  EXPECT_FALSE(handler->NowInAttack() && handler->QueuedProjectiles() > 0);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace cairn
