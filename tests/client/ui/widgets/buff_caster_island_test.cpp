// The buff caster's enemy casts on the character test island, in a developer build: the bundled
// player takes the mob as its enemy target, and the cast goes to the target's effect handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/ui/widgets/developer_views.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/buff_defs.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Stands in for the target's effect handler. It records the ids it is asked to add, and the other
// calls do nothing or give empty answers. It is a behaviour so that it can sit on the target's own
// object.
class EffectHandlerDouble final : public engine::Behaviour, public ITemporaryEffectHandler {
 public:
  void AddEffect(const std::string& id) override { Added.push_back(id); }
  void RemoveEffect(const std::string&) override {}
  int32_t GetEffectContainerID() const override { return -1; }
  void GetAttackWithEffects(AttackInfo&) override {}
  std::vector<ActiveBuff> GetActiveEffects() const override { return {}; }
  std::vector<std::string> Added;
};

TEST(BuffCasterOnTheIsland, AnEnemyCastGoesToTheCurrentTargetsEffectHandler) {
  // The buff caster works in developer builds only, so the flag is set while the harness is still
  // being configured.
  engine::test::EngineHarness h([](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = true; });
  testsupport::CharacterIsland isle(h.world);
  engine::GameObject& player = isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  h.driver.StepFrames(2);
  // The mob is put 1.5 units beside the player, and the step that follows lets the player pick it
  // as target. The ASSERT ends the test if that fails, since without a target the casts have
  // nowhere to go.
  isle.Target->GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3{1.5f, 0.0f, 0.0f});
  h.driver.Step(0.125f);
  ASSERT_EQ(PlayerController::Instance(h.world)->CurrentEnemyTarget(), isle.TargetAim);
  auto& handler = isle.TargetAim->GetGameObject().AddComponent<EffectHandlerDouble>();

  TestBuffCaster& caster = h.world.CreateObject("Caster").AddComponent<TestBuffCaster>();
  caster._periodDebuffs = {"poison"};
  // Each key goes down on one frame and up on the next, because the caster acts on release. K
  // casts the debuff set above and L the regeneration effect; five frames cover the whole script.
  engine::Input::Of(h.world).Play(engine::InputScript()
                                      .Key(1, engine::KeyCode::K, true)
                                      .Key(2, engine::KeyCode::K, false)
                                      .Key(3, engine::KeyCode::L, true)
                                      .Key(4, engine::KeyCode::L, false));
  h.driver.StepFrames(5);
  EXPECT_EQ(handler.Added, (std::vector<std::string>{"poison", "test_regeneration_effect_2"}));
  // Successful casts are logged as errors too, so these two lines are expected and are not
  // failures.
  EXPECT_EQ(h.TakeErrors(),
            (std::vector<std::string>{"Cast Effect On Enemy- poison", "Cast Effect On Enemy- test_regeneration_effect_2"}));
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
