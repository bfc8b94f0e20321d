// Routes over the road graph: search, nearest point, interpolation along a route.

#include <gtest/gtest.h>

#include <stdexcept>

#include "logic/locations/path_finder.h"

namespace cairn {
namespace {

// Transitions are one-way links to other ids, so a road open in both directions has to be listed
// at both ends.
RoadPointInfo Road(int32_t id, float x, float y, List<int32_t> transitions) {
  return RoadPointInfo{id, SharedVector3{x, y, 0}, std::move(transitions)};
}

// A -> B -> C of lengths 3 and 1 along x, D unreachable, E leads to a missing id.
Dictionary<int32_t, RoadPointInfo> Chain() {
  Dictionary<int32_t, RoadPointInfo> map;
  map.Add(1, Road(1, 0, 0, {2}));
  map.Add(2, Road(2, 3, 0, {3, 1}));
  map.Add(3, Road(3, 4, 0, {2}));
  map.Add(4, Road(4, 9, 9, {}));
  // The missing id does no harm until a search starts from this point and follows the link; no
  // other point leads here.
  map.Add(5, Road(5, -5, 0, {99}));
  return map;
}

TEST(PathFinder, FindsARouteOfItsOwnPerCall) {
  const auto map = Chain();
  PathFinder finder(map);
  const auto route = finder.GetPath(map.At(1), map.At(3));
  ASSERT_TRUE(route.has_value());
  ASSERT_EQ(route->size(), 3u);
  // A route holds pointers to the map's own points, not copies, so the map has to outlive it.
  EXPECT_EQ((*route)[1], &map.At(2));
  // A later search leaves the first route as it was.
  const auto back = finder.GetPath(map.At(3), map.At(1));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(route->front(), &map.At(1));
  EXPECT_EQ(back->front(), &map.At(3));

  // A route from a point to itself is that one point, not an empty route. An unreachable goal
  // gives no value, while a link to a missing id raises.
  const auto self = finder.GetPath(map.At(2), map.At(2));
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(self->size(), 1u);
  EXPECT_FALSE(finder.GetPath(map.At(1), map.At(4)).has_value());
  EXPECT_THROW(finder.GetPath(map.At(5), map.At(1)), KeyNotFoundError);
}

TEST(PathFinder, NearestPointsGoByDistanceThenMapOrder) {
  const auto map = Chain();
  PathFinder finder(map);
  // x = 3.5 lies 0.5 from both point 2 at x = 3 and point 3 at x = 4, and the earlier entry wins
  // the tie.
  EXPECT_EQ(finder.GetNearest(SharedVector3{3.5f, 0, 0}), &map.At(2)) << "as near as 3: the first met";
  EXPECT_EQ(finder.GetNearest(SharedVector3{8, 8, 0}), &map.At(4));
  const Dictionary<int32_t, RoadPointInfo> empty;
  EXPECT_EQ(PathFinder(empty).GetNearest(SharedVector3{}), nullptr);
}

TEST(PathFinder, InterpolatesAlongTheRoute) {
  const auto map = Chain();
  const RoadPath route = {&map.At(1), &map.At(2), &map.At(3)};
  struct Case {
    float T;
    float X;
    float DirX;
  };
  // The route is 3 + 1 = 4 long. T = 0.5 gives x = 2 on the first segment and 0.9 gives x = 3.6 on
  // the second. The direction is that segment's full vector, not a unit one, and -1 is treated as
  // 0.
  for (const Case& k : std::vector<Case>{{0.5f, 2.0f, 3.0f}, {0.9f, 3.6f, 1.0f}, {0, 0, 3}, {-1, 0, 3}, {1, 4, 1}}) {
    // Starts at 7 so that a direction left unwritten would show.
    SharedVector3 dir{7, 7, 7};
    const SharedVector3 at = PathFinder::PathLerp(route, k.T, dir);
    EXPECT_NEAR(at.X, k.X, 1e-5f) << k.T;
    EXPECT_FLOAT_EQ(dir.X, k.DirX) << k.T;
  }
  SharedVector3 dir{7, 7, 7};
  const RoadPath one = {&map.At(2)};
  EXPECT_FLOAT_EQ(PathFinder::PathLerp(one, 0.5f, dir).X, 3);
  EXPECT_FLOAT_EQ(dir.X, 0) << "a single point has no direction";
  EXPECT_THROW(PathFinder::PathLerp(RoadPath{}, 0.5f, dir), std::invalid_argument);
}

TEST(PathFinder, MeasuresBetweenMapMarkers) {
  const auto map = Chain();
  PathFinder finder(map);
  GlobalMapAreaLocation home;
  home.Position = SharedVector3{0, 0, 0};
  GlobalMapAreaLocation isle;
  // The marker lies slightly off the road and is matched to its nearest point, 3, giving 3 + 1 =
  // 4.
  isle.Position = SharedVector3{4, 0.2f, 0};
  GlobalMapAreaLocation far;
  far.Position = SharedVector3{9, 9, 0};
  EXPECT_EQ(finder.GetDistance(home, isle), 4u) << "every segment counts";
  EXPECT_EQ(finder.GetDistance(home, home), 0u);
  SharedVector3 dir;
  EXPECT_FLOAT_EQ(finder.GetPoint(home, isle, 0.25f, dir).X, 1.0f);
  // The point nearest to far has no road to it. GetPath reports that with an empty optional, but
  // these two raise.
  EXPECT_THROW(finder.GetDistance(home, far), std::invalid_argument);
  EXPECT_THROW(finder.GetPoint(home, far, 0.5f, dir), std::invalid_argument);
}

}  // namespace
}  // namespace cairn
