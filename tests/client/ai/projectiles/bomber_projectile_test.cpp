// The thrown bomb: it lands on where its target stood, however fast it flies, burns its fuse
// filling its circle, explodes once, and a bomb still in flight after its life time just goes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/components/cast_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/client/ai/projectiles/projectile_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::EffectListener;

constexpr float kFixedStep = 0.02f;

class BomberProjectileTest : public engine::test::EngineTest {
 protected:
  BomberProjectileTest() : game(world) {
    InstallProjectileContent(world);
    InstallCastIndicatorTemplates(world);
    controller = &ProjectileController::Instance(world);
    target = &world.CreateObject("Target").GetTransform();
  }

  // A bomb thrown from `from` at the target standing at `at`, counting its callbacks.
  BomberProjectile& Throw(Vector3 from, Vector3 at) {
    target->SetPosition(at);
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->SpawnPosition = from;
    e->Target = target;
    e->Attack.Range = 1.5f;
    game.Root().GameEvents().PushEvent(*e);
    BomberProjectile* bomb = nullptr;
    for (const auto& p : controller->Pool()) {
      if (auto* b = dynamic_cast<BomberProjectile*>(p.Get()); b != nullptr && b->GetGameObject().ActiveSelf()) bomb = b;
    }
    EXPECT_NE(bomb, nullptr);
    burns = explosions = 0;
    bomb->SetOnStart([this] { ++burns; });
    bomb->SetOnFinish([this] { ++explosions; });
    return *bomb;
  }
  // Physics steps of 0.02 s, one a frame, while the bomb is on; how many ran.
  int StepWhileOn(BomberProjectile& bomb, int limit) {
    int steps = 0;
    while (bomb.GetGameObject().ActiveSelf() && steps < limit) {
      Step(kFixedStep);
      ++steps;
    }
    return steps;
  }

  testsupport::LocalGame game;
  ProjectileController* controller = nullptr;
  engine::Transform* target = nullptr;
  int burns = 0;
  int explosions = 0;
};

// A step of 0.2 (10 u/s at 0.02 s) or longer can pass the target beyond the landing distance;
// such a step ends on the target instead.
TEST_F(BomberProjectileTest, AFastBombLandsOnItsTargetInsteadOfFlyingPastIt) {
  struct Case {
    float speed;
    float distance;  // 0.1 past the last whole step for 10 u/s: never within 0.1 of the target
  };
  for (const Case c : {Case{10.0f, 5.1f}, Case{10.0f, 7.7f}, Case{25.0f, 7.3f}, Case{40.0f, 3.33f}}) {
    SCOPED_TRACE(c.speed);
    SCOPED_TRACE(c.distance);
    const Vector3 at{2.0f, 0.0f, 3.0f + c.distance};
    BomberProjectile& bomb = Throw({2.0f, 0.0f, 3.0f}, at);
    bomb._projectileSpeed = c.speed;
    const int flight = static_cast<int>(c.distance / (c.speed * kFixedStep)) + 1;
    const int steps = StepWhileOn(bomb, 2000);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(burns, 1);
    EXPECT_EQ(bomb.FakePosition(), at);
    EXPECT_EQ(bomb.GetTransform().Position(), at) << "held on the target while it burns";
    // The flight, the 2 s fuse, and a step or two of the frame loop's own rounding.
    EXPECT_NEAR(steps, flight + 100, 3);
  }
}

TEST_F(BomberProjectileTest, ItBurnsTwoSecondsFillingItsCircleAndExplodesOnce) {
  EffectListener blasts;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&EffectListener::On>(&blasts));
  BomberProjectile& bomb = Throw({0, 1.5f, 0}, {0, 0, 4});  // 0.4 s of flight, downward
  CastIndicator* circle = bomb._castIndicator.Get();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(&circle->GetTransform().Parent()->GetGameObject(), &bomb.GetGameObject()) << "the copy's own circle";
  EXPECT_FALSE(circle->GetGameObject().ActiveSelf()) << "hidden in flight";
  EXPECT_NEAR(circle->GetTransform().LossyScale().x, 1.1f * 1.5f, 1e-4f) << "the blast radius";

  while (burns == 0 && bomb.GetGameObject().ActiveSelf()) Step(kFixedStep);
  EXPECT_TRUE(bomb.IsBurnStarted());
  EXPECT_TRUE(circle->GetGameObject().ActiveSelf());
  EXPECT_NEAR(Vector3::Dot(circle->GetTransform().Rotation() * Vector3::Forward(), Vector3::Up()), 1.0f, 1e-4f)
      << "it lies flat on the ground, its face up";
  for (int i = 0; i < 49; ++i) Step(kFixedStep);
  EXPECT_NEAR(bomb.GetNormalizedProgress(), 0.5f, 0.02f);
  EXPECT_NEAR(circle->Material()->GetFloat(BaseCastIndicator::Progress), 0.5f, 0.02f);
  EXPECT_EQ(explosions, 0);

  StepWhileOn(bomb, 60);
  EXPECT_FALSE(bomb.GetGameObject().ActiveSelf());
  EXPECT_GE(bomb.GetNormalizedProgress(), 1.0f);
  EXPECT_EQ(burns, 1);
  EXPECT_EQ(explosions, 1);
  ASSERT_EQ(blasts.Effects.size(), 1u);
  EXPECT_EQ(blasts.Effects[0].Type, EffectsController::EffectType::BombBlast);
  EXPECT_EQ(blasts.Effects[0].SpawnPosition, Vector3(0, 0, 4));
  RunFor(1.0f);
  EXPECT_EQ(explosions, 1) << "an inactive bomb gets no further steps";
  EXPECT_EQ(blasts.Effects.size(), 1u);
}

TEST_F(BomberProjectileTest, ABombStillInFlightAfterTenSecondsGoesWithoutExploding) {
  BomberProjectile& bomb = Throw({0, 0, 0}, {0, 0, 500});
  ASSERT_EQ(bomb.lifeTime, BomberProjectile::kDefaultLifeTime) << "0 on its template";
  for (int i = 0; i < 495; ++i) Step(kFixedStep);
  EXPECT_TRUE(bomb.GetGameObject().ActiveSelf());
  StepWhileOn(bomb, 10);
  EXPECT_FALSE(bomb.GetGameObject().ActiveSelf());
  EXPECT_EQ(burns + explosions, 0);
  EXPECT_NEAR(bomb.FakePosition().z, 100.0f, 0.5f);
}

}  // namespace
}  // namespace cairn
