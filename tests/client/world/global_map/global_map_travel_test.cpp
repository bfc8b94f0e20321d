// The raft's arithmetic: a route's trip time in whole seconds (single precision, truncated,
// saturating), the tap-or-drag threshold of a marker, and the raft's place along its route as
// the trip's time runs out, sped up once or twice on the way.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::global_map {
namespace {

TEST(RaftTravelTime, IsTheRouteLengthTimesTheFactorTruncatedAndSaturating) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    float length;
    int32_t koeff;
    uint32_t seconds;
  } cases[] = {
      {"a route of no length", 0.0f, 10, 0u},
      {"a fraction of a second is dropped", 12.39f, 10, 123u},
      {"under a second is none", 0.09f, 10, 0u},
      {"just below the range", 429496704.0f, 10, 4294967040u},    // 4294967040 is a float
      {"past the range saturates", 429496730.0f, 10, kNoRouteTravelTime},
      {"no route (infinite length)", inf, 10, kNoRouteTravelTime},
      {"a length that is no number", std::nanf(""), 10, kNoRouteTravelTime},
  };
  for (const auto& c : cases) EXPECT_EQ(TravelTimeFromLength(c.length, c.koeff), c.seconds) << c.what;
}

TEST(RaftTravelTime, ATapIsAMoveWithinHalfTheMarkersScreenSizeSquared) {
  // A marker of half-size 3 at 50 units under a 50° camera on a 1920-pixel screen is
  // 3 * 57.29578 * 1920 / (50 * 50) = 132.0 pixels across: taps move at most 66² = 4356 px².
  EXPECT_NEAR(TapMoveThreshold(3.0f, 50.0f, 1920.0f, 50.0f), 4356.0f, 1.0f);
  // Twice as far, half the size, a quarter of the threshold.
  EXPECT_NEAR(TapMoveThreshold(3.0f, 100.0f, 1920.0f, 50.0f), 1089.0f, 0.5f);
}

// The stage of a trip of total ms, advanced over (time left, total) pairs.
std::vector<float> Sail(int64_t total, const std::vector<std::pair<int64_t, int64_t>>& frames) {
  RaftStage stage(total);
  std::vector<float> out;
  for (const auto& [left, now] : frames) {
    const std::optional<float> f = stage.Advance(left, now);
    out.push_back(f ? *f : -1.0f);
  }
  return out;
}

TEST(RaftStage, FollowsTheTimeLeftAndGoesOnFromWhereItIsAfterEachSpeedUp) {
  // Plain: linear in the time left.
  EXPECT_EQ(Sail(1000, {{1000, 1000}, {750, 1000}, {250, 1000}}), (std::vector<float>{0.0f, 0.25f, 0.75f}));
  // Halfway through a 1000 ms trip it is sped up to end 100 ms later: the raft stays at 0.5 in
  // that frame and covers the other half in those 100 ms.
  const std::vector<float> sped = Sail(1000, {{500, 1000}, {100, 600}, {50, 600}, {1, 600}});
  EXPECT_FLOAT_EQ(sped[0], 0.5f);
  EXPECT_FLOAT_EQ(sped[1], 0.5f);
  EXPECT_FLOAT_EQ(sped[2], 0.75f);
  EXPECT_NEAR(sped[3], 0.995f, 1e-6f);
  // A second speed-up goes on from the first one's point as well.
  const std::vector<float> twice = Sail(1000, {{500, 1000}, {100, 600}, {50, 600}, {10, 560}, {5, 560}});
  EXPECT_FLOAT_EQ(twice[3], 0.75f);
  EXPECT_FLOAT_EQ(twice[4], 0.875f);
  // Under a millisecond left the trip is over.
  EXPECT_EQ(Sail(1000, {{0, 1000}}), (std::vector<float>{-1.0f}));
}

// Raid tokens come from the network's definitions: a start position that is no JSON object of X,
// Y and Z, or a blank template, skips the token with an error naming its location.
class RaidTokenTest : public engine::test::EngineTest {};

TEST_F(RaidTokenTest, ABadStartPositionOrABlankTemplateSkipsTheTokenNamingItsLocation) {
  EXPECT_EQ(GlobalMapTool::ParseRaidPosition(R"({"X": 1.5, "Y": 0, "Z": -2})"), (engine::Vector3{1.5f, 0.0f, -2.0f}));
  engine::GameObject& root = world.CreateObject("FirstRegion");
  const struct {
    const char* what;
    const char* position;
    const char* prefab;
  } cases[] = {
      {"no JSON", "{X: 1", kRaidTokenTemplate},
      {"no object", "[1, 2, 3]", kRaidTokenTemplate},
      {"a coordinate missing", R"({"X": 1, "Y": 2})", kRaidTokenTemplate},
      {"a coordinate that is no number", R"({"X": 1, "Y": "2", "Z": 3})", kRaidTokenTemplate},
      {"a blank template", R"({"X": 1, "Y": 2, "Z": 3})", "  "},
  };
  for (const auto& c : cases) {
    GlobalMapAreaLocation record;
    record.LocationId = "reef_isle";
    record.StartRaidPositionRaw = c.position;
    record.RaidTokenPrefabName = c.prefab;
    EXPECT_EQ(GlobalMapTool::GenerateRaidToken(record, root.GetTransform()), nullptr) << c.what;
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("\"reef_isle\""), std::string::npos) << errors[0];
  }
  EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
}

}  // namespace
}  // namespace cairn::global_map
