// The driftwood isle played as a person plays it (the fixture's PlayTheDriftwoodIsle): opened by
// the scene loader, the crab killed, looted and sunk away, the island loaded again as it was
// left. Both cores agree after every command.

#include <gtest/gtest.h>

#include "tests/client/world/island_road/driftwood_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using DriftwoodRoadTest = testsupport::DriftwoodIsleTest;

TEST_F(DriftwoodRoadTest, TheCrabIsKilledLootedAndSinksAndTheIslandComesBackAsItWasLeft) {
  ASSERT_NO_FATAL_FAILURE(PlayTheDriftwoodIsle(testsupport::BuildDir() / "scene_pictures" / "driftwood_road.png"));
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
