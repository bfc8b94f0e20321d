// The bundled player on the character test island with the effects installed: a hit shows a
// blood effect from the pool (and the next one reuses it once it switched off), and a buff
// ticks damage and then healing through the logic's commands, both cores agreeing throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/character/animation/animator_hashes.h"
#include "client/character/effects/effect_objects.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "core/executors/action.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace effects {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;
using Type = cairn::EffectsController::EffectType;

class EffectsOnIslandTest : public engine::test::EngineTest {
 protected:
  EffectsOnIslandTest() : isle(world) {
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    InstallEffectsContent(world);
    effects = &EffectsController::Instance(world);
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    controller = player->GetComponent<PlayerController>();
    handler = player->GetComponent<PlayerTemporaryEffectsHandler>();
    StepFrames(2);
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->GetHealth(); }
  bool Has(const char* buff) {
    for (const ActiveBuff& active : handler->GetActiveEffects()) {
      if (active.Buff != nullptr && active.Buff->Id == buff) return true;
    }
    return false;
  }
  // Waits for the buff's next tick and runs the buffs module's tick command, as the buff
  // ticking does every frame.
  void TickAfter(float seconds) {
    RunFor(seconds);
    ASSERT_TRUE(MemberOf<BuffsModuleCmd>(Cmd())->NeedTick());
    MemberOf<BuffsModuleCmd>(Cmd()).Tick();
  }

  CharacterIsland isle;
  EffectsController* effects = nullptr;
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  PlayerTemporaryEffectsHandler* handler = nullptr;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(EffectsOnIslandTest, AHitShowsBloodFromThePoolAndABuffTicksDamageAndHealing) {
  ASSERT_NE(handler, nullptr) << "the player template carries the handler";
  cairn::Damage blow;
  blow.PhysicalDamage = 6.0f;
  const float full = Health();
  ASSERT_TRUE(controller->Damage(blow, &isle.Target->GetTransform()));
  EXPECT_LT(Health(), full);
  std::vector<EffectObject*> blood = effects->PooledObjects(Type::Blood);
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_TRUE(blood.front()->GetGameObject().ActiveSelf());
  EXPECT_LT(Vector3::Distance(blood.front()->GetTransform().Position(), player->GetTransform().Position()), 0.01f);

  RunFor(2.6f);
  EXPECT_FALSE(blood.front()->GetGameObject().ActiveSelf());
  ASSERT_TRUE(controller->Damage(blow, &isle.Target->GetTransform()));
  EXPECT_EQ(effects->PooledObjects(Type::Blood), blood) << "the second hit's blood is the first one again";
  EXPECT_TRUE(blood.front()->GetGameObject().ActiveSelf());

  // Poison: 2 every 2 s, through the logic's crystal damage.
  handler->AddEffect("poison");
  ASSERT_TRUE(Has("poison"));
  const float poisoned = Health();
  TickAfter(2.05f);
  EXPECT_FLOAT_EQ(Health(), poisoned - 2.0f);

  // Regeneration pushes the poison out and heals 2 % of the maximum every second.
  handler->AddEffect("regeneration");
  EXPECT_FALSE(Has("poison"));
  const float healing = Health();
  const float max = MemberOf<PlayerHealthModuleCmd>(Cmd())->MaxHealthValue();
  TickAfter(1.05f);
  EXPECT_FLOAT_EQ(Health(), std::min(max, healing + 0.02f * max));

  EXPECT_GT(commands, 0);
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty()) << isle.Game.Failures().front();
}

TEST_F(EffectsOnIslandTest, TheHandlerHoldsThePlayerInStunAndKnockDownOnlyForThoseBuffs) {
  engine::Animator& anim = *player->GetComponentInChildren<engine::Animator>();
  handler->AddEffect("haste");
  Step();
  ASSERT_TRUE(Has("haste"));
  EXPECT_FALSE(anim.GetBool(AnimatorHashes::InStun)) << "a buff that is no stun";
  handler->UpdateInStun(true);
  Step();
  EXPECT_TRUE(anim.GetBool(AnimatorHashes::InStun));
  handler->UpdateInStun(false);
  handler->UpdateInKnockDown(true);
  Step();
  EXPECT_FALSE(anim.GetBool(AnimatorHashes::InStun));
  EXPECT_TRUE(anim.GetBool(AnimatorHashes::InKnockDown));
}

}  // namespace
}  // namespace effects
}  // namespace cairn
