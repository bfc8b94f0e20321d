// An enemy defined without health (its maximum 0) as the choices that weigh its health read it:
// spent, its fraction 0 like a body at its end, never NaN. Beside it the same enemy with health,
// at full health, for the opposite answer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/state_machine_controller.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "tests/client/ai/bosses/tank_fixture.h"
#include "tests/client/ai/bosses/warchief_fixture.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using W = cannibal_warchief::WarchiefStates;

// Pairs a tank, a warchief and a shaman defined with health 0 with the same three at health 40,
// and checks that each one's health-driven choice comes out opposite. The definitions are built
// once, on the first call, and every later call shares them; their ids end in the health figure,
// which the test uses to pick a pair member. The fixture loads them into the island and installs
// the templates, then the test places all three enemies, runs the clock past the storm's cooldown
// and asks for each choice.
std::shared_ptr<Definitions> SpentDefinitions() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" + tank_test::TankRecord("tank_0", "0", "1.0") + ",\n" +
       tank_test::TankRecord("tank_40", "40", "1.0") + ",\n" +
       warchief_test::EnemyRecord("warchief_0", kCannibalWarchiefTemplatePath, "0", "0.5", "3.0") + ",\n" +
       warchief_test::EnemyRecord("warchief_40", kCannibalWarchiefTemplatePath, "40", "0.5", "3.0") + ",\n" +
       warchief_test::EnemyRecord("shaman_0", kShamanTemplatePath, "0", "0.5", "3.0") + ",\n" +
       warchief_test::EnemyRecord("shaman_40", kShamanTemplatePath, "40", "0.5", "3.0") + "]}"});
  return defs;
}

class SpentEnemyTest : public engine::test::EngineTest {
 protected:
  SpentEnemyTest() : isle(world, SpentDefinitions()) {
    InstallCannibalTankTemplate(world);
    InstallCannibalWarchiefTemplate(world);
    InstallCasterBeastTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
  }

  testsupport::CharacterIsland isle;
};

TEST_F(SpentEnemyTest, AnEnemyWithoutHealthReadsAsSpentInEveryChoiceThatWeighsItsHealth) {
  struct Case {
    const char* Hp;
    float Rate;
    bool Rages;   // the tank's rage, due at half health or less
    bool Storms;  // the warchief's blade storm, due at half health or less
    bool Spikes;  // the shaman's spikes, due at 30 % or less
  };
  // A plain division would give 0/0, which is NaN, for the first case; the expected rate is 0,
  // under every threshold. The second is 40/40 = 1, above them all.
  for (const Case& c : {Case{"0", 0.0f, true, true, true}, Case{"40", 1.0f, false, false, false}}) {
    SCOPED_TRACE(std::string("health ") + c.Hp);
    const std::string hp = c.Hp;

    testsupport::PlacedBot tank = testsupport::PlaceBot(world, kCannibalTankTemplatePath, "tank_" + hp, {-6, 0, -14});
    testsupport::PlacedBot warchief =
        testsupport::PlaceBot(world, kCannibalWarchiefTemplatePath, "warchief_" + hp, {6, 0, -14}, "", [](engine::GameObject& o) {
          CannibalWarchiefAI& ai = *o.GetComponent<CannibalWarchiefAI>();
          // The change goes into a copy, so the settings shared by other warchiefs keep their
          // values.
          auto settings = std::make_shared<CannibalWarchiefAIStates>(*CannibalWarchiefSettings());
          // The cooldown must outlast the storm's run, or the warchief refuses to start.
          settings->_bladestorm.CooldownTime = 5;
          settings->_bladestorm.HPThreshold = 0.5f;
          ai._statesConfig = settings;
          // Idle, Attack and Dead are required in the list; with the storm as the one special, the
          // choice below depends on it alone.
          ai.SetSpecialStates({W::BladeStorm, W::Idle, W::Attack, W::Dead});
        });
    testsupport::PlacedBot shaman =
        testsupport::PlaceBot(world, kShamanTemplatePath, "shaman_" + hp, {0, 0, -8}, "", [](engine::GameObject& o) {
          BotAi& ai = *o.GetComponent<BotAi>();
          ai._botStates = {{BotAllStates::Idle}, {BotAllStates::CastSpikes}, {BotAllStates::Dead}};
          auto settings = std::make_shared<AIStatesAsset>(*ai._statesConfig);
          settings->CastSpikesStateConfig.CooldownTime = 0;
          // This threshold is in percent, while the warchief's 0.5 is a fraction: the shaman
          // compares 0 or 100 with 30.
          settings->CastSpikesStateConfig.HPThreshold = 30;
          settings->CastSpikesStateConfig.Chance = -1;  // every roll passes
          ai._statesConfig = settings;
        });
    CannibalWarchiefAI& boss = *warchief.Object->GetComponent<CannibalWarchiefAI>();
    // At 60 frames a second this takes about 300 frames, well inside the limit of 1000. The tank
    // and shaman run through the same frames, which gives the tank time to rage.
    ASSERT_TRUE(RunUntil([&] { return boss.Timer() > 5.0f; }, 1000)) << "the storm's cooldown from the start";

    for (BotController* body : {tank.Body, warchief.Body, shaman.Body}) {
      EXPECT_FALSE(std::isnan(body->GetHealthRate()));
      EXPECT_EQ(body->GetHealthRate(), c.Rate);
      EXPECT_EQ(body->GetHealthPercent(), c.Rate * 100.0f);
    }
    // The tank weighs its rage on its own while it waits; it rages once in its life.
    CannibalTankAI& tankAi = *tank.Object->GetComponent<CannibalTankAI>();
    // The count is read instead of the current state, since a rage may already be over by now.
    EXPECT_EQ(tankAi.FsmController()->GetStateCastCount(new_ai::AIStateType::CastRage), c.Rages ? 1 : 0);
    // No frame runs between this change and the question below. The attack state makes the choice
    // itself every frame, so a step here could start the storm before the test asks.
    boss.ChangeState(W::Attack);
    EXPECT_EQ(boss.SwitchNextState(), c.Storms);
    EXPECT_EQ(boss.GetState(), c.Storms ? "BladeStorm" : "Attack");
    EXPECT_EQ(shaman.Object->GetComponent<BotAi>()->CheckNextState() == BotAllStates::CastSpikes, c.Spikes);

    // The next case places its enemies at the same spots, so these are removed first.
    for (const testsupport::PlacedBot* placed : {&tank, &warchief, &shaman}) world.Destroy(*placed->Object);
    StepFrames(1);
  }
  // A refused warchief logs an error, so an empty list also shows that both started.
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
