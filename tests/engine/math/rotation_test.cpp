// Quaternion and vector rotation operations: round trips, composition, interpolation the short
// way, bounded turns, and the degenerate inputs (opposite vectors, parallel up) that scene code
// meets when a target stands exactly behind or above.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/math_text.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-4f) {
  EXPECT_LT((actual - expected).Magnitude(), tolerance) << what << ": got " << actual << ", want " << expected;
}

TEST(Rotation, EulerAnglesRoundTripAwayFromTheVertical) {
  const std::vector<Vector3> angles = {{0, 0, 0},     {10, 20, 30},   {80, 350, 5},  {275, 90, 180},
                                       {300, 200, 1}, {45, 180, 270}, {1, 359, 359}, {60, 0, 90}};
  for (const Vector3 e : angles) {
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.EulerAngles();
    // The same rotation, and the same numbers (each angle already in [0, 360) and pitch within
    // (-90, 90) read as [0, 90) or (270, 360)).
    EXPECT_TRUE(Quaternion::Euler(back) == q) << e << " read back as " << back;
    ExpectNear(back, e, "angles");
  }
  // Straight down: yaw and roll share an axis; the rotation survives, the split does not.
  const Quaternion down = Quaternion::Euler(90, 30, 40);
  EXPECT_TRUE(Quaternion::Euler(down.EulerAngles()) == down) << down.EulerAngles();
}

TEST(Rotation, CompositionInverseAndEquality) {
  const Quaternion a = Quaternion::Euler(10, 70, -20);
  const Quaternion b = Quaternion::Euler(-35, 15, 50);
  const Vector3 v{0.2f, -1.5f, 3.0f};
  ExpectNear((a * b) * v, a * (b * v), "a * b applies b first");
  ExpectNear(Quaternion::Inverse(a) * (a * v), v, "inverse undoes");
  EXPECT_TRUE(Quaternion::Inverse(a) * a == Quaternion::Identity());
  const Quaternion negated{-a.x, -a.y, -a.z, -a.w};
  EXPECT_TRUE(a == negated) << "q and -q are one rotation";
  EXPECT_FALSE(a == b);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, negated), 0, 1e-3f);
  EXPECT_TRUE(Quaternion().Exactly(Quaternion::Identity()));

  float degrees = 0;
  Vector3 axis;
  Quaternion::AngleAxis(-40, Vector3::Up()).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 40, 1e-3f);
  ExpectNear(axis, Vector3::Down(), "axis of a negative turn flips");
  EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::Zero()) == Quaternion::Identity());
}

TEST(Rotation, FromToAndLookRotationIncludingDegenerateDirections) {
  struct Case {
    Vector3 From, To;
  };
  const std::vector<Case> cases = {
      {Vector3::Forward(), Vector3::Right()},
      {{1, 2, 3}, {-2, 0.5f, 1}},
      {Vector3::Up(), Vector3::Down()},            // opposite
      {Vector3::Right(), Vector3::Left()},         // opposite
      {Vector3::Forward(), Vector3::Forward()},    // same
  };
  for (const auto& c : cases) {
    ExpectNear(Quaternion::FromToRotation(c.From, c.To) * c.From.Normalized(), c.To.Normalized(), "from-to");
  }
  EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()) == Quaternion::Identity());

  // Up along the forward: the forward is still honoured.
  ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up(), "look straight up");
  ExpectNear(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down(), "look straight down");
  // A tilted forward keeps its vertical part and the up stays as close to up as it can.
  const Vector3 tilted = Vector3{0, 1, 1}.Normalized();
  const Quaternion look = Quaternion::LookRotation(tilted);
  ExpectNear(look * Vector3::Forward(), tilted, "tilted forward");
  EXPECT_NEAR(Vector3::Dot(look * Vector3::Right(), Vector3::Up()), 0, 1e-5f) << "no roll";
  // Another up rolls the frame.
  ExpectNear(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Up(), Vector3::Right(),
             "custom up");
}

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
bool SameBits(Quaternion a, Quaternion b) {
  return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z) && Bits(a.w) == Bits(b.w);
}

