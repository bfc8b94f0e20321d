// The decisions of the NPC machine: which config each takes (strictly: a present config without
// the capability refuses), the player distances with both range ends included, the limits of 0
// that never hold, damage before the entry ignored, the cooldown and cast-finished tests on the
// statistics, and the chance rolled only when the rest holds.

#include "client/ai/npc/npc_decisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/ai/npc/decision_inputs.h"
#include "client/ai/npc/state_configs.h"
#include "core/commands/command_errors.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace npctest;
using engine::Vector2;

// A config with every capability the decisions read, each value settable.
class TunedConfig final : public TestConfig,
                          public IFromPlayerConfig,
                          public IDistanceRangeConfig,
                          public ITimeLimitedConfig,
                          public IPlayerLoosingConfig,
                          public IHPThresholdConfig,
                          public IChanceConfig,
                          public IFreeMovingConfig,
                          public ICooldownTimedConfig {
 public:
  // Tests rewrite these between checks. The states hold the config by shared pointer, so a new
  // value counts from the next decision made on it.
  float Min = 0, LimitValue = 0, Loosing = 0, Threshold = 0, ChanceValue = 0, MaxStuck = 0, Cooldown = 0;
  Vector2 RangeValue{};
  bool FromStartValue = false;

  float MinDistance() const override { return Min; }
  float Limit() const override { return LimitValue; }
  float FinishOffset() const override { return 0; }
  float LoosingTime() const override { return Loosing; }
  float HPThreshold() const override { return Threshold; }
  float MaxStuckTime() const override { return MaxStuck; }
  int32_t MaxTriesCount() const override { return 0; }
  float Distance() const override { return 0; }
  Vector2 AngleConstraints() const override { return {}; }
  bool FromStart() const override { return FromStartValue; }

 protected:
  Vector2 DistanceRangeRange() const override { return RangeValue; }
  float ChanceChance() const override { return ChanceValue; }
  float CooldownTimedCooldownTime() const override { return Cooldown; }
};

// Only the health rate and the three flags vary. The rest answers with neutral values, enough to
// satisfy the interface.
class Body final : public IBotController {
 public:
  float Health = 1.0f;
  bool Stunned = false, Dead = false, DeadFromStart = false;
  bool IsDead() const override { return Dead; }
  bool IsDeadFromStart() const override { return DeadFromStart; }
  bool InStun() const override { return Stunned; }
  std::optional<float> DisableDistance() const override { return std::nullopt; }
  std::optional<float> PatrolDistance() const override { return std::nullopt; }
  // Throws instead of inventing a position, so a decision that starts to read the body's transform
  // fails its test loudly.
  engine::Transform& Transform() const override { throw std::logic_error("not placed"); }
  const IBotStats* BotStats() const override { return nullptr; }
  float GetMoveSpeed() const override { return 0; }
  float GetHealthRate() const override { return Health; }
  // Hearing and sight reach FindPlayerDecision through the TestNpcBody behind the player tracker,
  // not through this body, so these two can stay false.
  bool IsInHearZone(engine::Vector3) const override { return false; }
  bool IsInVision(engine::Vector3) const override { return false; }
  std::string GetNameKey() const override { return ""; }
  AttackInfo GetAttackInfo() const override { return {}; }
};

// Stand-ins of the NPC tracker, movement, attack and visuals as the decisions read them.
struct Tracker {
  struct Group {
    bool Need = false;
    bool NeedAggression() const { return Need; }
  };
  Body* BodyValue = nullptr;
  Group* GroupValue = nullptr;
  float Damaged = 0;
  const IBotController& BotController() const { return *BodyValue; }
  float LastDamageTime() const { return Damaged; }
  Group* GroupedMob() const { return GroupValue; }
};
struct Movement {
  bool Reached = false;
  float Stuck = 0;
  bool TargetReached() const { return Reached; }
  float StuckTime() const { return Stuck; }
};
struct Attack {
  bool Loop = false;
  float SinceStart = 0;
  bool NowInLoopAttack() const { return Loop; }
  float TimeFromAttackStart() const { return SinceStart; }
};
struct Visuals {
  bool InProcess = false, CorrectTime = false;
  float PreviousAction = 0;
  bool AttackInProcess() const { return InProcess; }
  bool IsCorrectTimeAfterAttack() const { return CorrectTime; }
  float PreviousActionTime() const { return PreviousAction; }
};

