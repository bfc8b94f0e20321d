#pragma once
// Navigation-path helpers shared by the creatures, the player and the travel views: path
// lengths, points along paths, smoothing and snapping points onto the navigation mesh.
//
// A world keeps one path and one buffer of 150 corners for every caller (they are made on first
// use and go with the world), so the path queries allocate nothing, and each overwrites what the
// previous one left: they are not reentrant. A path of more than 150 corners is seen up to its
// 150th. SmoothSimple and MakeSmoothCurve allocate their results.
//
//   engine::Vector3 end;
//   float length = NavMeshUtils::GetDistance(world, path, end);     // +infinity: no usable path
//   engine::Vector3 dir;
//   engine::Vector3 p = NavMeshUtils::PathLerp(world, path, 0.5f, dir);
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"

namespace cairn {

namespace engine {
class World;
}

class NavMeshUtils {
 public:
  static constexpr std::size_t kCornersCacheSize = 150;

  // Length of the path between the points over every area; +infinity when there is none.
  static float GetDistance(engine::World& world, engine::Vector3 from, engine::Vector3 to);
  static float GetDistance(engine::World& world, const engine::NavMeshPath& path);
  // Sum of the corner-to-corner lengths, lastPoint the last corner. +infinity and lastPoint zero
  // for an invalid path or one of fewer than 2 corners; a partial path still has its length.
  static float GetDistance(engine::World& world, const engine::NavMeshPath& path, engine::Vector3& lastPoint);
  // Zero without corners, the only corner, else the first corner after the start.
  static engine::Vector3 NextPoint(const engine::NavMeshPath& path);

  // The point at fraction t of the path by length, dir the vector of the segment it lies on
  // (not a unit vector). A path without corners gives the zero point and a zero dir.
  static engine::Vector3 PathLerp(engine::World& world, const engine::NavMeshPath& path, float t,
                                  engine::Vector3& dir);
  // The same over the first count points of arr. Throws std::out_of_range when arr is empty or
  // shorter than count.
  static engine::Vector3 PathLerp(std::span<const engine::Vector3> arr, std::size_t count, float t,
                                  engine::Vector3& dir);

  // Resampled every maxSegmentLength (at least 0.005) from the first point on, each sample
  // snapped onto the mesh, the last point kept as it is; then `iterations` relaxation passes of
  // the inner points toward their neighbours' midpoint when strength > 0. Fewer than 2 points:
  // the path as it is.
  static std::vector<engine::Vector3> SmoothSimple(engine::World& world, const std::vector<engine::Vector3>& path,
                                                   int iterations, float maxSegmentLength, float strength,
                                                   float samplePositionMaxDistance, std::int32_t areaMask);
  // The mesh point nearest to point within the distance on the mask's areas, else point.
  static engine::Vector3 GetSampled(engine::World& world, engine::Vector3 point, float samplePositionMaxDistance,
                                    std::int32_t areaMask);
  // length x round(max(1, smoothness)) points of the Bezier curve with these control points
  // (halves rounded to even). Empty for no points.
  static std::vector<engine::Vector3> MakeSmoothCurve(std::span<const engine::Vector3> arrayToCurve,
                                                      float smoothness);
  // A mesh point from which the target can be reached: near the point reachDistance short of
  // the target on the straight line from the origin, else near the target, else the target.
  static engine::Vector3 GetClosestPoint(engine::World& world, engine::Vector3 originPosition,
                                         engine::Vector3 targetPosition, float reachDistance);
};

}  // namespace cairn
