// An enemy's swing on the character test island reaches the player's health through the logic's
// damage command, with both cores agreeing after every hit.

#include <gtest/gtest.h>

#include "client/ai/body/simple_attacker.h"
#include "client/character/player_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::CharacterIsland;

// Sets a SimpleAttacker on a controlled player of the character island and strikes by calling
// Attack directly, with no swing played. The player's health is read back from the logic after
// each strike, and the cores are compared. The fixture adds nothing to the engine's own.
class SimpleAttackerIslandTest : public engine::test::EngineTest {};

TEST_F(SimpleAttackerIslandTest, HitsLowerThePlayersHealthThroughTheDamageCommand) {
  CharacterIsland isle(world);
  engine::GameObject& playerObject = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  PlayerController* player = playerObject.GetComponent<PlayerController>();
  ASSERT_NE(player, nullptr);

  engine::GameObject& crab = world.CreateObject("Crab");
  crab.GetTransform().SetPosition(CharacterIsland::kStart + engine::Vector3{0.0f, 0.0f, 1.0f});
  engine::Animator& anim = crab.AddComponent<engine::Animator>();
  // Just the parameters for the attack and an idle state. No clip event can strike here, so each
  // hit comes from the loop below.
  anim.SetController(engine::ReadAnimatorController(R"({"name": "Bot",
    "parameters": [{"name": "AttackID", "type": "int"}, {"name": "AttackSpeed", "type": "float"}],
    "clips": [{"name": "Idle", "length": 1}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}}]})",
                                                    {}));
  Weapon claw;
  claw.PhysD = 7.0f;
  claw.Accuracy = 1000.0f;
  claw.ApS = 1.0f;
  SimpleAttacker attacker;
  attacker.Init(anim, claw, AttackInfo{}, nullptr, "crab_name", &crab.GetTransform());
  attacker.SetInputs(true, player);

  Commands& commands = isle.Game.Facade();
  // Reads the stat anew on each call, so it shows the logic's value at that moment.
  const auto health = [&] { return MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::Health); };
  float before = health();
  ASSERT_GT(before, 0.0f);
  int hits = 0;
  for (int i = 0; i < 3; ++i) {
    if (attacker.Attack()) {
      ++hits;
      EXPECT_LT(health(), before);
    } else {
      EXPECT_EQ(health(), before);  // a refused hit (a dodge) leaves the health
    }
    // Taken again after each try, so every strike is measured against the health just before it.
    before = health();
    EXPECT_TRUE(isle.Game.CoresAgree()) << i;
  }
  // Without this, three refused hits in a row would pass the loop.
  EXPECT_GT(hits, 0);
  // Refused strikes are counted too, so the total is the number of calls.
  EXPECT_EQ(attacker.AttackCount, 3);
}

}  // namespace
}  // namespace cairn