// The current state and the clock the statistics follow.
class Handler final : public IStatesHandler, public IAITimer {
 public:
  IState* Current = nullptr;
  float Now = 0;
  IState* CurrentState() const override { return Current; }
  StateEvent& EnterStateEvent() override { return Entered; }
  StateEvent& InitStateEvent() override { return Initialised; }
  float CurrentTime() const override { return Now; }
  // The clock is set before the event goes out, because the statistics date the visit while they
  // handle it. With the order turned round, a state entered at 5 would carry the time of whatever
  // came before.
  void Enter(IState& state, float at) {
    Now = at;
    Current = &state;
    Entered.Raise(state);
  }
  StateEvent Entered;
  StateEvent Initialised;
};

class NpcDecisionsTest : public engine::test::EngineTest {
 protected:
  NpcDecisionsTest() {
    sensing = &world.CreateObject("Crab").AddComponent<testsupport::TestNpcBody>();
    tracker.BodyValue = &body;
    tracker.GroupValue = &group;
    playerTracker = std::make_unique<PlayerTracker>(*sensing, *sensing);
    stats = std::make_unique<StatesRuntimeStatistics>(handler, handler);
    stats->Activate();
    c.PlayerTracker = playerTracker.get();
    c.StateStatistics = stats.get();
    c.DecisionInputs = &inputs;
    from->SetConfig(fromConfig);
    to->SetConfig(toConfig);
    // The states are announced last, once the statistics are active, since an event reaches only
    // those already listening. The casts give the braced list a single element type, without which
    // the loop would not compile.
    for (IState* s : {static_cast<IState*>(from.get()), static_cast<IState*>(to.get()),
                      static_cast<IState*>(cast.get())}) {
      handler.Initialised.Raise(*s);
    }
  }
  // The result of TryInitConfig is dropped on purpose of reach: Decide is asked even when no
  // config was taken, and its answer is what counts. An exception from either call passes through
  // to the test.
  bool Holds(IDecision& decision, IState& source, IState& target) {
    decision.TryInitConfig(source.StateConfig(), target.StateConfig());
    return decision.Decide(c, source, target);
  }
  template <class D>
  bool Holds(IState& source, IState& target) {
    // A new decision for each question, since one that has found its config may keep it and would
    // carry it into the next check.
    D decision;
    return Holds(decision, source, target);
  }
  template <class D>
  bool HoldsInto() {
    return Holds<D>(*from, *to);
  }
  // The player at the island's start; the distance the tracker measures to it.
  float PlacePlayer(testsupport::CharacterIsland& isle, engine::Vector3 npcAt) {
    isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
    StepFrames(2);
    // The NPC is moved after the frames have run and before the tracker's update, because the
    // distance returned is the one measured in that update. A step of 0 adds no time to the
    // tracker.
    sensing->GetTransform().SetPosition(npcAt);
    playerTracker->Update(0.0f);
    return playerTracker->ToPlayerDistance();
  }

  Journal log;
  Body body;
  Tracker::Group group;
  Tracker tracker;
  Movement movement;
  Attack attack;
  Visuals visuals;
  ComponentDecisionInputs<Tracker, Movement, Attack, Visuals> inputs{tracker, movement, attack, visuals, world.Random()};
  Handler handler;
  testsupport::TestNpcBody* sensing = nullptr;
  std::unique_ptr<PlayerTracker> playerTracker;
  std::unique_ptr<StatesRuntimeStatistics> stats;
  StateControllerComponents c;
  std::shared_ptr<TunedConfig> fromConfig = std::make_shared<TunedConfig>();
  std::shared_ptr<TunedConfig> toConfig = std::make_shared<TunedConfig>();
  std::shared_ptr<ChaseState> from = Make<ChaseState>(log);
  std::shared_ptr<IdleState> to = Make<IdleState>(log);
  std::shared_ptr<CastState> cast = Make<CastState>(log);
};

