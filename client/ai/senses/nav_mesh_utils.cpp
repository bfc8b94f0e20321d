/*
 * Measures, samples and smooths navigation paths, and snaps points onto the mesh. Queries on a
 * path object first copy its corners into a fixed buffer held by the world, then work on that
 * copy. The span form of PathLerp and MakeSmoothCurve need no world and touch no shared state.
 * Where a path gives no usable length the result is infinity, and where snapping fails the
 * unsnapped point is returned.
 */
#include "client/ai/senses/nav_mesh_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/navigation/navigation.h"
#include "engine/scene/world.h"

namespace cairn {

using engine::NavMeshPath;
using engine::Vector3;
using engine::World;

namespace {

// Path and corner buffer are separate members, so corners can be copied from the shared path
// itself without overlapping.
struct NavMeshUtilsShared {
  NavMeshPath Path;
  std::array<Vector3, NavMeshUtils::kCornersCacheSize> CornersCache{};
};

NavMeshUtilsShared& Shared(World& world) { return world.Statics().Get<NavMeshUtilsShared>(); }

// Copies the path's corners into the world's buffer; the number copied.
std::size_t CopyCorners(NavMeshUtilsShared& shared, const NavMeshPath& path) {
  const auto& corners = path.Corners();
  // Bounds the copy to the buffer; corners past its end are left out of lengths and interpolation
  // alike.
  const std::size_t count = std::min(corners.size(), shared.CornersCache.size());
  std::copy_n(corners.begin(), count, shared.CornersCache.begin());
  return count;
}

// Larger than any finite length, so a caller's "near enough" comparison fails for an unusable path
// without a separate flag.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

float NavMeshUtils::GetDistance(World& world, Vector3 from, Vector3 to) {
  NavMeshPath& path = Shared(world).Path;
  if (!engine::Navigation::Of(world).CalculatePath(from, to, engine::kAllAreas, path)) return kInfinity;
  return GetDistance(world, path);
}

float NavMeshUtils::GetDistance(World& world, const NavMeshPath& path) {
  Vector3 ignored;
  return GetDistance(world, path, ignored);
}

float NavMeshUtils::GetDistance(World& world, const NavMeshPath& path, Vector3& lastPoint) {
  NavMeshUtilsShared& shared = Shared(world);
  const std::size_t count = CopyCorners(shared, path);
  // The count check also protects the count - 1 index below from wrapping on an empty path.
  if (path.Status() == engine::NavMeshPathStatus::PathInvalid || count < 2) {
    lastPoint = Vector3::Zero();
    return kInfinity;
  }
  float length = 0.0f;
  for (std::size_t i = 1; i < count; ++i) {
    length += Vector3::Distance(shared.CornersCache[i - 1], shared.CornersCache[i]);
  }
  lastPoint = shared.CornersCache[count - 1];
  return length;
}

Vector3 NavMeshUtils::NextPoint(const NavMeshPath& path) {
  const auto& corners = path.Corners();
  if (corners.empty()) return Vector3::Zero();
  if (corners.size() == 1) return corners[0];
  return corners[1];
}

Vector3 NavMeshUtils::PathLerp(World& world, const NavMeshPath& path, float t, Vector3& dir) {
  NavMeshUtilsShared& shared = Shared(world);
  const std::size_t count = CopyCorners(shared, path);
  if (count == 0) {
    // Not what an earlier query left in the buffer: nothing to walk is the zero point.
    dir = Vector3::Zero();
    return Vector3::Zero();
  }
  return PathLerp(shared.CornersCache, count, t, dir);
}

Vector3 NavMeshUtils::PathLerp(std::span<const Vector3> arr, std::size_t count, float t, Vector3& dir) {
  if (arr.empty() || count > arr.size()) {
    throw std::out_of_range("NavMeshUtils::PathLerp: count exceeds the points given");
  }
  dir = Vector3::Zero();
  // With a non-empty arr, a count of 0 or 1 gives the first point and a zero dir. From here on
  // count is at least 2, so count - 2 cannot wrap.
  if (count <= 1) return arr[0];
  if (t <= 0.0f) {
    dir = arr[1] - arr[0];
    return arr[0];
  }
  if (t >= 1.0f) {
    dir = arr[count - 1] - arr[count - 2];
    return arr[count - 1];
  }
  float total = 0.0f;
  for (std::size_t i = 1; i < count; ++i) total += Vector3::Distance(arr[i - 1], arr[i]);
  // Fractions are of length, not of corners: segments of 4 and 6 with t = 0.5 give a goal of 5,
  // which lies 1 into the second segment, so f is 1/6.
  const float goal = total * t;
  float walked = 0.0f;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const float length = Vector3::Distance(arr[i], arr[i + 1]);
    // The strict comparison skips zero-length segments, since goal is never below walked here, and
    // so keeps the division by length from dividing by zero.
    if (goal < walked + length) {
      dir = arr[i + 1] - arr[i];
      const float f = std::clamp((goal - walked) / length, 0.0f, 1.0f);
      return arr[i] + (arr[i + 1] - arr[i]) * f;
    }
    walked += length;
  }
  // Reached when no segment took the goal, as when all the points coincide and the total is 0.
  dir = (arr[count - 1] - arr[count - 2]).Normalized();
  return arr[count - 1];
}

std::vector<Vector3> NavMeshUtils::SmoothSimple(World& world, const std::vector<Vector3>& path, int iterations,
                                                float maxSegmentLength, float strength,
                                                float samplePositionMaxDistance, std::int32_t areaMask) {
  if (path.size() < 2) return path;
  // The floor keeps the sampling loop advancing; a step of zero or less would never get offset
  // past the segment's end.
  const float step = std::max(maxSegmentLength, 0.005f);
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += Vector3::Distance(path[i - 1], path[i]);

  std::vector<Vector3> points;
  points.reserve(static_cast<std::size_t>(std::floor(total / step)) + 2);
  // The distance into the current segment of the next sample, carried over corners so that spacing
  // follows the whole path. Segments of 3 and 4 with a step of 2 are sampled at 0 and 2, then at 1
  // and 3 into the second, which is 4 and 6 along the path.
  float offset = 0.0f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Vector3 a = path[i];
    const Vector3 b = path[i + 1];
    const float length = Vector3::Distance(a, b);
    // Strict, so a zero-length segment adds nothing and is never divided by, and a sample falling
    // exactly on the path's end is left to the push of the last point below.
    while (offset < length) {
      const Vector3 p = Vector3::LerpUnclamped(a, b, std::clamp(offset / length, 0.0f, 1.0f));
      points.push_back(GetSampled(world, p, samplePositionMaxDistance, areaMask));
      offset += step;
    }
    offset -= length;
  }
  points.push_back(path.back());

