// The straight shots on the character test island: the magic shot ends on the first thing its ray
// meets and damages it when it can be damaged, and hits a player it passes within 0.33 of in the
// horizontal plane whatever the height between, through the logic's damage command; the web shot
// webs the player when it hits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/projectiles/shot_projectiles.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

class ShotProjectilesIslandTest : public engine::test::EngineTest {
 protected:
  ShotProjectilesIslandTest() : isle(world) {
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    StepFrames(5);
    InstallProjectileContent(world);
    controller = &ProjectileController::Instance(world);
  }

  float Health() const { return MemberOf<PlayerStatModuleCmd>(isle.Game.Facade())->GetStatValue(Stats::Health); }

  template <class Shot = MagicProjectile>
  Shot& Fire(Vector3 from, engine::Transform& target, std::optional<Vector3> offset = std::nullopt,
             ProjectileType type = ProjectileType::ShamanMagic) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = type;
    e->SpawnPosition = from;
    e->Target = &target;
    e->Attack.PhysD = 20.0f;
    e->Attack.IgnoreEvasion = true;  // a sure hit
    e->OwnerNameKey = "shaman_name";
    e->OverrideProjectileSpawnOffset = offset;
    isle.Game.Root().GameEvents().PushEvent(*e);
    for (const auto& p : controller->Pool()) {
      if (auto* shot = dynamic_cast<Shot*>(p.Get()); shot != nullptr && shot->GetGameObject().ActiveSelf()) {
        shot->SetOnFinish([this] { ++hits; });
        return *shot;
      }
    }
    throw std::logic_error("no shot in flight");
  }

  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  ProjectileController* controller = nullptr;
  int hits = 0;
};

TEST_F(ShotProjectilesIslandTest, AShotPassingBesideThePlayerHitsWhateverTheHeightBetween) {
  const Vector3 at = player->GetTransform().Position();
  engine::GameObject& beyond = world.CreateObject("Beyond");
  beyond.GetTransform().SetPosition(at + Vector3{-3.0f, 0.0f, 0.3f});
  const float before = Health();
  // Two units over the player's head: its ray never meets the player's body.
  MagicProjectile& shot = Fire(at + Vector3{3.0f, 0.0f, 0.3f}, beyond.GetTransform(), Vector3{0.0f, 3.8f, 0.0f});
  RunFor(1.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(shot.GetGameObject().ActiveSelf());
  EXPECT_LT(Health(), before);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());

  // 0.4 beside: it flies on past the player.
  beyond.GetTransform().SetPosition(at + Vector3{-3.0f, 0.0f, 0.4f});
  const float after = Health();
  Fire(at + Vector3{3.0f, 0.0f, 0.4f}, beyond.GetTransform(), Vector3{0.0f, 3.8f, 0.0f});
  RunFor(1.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(Health(), after);
}

TEST_F(ShotProjectilesIslandTest, AShotEndsOnTheFirstThingItsRayMeetsAndDamagesItWhenItCan) {
  // South of the start, clear of the player: a wall with a damage receiver, then a bare one.
  engine::GameObject& totem = engine::test::TestIsland::AddBox(world, "Totem", {0.0f, 1.0f, -12.0f}, {1, 2, 1},
                                                               engine::test::TestIsland::kWallsLayer);
  testsupport::RecordingDamageable& receiver = totem.AddComponent<testsupport::RecordingDamageable>();
  MagicProjectile& shot = Fire({-6.0f, 0.0f, -12.0f}, totem.GetTransform(), Vector3{0.0f, 0.0f, 0.0f});
  RunFor(1.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(shot.GetGameObject().ActiveSelf());
  ASSERT_EQ(receiver.Hits.size(), 1u);
  EXPECT_TRUE(receiver.Hits[0].IsRemote);
  EXPECT_EQ(receiver.Hits[0].Source, std::string("shaman_name"));
  EXPECT_GT(receiver.Hits[0].PhysicalDamage, 0.0f);
  EXPECT_EQ(receiver.Attackers[0], &shot.GetTransform()) << "the shot is the attacker";

  engine::GameObject& rock = engine::test::TestIsland::AddBox(world, "Rock", {0.0f, 1.0f, -16.0f}, {1, 2, 1},
                                                              engine::test::TestIsland::kWallsLayer);
  Fire({-6.0f, 0.0f, -16.0f}, rock.GetTransform(), Vector3{0.0f, 0.0f, 0.0f});
  RunFor(1.0f);
  EXPECT_EQ(hits, 2) << "it ends on what cannot be damaged too";
  EXPECT_EQ(receiver.Hits.size(), 1u);
}

// The web: it keeps its template's fly offset, webs the player before the receiver takes the hit,
// and has no near-player hit.
TEST_F(ShotProjectilesIslandTest, AWebShotWebsThePlayerAndDamagesWhatItHits) {
  std::vector<std::string> webbed;
  SpecialProjectile::SetWebStun(world, [&](engine::GameObject& object) { webbed.push_back(object.Name()); });
  engine::GameObject& totem = engine::test::TestIsland::AddBox(world, "Totem", {0.0f, 1.0f, -12.0f}, {1, 2, 1},
                                                               engine::test::TestIsland::kWallsLayer);
  testsupport::RecordingDamageable& receiver = totem.AddComponent<testsupport::RecordingDamageable>();
  engine::GameObject& foot = world.CreateObject("Foot of the totem");
  foot.GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
  SpecialProjectile& web = Fire<SpecialProjectile>({-6.0f, 0.0f, -12.0f}, foot.GetTransform(), Vector3{0.0f, 9.0f, 0.0f},
                                                   ProjectileType::SpecialProjectile);
  EXPECT_NEAR(web.GetTransform().Position().y, 1.2f, 1e-4f) << "the template's offset, not the override";
  RunFor(1.5f);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(webbed, (std::vector<std::string>{player->Name()}));
  EXPECT_EQ(receiver.Hits.size(), 1u);

  // Passing close by the player, it flies on.
  const Vector3 at = player->GetTransform().Position();
  engine::GameObject& beyond = world.CreateObject("Beyond");
  beyond.GetTransform().SetPosition(at + Vector3{-3.0f, 0.0f, 0.1f});
  web._flyOffset = {0.0f, 3.8f, 0.0f};
  Fire<SpecialProjectile>(at + Vector3{3.0f, 0.0f, 0.1f}, beyond.GetTransform(), std::nullopt,
                          ProjectileType::SpecialProjectile);
  RunFor(1.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(webbed.size(), 1u);
}

}  // namespace
}  // namespace cairn