TEST_F(NpcDecisionsTest, EachBaseTakesItsSidesConfigAndAPresentConfigWithoutTheCapabilityRefuses) {
  auto plain = Make<PatrolState>(log);  // its config answers no distance
  auto bare = Make<DeadState>(log);
  bare->SetConfig(nullptr);

  PlayerInDistanceRangeDecision forward;
  EXPECT_TRUE(forward.TryInitConfig(nullptr, toConfig.get()));
  // The source could supply the range here, yet the target's config alone is asked, and one that
  // lacks the capability throws. No config at all is the milder case and just returns false.
  EXPECT_THROW(forward.TryInitConfig(toConfig.get(), plain->StateConfig()), InvalidCastError);
  EXPECT_FALSE(forward.TryInitConfig(toConfig.get(), nullptr));

  PlayerNearMinDistanceRangeDecision reversed;
  EXPECT_TRUE(reversed.TryInitConfig(fromConfig.get(), plain->StateConfig()));
  EXPECT_THROW(reversed.TryInitConfig(plain->StateConfig(), toConfig.get()), InvalidCastError);

  PlayerNearDecision reversible;
  EXPECT_TRUE(reversible.TryInitConfig(fromConfig.get(), toConfig.get()));
  EXPECT_FALSE(reversible.Reversed());
  EXPECT_TRUE(reversible.TryInitConfig(fromConfig.get(), nullptr));
  EXPECT_TRUE(reversible.Reversed());
  // Only a target without any config falls back to the source.
  EXPECT_THROW(reversible.TryInitConfig(fromConfig.get(), plain->StateConfig()), InvalidCastError);
  // The fallback is more lenient than the target's side: a source config without the distance
  // gives false, where the same config as the target throws.
  EXPECT_FALSE(reversible.TryInitConfig(plain->StateConfig(), nullptr));

  EmptyDecision any;
  EXPECT_TRUE(any.TryInitConfig(nullptr, plain->StateConfig()));

  SpecialAttackStateConfig special;
  CooldownTimeFinished cooldown;
  // TunedConfig does have a cooldown, but this decision looks for the special attack's config and
  // passes over others with false instead of throwing.
  EXPECT_FALSE(cooldown.TryInitConfig(nullptr, toConfig.get()));
  EXPECT_TRUE(cooldown.TryInitConfig(nullptr, &special));
  // A later config without the record keeps the one found.
  EXPECT_TRUE(cooldown.TryInitConfig(nullptr, toConfig.get()));
}

TEST_F(NpcDecisionsTest, PlayerDistancesIncludeBothEndsOfARange) {
  testsupport::CharacterIsland isle(world);
  const engine::Vector3 npcAt = testsupport::CharacterIsland::kStart + engine::Vector3{0.0f, 0.0f, 4.0f};
  const float d = PlacePlayer(isle, npcAt);
  // These bounds keep the cases below meaningful: d - 1 stays positive, and the step towards 100
  // is surely upwards.
  ASSERT_GT(d, 1.0f);
  ASSERT_LT(d, 10.0f);
  // The neighbouring floats on either side of d, less than a millionth away at a distance of about
  // 4. Nothing lies between them and d, so the cases pin down exactly whether an end belongs to
  // the range.
  const float below = std::nextafter(d, 0.0f);
  const float above = std::nextafter(d, 100.0f);
  struct Case {
    Vector2 range;
    bool holds;
  };
  for (const Case& k : {Case{{d, d + 1}, true}, Case{{d - 1, d}, true}, Case{{above, d + 1}, false},
                        Case{{d - 1, below}, false}}) {
    toConfig->RangeValue = k.range;
    EXPECT_EQ(HoldsInto<PlayerInDistanceRangeDecision>(), k.holds) << k.range.x << ".." << k.range.y << " at " << d;
  }
  // Nearer than the source's minimum, strictly.
  fromConfig->RangeValue = {d, d + 1};
  // The minimum equals the distance, and d < d is false. One float higher, the next check holds.
  EXPECT_FALSE(HoldsInto<PlayerNearMinDistanceRangeDecision>());
  fromConfig->RangeValue = {above, d + 1};
  EXPECT_TRUE(HoldsInto<PlayerNearMinDistanceRangeDecision>());

  // Into a state: within its MinDistance, the distance itself included; out of one: beyond it.
  auto bare = Make<DeadState>(log);
  bare->SetConfig(nullptr);
  // With the minimum at d, d <= d lets the NPC in and d > d keeps it from leaving; with the
  // minimum just below, both answers flip. One of the two holds at any time, so there is no gap at
  // the border. The bare target has no config, which turns the decision to the source's side.
  for (const auto& [min, into, outOf] : std::vector<std::tuple<float, bool, bool>>{{d, true, false}, {below, false, true}}) {
    toConfig->Min = fromConfig->Min = min;
    EXPECT_EQ(HoldsInto<PlayerNearDecision>(), into) << min;
    EXPECT_EQ(Holds<PlayerNearDecision>(*from, *bare), outOf) << min;
  }
}

