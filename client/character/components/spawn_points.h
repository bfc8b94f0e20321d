#pragma once
// Where the player character and the player's motorcycle appear when a location loads.
//
//   SpawnPoint           a place and rotation; SpawnOnPoint copies a template there
//   PlayerSpawnPoint     spawns "MainCharacterNew" and, when the motorcycle is on the location
//                        and the point allows it, the player's motorcycle: on the point's child
//                        "MotorcycleSpawnPoint" (the player walks), or on the point itself with
//                        the player seated on it at once
//   MotorcycleHomePoint  where the player's motorcycle stands at home
//
// The motorcycle's own component (client/world/transport/motorcycle.h) is IPlayerMotorcycle.
// Both points write themselves as the location map's records and can settle onto the
// navigation mesh (Ground). Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/locations/island_maps.h"

namespace cairn {

class Definitions;
namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

// The motorcycle's component on its template.
class IPlayerMotorcycle {
 public:
  virtual ~IPlayerMotorcycle() = default;
  // Binds the object to the player's motorcycle of this settings id.
  virtual void Init(std::int32_t motorcycleId) = 0;
  // Seats the player on it now, without the mounting animation.
  virtual void SeatPlayerImmediately(engine::GameObject& player) = 0;
};

class SpawnPoint : public engine::Behaviour {
 public:
  // A copy of the template at the point's position and rotation; none when the resource is no
  // scene object template.
  engine::GameObject* SpawnOnPoint(const std::string& templateName);

 protected:
  SpawnPoint() = default;
  SpawnPoint(const SpawnPoint& original) : engine::Behaviour(original) {}
  // Moves the point onto the nearest navigation-mesh point within 2147483648, when one is found.
  void GroundPoint();
  // Spawns the player's motorcycle here, bound to its id; throws std::runtime_error naming what
  // is missing without a player motorcycle or its template.
  engine::GameObject& SpawnPlayerMotorcycle(IPlayerMotorcycle*& motorcycle);
};

class PlayerSpawnPoint final : public SpawnPoint {
 public:
  static constexpr const char* _playerPrefabName = "MainCharacterNew";
  static constexpr const char* kMotorcyclePointName = "MotorcycleSpawnPoint";

  PlayerSpawnPoint() = default;
  PlayerSpawnPoint(const PlayerSpawnPoint& original);

  // The player character, or none when its template cannot be made.
  engine::GameObject* Spawn(bool isMotorcycleOnLocation);
  // A child "MotorcycleSpawnPoint" at the position and Euler angles, unless one exists.
  void CreateMotorcyclePoint(engine::Vector3 position, engine::Vector3 rotation);
  PlayerSpawnPointDef GetData() const;
  void Ground() { GroundPoint(); }

  engine::Transform* MotorcyclePoint() const { return _motorcycleSpawnPoint.Get(); }
  // The motorcycle of the last spawn, none without one.
  engine::GameObject* SpawnedMotorcycle() const { return motorcycle_.Get(); }

  bool IsFromSubLoc = false;
  bool CanSpawnMotorcycle = false;

 private:
  engine::Ref<engine::Transform> _motorcycleSpawnPoint;
  engine::Ref<engine::GameObject> motorcycle_;
};

class MotorcycleHomePoint final : public SpawnPoint {
 public:
  MotorcycleHomePoint() = default;
  MotorcycleHomePoint(const MotorcycleHomePoint& original) : SpawnPoint(original) {}

  engine::GameObject& Spawn();
  MotorcycleHomePointDef GetData() const;
  void Ground() { GroundPoint(); }
};

}  // namespace cairn
