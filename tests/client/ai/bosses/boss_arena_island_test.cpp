// The boss arena as the player meets it on the character test island: the player walks in
// through the gap and the gate shuts behind them, the warchief hears them and roars, adds come
// from the spawn points, the tank's third strike is its slam, the player's blows fell the
// warchief and the gate opens. Every hit on the player reaches its health only through the
// logic's damage command, and the two cores agree after every command.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/world/mobs/add_mob.h"
#include "core/defs/definitions.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/client/ai/bosses/tank_fixture.h"
#include "tests/client/ai/bosses/warchief_fixture.h"
#include "tests/support/client/boss_arena_stand_ins.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::BossArena;
using testsupport::CharacterIsland;
using W = cannibal_warchief::WarchiefStates;
using SoundType = SoundSettingsObject::SoundType;

std::shared_ptr<Definitions> ArenaDefinitions() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {},
      {testsupport::InPlaceOfBundledEnemy("cannibal_tank", warchief_test::EnemyRecord("cannibal_tank", kCannibalTankTemplatePath, "4", "0.2", "6.0", "", "2.0")),
       testsupport::InPlaceOfBundledEnemy("cannibal_warchief", warchief_test::EnemyRecord("cannibal_warchief", kCannibalWarchiefTemplatePath, "2", "0.1", "6.0")),
       testsupport::InPlaceOfBundledEnemy("cannibal_shaman", warchief_test::EnemyRecord("cannibal_shaman", kCannibalWarchiefAddTemplatePath, "2", "0.1", "8.0")),
       // A club that lasts the whole fight.
       {R"({"id": "\"wooden_club\"")", R"("durability": "3")", R"("durability": "300")"}});
  return defs;
}

// The warchief's settings with effects the bundled definitions know.
std::shared_ptr<const CannibalWarchiefAIStates> ArenaSettings() {
  static const std::shared_ptr<const CannibalWarchiefAIStates> settings = [] {
    auto config = std::make_shared<CannibalWarchiefAIStates>(*CannibalWarchiefSettings());
    config->_heavyStrike.EffectToApplyOnEnemyId = "haste";
    config->_heavyStrike.AttackStats.PhysD = 1;
    config->_heavyStrike.CooldownTime = 1000;
    config->_battleRoar.SelfEffectId = "haste";
    config->_bladestorm.AttackStats.PhysD = 0.2f;
    return config;
  }();
  return settings;
}

class BossArenaIslandTest : public engine::test::EngineTest {
 protected:
  BossArenaIslandTest() : isle(world, ArenaDefinitions()) {
    InstallCannibalWarchiefTemplate(world);
    InstallCannibalTankTemplate(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
      lastHealth = Health();
    });
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); }
  void Stick(float h, float v) { engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v)); }

  void Frame() {
    const int strikesBefore = tank.Placed.Object != nullptr ? TankAttacker().AttackCount : 0;
    const std::string tankBefore = tank.Ai != nullptr && tank.Ai->HasStarted() ? tank.Ai->GetState() : std::string();
    Step();
    ASSERT_EQ(Health(), lastHealth) << "a change of the player's health outside a command";
    for (BotController* body : {boss.Placed.Body, tank.Placed.Body}) {
      // As the island's mob object does with a corpse.
      if (body != nullptr && body->IsDead() && body->GetAimingTarget()->Enabled()) body->GetAimingTarget()->SetEnabled(false);
    }
    trail.push_back(player->GetTransform().Position());
    if (boss.Ai != nullptr) {
      bossTrail.push_back(boss.Ai->GetTransform().Position());
      if (boss.Ai->GetState() != (bossStates.empty() ? "" : bossStates.back())) bossStates.push_back(boss.Ai->GetState());
    }
    if (tank.Placed.Object != nullptr) {
      for (int s = strikesBefore; s < TankAttacker().AttackCount; ++s) tankStrikes.push_back(tankBefore);
    }
    for (engine::GameObject* add : Adds()) {
      bool known = false;
      for (const engine::Ref<engine::GameObject>& seen : addsSeen) known = known || seen.Get() == add;
      if (!known) {
        addsSeen.emplace_back(add);
        addStarts.push_back(add->GetTransform().Position());
      }
    }
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      if (HasFatalFailure()) return false;
    }
    return done();
  }
  // Steers the player straight to the point.
  bool WalkTo(Vector3 point, int limit) {
    const bool reached = FramesUntil(
        [&] {
          const Vector3 offset = point - player->GetTransform().Position();
          const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
          if (distance < 0.3f) return true;
          Stick(offset.x / distance, offset.z / distance);
          return false;
        },
        limit);
    Stick(0, 0);
    return reached;
  }
  std::vector<engine::GameObject*> Adds() {
    std::vector<engine::GameObject*> adds;
    for (auto* add : world.FindObjectsOfType<AddMob>()) adds.push_back(&add->GetGameObject());
    return adds;
  }
  SimpleAttacker& TankAttacker() { return tank.Placed.Object->GetComponent<BotAttacker>()->Attacker; }

  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  warchief_test::Warchief boss;
  tank_test::Tank tank;
  std::vector<Vector3> trail;
  std::vector<Vector3> bossTrail;
  std::vector<std::string> bossStates;
  std::vector<std::string> tankStrikes;  // the tank's state as each strike was counted
  std::vector<engine::Ref<engine::GameObject>> addsSeen;
  std::vector<Vector3> addStarts;
  int commands = 0;
  int disagreements = 0;
  float lastHealth = 0;
};

