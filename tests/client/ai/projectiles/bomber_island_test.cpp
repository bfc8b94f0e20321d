// A bomb thrown at the player on the character test island lands, burns and explodes on the
// player: the hit reaches the player's health only through the logic's damage command, with
// both cores agreeing, and only a player strictly within the blast's Range is hit.

#include <gtest/gtest.h>

#include <memory>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

constexpr float kBlastRange = 2.0f;

class BomberIslandTest : public engine::test::EngineTest {
 protected:
  BomberIslandTest() : isle(world) {
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    StepFrames(5);  // settled on the ground
    InstallProjectileContent(world);
    controller = &ProjectileController::Instance(world);
  }

  float Health() const { return MemberOf<PlayerStatModuleCmd>(isle.Game.Facade())->GetStatValue(Stats::Health); }

  // A bomb of 30 physical damage that never misses, thrown from 6.15 units away at target: its
  // last step of 0.2 ends on the target, so the landing point is the target's very point.
  BomberProjectile& Throw(engine::Transform& target) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->SpawnPosition = target.Position() + Vector3{6.15f, 0.0f, 0.0f};
    e->Target = &target;
    e->Attack.PhysD = 30.0f;
    e->Attack.ItemType = ItemType::None;  // no hit roll
    e->Attack.Range = kBlastRange;
    e->OwnerNameKey = "bomber_name";
    isle.Game.Root().GameEvents().PushEvent(*e);
    for (const auto& p : controller->Pool()) {
      if (auto* bomb = dynamic_cast<BomberProjectile*>(p.Get()); bomb != nullptr && bomb->GetGameObject().ActiveSelf()) {
        bomb->SetOnFinish([this] { ++explosions; });
        return *bomb;
      }
    }
    throw std::logic_error("no bomb in flight");
  }

  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  ProjectileController* controller = nullptr;
  int explosions = 0;
};

TEST_F(BomberIslandTest, ABombThrownAtThePlayerExplodesOnThemThroughTheDamageCommand) {
  const float before = Health();
  ASSERT_GT(before, 0.0f);
  BomberProjectile& bomb = Throw(player->GetTransform());
  RunFor(1.0f);  // 0.62 s of flight
  EXPECT_TRUE(bomb.IsBurnStarted());
  EXPECT_EQ(Health(), before) << "the fuse burns first";
  RunFor(2.0f);
  ASSERT_EQ(explosions, 1);
  EXPECT_LT(Health(), before);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
  RunFor(1.0f);
  EXPECT_LT(Health(), before);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(BomberIslandTest, OnlyAPlayerStrictlyWithinRangeOfTheLandingPointIsHit) {
  const Vector3 at = player->GetTransform().Position();
  struct Case {
    float fromPlayer;
    bool hit;
  };
  for (const Case c : {Case{kBlastRange - 0.05f, true}, Case{kBlastRange, false}, Case{kBlastRange + 1.0f, false}}) {
    SCOPED_TRACE(c.fromPlayer);
    engine::GameObject& spot = world.CreateObject("Spot");
    // Along z from the player's own point, so the distance comes out exactly.
    spot.GetTransform().SetPosition(at + Vector3{0.0f, 0.0f, c.fromPlayer});
    const float before = Health();
    explosions = 0;
    BomberProjectile& bomb = Throw(spot.GetTransform());
    RunFor(3.0f);
    ASSERT_EQ(explosions, 1);
    ASSERT_EQ(player->GetTransform().Position(), at) << "the player stood still";
    EXPECT_EQ(Health() < before, c.hit);
    EXPECT_EQ(bomb.FakePosition(), spot.GetTransform().Position());
    EXPECT_TRUE(isle.Game.CoresAgree());
  }
}

}  // namespace
}  // namespace cairn
