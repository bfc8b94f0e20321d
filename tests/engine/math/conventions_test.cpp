// The space and angle conventions that scene code is written against, as worked values: which
// way a positive yaw turns, the order Euler angles apply in, the sign of signed angles, when two
// vectors count as equal and when a vector has no direction. A change to any of them turns
// characters, cameras and markers the wrong way without failing anything else.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/math_text.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace cairn::engine {
namespace {

// A worked example: `Actual` is a function, run by the test loop and not while the table is built,
// and `Expected` is the vector it should come close to.
struct VectorCase {
  const char* What;
  std::function<Vector3()> Actual;
  Vector3 Expected;
};

TEST(Conventions, WorkedVectorValues) {
  const float yaw = 30.0f;
  // With yaw 30, c is about 0.866 and s is 0.5. The stick (0.6, 0.8) then becomes x = 0.520 - 0.4
  // = 0.120 and z = 0.693 + 0.3 = 0.993 in the character's frame, and turning that by +30 gives
  // 0.6 and 0.8 back.
  const float c = std::cos(yaw * kDeg2Rad);
  const float s = std::sin(yaw * kDeg2Rad);
  const float h = 0.6f;  // stick right
  const float v = 0.8f;  // stick up

  // The order rows use quarter turns because a wrong order then lands on another axis. For
  // Euler(90, 0, 90) on right, z first gives up and x then gives forward; with x first, right
  // would stay put and z would leave it at up.
  const std::vector<VectorCase> cases = {
      {"a positive yaw turns +z toward +x", [] { return Quaternion::Euler(0, 90, 0) * Vector3::Forward(); },
       Vector3::Right()},
      {"a positive pitch tilts +z down", [] { return Quaternion::Euler(90, 0, 0) * Vector3::Forward(); },
       Vector3::Down()},
      {"a positive roll turns +x toward +y", [] { return Quaternion::Euler(0, 0, 90) * Vector3::Right(); },
       Vector3::Up()},
      {"Euler angles apply z, then x, then y (z first: right -> up, then x: up -> forward)",
       [] { return Quaternion::Euler(90, 0, 90) * Vector3::Right(); }, Vector3::Forward()},
      {"Euler angles apply z, then x, then y (y last: right stays on the ground, then turns)",
       [] { return Quaternion::Euler(0, 90, 90) * Vector3::Right(); }, Vector3::Up()},
      {"the engine's Euler composition is yaw * pitch * roll about world axes",
       [] {
         // The row takes the difference of both sides, so zero is expected. The innermost product
         // acts first: roll 60, then pitch 20, then yaw 40. Three different angles and a vector
         // off the axes keep a swapped order from cancelling out.
         return Quaternion::Euler(20, 40, 60) * Vector3{0.3f, -0.5f, 0.8f} -
                Quaternion::AngleAxis(40, Vector3::Up()) *
                    (Quaternion::AngleAxis(20, Vector3::Right()) *
                     (Quaternion::AngleAxis(60, Vector3::Forward()) * Vector3{0.3f, -0.5f, 0.8f}));
       },
       Vector3::Zero()},
      {"the stick in the character's own frame is the inverse yaw of the stick",
       [=] { return Quaternion::Inverse(Quaternion::Euler(0, yaw, 0)) * Vector3{h, 0, v}; },
       Vector3{h * c - v * s, 0, v * c + h * s}},
      {"turning that local direction by the character's yaw gives the stick back on the ground",
       [=] { return Quaternion::Euler(0, yaw, 0) * Vector3{h * c - v * s, 0, v * c + h * s}; }, Vector3{h, 0, v}},
      {"look rotation faces its direction", [] { return Quaternion::LookRotation({1, 0, 1}) * Vector3::Forward(); },
       Vector3{1, 0, 1}.Normalized()},
      {"look rotation keeps world up as up", [] { return Quaternion::LookRotation({1, 0, 1}) * Vector3::Up(); },
       Vector3::Up()},
      {"look rotation of a direction without length is the identity",
       [] { return Quaternion::LookRotation(Vector3::Zero()) * Vector3::Forward(); }, Vector3::Forward()},
      {"a negative turn about the screen's depth axis is clockwise on screen",
       [] { return Quaternion::AngleAxis(-90, Vector3::Forward()) * Vector3::Up(); }, Vector3::Right()},
      {"Cross(up, forward) is right", [] { return Vector3::Cross(Vector3::Up(), Vector3::Forward()); },
       Vector3::Right()},
      {"normalising a vector of length 1e-6 gives zero", [] { return Vector3{1e-6f, 0, 0}.Normalized(); },
       Vector3::Zero()},
      {"normalising a vector of length 1e-4 gives a unit vector", [] { return Vector3{0, 1e-4f, 0}.Normalized(); },
       Vector3::Up()},
      {"Euler angles read back each in [0, 360)", [] { return Quaternion::Euler(-90, 135, 0).EulerAngles(); },
       Vector3{270, 135, 0}},
      {"a negative yaw reads back as its turn from 360", [] { return Quaternion::Euler(0, -90, 0).EulerAngles(); },
       Vector3{0, 270, 0}},
      {"Euler angles round-trip away from straight up or down",
       [] { return Quaternion::Euler(30, 45, 60).EulerAngles(); }, Vector3{30, 45, 60}},
  };
  for (const auto& tc : cases) {
    const Vector3 actual = tc.Actual();
    // Measures the distance instead of using ==, whose limit of about 1e-5 is tighter than the
    // rounding of chained rotations allows for. A result with NaN fails too, since no comparison
    // with NaN is true.
    EXPECT_LT((actual - tc.Expected).Magnitude(), 1e-4f) << tc.What << ": got " << actual << ", want " << tc.Expected;
  }
}

struct AngleCase {
  const char* What;
  // A plain value, computed while the table is built, unlike the functions of VectorCase.
  float Actual;
  float Expected;
};

TEST(Conventions, WorkedAngleValues) {
  // DeltaAngle drops whole turns and then takes the shorter way, with results above -180 and up to
  // +180. For 570, one turn off leaves 210, which is past a half turn, so 210 - 360 = -150.
  const std::vector<AngleCase> cases = {
      {"signed angle is positive for a target to the right about up",
       Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90},
      {"and negative for a target to the left",
       Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90},
      {"signed angle reaches 180 behind", Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()),
       180},
      {"signed angle is 0 when a direction has no length",
       Vector3::SignedAngle(Vector3::Forward(), Vector3::Zero(), Vector3::Up()), 0},
      {"2D signed angle from up is positive counter-clockwise", Vector2::SignedAngle(Vector2::Up(), Vector2::Left()),
       90},
      {"2D signed angle from up to the right is negative", Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90},
      {"angle is unsigned", Vector3::Angle(Vector3::Forward(), Vector3::Left()), 90},
      {"angle is 0 when a vector has no length", Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0},
      {"increasing yaw is clockwise seen from above: +z to +x is +90",
       Quaternion::LookRotation(Vector3::Right()).EulerAngles().y, 90},
      {"shortest signed turn from 350 to 10 is +20", DeltaAngle(350, 10), 20},
      {"and from 10 to 350 is -20", DeltaAngle(10, 350), -20},
      {"a half turn counts as +180", DeltaAngle(0, 180), 180},
      {"and from 0 to -180 too", DeltaAngle(0, -180), 180},
      {"just past a half turn goes the other way", DeltaAngle(0, 181), -179},
      {"whole turns drop out", DeltaAngle(0, 540 + 30), -150},
      {"degrees to radians is 0.017453292", kDeg2Rad, 0.017453292f},
  };
  // Nothing is wrapped here: -180 where +180 is expected fails, so the sign of a half turn is part
  // of the convention.
  for (const auto& tc : cases) EXPECT_NEAR(tc.Actual, tc.Expected, 1e-3f) << tc.What;
}

