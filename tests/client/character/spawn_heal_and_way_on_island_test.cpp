// The character test island as the home scene: the bundled player spawns at a spawn point, a
// lantern placed at home heals the hurt player every few seconds in whole points through the
// logic's damage command (never past the maximum), and a way line leads from the player round
// the wall to the palm tree chosen as the target. Both cores agree after every command.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/home_regen_manager.h"
#include "client/character/components/spawn_points.h"
#include "client/character/components/way_notifier.h"
#include "client/character/player_controller.h"
#include "client/resources/scene_names.h"
#include "core/executors/action.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

class SpawnHealAndWayOnIslandTest : public engine::test::EngineTest {
 protected:
  SpawnHealAndWayOnIslandTest() {
    // The island stands on the home scene (the scene's own content plays no part here).
    world.RegisterScene(std::string(SceneNames::HomeScene), [](engine::World&) {});
    world.LoadScene(SceneNames::HomeScene);
    Step();
    isle = std::make_unique<CharacterIsland>(world);
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle->Game.CoresAgree()) ++disagreements;
    });
    isle->InstallPlayer();  // the island has the way lines already
  }
  Commands& Cmd() { return isle->Game.Facade(); }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->GetHealth(); }
  float MaxHealth() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::MaxHealth); }

  std::unique_ptr<CharacterIsland> isle;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(SpawnHealAndWayOnIslandTest, ThePlayerSpawnsHomeHealsWholePointsAndAWayLeadsToTheTree) {
  ASSERT_EQ(SceneNames::Of(world).CurrentSceneName(), SceneNames::HomeScene);

  // Spawned at a spawn point a little above the ground, settled onto the mesh first.
  engine::GameObject& pointObject = world.CreateObject("Player spawn point");
  pointObject.GetTransform().SetPosition(CharacterIsland::kStart + Vector3(0, 3, 0));
  PlayerSpawnPoint& point = pointObject.AddComponent<PlayerSpawnPoint>();
  point.Ground();
  EXPECT_NEAR(point.GetTransform().Position().y, 0.0f, 0.3f);
  const int beforeSpawn = commands;
  engine::GameObject* player = point.Spawn(false);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(commands, beforeSpawn + 1) << "the on-motorcycle state, cleared through its command";
  EXPECT_NE(player->GetComponent<PlayerController>(), nullptr) << "the bundled player";
  EXPECT_LT(Vector3::Distance(player->GetTransform().Position(), CharacterIsland::kStart), 0.3f);
  StepFrames(2);

  // A lantern at home: its regeneration (2 every 5 s) heals the hurt player.
  HomeRegenManager& regen = SingletonComponents::Create<HomeRegenManager>(world);
  Step();
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "decor_lantern", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(Cmd()).SpendAndApplyOnFoundationBuild(std::string(BuildModuleStateController::StartRegionId),
                                                                        "decor_lantern", 0, 11, 2),
            0);
  ASSERT_TRUE(regen.Data().has_value()) << "the placed lantern's ability reached the manager";
  MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedCrystalDamage(7.5f, "test");
  ASSERT_FLOAT_EQ(Health(), MaxHealth() - 7.5f);
  std::vector<float> heals;
  for (int i = 0; i < 5; ++i) {
    const float before = Health();
    const int at = commands;
    ASSERT_TRUE(RunUntil([&] { return commands > at; }, 400)) << "heal " << i;
    heals.push_back(Health() - before);
  }
  EXPECT_EQ(heals, (std::vector<float>{2, 2, 2, 1, 0})) << "whole points, never past the maximum";
  EXPECT_FLOAT_EQ(Health(), MaxHealth() - 0.5f);

  // A way from the player to the palm tree: round the wall, ending by the tree.
  ToTargetWayNotifier& way = player->AddComponent<ToTargetWayNotifier>();
  way.Setup(isle->TreeTarget->GetTransform(), WayNotifier::Type::Default);
  way.Play();
  ASSERT_NE(way.Notifier(), nullptr);
  const std::vector<Vector3> line = way.Notifier()->Line()->Positions();
  ASSERT_GE(line.size(), 3u);
  EXPECT_LT(Vector3::Distance(line.front(), player->GetTransform().Position() + Vector3(0, 0.05f, 0)), 0.5f);
  const Vector3 end{line.back().x, 0, line.back().z};
  EXPECT_LT(Vector3::Distance(end, CharacterIsland::kTreeAt), 1.5f) << "by the tree";
  // Round one of the wall's ends, never across it.
  bool aroundTheWall = false;
  for (const Vector3& p : line) {
    aroundTheWall = aroundTheWall || std::abs(p.x) > 9.5f;
    EXPECT_FALSE(std::abs(p.x) < 9.5f && p.z > 4.4f && p.z < 5.6f) << "on the wall at " << p.x;
  }
  EXPECT_TRUE(aroundTheWall);

  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle->Game.CoresAgree());
  EXPECT_TRUE(isle->Game.Failures().empty());
}

}  // namespace
}  // namespace cairn
