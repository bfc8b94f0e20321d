// The player's distance-weapon projectile on the character test island, stepped one physics
// step a frame: its flight time, the first registered enemy in range and angle taking the
// logic's attack, a wall ending the flight, and a weapon whose projectile cannot fly firing
// nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_distance_weapon.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;
using testsupport::IslandTarget;

constexpr float kStep = 0.02f;  // one physics step per frame

struct HeardHits {
  void OnHit(const OnHitEvent& e) { Hits.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<OnHitEvent> Hits;
  Lifetime lifetime;
};

class PlayerDistanceWeaponTest : public engine::test::EngineTest {
 protected:
  PlayerDistanceWeaponTest() {
    isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&HeardHits::OnHit>(&heard));
    bow.Id = "test_bow";
    bow.ItemType = ItemType::Bow;
    bow.ProjectileSpeed = 10.0f;
    bow.ProjectileFlyDistance = 20.0f;
    bow.Range = 1.0f;
    bow.Angle = 90.0f;
  }

  // A projectile at a place, flying toward a yaw.
  PlayerDistanceWeapon& Fire(Vector3 at, float yaw, EquipType hand = EquipType::MainWeapon) {
    engine::GameObject& arrow = world.CreateObject("Arrow");
    arrow.GetTransform().SetPosition(at);
    arrow.GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    PlayerDistanceWeapon& projectile = arrow.AddComponent<PlayerDistanceWeapon>();
    projectile.Setup(hand, bow);
    return projectile;
  }
  IslandTarget& Enemy(const char* name, Vector3 at) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    IslandTarget& target = object.AddComponent<IslandTarget>();
    object.AddComponent<AimingTarget>(AimingTarget::Setup{});
    return target;
  }

  CharacterIsland isle{world};
  HeardHits heard;
  Weapon bow;
};

TEST_F(PlayerDistanceWeaponTest, ItFliesItsDistanceAndVanishesAtTheFirstStepPastItsFlightTime) {
  // South, over open ground: nothing stops it.
  PlayerDistanceWeapon& arrow = Fire({-4, 1, -2}, 180);
  engine::Ref<PlayerDistanceWeapon> alive(arrow);
  EXPECT_FLOAT_EQ(arrow._lifeTime, 2.0f);
  float lastTimer = 0.0f;
  Vector3 lastAt;
  while (alive.Get() != nullptr && lastTimer < 3.0f) {
    lastTimer = alive.Get()->Timer();
    lastAt = alive.Get()->GetTransform().Position();
    Step(kStep);
  }
  ASSERT_EQ(alive.Get(), nullptr);
  EXPECT_LE(lastTimer, 2.0f);
  EXPECT_GT(lastTimer + kStep, 2.0f);
  EXPECT_NEAR3(Vector3(-4, 1, -2 - 10 * lastTimer), lastAt, 1e-3f);
  EXPECT_TRUE(heard.Hits.empty());
}

TEST_F(PlayerDistanceWeaponTest, TheFirstRegisteredEnemyInRangeAndAngleTakesTheLogicsAttack) {
  // Both lie ahead of the flight within range at their moment; the one registered first is hit.
  IslandTarget& first = Enemy("First", {4.3f, 0, -9.6f});
  IslandTarget& second = Enemy("Second", {3.7f, 0, -9.6f});
  // Off to the side, out of the cone, and registered before both (the island's own target).
  Fire({4, 1, -6}, 180);
  RunUntil([&] { return !first.Hits.empty() || !second.Hits.empty(); }, 200, kStep);
  ASSERT_EQ(first.Hits.size(), 1u);
  EXPECT_TRUE(second.Hits.empty());
  EXPECT_TRUE(isle.Target->Hits.empty());
  EXPECT_EQ(first.Attackers[0], "Arrow");
  ASSERT_EQ(heard.Hits.size(), 1u);
  EXPECT_EQ(heard.Hits[0].ItemType, ItemType::Bow);
  EXPECT_NEAR3(first.GetTransform().Position(), heard.Hits[0].TargetPosition, 1e-6f);
  // Gone with its hit; both cores ran the attack and its after-effect.
  Step(kStep);
  EXPECT_EQ(world.FindObjectOfType<PlayerDistanceWeapon>(), nullptr);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

TEST_F(PlayerDistanceWeaponTest, AWallEndsTheFlightBeforeTheEnemyBehindIt) {
  IslandTarget& behind = Enemy("Behind the wall", {-4, 0, 6.5f});
  Fire({-4, 1, 2}, 0);
  float furthest = 2.0f;
  for (int i = 0; i < 100; ++i) {
    if (const auto* arrow = world.FindObjectOfType<PlayerDistanceWeapon>()) furthest = arrow->GetTransform().Position().z;
    Step(kStep);
  }
  EXPECT_EQ(world.FindObjectOfType<PlayerDistanceWeapon>(), nullptr);
  EXPECT_LT(furthest, 4.5f);  // the wall's face
  EXPECT_TRUE(behind.Hits.empty());
  EXPECT_TRUE(heard.Hits.empty());
}

TEST_F(PlayerDistanceWeaponTest, AWeaponWhoseProjectileCannotFlyFiresNothingAndNamesItself) {
  for (const float speed : {0.0f, -3.0f}) {
    IslandTarget& ahead = Enemy("Ahead", {0, 0, -3});
    bow.ProjectileSpeed = speed;
    Fire({0, 1, -2.5f}, 180);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << speed;
    EXPECT_NE(errors[0].find("\"test_bow\""), std::string::npos) << errors[0];
    StepFrames(10, kStep);
    EXPECT_EQ(world.FindObjectOfType<PlayerDistanceWeapon>(true), nullptr) << speed;
    EXPECT_TRUE(ahead.Hits.empty()) << speed;
    EXPECT_TRUE(heard.Hits.empty()) << speed;
    world.Destroy(ahead.GetGameObject());
    Step(kStep);
  }
}

}  // namespace
}  // namespace cairn
