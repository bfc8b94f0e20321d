// The run-path projectiles hand the point they end at to their hit rule and let go of it: the
// straight shot after distance / speed, lifted by its fly offset; the area throw after at least
// a second, with a circle of the rule's Range at the target (none and no hit for a show throw).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/ai/projectiles/run_projectiles.h"
#include "client/character/components/cast_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/client/ai/projectiles/projectile_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::EffectListener;
using testsupport::RecordingProcessor;

constexpr float kFixedStep = 0.02f;

class RunProjectilesTest : public engine::test::EngineTest {
 protected:
  RunProjectilesTest() : game(world) {
    InstallProjectileContent(world);
    InstallCastIndicatorTemplates(world);
    controller = &ProjectileController::Instance(world);
  }

  // P must be the class the controller uses for the given type, since the projectile is found by
  // its class. An earlier P has to have ended first: with two active, the later one in the pool
  // would be returned.
  template <class P>
  P& Run(ProjectileType type, float speed, Vector3 from, Vector3 to, std::shared_ptr<IProjectileProcessor> processor,
         std::optional<Vector3> offset = std::nullopt) {
    game.Root().GameEvents().PushEvent(RunProjectileEvent{type, speed, from, to, std::move(processor), offset});
    P* found = nullptr;
    for (const auto& p : controller->Pool()) {
      // Pooled projectiles stay in the list after they end, so the active check is what tells this
      // launch from finished ones.
      if (auto* run = dynamic_cast<P*>(p.Get()); run != nullptr && run->GetGameObject().ActiveSelf()) found = run;
    }
    EXPECT_NE(found, nullptr);
    // The callbacks are attached after the launch, so they count only what happens from here on.
    starts = finishes = 0;
    found->SetOnStart([this] { ++starts; });
    found->SetOnFinish([this] { ++finishes; });
    return *found;
  }
  // Physics steps while the projectile is on; how many ran.
  int StepWhileOn(const engine::Behaviour& p, int limit) {
    // The limit ends the loop for a projectile that never turns off; the count returned is then
    // the limit itself.
    int steps = 0;
    for (; p.GetGameObject().ActiveSelf() && steps < limit; ++steps) Step(kFixedStep);
    return steps;
  }

  testsupport::LocalGame game;
  ProjectileController* controller = nullptr;
  int starts = 0;
  int finishes = 0;
};

TEST_F(RunProjectilesTest, AStraightShotEndsAfterItsDistanceOverItsSpeedAtItsFlyHeight) {
  auto rule = std::make_shared<RecordingProcessor>();
  const Vector3 from{1, 0, 1};
  const Vector3 to{1, 0, 9};
  FixedHeightProjectile& shot = Run<FixedHeightProjectile>(ProjectileType::Arrow, 8.0f, from, to, rule, Vector3{0, 2, 0});
  EXPECT_EQ(shot._projectileTransform->Position(), from + Vector3(0, 2, 0));
  // The pushed event was a temporary, so the two owners left are this test and the flight.
  EXPECT_EQ(rule.use_count(), 2) << "the flight keeps its rule";
  EXPECT_NEAR(StepWhileOn(shot, 100), 50, 1) << "8 units at 8 u/s";
  ASSERT_EQ(rule->Landings.size(), 1u);
  // One step covers 8 * 0.02 = 0.16 units, just under the tolerance.
  EXPECT_LT(Vector3::Distance(rule->Landings[0], to + Vector3(0, 2, 0)), 0.17f) << "within a step, the offset included";
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(rule.use_count(), 1) << "and lets go of it once it landed";

  // Without a rule it flies and hits nothing.
  FixedHeightProjectile& again = Run<FixedHeightProjectile>(ProjectileType::Arrow, 8.0f, from, to, nullptr);
  // The finished shot went back to the pool and is used again, so state left from the first flight
  // would show here.
  EXPECT_EQ(&again, &shot);
  StepWhileOn(again, 100);
  // One, not two, because Run cleared the counter.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(rule->Landings.size(), 1u);
}