TEST_F(NpcDecisionsTest, TimeLimitsOfZeroNeverHold) {
  handler.Enter(*from, 1.0f);
  // Adds 2 s to the visit, so the source has been current for 2 s whatever the handler's clock
  // shows.
  stats->Update(2.0f);
  playerTracker->Update(2.0f);  // nothing is sensed: the player is lost
  struct Case {
    float limit;
    bool holds;
  };
  // The comparison is strict: 2 s exceed 1.5 but not 2.0. They exceed 0 and -1 as well, so those
  // two cases show that such limits are switched off, not merely compared.
  for (const Case& k : {Case{0.0f, false}, Case{-1.0f, false}, Case{1.5f, true}, Case{2.0f, false}}) {
    fromConfig->LimitValue = k.limit;
    fromConfig->Loosing = k.limit;
    EXPECT_EQ(HoldsInto<IsFinishedByTime>(), k.holds) << k.limit;
    EXPECT_EQ(HoldsInto<LosingPlayerDecision>(), k.holds) << k.limit;
  }
  // The target's values are not read.
  toConfig->LimitValue = 0.5f;
  // The 2 s would pass the target's 0.5, so a false answer can only come from the source's 0.
  fromConfig->LimitValue = 0.0f;
  EXPECT_FALSE(HoldsInto<IsFinishedByTime>());
}

TEST_F(NpcDecisionsTest, DamageBeforeTheEntryIsIgnored) {
  handler.Enter(*from, 5.0f);
  // Damage at the very moment of entry, 5.0, does not count; it has to come later.
  for (const auto& [damaged, holds] : std::vector<std::pair<float, bool>>{{0.0f, false}, {4.0f, false}, {5.0f, false}, {5.5f, true}}) {
    tracker.Damaged = damaged;
    EXPECT_EQ(HoldsInto<AfterDamageDecision>(), holds) << damaged;
  }
  // A source never entered counts any damage after the start.
  tracker.Damaged = 0.5f;
  // Source and target are swapped: the new source was initialised but has no visit, so the entry
  // at 5 of the other state must not hide damage at 0.5.
  EXPECT_TRUE(Holds<AfterDamageDecision>(*to, *from));
}

