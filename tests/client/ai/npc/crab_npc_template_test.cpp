// The bundled crab AI as the game reads it: its template document read, pruned by the states
// variant its enemy record names in the definitions, and built into a machine whose transitions
// and decisions run every late frame on the character test island: the crab idles, finds the
// player walking up, and strikes it, every blow reaching the player's health only through the
// logic's damage command with both cores agreeing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/crab_npc_template.h"
#include "client/ai/npc/npc_ai_states.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_island_probe.h"
#include "tests/support/client/npc_state_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::CharacterIsland;

// The bundled definitions and the bundled crab's record as "npc_crab", naming the bundled states
// variant, with an accuracy that lands its swings (the bundled crab's nearly all miss).
std::shared_ptr<Definitions> WithAnNpcCrab() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
       testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"npc_crab\"")"},
                                       {R"("accuracy": "0")", R"("accuracy": "100")"},
                                       {R"("statesVariant": "\"\"")", R"("statesVariant": "\"crab_npc\"")"}}) +
       "]}"});
  return defs;
}

std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<IState>>& states) {
  std::vector<std::string> names;
  for (const auto& state : states) names.push_back(state->StateName());
  return names;
}

class CrabNpcTemplateTest : public engine::test::EngineTest {};

TEST_F(CrabNpcTemplateTest, TheBundledCrabIsPrunedByItsVariantAndIdlesFindsAndStrikesThePlayer) {
  CharacterIsland isle(world, WithAnNpcCrab());
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  InstallCrabNpcTemplate(world);
  const auto asset = app.Resources().Load<NpcTemplateAsset>(kCrabNpcTemplatePath);
  ASSERT_NE(asset, nullptr);

  testsupport::NpcStateRigOptions options;
  options.ConfigId = "npc_crab";
  testsupport::NpcStateRig crab = testsupport::PlaceNpcWithStates(world, {-4.0f, 0.0f, -12.0f}, asset->Author(), options);
  crab.Agent->SetStoppingDistance(1.0f);
  StepFrames(2);
  ASSERT_TRUE(crab.Controller->IsInitialized());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});

  // The variant names four states (the any-state always stays): the rest goes, and every way
  // into it with it.
  EXPECT_EQ(NamesOf(crab.States->States()), (std::vector<std::string>{"Any", "Attack", "Follow", "Death", "Idle"}));
  for (const auto& state : crab.States->States()) {
    for (const auto& transition : state->Transitions()) {
      EXPECT_NE(transition->To()->StateName(), "Rest") << "from " << state->StateName();
    }
  }
  const auto current = [&] { return crab.Controller->CurrentState()->StateName(); };
  StepFrames(30);
  EXPECT_EQ(current(), "Idle") << "the player is far";

  // The player walks south towards the crab until it is found, then stands.
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", -1));
  for (int i = 0; i < 600 && current() == "Idle"; ++i) Step();
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  ASSERT_EQ(current(), "Attack");

  const auto health = [&] { return testsupport::PlayerHealth(isle); };
  float before = health();
  int blows = 0;
  int hurt = 0;
  crab.Events->AddAttackEvent([&] {
    ++blows;
    const float now = health();
    EXPECT_LE(now, before);
    if (now < before) ++hurt;
    before = now;
    EXPECT_TRUE(isle.Game.CoresAgree()) << blows;
  });
  for (int i = 0; i < 900 && blows < 3; ++i) Step();
  EXPECT_EQ(blows, 3);
  EXPECT_GT(hurt, 0);
  EXPECT_LE(Vector3::Distance(player.GetTransform().Position(), crab.Bot.Object->GetTransform().Position()), 1.6f);

  // Its body dies: the any-state's transition takes it.
  crab.Bot.Body->ForceDeath();
  for (int i = 0; i < 60 && current() != "Death"; ++i) Step();
  EXPECT_EQ(current(), "Death");
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

}  // namespace
}  // namespace cairn
