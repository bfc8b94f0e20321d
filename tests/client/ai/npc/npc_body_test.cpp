// A crab placed as the island's world objects place it, carrying the data-driven AI: the body's
// set-up hands its two variants to the state list, which prunes the template's states, and the
// controller starts on the default state with the components built from the body.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/any_state.h"
#include "client/character/components/selector.h"
#include "client/character/rendering/bot_health_bar.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using namespace npctest;

// The bundled definitions whose enemies take the states variant "npc_states" (idle and attack),
// with a spawn behaviour "npc_spawn" that starts in evade.
std::shared_ptr<Definitions> NpcDefinitions() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string from = R"("statesVariant": "\"\"")";
    const std::string to = R"("statesVariant": "\"npc_states\"")";
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    const auto end = text.rfind(']');
    if (end == std::string::npos) throw std::runtime_error("the bundled definitions are no list");
    return testsupport::GameDefinitionsFromText(text.substr(0, end) + R"(,
  {"TypeName": "CommonModules.BotStatesVariant", "Data": [
    {"id": "\"npc_states\"", "states": "[\"Idle\", \"Evade\", \"Attack\"]"}]},
  {"TypeName": "CommonModules.MobSpawnBehaviorVariants", "Data": [
    {"id": "\"npc_spawn\"", "availableStates": "[\"Evade\"]", "patrolDistance": "5.0", "disableDistance": "30.0"}]}
])");
  }();
  return defs;
}

class NpcBodyTest : public engine::test::EngineTest {
 protected:
  NpcBodyTest() : game(world, NpcDefinitions()) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
  }

  testsupport::LocalGame game;
  Journal log;
};

TEST_F(NpcBodyTest, TheBodysSetUpPrunesTheStatesAndTheNpcStartsOnItsDefault) {
  auto any = std::make_shared<AnyState>();
  auto idle = Make<IdleState>(log);
  auto evade = Make<EvadeState>(log);
  auto chase = Make<ChaseState>(log);
  auto attack = Make<AttackState>(log);
  auto toChase = Link(*evade, *chase);
  auto toAttack = Link(*evade, *attack);
  NpcAiStates* states = nullptr;
  StateController* controller = nullptr;
  const testsupport::PlacedBot crab =
      testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3}, "npc_spawn", [&](engine::GameObject& o) {
        states = &o.AddComponent<NpcAiStates>();
        states->SetAuthor([=] { return AuthoredStates{any, {idle, evade, chase, attack}}; });
        controller = &o.AddComponent<StateController>();
      });
  ASSERT_TRUE(crab.Body->IsSetUp());
  ASSERT_TRUE(states->IsReady());
  std::vector<std::string> names;
  for (const auto& s : states->States()) names.push_back(s->StateName());
  // The variant dropped chase; the spawn behaviour dropped idle and starts in evade.
  EXPECT_EQ(names, (std::vector<std::string>{"Any", "Evade", "Attack"}));
  EXPECT_EQ(states->DefaultState(), evade.get());
  EXPECT_EQ(TargetsOf(*evade), std::vector<std::string>{"Attack"});

  Step();
  ASSERT_TRUE(controller->IsInitialized());
  EXPECT_EQ(controller->CurrentState(), evade.get());
  StateControllerComponents& components = controller->Components();
  ASSERT_NE(components.PlayerTracker, nullptr);
  EXPECT_TRUE(components.Activity->IsActive());
  EXPECT_EQ(components.AllAIComponents,
            (std::vector<AIComponent*>{components.PlayerTracker, components.StateStatistics}));
  EXPECT_TRUE(components.PlayerTracker->IsActivated());

  *toAttack = true;
  Step();
  EXPECT_EQ(controller->CurrentState(), attack.get());
  EXPECT_EQ(attack->Enters, 1);
}

}  // namespace
}  // namespace cairn
