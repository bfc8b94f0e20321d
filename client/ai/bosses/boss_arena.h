#pragma once
// The warchief's arena, two scene components:
// - BossArenaDoor, on the gate (beside its door and sound controller): the first body carrying
//   the player controller that crosses its trigger volume shuts the gate behind it (sound
//   GateClose, the door closes, the trigger goes off, the navigation obstacle on); the
//   warchief's death opens it for good (door open, trigger and obstacle off), also before the
//   player walked in. While the player is inside and a living warchief is in the scene, a
//   corpse of the player lies at the arena's corpse point.
// - BossAdsSpawnPoint, on each "BossAdSpawnPoint"-tagged object: queues the adds the roar
//   summons and releases them one at a time, the first at once and the rest _spawnDelayTimer
//   seconds apart; each stands at the spawn point and walks to the gathering point.
// The scene's live adds are the add mobs' own list (AddMob::AllAddMobs).
//
//   door._triggerBoxCollider = &trigger; door._navMeshObstacle = &obstacle; door._deadPlayerSpawnPoint = &corpse;
//   point.SpawnEnemy(kCannibalWarchiefAddTemplatePath, "cannibal_shaman");
//
// Main thread only.

#include <optional>
#include <string>

#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/character/player_seams.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class IObjectSoundController;
namespace engine {
class BoxCollider;
class GameObject;
class NavMeshObstacle;
class Transform;
class World;
}  // namespace engine

// A door as the gate drives it.
class IGateDoor {
 public:
  virtual ~IGateDoor() = default;
  // immediately: at once instead of swinging.
  virtual void SetState(bool isOpen, bool immediately) = 0;
};

class BossArenaDoor final : public engine::Behaviour, public engine::PhysicsReceiver, public IArenaCorpsePoint {
 public:
  BossArenaDoor() = default;
  BossArenaDoor(const BossArenaDoor& original);

  // Scene values.
  engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
  engine::Ref<engine::BoxCollider> _triggerBoxCollider;
  engine::Ref<engine::Transform> _deadPlayerSpawnPoint;

  bool PlayerEntered() const { return _playerEntered; }
  void SetPlayerEntered(bool entered) { _playerEntered = entered; }
  engine::Vector3 GetPlayerCorpsePosition() const;
  // IArenaCorpsePoint: the corpse point while the player is inside and a warchief lives.
  std::optional<engine::Vector3> ActiveCorpsePosition() const override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnWarchiefDie(const CannibalWarchiefAI::OnCannibalWarchiefDie& death);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The door and the sounds on the gate's object, looked up when used.
  IGateDoor* Door() const;
  IObjectSoundController* Sounds() const;

  bool _playerEntered = false;
  bool _subscribed = false;
  Lifetime _lifetime;
};

class BossAdsSpawnPoint final : public engine::Behaviour {
 public:
  BossAdsSpawnPoint() = default;
  BossAdsSpawnPoint(const BossAdsSpawnPoint& original);

  // Scene values.
  engine::Ref<engine::Transform> _spawnPoint;
  engine::Ref<engine::Transform> _positionToMoveTransform;
  float _spawnDelayTimer = 3;

  // Queues one add of the template (a resource path) with the enemy config id; the template and
  // id apply to every add still queued.
  void SpawnEnemy(const std::string& templatePath, const std::string& configId);
  int SpawnQueueLength() const { return _spawnCounter; }
  int GetSpawnCounter() const { return _spawnCounter; }
  const std::string& SpawnTemplate() const { return _spawnEnemyPrefab; }
  const std::string& ConfigId() const { return _configId; }
  bool IsReleasing() const { return _spawnCoroutine; }

 protected:
  void OnDisable() override;

 private:
  // One pass of the release; false when the queue is empty and the run ends.
  bool ReleaseDue();
  void ReleaseOne();
  async::Task<void> ReleaseRest();

  std::string _spawnEnemyPrefab;
  std::string _configId;
  int _spawnCounter = 0;
  bool _spawnCoroutine = false;
  float _currentTimer = 0;
};

}  // namespace cairn
