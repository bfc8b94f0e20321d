// The bundled crab as its template places it: the set-up initialises the template's own attacker
// and mover, and only a body steered by a bot AI drives them: it swings at its target about once
// a second (the first swing at once) and turns towards its mover's point. Its health bar shows
// the body's health.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/selector.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

class CrabTemplateTest : public engine::test::EngineTest {
 protected:
  CrabTemplateTest() : game(world) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    target = &world.CreateObject("Target").AddComponent<testsupport::RecordingDamageable>();
    target->GetTransform().SetPosition({2, 0, 4});
  }

  struct Crab {
    testsupport::PlacedBot Placed;
    BotAttacker* Attacker = nullptr;
    BotMover* Mover = nullptr;
    engine::Animator* Anim = nullptr;
  };
  Crab Place(bool withAi) {
    Crab crab;
    crab.Placed = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3}, "", [&](engine::GameObject& o) {
      if (withAi) o.AddComponent<testsupport::RecordingBotAi>();
    });
    crab.Attacker = crab.Placed.Object->GetComponent<BotAttacker>();
    crab.Mover = crab.Placed.Object->GetComponent<BotMover>();
    crab.Anim = crab.Placed.Object->GetComponent<engine::Animator>();
    return crab;
  }

  testsupport::LocalGame game;
  testsupport::RecordingDamageable* target = nullptr;
};

TEST_F(CrabTemplateTest, SetupInitialisesTheTemplatesAttackerAndMover) {
  Crab crab = Place(false);
  ASSERT_NE(crab.Attacker, nullptr);
  ASSERT_NE(crab.Mover, nullptr);
  const BotController& body = *crab.Placed.Body;
  EXPECT_EQ(crab.Attacker->Attacker.CurrentAttackInfo().PhysD, body.GetEnemyConfig()->PhysD);
  EXPECT_EQ(crab.Attacker->Attacker.CurrentAttackInfo().ApS, body.GetEnemyConfig()->ApS);
  EXPECT_EQ(crab.Attacker->Attacker.GetWeaponType(), ItemType::Hands);
  EXPECT_EQ(crab.Mover->Mover.MoveStats().AnimSens, 7.0f);
  EXPECT_EQ(crab.Mover->Mover.MoveStats().MoveSpeed, body.GetEnemyConfig()->MoveSpeed);
  // Facing kept: the point one unit ahead.
  const Vector3 ahead = body.GetTransform().Position() + body.GetTransform().Forward();
  EXPECT_LT(Vector3::Distance(crab.Mover->Mover.GetTargetPos(), ahead), 1e-5f);
  // A clip's blow with the template's attacker reaches its target.
  crab.Attacker->Attacker.SetInputs(true, target);
  crab.Placed.Body->SendEvent();
  ASSERT_EQ(target->Hits.size(), 1u);
  EXPECT_EQ(target->Attackers[0], &body.GetTransform());
}

TEST_F(CrabTemplateTest, OnlyABodySteeredByABotAiSwingsAndTurns) {
  for (const bool withAi : {false, true}) {
    SCOPED_TRACE(withAi ? "with a bot AI" : "without one");
    target->Hits.clear();
    Crab crab = Place(withAi);
    const engine::Quaternion facing = crab.Placed.Body->GetTransform().Rotation();
    crab.Attacker->Attacker.SetInputs(true, target);
    crab.Mover->Mover.SetInputs(0.0f, crab.Placed.Body->GetTransform().Position() + Vector3{5, 0, 0}, 0.0f);
    // The 0.8 s swing lands its blow at 0.45 s and waits 0.2 s after it: one blow a second.
    RunFor(2.6f);
    const float turned = engine::Quaternion::Angle(facing, crab.Placed.Body->GetTransform().Rotation());
    if (withAi) {
      EXPECT_EQ(target->Hits.size(), 3u);
      EXPECT_FLOAT_EQ(crab.Anim->GetFloat("AttackSpeed"), 1.0f);
      EXPECT_NEAR(crab.Attacker->Attacker.AttackRateTime(), 0.2f, 1e-4f);
      EXPECT_GT(turned, 80.0f);
    } else {
      EXPECT_TRUE(target->Hits.empty());
      EXPECT_FALSE(crab.Anim->GetBool("isAttack"));
      EXPECT_FALSE(crab.Anim->GetCurrentAnimatorStateInfo(1).IsTag("Stoped"));
      EXPECT_EQ(turned, 0.0f);
    }
    world.DestroyImmediate(*crab.Placed.Object);
    Step();
  }
}

TEST_F(CrabTemplateTest, APlacedCrabsBarShowsItsHealthAndHidesOnceItsCorpsesStripHasRunOut) {
  Crab crab = Place(false);
  Step();
  const auto* controller = crab.Placed.Object->GetComponent<BotHealthBarController>();
  ASSERT_NE(controller, nullptr);
  SpriteRendererHealthBar* bar = controller->Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(&bar->GetTransform().Parent()->GetGameObject(), crab.Placed.Object);
  EXPECT_FLOAT_EQ(bar->Health()->FillAmount(), 1.0f);
  BotController& body = *crab.Placed.Body;
  const float max = body.MaxHealth();
  cairn::Damage blow;
  blow.PhysicalDamage = max / 5;
  body.Damage(blow, nullptr);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(bar->Damage()->FillAmount(), 1.0f);  // the strip holds
  EXPECT_NEAR(bar->Health()->FillAmount(), 0.8f, 0.05f);
  RunFor(2.0f);
  EXPECT_NEAR(bar->Damage()->FillAmount(), 0.8f, 0.01f);
  EXPECT_TRUE(bar->GetGameObject().ActiveSelf());

  blow.PhysicalDamage = max;
  body.Damage(blow, nullptr);
  Step();
  EXPECT_TRUE(bar->GetGameObject().ActiveSelf());  // while the strip runs down
  RunFor(2.0f);
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn
