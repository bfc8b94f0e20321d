#pragma once
// Leaving an island on foot: the player who stands over a "ZoneLeave" zone (a volume on that
// layer at the island's edge) for more than a second goes to the global map, or from a
// sub-location back to its parent location; over a "SubLocationEnter" zone, into the
// location's sub-location. While no zone lies below the player the check runs once a second,
// then every frame; the last place outside every zone is kept for the corpse of a player who
// dies over one.
//
//   player.AddComponent<LocationLeave>();   // on the player's template
//
// Main thread only.

#include "client/character/player_seams.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace cairn {

// The layers of the zones (the island scenes define them).
inline constexpr int kZoneLeaveLayer = 10;
inline constexpr int kSubLocationEnterLayer = 11;
inline constexpr const char* kZoneLeaveLayerName = "ZoneLeave";
inline constexpr const char* kSubLocationEnterLayerName = "SubLocationEnter";

class LocationLeave final : public engine::Behaviour, public ILocationLeave {
 public:
  static constexpr float CheckInterval = 1.0f;

  LocationLeave() = default;
  LocationLeave(const LocationLeave& original) : engine::Behaviour(original), _waitToLeaveTimer(original._waitToLeaveTimer) {}

  float _waitToLeaveTimer = 1.0f;

  // A ray from a unit above the player down its up axis, 100 units, against the zones' layers.
  bool Raycast();
  engine::Vector3 GetLastPositionOutsideZoneLeave() const { return _lastPosition; }
  bool IsOverZone() const { return _rayCasted; }
  float TimeOverZone() const { return _countTimer; }

  // The death handling's questions: a fresh ray now, and the last place outside every zone.
  bool IsOverLeaveZone() override { return Raycast(); }
  engine::Vector3 LastPositionOutsideZones() const override { return _lastPosition; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void LeaveOrEnter();

  float _countTimer = 0.0f;
  float _currTimer = CheckInterval;  // the first frame checks
  bool _rayCasted = false;
  engine::RaycastHit _hitInfo;
  engine::LayerMask _castMask;
  int _exitLocLayer = kZoneLeaveLayer;
  int _enterSubLocation = kSubLocationEnterLayer;
  engine::Vector3 _lastPosition;
  bool _leaving = false;
};

// The island's edge zone: a strip along the ground's south edge on the "ZoneLeave" layer.
void BuildZoneLeave(engine::World& world, float groundHalfSize);

}  // namespace cairn