// Equality with a tolerance is not transitive. Points at 0, 9e-6 and 1.8e-5 on one axis are equal
// to their neighbours, yet the outer two are not (3.24e-10), so == does not sort vectors into
// groups.
TEST(Conventions, VectorsAreEqualBelowASquaredDistanceOf1e10) {
  struct Case {
    // Rows may differ in z alone: the loop rebuilds each pair as 2-vectors from z and a constant
    // 1, and expects the same answer from them.
    Vector3 A, B;
    bool Equal;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 9e-6f}, true},     // squared distance 8.1e-11
      {{0, 0, 0}, {0, 0, 1.1e-5f}, false},  // 1.21e-10
      {{5, 5, 5}, {5, 5, 5}, true},
      {{1, 2, 3}, {1, 2, 3.001f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.A == c.B, c.Equal) << c.A << " vs " << c.B;
    // Checked on its own so that the two operators cannot drift apart and both hold, or both fail,
    // for one pair.
    EXPECT_EQ(c.A != c.B, !c.Equal) << c.A << " vs " << c.B;
    EXPECT_EQ(Vector2(c.A.z, 1) == Vector2(c.B.z, 1), c.Equal) << "as 2-vectors: " << c.A.z << " vs " << c.B.z;
  }
  // The same pair that == accepts in the first row: Exactly has no tolerance.
  EXPECT_FALSE(Vector3(0, 0, 0).Exactly(Vector3(0, 0, 9e-6f)));
}

}  // namespace
}  // namespace cairn::engine