TEST_F(BossArenaIslandTest, ThePlayerWalksInTheGateShutsTheWarchiefRoarsAddsComeTheTankSlamsAndTheWarchiefFalls) {
  BossArena arena(world);
  player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("wooden_club"));
  lastHealth = Health();
  boss.Placed = testsupport::PlaceBot(world, kCannibalWarchiefTemplatePath, "cannibal_warchief", {7.0f, 0.0f, 12.5f}, "",
                                      [&](engine::GameObject& o) {
                                        boss.Ai = o.GetComponent<CannibalWarchiefAI>();
                                        boss.Ai->_statesConfig = ArenaSettings();
                                      });
  tank.Placed = testsupport::PlaceBot(world, kCannibalTankTemplatePath, "cannibal_tank", {12.2f, 0.0f, 6.2f});
  tank.Ai = tank.Placed.Object->GetComponent<CannibalTankAI>();
  StepFrames(2);
  ASSERT_TRUE(boss.Ai->HasStarted());
  EXPECT_EQ(boss.Ai->GetState(), "Idle");

  // Up to the gap and through it: the gate shuts once behind the player.
  ASSERT_TRUE(WalkTo({10.75f, 0.0f, 3.0f}, 900)) << "at " << player->GetTransform().Position().x << ", " << player->GetTransform().Position().z;
  EXPECT_FALSE(arena.Door->PlayerEntered());
  ASSERT_TRUE(WalkTo(BossArena::kInside, 600));
  EXPECT_TRUE(arena.Door->PlayerEntered());
  EXPECT_FALSE(arena.GateDoor->IsOpened());
  EXPECT_EQ(arena.Sounds->Played, std::vector<int32_t>{static_cast<int32_t>(SoundType::GateClose)});
  EXPECT_FALSE(arena.Door->_triggerBoxCollider->Enabled());
  EXPECT_TRUE(arena.Door->_navMeshObstacle->Enabled());

  // The warchief hears the player, fights and roars; the adds come from the spawn points.
  ASSERT_TRUE(FramesUntil([&] { return addsSeen.size() >= 2; }, 1800)) << boss.Ai->GetState();
  EXPECT_NE(std::find(bossStates.begin(), bossStates.end(), "BattleRoar"), bossStates.end());
  for (const Vector3& start : addStarts) {
    const bool atPoint = Vector3::Distance(start, arena.SpawnPoints[0]->GetTransform().Position()) < 1.0f ||
                         Vector3::Distance(start, arena.SpawnPoints[1]->GetTransform().Position()) < 1.0f;
    EXPECT_TRUE(atPoint) << start.x << ", " << start.z;
  }
  EXPECT_EQ(AddMob::AllAddMobs(world).size(), 2u);

  // The tank's third strike is its slam.
  ASSERT_TRUE(FramesUntil([&] { return tankStrikes.size() >= 3; }, 1800)) << tank.Ai->GetState();
  EXPECT_EQ(tankStrikes[2], "GroundAttack");

  // The player steps up to the warchief and strikes until it falls, and the gate opens.
  ASSERT_TRUE(FramesUntil(
      [&] {
        const Vector3 offset = boss.Ai->GetTransform().Position() - player->GetTransform().Position();
        const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        if (distance < 1.6f) return true;
        Stick(offset.x / distance, offset.z / distance);
        return false;
      },
      600));
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0).Press(1, "Fire3"));
  ASSERT_TRUE(FramesUntil(
      [&] {
        // A fresh press now and then, as a player taps again when a blow is lost; the player
        // closes in on whichever enemy it has in aim (an add, as often as not).
        if (trail.size() % 90 == 0) engine::Input::Of(world).Play(InputScript().Release(1, "Fire3").Press(2, "Fire3"));
        if (const AimingTarget* aim = player->GetComponent<PlayerController>()->CurrentEnemyTarget()) {
          const Vector3 offset = aim->GetTransform().Position() - player->GetTransform().Position();
          const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
          if (distance > 0.8f) {
            Stick(offset.x / distance, offset.z / distance);
          } else {
            Stick(0, 0);
          }
        }
        return boss.Body().IsDead();
      },
      5400))
      << boss.Ai->GetState() << " hp " << boss.Body().Heath() << ", player " << Health();
  engine::Input::Of(world).Play(InputScript().Release(1, "Fire3"));
  StepFrames(2);
  EXPECT_EQ(boss.Ai->GetState(), "Dead");
  EXPECT_TRUE(arena.GateDoor->IsOpened());
  EXPECT_FALSE(arena.Door->_navMeshObstacle->Enabled());
  EXPECT_FALSE(player->GetComponent<PlayerController>()->IsDead());

  engine::ui::ScenePicture::TopDown(world, engine::Rect{-2, 0, 20, 20}, 32.0f)
      .Colliders()
      .Characters()
      .Path(bossTrail, engine::Color{0.9f, 0.2f, 0.2f, 1.0f})
      .Path(trail, engine::Color{1.0f, 0.8f, 0.2f, 1.0f})
      .Disc(BossArena::kCorpseAt, 0.4f, engine::Color{0.6f, 0.6f, 0.6f, 1.0f})
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "boss_arena_fight.png");

  EXPECT_GT(commands, 0);
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The tank knows of the player only by sight (or a blow, or its group): a tank deep in the arena
// that faces away from the gate never notices the player walking in, one facing the gate does,
// once the player is through the gap and no longer behind the fence.
TEST_F(BossArenaIslandTest, ATankDeepInTheArenaSeesThePlayerWalkInOnlyWhenItFacesTheGate) {
  BossArena arena(world);
  player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
  lastHealth = Health();
  const auto placeTank = [&](Vector3 at, std::optional<Vector3> facing) {
    tank_test::Tank placed;
    // Turned as the scene places it, before its body is set up: the body keeps the facing it
    // was set up with.
    placed.Placed = testsupport::PlaceBot(world, kCannibalTankTemplatePath, "cannibal_tank", at, "", [&](engine::GameObject& o) {
      if (facing) o.GetTransform().LookAt(*facing);
    });
    placed.Ai = placed.Placed.Object->GetComponent<CannibalTankAI>();
    return placed;
  };
  const tank_test::Tank away = placeTank({5.0f, 0.0f, 9.5f}, std::nullopt);  // faces north, as placed
  const tank_test::Tank watching = placeTank({16.0f, 0.0f, 10.0f}, Vector3{BossArena::kGateAt.x, 0.0f, 6.5f});
  StepFrames(2);
  ASSERT_TRUE(away.Ai->HasStarted() && watching.Ai->HasStarted());

  // Before the fence, in the watching tank's cone and reach: the fence hides the player.
  ASSERT_TRUE(WalkTo({12.5f, 0.0f, 3.6f}, 900));
  EXPECT_TRUE(watching.Body().IsInVision(player->GetTransform().Position()));
  EXPECT_FALSE(watching.Body().IsPlayerVisible());
  FramesUntil([] { return false; }, 30);
  EXPECT_EQ(watching.Ai->GetState(), "Idle");
  ASSERT_TRUE(WalkTo({10.75f, 0.0f, 3.0f}, 900));
  ASSERT_TRUE(WalkTo(BossArena::kInside, 600));
  ASSERT_TRUE(arena.Door->PlayerEntered());
  EXPECT_TRUE(FramesUntil([&] { return watching.Ai->GetState() == "MeleeAttack"; }, 60));
  FramesUntil([] { return false; }, 120);
  EXPECT_EQ(away.Ai->GetState(), "Idle") << "the player stood behind it, within its hearing";
  EXPECT_LT(Vector3::Distance(away.Ai->GetTransform().Position(), player->GetTransform().Position()), 6.0f);
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace cairn
