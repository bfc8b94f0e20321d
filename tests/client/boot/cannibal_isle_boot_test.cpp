// The cannibals' island as the shipped game brings a player there: the game's content as cairn
// installs it, the real start-up chain to home, a raft trip there through the travel commands,
// and the scene loader's road onto the island. Every enemy point of its map holds its enemy,
// made from its kind's own template and set up as an island mob; the warchief waits in the
// arena behind its gate and knows the roar's two spawn points; the effects of the warchief's
// specials are buffs the game puts on the player and on the warchief; and the player who walks
// in through the gap has the gate's leaf come down behind them and the warchief on them. Both cores agree
// after every command, and nothing logs an error.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/character/effects/temporary_effects.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/doors.h"
#include "client/world/minimap/location_screen_tool.h"
#include "client/world/population/arena_island_scene.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr const char* kIsland = "cannibal_isle";

class CannibalIsleBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    // Onto the global map, where the islands come up at the location generator's first tick;
    // on foot from home there, and the loading scene onto the island.
    ASSERT_TRUE(game.WalkTo(kIsland));
    ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(*game.cmd)->IsOnLocationIgnoreSubLocations(kIsland));
    ASSERT_EQ(world.ActiveScene().Name, kArenaIslandScene);
    // The global map's own screen answered the loader's ask for it; the islands that came up
    // were announced there in their pop-up: nothing is logged.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    StepFrames(2);  // the enemies start
  }

  // The island's mobs by their enemy's id.
  std::multimap<std::string, IslandMob*> Mobs() {
    std::multimap<std::string, IslandMob*> mobs;
    for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) mobs.emplace(mob->GetConfigId(), mob);
    return mobs;
  }
  CannibalWarchiefAI& Warchief() {
    const std::vector<CannibalWarchiefAI*> bosses = world.FindObjectsOfType<CannibalWarchiefAI>();
    EXPECT_EQ(bosses.size(), 1u);
    return *bosses.front();
  }
  static bool HasEffect(const ITemporaryEffectHandler& handler, const std::string& id) {
    for (const ActiveBuff& active : handler.GetActiveEffects()) {
      if (active.Buff != nullptr && active.Buff->Id == id) return true;
    }
    return false;
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(CannibalIsleBootTest, TheCannibalsAndTheWarchiefStandOnTheIslandMadeFromTheirKindsTemplates) {
  // What each enemy of the island is made of: its kind's AI with the kind's own settings.
  const struct {
    const char* enemy;
    size_t count;
    std::function<bool(engine::GameObject&)> made;
  } cases[] = {
      {"cannibal_warchief", 1, [](engine::GameObject& o) {
        const auto* ai = o.GetComponent<CannibalWarchiefAI>();
        return ai != nullptr && ai->_statesConfig == CannibalWarchiefSettings() && ai->HasStarted() &&
               &o.GetComponent<engine::Animator>()->Controller()->Controller() == CannibalWarchiefRig(o.GetWorld()).get();
       }},
      {"cannibal_tank", 1, [](engine::GameObject& o) {
         const auto* ai = o.GetComponent<CannibalTankAI>();
         return ai != nullptr && ai->_statesConfig == CannibalTankSettings() && ai->HasStarted();
       }},
      {"cannibal_shaman", 2, [](engine::GameObject& o) {
         const auto* ai = o.GetComponent<BotAi>();
         return ai != nullptr && ai->_statesConfig == ShamanStatesAsset() && ai->HasStarted();
       }},
      {"cannibal_beast", 1, [](engine::GameObject& o) {
         const auto* ai = o.GetComponent<BotAi>();
         return ai != nullptr && ai->_statesConfig == BeastStatesAsset() && ai->HasStarted();
       }},
  };
  const std::multimap<std::string, IslandMob*> mobs = Mobs();
  EXPECT_EQ(mobs.size(), 5u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enemy);
    const auto [from, to] = mobs.equal_range(c.enemy);
    EXPECT_EQ(static_cast<size_t>(std::distance(from, to)), c.count);
    for (auto it = from; it != to; ++it) {
      engine::GameObject& mob = it->second->GetGameObject();
      EXPECT_TRUE(it->second->IsAlive());
      const BotController* body = mob.GetComponent<BotController>();
      ASSERT_NE(body, nullptr);
      EXPECT_TRUE(body->IsSetUp()) << "the island set the enemy up";
      EXPECT_TRUE(c.made(mob));
    }
  }

  // The arena: the gate open with its trigger armed, the warchief idle with both spawn points.
  const std::vector<BossArenaDoor*> gates = world.FindObjectsOfType<BossArenaDoor>();
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_FALSE(gates[0]->PlayerEntered());
  EXPECT_TRUE(gates[0]->_triggerBoxCollider->Enabled());
  EXPECT_FALSE(gates[0]->_navMeshObstacle->Enabled());
  const Door* leaf = gates[0]->GetComponent<Door>();
  ASSERT_NE(leaf, nullptr) << "the gate's door moves its leaf";
  EXPECT_TRUE(leaf->IsOpened());
  EXPECT_GT(leaf->_doorTransform->Position().y, ArenaIslandLayout::kWallHeight) << "drawn up over the gap";
  CannibalWarchiefAI& boss = Warchief();
  EXPECT_EQ(boss.GetState(), "Idle");
  EXPECT_EQ(boss.GetSpawnPoints().size(), 2u);
  const Vector3 at = boss.GetTransform().Position();
  EXPECT_TRUE(std::abs(at.x) < ArenaIslandLayout::kSideWallX && at.z > ArenaIslandLayout::kSouthWallZ &&
              at.z < ArenaIslandLayout::kNorthWallZ)
      << "inside the arena";
  // The arena's location picture tool, as on every island: the minimap's background and scale.
  const LocationScreenTool* screen = world.FindObjectOfType<LocationScreenTool>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(RunUntil([&] { return screen->IsInitialized(); }, 10));
  EXPECT_FLOAT_EQ(screen->GetMiniMapScale(), 10.0f);
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(CannibalIsleBootTest, TheWarchiefsSpecialsPutTheirEffectsOnThePlayerAndOnTheWarchief) {
  CannibalWarchiefAI& boss = Warchief();
  const CannibalWarchiefAIStates& settings = *boss._statesConfig;
  // The effects of the heavy strike's cleave and of the battle roar.
  EXPECT_EQ(settings.HeavyStrikeStateConfig().EffectToApplyOnEnemyId, "bleeding_effect_boss");
  EXPECT_EQ(settings.BattleRoarStateConfig().SelfEffectId, "physpower_effect_boss");
  ITemporaryEffectHandler* player = boss.GetPlayerEffectHandler();
  ASSERT_NE(player, nullptr);
  const int before = game.commands;
  player->AddEffect(settings.HeavyStrikeStateConfig().EffectToApplyOnEnemyId);
  EXPECT_EQ(game.commands, before + 1);
  EXPECT_TRUE(HasEffect(*player, "bleeding_effect_boss"));
  ITemporaryEffectHandler* self = boss.EffectHandler();
  ASSERT_NE(self, nullptr);
  self->AddEffect(settings.BattleRoarStateConfig().SelfEffectId);
  EXPECT_TRUE(HasEffect(*self, "physpower_effect_boss"));
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(CannibalIsleBootTest, ThePlayerWalksInThroughTheGapTheGateShutsBehindAndTheWarchiefAttacks) {
  engine::GameObject& player = *game.Player();
  CannibalWarchiefAI& boss = Warchief();
  BossArenaDoor& gate = *world.FindObjectsOfType<BossArenaDoor>().front();
  // Straight north through the gap from just outside it.
  player.GetTransform().SetPosition({0.0f, 0.0f, ArenaIslandLayout::kSouthWallZ - 2.0f});
  StepFrames(2);
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0.0f).Axis(1, "Vertical", 1.0f));
  const bool inside = RunUntil([&] { return player.GetTransform().Position().z >= ArenaIslandLayout::kInside.z; }, 600);
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0.0f).Axis(1, "Vertical", 0.0f));
  ASSERT_TRUE(inside) << "at " << player.GetTransform().Position().x << ", " << player.GetTransform().Position().z;
  EXPECT_TRUE(gate.PlayerEntered());
  EXPECT_FALSE(gate._triggerBoxCollider->Enabled());
  EXPECT_TRUE(gate._navMeshObstacle->Enabled()) << "the gap is shut for the enemies outside";
  const Door& leaf = *gate.GetComponent<Door>();
  EXPECT_FALSE(leaf.IsOpened());
  EXPECT_TRUE(RunUntil([&] { return leaf._doorTransform->Position().y < ArenaIslandLayout::kWallHeight / 2 + 0.01f; }, 300))
      << "the leaf comes down into the gap";
  EXPECT_TRUE(RunUntil([&] { return boss.GetState() != "Idle"; }, 300)) << "the warchief hears the player";
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
