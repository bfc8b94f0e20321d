// The engine's random source: a seed repeats its sequence, a saved state resumes it, and every
// draw stays in its documented range (including both ends where they are included).

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/engine_random.h"

namespace cairn::engine {
namespace {

TEST(EngineRandom, SeedsRepeatAndStatesResume) {
  EngineRandom a(42), b(42), c(43);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(a.NextUInt());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.NextUInt(), first[i]) << i;
  bool differs = false;
  for (int i = 0; i < 8; ++i) differs |= c.NextUInt() != first[i];
  EXPECT_TRUE(differs) << "another seed, another sequence";

  const auto saved = a.State();
  const float next = a.Value();
  a.Range(0, 10);
  a.SetState(saved);
  EXPECT_EQ(a.Value(), next);

  a.InitState(42);
  EXPECT_EQ(a.NextUInt(), first[0]) << "reseeding restarts";
  a.SetState({0, 0, 0, 0});  // the one state that would stick at zero
  EXPECT_NE(a.NextUInt() | a.NextUInt(), 0u);
}

TEST(EngineRandom, DrawsStayInRange) {
  EngineRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = r.Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    const int n = r.Range(0, 361);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 361) << "max excluded";
    seen.insert(n);
    ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
    ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
    ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    const Quaternion q = r.Rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen.size(), 361u) << "every whole degree from 0 to 360 comes up";
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5) << "an empty range gives its minimum";
  EXPECT_EQ(r.Range(-3, -2), -3);
  const float flipped = r.Range(3.0f, -2.0f);
  EXPECT_GE(flipped, -2.0f);
  EXPECT_LE(flipped, 3.0f);
}

}  // namespace
}  // namespace cairn::engine