// A fixed sequence of floats: the same cases on every machine.
struct Draws {
  std::uint64_t State = 0x9E3779B97F4A7C15ull;
  float Unit() {  // in [0, 1)
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<float>(State >> 40) / 16777216.0f;
  }
  float Signed(float scale) { return (Unit() * 2.0f - 1.0f) * scale; }
};

// Walkers face along their level velocity every frame through the shortcut: it must give the
// general look rotation's very bits, or every trail that turns changes.
TEST(Rotation, LevelLookRotationIsTheGeneralOneBitForBit) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vector2> forwards = {
      {0, 0},       {0, 1},        {-0.0f, 1},     {0, -1},      {-0.0f, -1},    {1, 0},       {1, -0.0f},
      {-1, 0},      {-1, -0.0f},   {1, 1},         {-1, -1e-7f}, {1e-7f, -1},    {-1e-7f, -1}, {1e-6f, 0},
      {1e-5f, 0},   {1.0001e-5f, 0}, {7e-6f, 7e-6f}, {1e19f, 1},  {1e20f, 1},     {3e38f, 3e38f}, {kInf, 0},
      {0, -kInf},   {kNaN, 1},     {1, kNaN},      {1e-40f, 1},  {-0.8660254f, -0.5f}, {0.8660254f, -0.5f},
  };
  // Every way round at walking speeds, and round the turn at +-120 degrees where the frame's
  // largest diagonal term changes.
  for (int i = 0; i < 20000; ++i) {
    const float angle = static_cast<float>(i) * (2.0f * kPi / 20000.0f);
    for (const float speed : {3.5f, 0.0011f, 250.0f}) forwards.push_back({std::sin(angle) * speed, std::cos(angle) * speed});
  }
  for (int i = 0; i < 4000; ++i) {
    const float angle = 2.0f * kPi / 3.0f + static_cast<float>(i - 2000) * 1e-6f;
    forwards.push_back({std::sin(angle), std::cos(angle)});
    forwards.push_back({-std::sin(angle), std::cos(angle)});
  }
  Draws draws;
  for (int i = 0; i < 100000; ++i) {
    const float scale = std::pow(10.0f, draws.Signed(6.0f));
    forwards.push_back({draws.Signed(scale), draws.Signed(scale)});
  }
  int differing = 0;
  for (const Vector2 f : forwards) {
    const Quaternion general = Quaternion::LookRotation({f.x, 0.0f, f.y});
    const Quaternion level = Quaternion::LevelLookRotation(f.x, f.y);
    if (!SameBits(general, level) && ++differing <= 5) {
      ADD_FAILURE() << "forward (" << f.x << ", 0, " << f.y << "): " << general << " against " << level;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Normalising is the division of each term by the length, bit for bit, whether the length is
// one to the float (the usual, which skips the division) or not; no length gives the identity.
TEST(Rotation, NormalizeIsTheDivisionByTheLengthBitForBit) {
  const auto divided = [](Quaternion q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length < 1e-20f ? Quaternion::Identity() : Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
  };
  std::vector<Quaternion> all = {{0, 0, 0, 0}, {-0.0f, 0, -0.0f, 1}, {0, -1, 0, -0.0f}, {1e-30f, 0, 0, 0}, {3e19f, 0, 0, 1}};
  Draws draws;
  for (int i = 0; i < 50000; ++i) {
    // Rotations as turns and their products make, and quaternions of any length.
    const Quaternion turn = Quaternion::Euler(draws.Signed(180.0f), draws.Signed(180.0f), draws.Signed(180.0f));
    all.push_back(turn);
    all.push_back(turn * Quaternion::Euler(0, draws.Signed(5.0f), 0));
    const float scale = std::pow(10.0f, draws.Signed(4.0f));
    all.push_back({draws.Signed(scale), draws.Signed(scale), draws.Signed(scale), draws.Signed(scale)});
  }
  int differing = 0;
  for (const Quaternion q : all) {
    if (!SameBits(Quaternion::Normalize(q), divided(q)) && ++differing <= 5) ADD_FAILURE() << q << ": " << Quaternion::Normalize(q);
  }
  EXPECT_EQ(differing, 0);
}

// The turn toward a rotation is the slerp by the fraction its bound allows, bit for bit.
TEST(Rotation, RotateTowardsIsTheBoundedSlerpBitForBit) {
  const auto bounded = [](Quaternion from, Quaternion to, float degrees) {
    const float angle = Quaternion::Angle(from, to);
    return angle == 0.0f ? to : Quaternion::SlerpUnclamped(from, to, std::fmin(1.0f, degrees / angle));
  };
  struct Pair {
    Quaternion From, To;
  };
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  std::vector<Pair> pairs = {
      {Quaternion::Identity(), yaw},
      {yaw, yaw},
      {yaw, {-yaw.x, -yaw.y, -yaw.z, -yaw.w}},
      {Quaternion::Identity(), {0, 1, 0, 0}},   // half a turn: the dot is zero
      {Quaternion::Identity(), {0, -1, 0, -0.0f}},
      {Quaternion::Identity(), Quaternion::Euler(0, 2, 0)},  // near: the normalised lerp
      {Quaternion::Identity(), Quaternion::Euler(0, 3.7f, 0)},
      {Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0)},
      {Quaternion::Identity(), {0, 0, 0, 0}},
  };
  Draws draws;
  for (int i = 0; i < 20000; ++i) {
    const Quaternion from = Quaternion::Euler(draws.Signed(180), draws.Signed(180), draws.Signed(180));
    const float spread = i % 2 == 0 ? 180.0f : 3.0f;
    pairs.push_back({from, Quaternion::Euler(draws.Signed(spread), draws.Signed(spread), draws.Signed(spread)) * from});
  }
  int differing = 0;
  for (const Pair& p : pairs) {
    for (const float degrees : {0.0f, 2.0f, 45.0f, 1000.0f, -5.0f}) {
      if (!SameBits(bounded(p.From, p.To, degrees), Quaternion::RotateTowards(p.From, p.To, degrees)) && ++differing <= 5) {
        ADD_FAILURE() << p.From << " toward " << p.To << " by " << degrees;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(Rotation, InterpolationTakesTheShortWayAndTurnsAreBounded) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  const Quaternion toNegated{-to.x, -to.y, -to.z, -to.w};
  for (const Quaternion target : {to, toNegated}) {
    EXPECT_TRUE(Quaternion::Slerp(from, target, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Lerp(from, target, 0.5f) == Quaternion::Euler(0, 45, 0));
  }
  EXPECT_TRUE(Quaternion::Slerp(from, to, 2.0f) == to) << "the fraction clamps";
  EXPECT_TRUE(Quaternion::SlerpUnclamped(from, to, 2.0f) == Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(Quaternion::Lerp(from, to, -1.0f) == from);

  EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30, 1e-2f);
  EXPECT_TRUE(Quaternion::RotateTowards(from, to, 120) == to) << "never past the target";
  EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5) == to);

  // Vectors: turn by a bounded angle without changing length, and move straight.
  const Vector3 turned = Vector3::RotateTowards({0, 0, 2}, {3, 0, 0}, 0.5f, 0.0f);
  EXPECT_NEAR(turned.Magnitude(), 2, 1e-5f);
  EXPECT_NEAR(Vector3::Angle({0, 0, 1}, turned), 0.5f * kRad2Deg, 1e-3f);
  EXPECT_GT(turned.x, 0) << "toward the target";
  ExpectNear(Vector3::RotateTowards({0, 0, 2}, {3, 0, 0}, 10.0f, 0.5f), {2.5f, 0, 0}, "lands and grows");
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {0, 0, -1}, kPi / 2, 0.0f).Normalized() * 1.0f,
             Vector3::RotateTowards({0, 0, 1}, {0, 0, -1}, kPi / 2, 0.0f), "opposite target still turns");
  EXPECT_NEAR(Vector3::Dot(Vector3::RotateTowards({0, 0, 1}, {0, 0, -1}, kPi / 2, 0.0f), {0, 0, 1}), 0, 1e-5f);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0}, "move straight");
  ExpectNear(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 4), {10, 0, 0}, "onto the target when closer");
  ExpectNear(Vector3::Slerp({0, 0, 1}, {1, 0, 0}, 0.5f), Vector3{1, 0, 1}.Normalized(), "vector slerp");
  ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Up()), {1, 0, 3}, "horizontal part");
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}, "reflect");
  ExpectNear(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}, "clamp length");
}

}  // namespace
}  // namespace cairn::engine
