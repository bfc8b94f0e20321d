// The boss arena's parts on the character test island: the add spawn points' queue and release,
// which bodies shut the gate, the warchief's death that opens it, and where a corpse lies while
// the fight is on.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/world/mobs/add_mob.h"
#include "core/defs/definitions.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/client/ai/bosses/warchief_fixture.h"
#include "tests/support/client/boss_arena_stand_ins.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::BossArena;
using testsupport::CharacterIsland;

std::shared_ptr<Definitions> ArenaPartsDefinitions() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
       warchief_test::EnemyRecord("cannibal_brute", kCannibalWarchiefAddTemplatePath, "5", "0.1", "8.0") + "]}"},
      {testsupport::InPlaceOfBundledEnemy("cannibal_warchief", warchief_test::EnemyRecord("cannibal_warchief", kCannibalWarchiefTemplatePath, "10", "0.5", "3.0")),
       testsupport::InPlaceOfBundledEnemy("cannibal_shaman", warchief_test::EnemyRecord("cannibal_shaman", kCannibalWarchiefAddTemplatePath, "5", "0.1", "8.0"))});
  return defs;
}

class BossArenaTest : public engine::test::EngineTest {
 protected:
  BossArenaTest() : isle(world, ArenaPartsDefinitions()), arena(world) {
    InstallCannibalWarchiefTemplate(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
  }

  std::vector<AddMob*> Adds() { return world.FindObjectsOfType<AddMob>(); }

  CharacterIsland isle;
  BossArena arena;
};

TEST_F(BossArenaTest, EachCallReleasesItsAddBeforeItReturnsAndTheAddWalksToTheGatheringPoint) {
  BossAdsSpawnPoint& point = *arena.SpawnPoints[0];
  for (int i = 0; i < 3; ++i) {
    point.SpawnEnemy(kCannibalWarchiefAddTemplatePath, i < 2 ? "cannibal_shaman" : "cannibal_brute");
    EXPECT_EQ(point.GetSpawnCounter(), 0) << "released at once, call " << i;
    EXPECT_FALSE(point.IsReleasing());
    EXPECT_EQ(static_cast<int>(Adds().size()), i + 1);
  }
  EXPECT_EQ(point.ConfigId(), "cannibal_brute");
  std::vector<std::string> ids;
  for (AddMob* add : Adds()) {
    ids.push_back(add->ConfigId());
    EXPECT_EQ(add->Exp(), 0);
    // Placed at the point (its agent stands it on the mesh, a little above the ground).
    const Vector3 at = add->GetTransform().Position() - point.GetTransform().Position();
    EXPECT_LT(std::abs(at.x) + std::abs(at.z), 0.01f);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"cannibal_shaman", "cannibal_shaman", "cannibal_brute"}));
  EXPECT_EQ(AddMob::AllAddMobs(world).size(), 3u);

  // Each walks to its gathering point.
  BotAi* first = Adds().front()->GetComponent<BotAi>();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Vector3::Distance(first->GetTransform().Position(), arena.GatheringPoints[0]) < 1.0f; }, 900));

  // A template that does not exist: a clear error, no add, and the queue still empties.
  arena.SpawnPoints[1]->SpawnEnemy("no_such_add", "cannibal_shaman");
  EXPECT_EQ(arena.SpawnPoints[1]->GetSpawnCounter(), 0);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"the boss's add template \"no_such_add\" does not exist: no add comes"});
  EXPECT_EQ(Adds().size(), 3u);

  // A dead add leaves the live adds.
  Adds().front()->GetComponent<BotController>()->Damage([] {
    cairn::Damage hit;
    hit.PhysicalDamage = 100;
    return hit;
  }(), nullptr);
  StepFrames(2);
  EXPECT_EQ(AddMob::AllAddMobs(world).size(), 2u);
}

TEST_F(BossArenaTest, OnlyThePlayerShutsTheGateOnceAndTheCorpseGoesToTheArenaWhileTheWarchiefLives) {
  // A body without the player controller changes nothing.
  engine::GameObject& crab = world.CreateObject("Crab");
  auto& crabCollider = crab.AddComponent<engine::CapsuleCollider>();
  arena.Door->OnTriggerEnter(crabCollider);
  EXPECT_FALSE(arena.Door->PlayerEntered());
  EXPECT_TRUE(arena.GateDoor->IsOpened());
  EXPECT_TRUE(arena.Sounds->Played.empty());

  warchief_test::Warchief boss;
  boss.Placed = testsupport::PlaceBot(world, kCannibalWarchiefTemplatePath, "cannibal_warchief", {5, 0, 16});
  boss.Ai = boss.Placed.Object->GetComponent<CannibalWarchiefAI>();
  engine::GameObject& player = isle.MakeControlledPlayer({10.75f, 0, 2});
  StepFrames(2);
  EXPECT_EQ(arena.Door->ActiveCorpsePosition(), std::nullopt) << "the player is not inside";

  // The player crosses the trigger once; a second crossing finds it off.
  auto* playerCollider = player.GetComponentInChildren<engine::Collider>();
  ASSERT_NE(playerCollider, nullptr);
  arena.Door->OnTriggerEnter(*playerCollider);
  arena.Door->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(arena.Door->PlayerEntered());
  EXPECT_FALSE(arena.GateDoor->IsOpened());
  // It swings shut over frames rather than jumping.
  const float shutAt = arena.Gate->GetTransform().Position().y + 1.5f;
  EXPECT_GT(arena.GateDoor->_doorTransform->Position().y, shutAt + 0.1f);
  EXPECT_EQ(arena.Sounds->Played, std::vector<int32_t>{static_cast<int32_t>(SoundSettingsObject::SoundType::GateClose)});
  EXPECT_FALSE(arena.Door->_triggerBoxCollider->Enabled());
  EXPECT_TRUE(arena.Door->_navMeshObstacle->Enabled());
  EXPECT_EQ(arena.Door->ActiveCorpsePosition(), std::optional<Vector3>(BossArena::kCorpseAt));

  // The warchief dies: the gate opens for good and the corpse goes by its own rule again.
  cairn::Damage hit;
  hit.PhysicalDamage = 100;
  boss.Body().Damage(hit, nullptr);
  StepFrames(1);
  EXPECT_TRUE(arena.GateDoor->IsOpened());
  EXPECT_FALSE(arena.Door->_navMeshObstacle->Enabled());
  EXPECT_FALSE(arena.Door->_triggerBoxCollider->Enabled());
  EXPECT_TRUE(arena.Door->PlayerEntered());
  EXPECT_EQ(arena.Door->ActiveCorpsePosition(), std::nullopt);
}

}  // namespace
}  // namespace cairn
