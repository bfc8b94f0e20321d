// The bundled crab AI as the game reads it: its template document read, pruned by the states
// variant its enemy record names in the definitions, and built into a machine whose transitions
// and decisions run every late frame on the character test island. The crab idles, notices the
// player, chases it, strikes it and slams a telegraphed circle that fills before its blow lands,
// and dies of the player's blows: every hit on the player reaches its health only through the
// logic's damage command, every blow of the player is the logic's attack command, and both cores
// agree after every command. A top-down picture of the chase is saved for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/crab_npc_template.h"
#include "client/ai/npc/npc_ai_states.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/player_controller.h"
#include "engine/render/material.h"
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
// variant, with an accuracy that lands its swings (the bundled crab's land only some) and a
// shell the player's club breaks in a few blows.
std::shared_ptr<Definitions> WithAnNpcCrab() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
       testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"npc_crab\"")"},
                                       {R"("hp": "25")", R"("hp": "3")"},
                                       {R"("accuracy": "30")", R"("accuracy": "100")"},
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

// The marking shown under the crab, if one is.
BaseCastIndicator* ShownMarking(const engine::GameObject& crab) {
  for (CastIndicator* marking : crab.GetComponentsInChildren<CastIndicator>(true)) {
    if (marking->GetGameObject().ActiveInHierarchy()) return marking;
  }
  return nullptr;
}

float ProgressOf(const BaseCastIndicator& marking) {
  return marking.Material() != nullptr ? marking.Material()->GetFloat(BaseCastIndicator::Progress) : 0.0f;
}

