/*
 * Snaps two map markers to their nearest road points, searches the road graph between them, then
 * measures the route or interpolates along it. Nothing is cached: GetDistance and GetPoint each
 * run the whole search again. Routes hold pointers into the road map, not copies, and the search
 * tells points apart by address, so the destination given to GetPath must be the map's own
 * element, as GetNearest returns it.
 */
#include "logic/locations/path_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace cairn {

// Sums the X and Y offsets and ignores Z. Offsets of 3 and 4 give 7 where the straight line is 5,
// so the estimate can exceed the length that remains.
float PathFinder::GetHeuristicLength(const RoadPointInfo& from, const RoadPointInfo& to) {
  return std::fabs(from.Position.X - to.Position.X) + std::fabs(from.Position.Y - to.Position.Y);
}

const RoadPointInfo* PathFinder::GetNearest(const SharedVector3& position) const {
  const RoadPointInfo* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& [id, point] : *map_) {
    const float distance = SharedVector3::Distance(point.Position, position);
    if (distance < best) {
      best = distance;
      nearest = &point;
    }
  }
  return nearest;
}

RoadPath PathFinder::GetPathForNode(const PathNode& node) {
  RoadPath path;
  for (const PathNode* at = &node; at != nullptr; at = at->CameFrom) path.push_back(at->Point);
  std::reverse(path.begin(), path.end());
  return path;
}

std::optional<RoadPath> PathFinder::GetPath(const RoadPointInfo& from, const RoadPointInfo& to) {
  // Held by pointer so that node addresses survive growth of the vector: open, closed and CameFrom
  // all refer to them.
  std::vector<std::unique_ptr<PathNode>> nodes;  // owns every node of this search
  std::vector<PathNode*> open;
  std::vector<PathNode*> closed;
  auto make = [&nodes](const RoadPointInfo* point, float g, PathNode* cameFrom, float h) {
    nodes.push_back(std::make_unique<PathNode>(PathNode{point, g, cameFrom, h}));
    return nodes.back().get();
  };
  open.push_back(make(&from, 0, nullptr, GetHeuristicLength(from, to)));
  std::vector<PathNode*> neighbours;
  while (!open.empty()) {
    PathNode* current = open.front();
    if (current->Point == &to) return GetPathForNode(*current);
    open.erase(open.begin());
    closed.push_back(current);

    neighbours.clear();
    for (int32_t id : current->Point->Transitions) {
      const RoadPointInfo* point = map_->Find(id);
      if (point == nullptr) throw KeyNotFoundError("no road point has the id " + std::to_string(id));
      neighbours.push_back(make(point,
                                current->PathLengthFromStart +
                                    GetDistanceBetweenNeighbours(current->Point->Position, point->Position),
                                current, GetHeuristicLength(*point, to)));
    }
    for (PathNode* neighbour : neighbours) {
      auto same = [neighbour](const PathNode* n) { return n->Point == neighbour->Point; };
      // A closed point is never reopened, even when this way to it is shorter.
      if (std::any_of(closed.begin(), closed.end(), same)) continue;
      auto known = std::find_if(open.begin(), open.end(), same);
      if (known != open.end()) {
        // A shorter way only relinks the waiting node: it keeps its place in the list, and its
        // estimate to the goal depends on the point alone.
        if ((*known)->PathLengthFromStart > neighbour->PathLengthFromStart) {
          (*known)->CameFrom = current;
          (*known)->PathLengthFromStart = neighbour->PathLengthFromStart;
        }
        continue;
      }
      // With estimates 10, 12 waiting, a neighbour of 8 gives 8, 12, 10, while one of 11 gives 10,
      // 12, 11. With 10 alone waiting, 8 goes behind it. Sorting the list fully could change which
      // route is returned.
      if (open.size() >= 2 && open.front()->EstimateFullPathLength() > neighbour->EstimateFullPathLength()) {
        open.push_back(open.front());
        open.front() = neighbour;
      } else {
        open.push_back(neighbour);
      }
    }
  }
  return std::nullopt;
}

SharedVector3 PathFinder::PathLerp(const RoadPath& path, float t, SharedVector3& dir) {
  dir = SharedVector3{};
  if (path.empty()) throw std::invalid_argument("the route is empty");
  if (path.size() == 1) return path.front()->Position;
  auto lastDirection = [&path, &dir] {
    dir = path[path.size() - 1]->Position - path[path.size() - 2]->Position;
    return path.back()->Position;
  };
  if (t <= 0) {
    dir = path[1]->Position - path[0]->Position;
    return path.front()->Position;
  }
  if (t >= 1) return lastDirection();
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i)
    total += GetDistanceBetweenNeighbours(path[i - 1]->Position, path[i]->Position);
  const float target = total * t;
  float before = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const SharedVector3& start = path[i - 1]->Position;
    const SharedVector3& end = path[i]->Position;
    const float length = GetDistanceBetweenNeighbours(start, end);
    // The strict comparison passes over zero-length segments, so the division never meets a zero
    // length. With segments of 3 and 5 and t at 0.5, target is 4, and the second segment takes it
    // at (4 - 3) / 5 = 0.2. dir keeps the segment's length; it is not normalized.
    if (target < before + length) {
      dir = end - start;
      return SharedVector3::Lerp(start, end, (target - before) / length);
    }
    before += length;
  }
  // Reached, for example, when all points of the route coincide: total and target are both 0, and
  // no segment takes the target.
  return lastDirection();
}

// Markers that share a nearest point give a route of one point, so the distance is 0 and the
// direction zero.
std::optional<RoadPath> PathFinder::RouteBetween(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to) {
  const RoadPointInfo* start = GetNearest(from.Position);
  const RoadPointInfo* end = GetNearest(to.Position);
  if (start == nullptr || end == nullptr) return std::nullopt;
  return GetPath(*start, *end);
}

SharedVector3 PathFinder::GetPoint(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to, float delta,
                                   SharedVector3& dir) {
  const std::optional<RoadPath> path = RouteBetween(from, to);
  if (!path) throw std::invalid_argument("no road leads from " + from.LocationId + " to " + to.LocationId);
  return PathLerp(*path, delta, dir);
}

uint32_t PathFinder::GetDistance(const GlobalMapAreaLocation& from, const GlobalMapAreaLocation& to) {
  const std::optional<RoadPath> path = RouteBetween(from, to);
  if (!path) throw std::invalid_argument("no road leads from " + from.LocationId + " to " + to.LocationId);
  float total = 0;
  for (size_t i = 1; i < path->size(); ++i)
    total += GetDistanceBetweenNeighbours((*path)[i - 1]->Position, (*path)[i]->Position);
  return static_cast<uint32_t>(total);
}

}  // namespace cairn
