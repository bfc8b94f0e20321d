// Scalar helpers: the edge behaviours that client arithmetic depends on (which bound a clamp
// tests first, where lerps clamp, how halves round, how wide "approximately" is).

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

// Runs the scalar helpers over tables of inputs and expected results, where each row carries
// enough text or value to name itself when it fails. The checks are non-fatal, so one wrong row
// does not hide the rows after it. Interpolation and clamping are compared within a few float
// steps, while rounding and nearness are compared exactly. The tests share no state and can run in
// any order.
struct FloatCase {
  const char* What;
  float Actual;
  float Expected;
};

TEST(Scalar, Table) {
  const std::vector<FloatCase> cases = {
      {"clamp inside", Clamp(0.5f, 0.0f, 1.0f), 0.5f},
      {"clamp below", Clamp(-2.0f, 0.0f, 1.0f), 0},
      {"clamp above", Clamp(3.0f, 0.0f, 1.0f), 1},
      {"clamp with crossed bounds: below the lower bound gives the lower bound", Clamp(5.0f, 10.0f, 0.0f), 10},
      {"clamp with crossed bounds: anything else gives the upper bound", Clamp(12.0f, 10.0f, 0.0f), 0},
      {"lerp clamps its fraction above", Lerp(2, 4, 1.5f), 4},
      {"lerp clamps its fraction below", Lerp(2, 4, -1), 2},
      {"lerp unclamped extrapolates", LerpUnclamped(2, 4, 1.5f), 5},
      {"inverse lerp", InverseLerp(10, 20, 12.5f), 0.25f},
      {"inverse lerp clamps", InverseLerp(10, 20, 30), 1},
      {"inverse lerp of a zero range is 0", InverseLerp(3, 3, 7), 0},
      {"inverse lerp of a falling range", InverseLerp(20, 10, 15), 0.5f},
      {"move towards by at most the step", MoveTowards(0, 10, 3), 3},
      {"move towards lands on the target when closer", MoveTowards(9, 10, 3), 10},
      {"move towards downward", MoveTowards(10, 0, 4), 6},
      {"repeat wraps", Repeat(7.5f, 3), 1.5f},
      {"repeat wraps negatives into range", Repeat(-1, 3), 2},
      {"ping-pong rises", PingPong(0.5f, 1), 0.5f},
      {"ping-pong falls back", PingPong(1.5f, 1), 0.5f},
      {"ping-pong is back at 0 after a period", PingPong(2, 1), 0},
      {"sign of zero is +1", Sign(0), 1},
      {"sign of a negative", Sign(-0.1f), -1},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.Actual, c.Expected) << c.What;
  // Integer arguments follow the crossed-bounds rule too: 5 is below the lower bound 10, so 10
  // comes back although the upper bound is 0.
  EXPECT_EQ(Clamp(5, 10, 0), 10);
  EXPECT_EQ(Clamp(-1, 0, 3), 0);
}

TEST(Scalar, RoundsHalvesToEven) {
  struct Case {
    double Value;
    double Rounded;
  };
  // A half goes to its even neighbour, so 2.5 gives 2 but 3.5 gives 4; rounding away from zero
  // would give 3 for 2.5. The row 16777217 (2^24 + 1) has no exact float, so it fails if the
  // double version ever passes through float.
  const std::vector<Case> cases = {
      {0.5, 0},  {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2},
      {2.5001, 3}, {-2.6, -3}, {7, 7}, {1e9 + 0.5, 1e9}, {16777217.0, 16777217.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.Value), c.Rounded) << "double " << c.Value;
    // The large rows stay double only: as floats, 1e9 + 0.5 is already 1e9 and 16777217 is
    // 16777216, so nothing would be left to round.
    if (c.Value > -1e7 && c.Value < 1e7) {
      EXPECT_EQ(Round(static_cast<float>(c.Value)), static_cast<float>(c.Rounded)) << "float " << c.Value;
      EXPECT_EQ(RoundToInt(static_cast<float>(c.Value)), static_cast<int>(c.Rounded)) << c.Value;
    }
  }
  // Both differ from a plain cast to int, which truncates toward zero and would give 0 in either
  // case.
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(0.1f), 1);
}

TEST(Scalar, ApproximatelyIsRelativeWithATinyFloor) {
  struct Case {
    float A, B;
    bool Near;
  };
  // The rows bracket the tolerance between 5e-7 and 1e-5 of the values' size. A fixed tolerance
  // such as 1e-6 would wrongly accept 0 against 1e-40.
  const std::vector<Case> cases = {
      {1000.0f, 1000.0005f, true},  // relative difference 5e-7
      {1.0f, 1.00001f, false},      // 1e-5
      {0.0f, 0.0f, true},
      {0.0f, 1e-40f, false},  // above the floor of a few of the smallest floats
      {-3.0f, -3.0f, true},
      {1e-30f, 1.0000001e-30f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Approximately(c.A, c.B), c.Near) << c.A << " ~ " << c.B;
}

}  // namespace
}  // namespace cairn::engine