TEST_F(NpcDecisionsTest, TheChanceIsRolledOnlyWhenTheAttackDamageAndTimingHold) {
  handler.Enter(*from, 5.0f);
  // A chance of 1 makes the roll succeed, so the first check depends on the other conditions
  // alone.
  toConfig->ChanceValue = 1.0f;
  attack.Loop = true;
  visuals.CorrectTime = true;
  visuals.PreviousAction = 6.0f;
  // Damage at the same time as the previous action, 6.0, is still accepted, unlike damage at the
  // moment of entry. The last case moves the action to 6.5 and the damage then comes too early.
  tracker.Damaged = 6.0f;
  EXPECT_TRUE(HoldsInto<ByChanceAfterDamageDecision>());
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const std::vector<Case> cases = {
      {"not looping", [&] { attack.Loop = false; }},
      {"a blow in process", [&] { visuals.InProcess = true; }},
      {"too soon after the blow", [&] { visuals.CorrectTime = false; }},
      {"damaged before the entry", [&] { tracker.Damaged = 4.0f; }},
      {"damaged before the last action", [&] { visuals.PreviousAction = 6.5f; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case spoils one condition of a setting that otherwise holds. The copies are put back
    // afterwards, or a later case could fail because of an earlier one.
    const Attack attackWas = attack;
    const Visuals visualsWas = visuals;
    const float damagedWas = tracker.Damaged;
    k.spoil();
    // Taken just before the decision: a false answer alone could also come from a lost roll, but
    // an unchanged generator shows that none was made.
    const auto randomWas = world.Random().State();
    EXPECT_FALSE(HoldsInto<ByChanceAfterDamageDecision>());
    EXPECT_EQ(world.Random().State(), randomWas) << "rolled";
    attack = attackWas;
    visuals = visualsWas;
    tracker.Damaged = damagedWas;
  }
  // No roll can meet a negative chance, so the answer is false although all conditions hold, and
  // the changed generator shows that the roll did take place.
  toConfig->ChanceValue = -0.5f;
  const auto randomWas = world.Random().State();
  EXPECT_FALSE(HoldsInto<ByChanceAfterDamageDecision>());
  EXPECT_NE(world.Random().State(), randomWas);
}

TEST_F(NpcDecisionsTest, TheCooldownTestFollowsTheTargetsCastRecord) {
  toConfig->Cooldown = 2.0f;
  // Not a cast state: never.
  EXPECT_FALSE(HoldsInto<CastCooldownTimeFinished>());
  // The cast state now shares toConfig, so the changes to toConfig below apply to it too.
  cast->SetConfig(toConfig);
  EXPECT_TRUE(Holds<CastCooldownTimeFinished>(*from, *cast)) << "never entered, not from start";
  toConfig->FromStartValue = true;
  attack.SinceStart = 1.9f;
  EXPECT_FALSE(Holds<CastCooldownTimeFinished>(*from, *cast)) << "the fight has not lasted the cooldown";
  // Exactly 2.0 is enough for the time since the attack began, whereas the time since a cast,
  // tested below, must exceed the cooldown.
  attack.SinceStart = 2.0f;
  EXPECT_TRUE(Holds<CastCooldownTimeFinished>(*from, *cast));

  handler.Enter(*cast, 10.0f);
  stats->UpdateStartCastTime(*cast);
  // The cast is dated 11 here and finished at 12, and the cooldown runs from the 11: at 13.0 just
  // 2 s have gone by, at 13.5 it is 2.5. Counted from the finish, 13.5 would give 1.5 and still be
  // refused.
  handler.Now = 11.0f;
  stats->UpdateCastTime(*cast);
  EXPECT_FALSE(Holds<CastCooldownTimeFinished>(*from, *cast)) << "the visit's cast has not finished";
  EXPECT_FALSE(Holds<CastFinished>(*cast, *from));
  EXPECT_FALSE(Holds<CastIsFinished>(*cast, *from));
  handler.Now = 12.0f;
  stats->UpdateFinishCastTime(*cast);
  EXPECT_TRUE(Holds<CastFinished>(*cast, *from));
  EXPECT_TRUE(Holds<CastIsFinished>(*cast, *from));
  handler.Now = 13.0f;
  EXPECT_FALSE(Holds<CastCooldownTimeFinished>(*from, *cast)) << "2 s since the cast, not more";
  handler.Now = 13.5f;
  EXPECT_TRUE(Holds<CastCooldownTimeFinished>(*from, *cast));

  // Entered again: the earlier cast no longer counts.
  handler.Enter(*cast, 14.0f);
  EXPECT_FALSE(Holds<CastIsFinished>(*cast, *from));
  // At 14 the cast dated 11 lies 3 s back, more than the cooldown of 2, so it is the unfinished
  // new visit that refuses.
  EXPECT_FALSE(Holds<CastCooldownTimeFinished>(*from, *cast));

  // A plain state's record is no cast record.
  to->SetConfig(std::make_shared<SpecialAttackStateConfig>());
  EXPECT_THROW(HoldsInto<CooldownTimeFinished>(), InvalidCastError);
  EXPECT_THROW(Holds<CastFinished>(*to, *from), InvalidCastError);
  // The two decisions agree on a cast state but part here: CastFinished throws for a state without
  // a cast record, CastIsFinished answers false.
  EXPECT_FALSE(Holds<CastIsFinished>(*to, *from));
}

TEST_F(NpcDecisionsTest, BodyMovementAndPlayerDecisionsReadTheirComponents) {
  body.Health = 0.5f;
  toConfig->Threshold = 0.5f;
  EXPECT_TRUE(HoldsInto<HPLowerDecision>());
  // The threshold itself counts as low, so 0.5 held above and 0.51 does not.
  body.Health = 0.51f;
  EXPECT_FALSE(HoldsInto<HPLowerDecision>());
  body.Health = 0.999f;
  EXPECT_TRUE(HoldsInto<NotFullHPDecision>());
  body.Health = 1.0f;
  EXPECT_FALSE(HoldsInto<NotFullHPDecision>());

  EXPECT_FALSE(HoldsInto<IsStunDecision>() || HoldsInto<IsDeadDecision>() || HoldsInto<IsDeadFromStartDecision>());
  body.Stunned = body.Dead = body.DeadFromStart = true;
  EXPECT_TRUE(HoldsInto<IsStunDecision>() && HoldsInto<IsDeadDecision>() && HoldsInto<IsDeadFromStartDecision>());

  EXPECT_FALSE(HoldsInto<TargetReachedDecision>());
  movement.Reached = true;
  EXPECT_TRUE(HoldsInto<TargetReachedDecision>());
  fromConfig->MaxStuck = 3.0f;
  // Stuck for exactly the allowed 3 s is not yet too long.
  movement.Stuck = 3.0f;
  EXPECT_FALSE(HoldsInto<IsStuckDecision>());
  movement.Stuck = 3.5f;
  EXPECT_TRUE(HoldsInto<IsStuckDecision>());

  // No player: nothing found, nobody dead.
  EXPECT_FALSE(HoldsInto<FindPlayerDecision>());
  EXPECT_FALSE(HoldsInto<DeadPlayerDecision>());
  // The group's call for aggression is enough by itself, even with no player in the world.
  group.Need = true;
  EXPECT_TRUE(HoldsInto<FindPlayerDecision>());
  group.Need = false;
  testsupport::CharacterIsland isle(world);
  PlacePlayer(isle, testsupport::CharacterIsland::kStart + engine::Vector3{3.0f, 0.0f, 0.0f});
  EXPECT_FALSE(HoldsInto<FindPlayerDecision>());
  // The player now stands 3 units away and was still not found: being near is not enough. Hearing
  // or sight must report it, and either one will do.
  sensing->Hears = true;
  EXPECT_TRUE(HoldsInto<FindPlayerDecision>());
  sensing->Hears = false;
  sensing->Sees = true;
  EXPECT_TRUE(HoldsInto<FindPlayerDecision>());
  EXPECT_FALSE(HoldsInto<DeadPlayerDecision>());
  EXPECT_TRUE(HoldsInto<EmptyDecision>());

  // Without the NPC's inputs nothing that reads them holds.
  c.DecisionInputs = nullptr;
  // Health 0 lies under the threshold of 0.5, and Dead and Reached are still set from above, so
  // the first three decisions would hold if the inputs were present.
  body.Health = 0.0f;
  EXPECT_FALSE(HoldsInto<HPLowerDecision>() || HoldsInto<IsDeadDecision>() || HoldsInto<TargetReachedDecision>() ||
               HoldsInto<AfterDamageDecision>());
}

}  // namespace
}  // namespace cairn
