// An NPC made of the enemy body, the NPC model, the attack handler and the visuals swings in a
// loop at the player on the character test island: every blow reaches the player's health
// through the logic's damage command, and so does a real throw's landing, with both cores
// agreeing after every hit.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/client/ai/npc/npc_blow_watch.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/client/npc_rig.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::CharacterIsland;

// The NPC stands where it was placed.
class Standing final : public INpcMovementView {
 public:
  engine::Vector3 Velocity() const override { return {}; }
  bool IsRunningMovement() const override { return false; }
  float MovingSpeedRatio() const override { return 1.0f; }
  float RotationAngle() const override { return 0.0f; }
};

class AttackHandlerIslandTest : public engine::test::EngineTest {};

TEST_F(AttackHandlerIslandTest, AnNpcSwingingInALoopHurtsThePlayerOnlyThroughTheDamageCommand) {
  CharacterIsland isle(world);
  engine::GameObject& playerObject = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  ASSERT_NE(playerObject.GetComponent<PlayerController>(), nullptr);
  testsupport::AttackEventsHeard heard;
  isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&testsupport::AttackEventsHeard::OnRun>(&heard));

  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  InstallNpcModelTemplate(world);
  testsupport::PlacedBot npc =
      testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", CharacterIsland::kStart + engine::Vector3{0.0f, 0.0f, 1.0f});
  engine::GameObject& model = world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kNpcModelTemplatePath),
                                                &npc.Object->GetTransform());
  engine::Animator& anim = *model.GetComponent<engine::Animator>();
  AnimEventHandler& events = *model.GetComponent<AnimEventHandler>();
  testsupport::TestAITimer timer;
  AttackHandler attack(npc.Object->GetComponent<BotTemporaryEffectHandler>(), timer, events, *npc.Body);
  attack.Activate();
  // The attack state's numbers: the crab's own, aimed well (the crab's own accuracy lands only some).
  AttackInfo aimed = npc.Body->GetAttackInfo();
  aimed.Accuracy = 1000.0f;
  attack.SetAttackInfo(aimed);
  attack.EnableDamage();
  attack.SetTarget(&playerObject);
  attack.StartLoopAttack(npc.Object);
  Standing standing;
  NPCVisualHandler visuals(anim, timer, events, nullptr, standing, attack);
  visuals.Activate();
  visuals.SetTriggers("Attack", "");

  npctest::BlowWatch watch(isle.Game);
  ASSERT_GT(watch.Health, 0.0f);
  // After the handler's own: sees each blow once it has been dealt.
  events.AddAttackEvent([&] { watch.OnBlow(); });
  for (int frame = 0; frame < 400 && watch.Blows < 4; ++frame) {
    timer.Now += engine::test::kFrameSeconds;
    visuals.Update(engine::test::kFrameSeconds);
    Step();
  }
  EXPECT_EQ(watch.Blows, 4);
  EXPECT_EQ(attack.AttackCount(), 4);
  EXPECT_GT(watch.Hurt, 0);

  // A real throw: the request carries the hit rule; its landing on the player hurts the same way.
  attack.FinishLoopAttack();
  RunFor(1.0f);  // the last swing ends
  visuals.SetTriggers("Throw", "");
  attack.StartProjectileAttack({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt}, npc.Object);
  for (int frame = 0; frame < 90; ++frame) {
    visuals.Update(engine::test::kFrameSeconds);
    Step();
  }
  ASSERT_EQ(heard.Runs.size(), 1u);
  ASSERT_NE(heard.Runs[0].Processor, nullptr);
  int landings = 0;
  for (; landings < 5 && npctest::PlayerHealth(isle.Game) == watch.Health; ++landings) {
    heard.Runs[0].Processor->TryProcess(playerObject.GetTransform().Position());
    EXPECT_TRUE(isle.Game.CoresAgree()) << landings;
  }
  EXPECT_LT(npctest::PlayerHealth(isle.Game), watch.Health);
  EXPECT_TRUE(isle.Game.Failures().empty());
}

}  // namespace
}  // namespace cairn
