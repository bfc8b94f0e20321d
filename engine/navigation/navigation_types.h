#pragma once
// What navigation queries take and give: area masks, agent types, paths and nearest points.
//
// Areas: a mesh's polygons each carry one of 32 areas (0 "Walkable", 1 "Not Walkable", which
// makes no polygons, 2 "Jump", the rest named by the game). An area mask has bit n set for
// area n; kAllAreas (-1) takes every area.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace cairn::engine {

namespace detail {
struct AgentSlot;
struct NavigationScene;
}  // namespace detail

inline constexpr int kNavAreaCount = 32;
inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;
inline constexpr int kJumpArea = 2;
inline constexpr std::int32_t kAllAreas = -1;

// The size of the agents a mesh is built for; agents and queries name their type by id.
struct NavMeshAgentType {
  int Id = 0;
  std::string Name = "Humanoid";
  float Radius = 0.5f;
  float Height = 2.0f;
  float MaxClimb = 0.4f;   // the highest step an agent walks up
  float MaxSlope = 45.0f;  // degrees
};

struct NavMeshQueryFilter {
  int AgentTypeId = 0;
  std::int32_t AreaMask = kAllAreas;
};

// A found point of a mesh.
struct NavMeshHit {
  Vector3 Position;
  float Distance = 0.0f;  // from the point asked about
  std::int32_t Mask = 0;  // the area of the polygon there, as a mask (1 << area)
};

enum class NavMeshPathStatus : std::uint8_t {
  PathComplete,  // it reaches the target
  PathPartial,   // it ends at the reachable point nearest to the target
  PathInvalid,   // there is none
};

// A path as its corners, from the start to the end; filled by Navigation::CalculatePath and
// held by each agent for its own path.
class NavMeshPath {
 public:
  const std::vector<Vector3>& Corners() const { return corners_; }
  NavMeshPathStatus Status() const { return status_; }
  void ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
  }

 private:
  friend class Navigation;
  friend class NavMeshAgent;
  friend struct detail::NavigationScene;
  friend struct detail::AgentSlot;

  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace cairn::engine
