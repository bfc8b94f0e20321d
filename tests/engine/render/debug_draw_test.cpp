// The debug-draw record: a line of no duration lasts its frame, one with a duration lasts that
// much game time, and a bad duration counts as none.

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/debug_draw.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class DebugDrawTest : public test::EngineTest {};

TEST_F(DebugDrawTest, LinesLastTheirFrameOrTheirDuration) {
  Step();
  DebugDraw& draw = DebugDraw::Of(world);
  draw.Line({0, 0, 0}, {1, 0, 0}, Color{1, 0, 0, 1});
  draw.Ray({0, 0, 0}, {0, 0, 2}, Color{0, 1, 0, 1}, 0.5f);
  draw.Line({0, 0, 0}, {0, 1, 0}, Color{0, 0, 1, 1}, -1.0f);
  draw.Line({0, 0, 0}, {0, 2, 0}, Color{0, 0, 1, 1}, std::numeric_limits<float>::quiet_NaN());
  ASSERT_EQ(draw.Record().size(), 4u);
  EXPECT_EQ(draw.Record()[1].To, (Vector3{0, 0, 2}));

  // The next frame keeps only the ray, until its half second is over.
  Step();
  ASSERT_EQ(draw.Record().size(), 1u);
  EXPECT_EQ(draw.Record()[0].Colour, (Color{0, 1, 0, 1}));
  RunFor(0.6f);
  EXPECT_TRUE(draw.Record().empty());
}

}  // namespace
}  // namespace cairn::engine
