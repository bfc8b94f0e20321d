#pragma once
// A route over the global map's road graph: from the road point nearest to one map marker to the
// one nearest to another, its length, and the point a fraction along it with the direction of
// travel there. A utility without saved state.
//
// The search keeps only the head of its open list in order (the head is compared with each new
// node, and only while the list holds two or more), so the route found is the one whose end
// first comes to the head, not always the shortest: the client's raft follows that route.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/records/value_types.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/shared_vector3.h"

namespace cairn {

struct RoadPointInfo {
  int32_t Id = 0;
  SharedVector3 Position;
  List<int32_t> Transitions;  // the points reached directly from this one, as listed
  CAIRN_DEFINITION(RoadPointInfo, "CommonModules.GlobalMapTravelPoints+RoadPointInfo", (Id, Id),
                   (Position, Position), (Transitions, Transitions))
};

class GlobalMapTravelPoints final : public ISingleDefinition {
 public:
  Dictionary<int32_t, RoadPointInfo> Points;
  CAIRN_DEFINITION(GlobalMapTravelPoints, "CommonModules.GlobalMapTravelPoints", (Points, Points))
};

// A route: the road points in order, from the start to the end.
using RoadPath = std::vector<const RoadPointInfo*>;

class PathFinder {
 public:
  // Over the points of a road map, which must outlive the finder.
  explicit PathFinder(const Dictionary<int32_t, RoadPointInfo>& points) : map_(&points) {}

  // Each call gives a route of its own; none when to cannot be reached. A transition to an id
  // the map lacks fails (KeyNotFoundError) when its point is expanded.
  std::optional<RoadPath> GetPath(const RoadPointInfo& from, const RoadPointInfo& to);
  // The first of the nearest points in the map's order; null for an empty map.
  const RoadPointInfo* GetNearest(const SharedVector3& position) const;
  // The point at fraction delta of the route between the markers' nearest road points. Fails
  // (std::invalid_argument) without a route.
  SharedVector3 GetPoint(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to, float delta,
                         SharedVector3& dir);
  // The route's length over every pair of consecutive points, truncated. Fails without a route.
  uint32_t GetDistance(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to);

  static float GetHeuristicLength(const RoadPointInfo& from, const RoadPointInfo& to);
  static float GetDistanceBetweenNeighbours(const SharedVector3& p1, const SharedVector3& p2) {
    return SharedVector3::Distance(p1, p2);
  }

  // The point at fraction t of the route's length; dir gets the segment's direction (zero for a
  // route of one point). Fails (std::invalid_argument) for an empty route.
  static SharedVector3 PathLerp(const RoadPath& path, float t, SharedVector3& dir);

 private:
  struct PathNode {
    const RoadPointInfo* Point = nullptr;
    float PathLengthFromStart = 0;
    PathNode* CameFrom = nullptr;
    float HeuristicEstimatePathLength = 0;
    float EstimateFullPathLength() const { return PathLengthFromStart + HeuristicEstimatePathLength; }
  };

  std::optional<RoadPath> RouteBetween(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to);
  static RoadPath GetPathForNode(const PathNode& node);

  const Dictionary<int32_t, RoadPointInfo>* map_;
};

}  // namespace cairn
