/*
 * Tests sight and hearing afresh on each query, while Update caches the distance and the time
 * since the player was last sensed. IsPlayerInRange and the obstacle ray use that cached distance,
 * so Update has to run before them for a current answer. StartCheckingObstacle launches a routine
 * on the host that repeats UpdateObstacleHit at physics steps while the flag is up and the _self
 * handle is not null.
 */
#include "client/ai/npc/player_tracker.h"

#include <cmath>

#include "client/ai/senses/bot_senses.h"
#include "client/character/components/pet_controller.h"
#include "client/character/player_controller.h"
#include "engine/async/task.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

PlayerTracker::PlayerTracker(IBotController& botController, engine::Behaviour& routineHost)
    : _self(std::make_shared<PlayerTracker*>(this)), _botController(&botController), _routineHost(&routineHost) {}

PlayerTracker::~PlayerTracker() { *_self = nullptr; }

engine::World& PlayerTracker::World() const { return _botController->Transform().GetWorld(); }

PlayerController* PlayerTracker::Player() const { return PlayerController::Instance(World()); }

engine::Transform* PlayerTracker::PlayerTransform() const {
  PlayerController* player = Player();
  return player != nullptr ? &player->GetTransform() : nullptr;
}

engine::Vector3 PlayerTracker::PlayerPosition() const {
  const engine::Transform* player = PlayerTransform();
  // Standing in with the NPC's own position makes ToPlayerDirection zero when there is no player.
  return player != nullptr ? player->Position() : _botController->Transform().Position();
}

engine::Vector3 PlayerTracker::ToPlayerDirection() const {
  return PlayerPosition() - _botController->Transform().Position();
}

bool PlayerTracker::IsPlayerAlive() const {
  const PlayerController* player = Player();
  return player != nullptr && !player->IsDead();
}

bool PlayerTracker::IsPlayerInRange() const {
  const IBotStats* stats = _botController->BotStats();
  return stats != nullptr && _toPlayerDistance <= stats->RangeValue();
}

bool PlayerTracker::IsPlayerInHearingZone() const {
  const engine::Transform* player = PlayerTransform();
  if (player == nullptr) return false;
  return BotSenses::Hears(*_botController, player->Position());
}

bool PlayerTracker::IsPlayerInVision() const {
  const engine::Transform* player = PlayerTransform();
  if (player == nullptr) return false;
  return BotSenses::Sees(*_botController, player->Position());
}

void PlayerTracker::Update(float deltaTime) {
  const engine::Transform* player = PlayerTransform();
  _toPlayerDistance = player != nullptr ? engine::Vector3::Distance(player->Position(), _botController->Transform().Position())
                                        : std::numeric_limits<float>::infinity();
  // Either sense is enough to reset the time. It grows from 0 at the start as well, so a player
  // not yet sensed also counts as lost.
  if (IsPlayerInVisionOrHearingZone()) {
    _playerLostTime = 0.0f;
  } else {
    _playerLostTime += deltaTime;
  }
}

namespace {

// Runs on the host; the tracker may go before it, so it is reached through its handle.
async::Task<void> CheckObstacle(engine::Behaviour& host, std::shared_ptr<PlayerTracker*> tracker,
                                bool (PlayerTracker::*checking)() const) {
  (*tracker)->UpdateObstacleHit();
  while (*tracker != nullptr && ((*tracker)->*checking)()) {
    co_await host.WaitPhysicsStep();
    // The tracker may have been destroyed during the wait, so the handle is tested again before
    // use.
    if (*tracker == nullptr) break;
    (*tracker)->UpdateObstacleHit();
  }
}

}  // namespace

void PlayerTracker::StartCheckingObstacle(engine::LayerMask mask, engine::Vector3 offset) {
  // Stored before the routine starts, because its first cast reads the mask and offset and its
  // loop tests the flag.
  _obstacleMask = mask;
  _obstacleOffset = offset;
  _checkingObstacle = true;
  engine::Behaviour* host = _routineHost.Get();
  if (host == nullptr) return;
  host->StartRoutine(CheckObstacle(*host, _self, &PlayerTracker::CheckingObstacle));
}

void PlayerTracker::UpdateObstacleHit() {
  const engine::Vector3 root = _botController->Transform().Position();
  const engine::Vector3 origin = root + _obstacleOffset;
  const engine::Vector3 toPlayer = ToPlayerDirection();
  const float length = toPlayer.Magnitude();
  // When NPC and player all but coincide, dividing by the length would blow up, so the direction
  // is zero.
  const engine::Vector3 direction = length > 1e-5f ? toPlayer / length : engine::Vector3{};
  engine::Transform* player = PlayerTransform();
  if (player == nullptr) {
    _hasObstacle = false;
    return;
  }
  // The ray starts at the offset origin but runs parallel to the line between the roots: with
  // offset (0, 1, 0) it passes 1 unit above both.
  const auto hit = engine::PhysicsWorld::Of(World()).Raycast(origin, direction, _toPlayerDistance, _obstacleMask,
                                                             engine::QueryTriggerInteraction::Ignore);
  // No hit, or a hit on the player's root, leaves the way clear; another hit in the mask is an
  // obstacle.
  _hasObstacle = hit.has_value() && &hit->GetTransform() != &player->Root();
}

}  // namespace cairn