TEST_F(RunProjectilesTest, AnAreaThrowLastsAtLeastASecondWithItsCircleAtTheTarget) {
  struct Case {
    float distance;
    float speed;
    float seconds;
  };
  // 0.5 / 10 = 0.05 s is raised to 1 s, 12 / 6 gives 2 s as it is, and a throw onto its own start
  // still takes 1 s.
  for (const Case c : {Case{0.5f, 10.0f, 1.0f}, Case{12.0f, 6.0f, 2.0f}, Case{0.0f, 4.0f, 1.0f}}) {
    SCOPED_TRACE(c.distance);
    auto rule = std::make_shared<RecordingProcessor>(2.5f);
    const Vector3 from{0, 0, 0};
    const Vector3 to{0, 0, c.distance};
    TargetAreaProjectile& thrown = Run<TargetAreaProjectile>(ProjectileType::Remains, c.speed, from, to, rule);
    EXPECT_FLOAT_EQ(thrown.TargetTime(), c.seconds);
    CastIndicator& circle = *thrown._castIndicator;
    EXPECT_TRUE(circle.GetGameObject().ActiveSelf());
    EXPECT_EQ(circle.GetTransform().Position(), to);
    EXPECT_NEAR(circle.GetTransform().LossyScale().x, 1.1f * 2.5f, 1e-4f);
    // Half the flight: 25 steps for one second, 50 for two.
    for (int i = 0; i < static_cast<int>(c.seconds / kFixedStep) / 2; ++i) Step(kFixedStep);
    EXPECT_NEAR(circle.Material()->GetFloat(BaseCastIndicator::Progress), 0.5f, 0.03f);
    EXPECT_GT(thrown._projectileTransform->Position().y, 3.9f) << "at the top of its arc";
    EXPECT_NEAR(StepWhileOn(thrown, 500), c.seconds / kFixedStep / 2, 2);
    ASSERT_EQ(rule->Landings.size(), 1u);
    // Within a step of the arc's end (the step times add up to a hair short of the flight).
    const float step = kFixedStep / c.seconds;
    // For 12 units in 2 s a step is 0.01 of the flight, so z may be 0.12 short. The small constant
    // keeps the zero-distance case from asking for an exact match.
    EXPECT_NEAR(rule->Landings[0].z, to.z, c.distance * step + 1e-4f);
    // Height follows 4 * sin(pi * t), so one step before the end of a 1 s flight it is still about
    // 0.25.
    EXPECT_NEAR(rule->Landings[0].y, 0.0f, 4.0f * std::sin(step * std::numbers::pi_v<float>) + 1e-4f);
    EXPECT_EQ(finishes, 1);
  }
}

TEST_F(RunProjectilesTest, RemainsBurstWhereTheyLandAndOtherThrowsShowNothing) {
  EffectListener bursts;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&EffectListener::On>(&bursts));
  auto rule = std::make_shared<RecordingProcessor>();
  StepWhileOn(Run<TargetAreaProjectile>(ProjectileType::Remains, 10.0f, {0, 0, 0}, {0, 0, 6}, rule), 200);
  ASSERT_EQ(bursts.Effects.size(), 1u);
  EXPECT_EQ(bursts.Effects[0].Type, EffectsController::EffectType::Remains);
  // 6 units at 10 u/s is stretched to 1 s, so a step is 0.12 units. The arc's leftover height of
  // up to 0.25 would break this bound, so the burst must not keep it.
  EXPECT_LT(Vector3::Distance(bursts.Effects[0].SpawnPosition, {0, 0, 6}), 0.125f) << "on the ground, within a step";
  StepWhileOn(Run<TargetAreaProjectile>(ProjectileType::PlayerProjectile, 10.0f, {0, 0, 0}, {0, 0, 6}, rule), 200);
  // Both throws share the rule: the second one landed too, only without an effect.
  EXPECT_EQ(rule->Landings.size(), 2u);
  EXPECT_EQ(bursts.Effects.size(), 1u);
}

TEST_F(RunProjectilesTest, AShowThrowWithoutARuleDrawsNoCircleAndHitsNothing) {
  TargetAreaProjectile& thrown = Run<TargetAreaProjectile>(ProjectileType::Remains, 10.0f, {0, 0, 0}, {0, 0, 15}, nullptr);
  // The indicator object is still there, but scaled to nothing, as there is no rule to give a
  // Range.
  EXPECT_EQ(thrown._castIndicator->GetTransform().LossyScale(), Vector3(0, 0, 0));
  StepWhileOn(thrown, 200);
  EXPECT_FALSE(thrown.GetGameObject().ActiveSelf());
  EXPECT_EQ(finishes, 1);
}

}  // namespace
}  // namespace cairn