  if (strength > 0.0f && points.size() > 2) {
    const float k = std::clamp(strength, 0.0f, 1.0f);
    std::vector<Vector3> previous;
    for (int pass = 0; pass < iterations; ++pass) {
      // Every pass reads from a copy, so a point's new place does not depend on neighbours already
      // moved in the same pass. The first and last points stay fixed.
      previous = points;
      for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Vector3 middle = (previous[i - 1] + previous[i + 1]) * 0.5f;
        // With neighbours at 0 and 4, a point at 6 and k = 0.5, the midpoint is 2 and the point
        // moves to 4.
        points[i] = previous[i] + (middle - previous[i]) * k;
      }
    }
  }
  return points;
}

Vector3 NavMeshUtils::GetSampled(World& world, Vector3 point, float samplePositionMaxDistance,
                                 std::int32_t areaMask) {
  const auto hit = engine::Navigation::Of(world).SamplePosition(point, samplePositionMaxDistance, areaMask);
  return hit ? hit->Position : point;
}

std::vector<Vector3> NavMeshUtils::MakeSmoothCurve(std::span<const Vector3> arrayToCurve, float smoothness) {
  if (arrayToCurve.empty()) return {};
  const float s = std::nearbyint(std::max(smoothness, 1.0f));
  const std::size_t n = arrayToCurve.size() * static_cast<std::size_t>(s);
  std::vector<Vector3> curve;
  curve.reserve(n);
  std::vector<Vector3> q(arrayToCurve.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A single sample would divide 0 by 0. Otherwise t runs from exactly 0 to exactly 1, so the
    // curve starts and ends on the outer control points.
    const float t = n == 1 ? 0.0f : std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
    std::copy(arrayToCurve.begin(), arrayToCurve.end(), q.begin());
    // De Casteljau's scheme: each round blends neighbours and leaves one point fewer, until q[0]
    // is the curve point. Values 0, 4, 4 at t = 0.5 become 2, 4 and then 3. Ascending k lets the
    // blend run in place, because q[k + 1] still holds the previous round's value. One control
    // point skips the loop.
    for (std::size_t j = q.size() - 1; j >= 1; --j) {
      for (std::size_t k = 0; k < j; ++k) q[k] = q[k] * (1.0f - t) + q[k + 1] * t;
    }
    curve.push_back(q[0]);
  }
  return curve;
}

Vector3 NavMeshUtils::GetClosestPoint(World& world, Vector3 originPosition, Vector3 targetPosition,
                                      float reachDistance) {
  const Vector3 toTarget = targetPosition - originPosition;
  const float d = toTarget.Magnitude();
  // Guards the division when the two points coincide; the approach point is then the origin
  // itself.
  const Vector3 u = d <= 1e-5f ? Vector3::Zero() : toTarget / d;
  // With the target 10 away and a reach of 2, this is the point 8 along the line. When the target
  // is already closer than the reach, the factor is negative and the point falls behind the
  // origin.
  const Vector3 approach = originPosition + u * (d - reachDistance);
  const engine::Navigation& navigation = engine::Navigation::Of(world);
  if (const auto hit = navigation.SamplePosition(approach, reachDistance, engine::kAllAreas)) return hit->Position;
  if (const auto hit = navigation.SamplePosition(targetPosition, reachDistance, engine::kAllAreas)) {
    return hit->Position;
  }
  return targetPosition;
}

}  // namespace cairn