TEST_F(CrabNpcTemplateTest, TheBundledCrabIdlesChasesStrikesSlamsAndDiesOfThePlayersBlows) {
  testsupport::CommandTally tally;
  CharacterIsland isle(world, WithAnNpcCrab());
  testsupport::TallyCommands(isle, tally);
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  ASSERT_TRUE(testsupport::ArmPlayer(isle, "wooden_club"));
  InstallCrabNpcTemplate(world);
  InstallCastMarkingTemplates(world);  // the slam's marking
  testsupport::InstallNpcStateRigTemplates(world);
  const auto asset = app.Resources().Load<NpcTemplateAsset>(kCrabNpcTemplatePath);
  ASSERT_NE(asset, nullptr);

  testsupport::NpcStateRigOptions options;
  options.ConfigId = "npc_crab";
  testsupport::NpcStateRig crab = testsupport::PlaceNpcWithStates(world, {-4.0f, 0.0f, -12.0f}, asset->Author(), options);
  crab.Agent->SetStoppingDistance(1.0f);
  StepFrames(2);
  ASSERT_TRUE(crab.Controller->IsInitialized());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});

  // The variant names five states (the any-state always stays): the rest goes, and every way
  // into it with it.
  EXPECT_EQ(NamesOf(crab.States->States()),
            (std::vector<std::string>{"Any", "Attack", "CastAreaAttack", "Follow", "Death", "Idle"}));
  for (const auto& state : crab.States->States()) {
    for (const auto& transition : state->Transitions()) {
      EXPECT_NE(transition->To()->StateName(), "Rest") << "from " << state->StateName();
    }
  }
  const auto current = [&] { return crab.Controller->CurrentState()->StateName(); };
  const auto crabAt = [&] { return crab.Bot.Object->GetTransform().Position(); };
  const auto apart = [&] { return Vector3::Distance(player.GetTransform().Position(), crabAt()); };
  StepFrames(30);
  EXPECT_EQ(current(), "Idle") << "the player is far";

  // The player walks south towards the crab until it is noticed, then stands; the crab chases it.
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", -1));
  for (int i = 0; i < 600 && current() == "Idle"; ++i) Step();
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  ASSERT_EQ(current(), "Attack");
  const float noticedFrom = apart();
  std::vector<Vector3> chase{crabAt()};
  for (int i = 0; i < 600 && apart() > 1.6f; ++i) {
    Step();
    chase.push_back(crabAt());
  }
  EXPECT_GT(noticedFrom, 3.0f) << "noticed from afar";
  EXPECT_LE(apart(), 1.6f) << "it caught up";

  // Its blows: a hit on the player always comes with a command since the last blow.
  const auto health = [&] { return testsupport::PlayerHealth(isle); };
  float before = health();
  int commandsBefore = tally.Commands;
  int blows = 0;
  int hurt = 0;
  crab.Events->AddAttackEvent([&] {
    ++blows;
    const float now = health();
    EXPECT_LE(now, before);
    if (now < before) {
      ++hurt;
      EXPECT_GT(tally.Commands, commandsBefore) << "blow " << blows << " hurt without the damage command";
    }
    before = now;
    commandsBefore = tally.Commands;
    EXPECT_TRUE(isle.Game.CoresAgree()) << blows;
  });

  // A few seconds of striking, then the slam: the circle fills for a second before its blow.
  for (int i = 0; i < 900 && current() != "CastAreaAttack"; ++i) Step();
  ASSERT_EQ(current(), "CastAreaAttack");
  EXPECT_GT(hurt, 0) << "it struck before it slammed";
  IState* slam = crab.Controller->CurrentState();
  const StatesRuntimeStatistics& statistics = *crab.Components().StateStatistics;
  const auto slams = [&] { return statistics.GetCastStateInfo(*slam)->CastTimes(); };
  int filling = 0;
  bool full = false;
  int blowsWhenFull = -1;
  const float healthBeforeSlam = health();
  for (int i = 0; i < 300 && slams() == 0; ++i) {
    Step();
    if (const BaseCastIndicator* marking = ShownMarking(*crab.Bot.Object)) {
      const float progress = ProgressOf(*marking);
      if (progress < 1.0f) ++filling;
      if (progress >= 1.0f && !full) {
        full = true;
        blowsWhenFull = blows;
      }
    }
  }
  ASSERT_EQ(slams(), 1);
  EXPECT_TRUE(full) << "the circle filled";
  EXPECT_GE(filling, 30) << "over about a second";
  EXPECT_EQ(blows, blowsWhenFull + 1) << "the slam's blow landed once the circle was full";
  EXPECT_LT(health(), healthBeforeSlam) << "the player stood in the circle";
  for (int i = 0; i < 300 && current() == "CastAreaAttack"; ++i) Step();
  EXPECT_EQ(current(), "Attack") << "back to striking";
  EXPECT_EQ(ShownMarking(*crab.Bot.Object), nullptr) << "the marking went back";

  // The player holds "Fire3" on the crab: each blow that lands is the logic's attack command.
  BotController& body = *crab.Bot.Body;
  body.GetAimingTarget()->SetOverrideReachDistance(CharacterIsland::kTargetReach);
  PlayerController& controller = *player.GetComponent<PlayerController>();
  ASSERT_TRUE(RunUntil([&] { return controller.CurrentEnemyTarget() == body.GetAimingTarget(); }, 120));
  engine::Input::Of(world).Play(InputScript().Press(1, "Fire3"));
  float crabHealth = body.Heath();
  int crabCommands = tally.Commands;
  int landed = 0;
  for (int i = 0; i < 6000 && !body.IsDead(); ++i) {
    Step();
    if (body.Heath() < crabHealth) {
      ++landed;
      EXPECT_GT(tally.Commands, crabCommands) << "a blow without the attack command";
      crabHealth = body.Heath();
      crabCommands = tally.Commands;
    }
  }
  engine::Input::Of(world).Play(InputScript().Release(1, "Fire3"));
  ASSERT_TRUE(body.IsDead());
  EXPECT_GT(landed, 0);
  for (int i = 0; i < 60 && current() != "Death"; ++i) Step();
  EXPECT_EQ(current(), "Death");
  EXPECT_GT(testsupport::PlayerHealth(isle), 0.0f);
  EXPECT_EQ(tally.Disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());

  const std::filesystem::path picture = isle.SaveTrail(chase, "crab_chases_the_player.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

}  // namespace
}  // namespace cairn
