// The motorcycle's arithmetic: the keep-upright step, which reads the inertia rotation's y
// component as an angle in degrees, and the direction of travel from the bike's forward axis and
// its velocity on the ground plane.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "client/world/transport/motorcycle.h"
#include "engine/math/quaternion.h"

namespace cairn {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Direction = MotorcycleMover::MoveDirection;

TEST(MotorcycleMover, KeepsUprightAboutTheVerticalByTheRotationsYComponentTakenAsDegrees) {
  const struct {
    const char* what;
    Quaternion current;
    float degrees;
  } cases[] = {
      {"no rotation", Quaternion::Identity(), 0.0f},
      {"a quarter turn of yaw: y = sin 45°", Quaternion::Euler(0, 90, 0), std::sin(45.0f * 3.14159265f / 180.0f)},
      {"a half turn of yaw: y = 1", Quaternion::Euler(0, 180, 0), 1.0f},
      {"a tilt alone has no y", Quaternion::Euler(30, 0, 0), 0.0f},
  };
  for (const auto& c : cases) {
    const Quaternion upright = MotorcycleMover::UprightInertiaRotation(c.current);
    const Quaternion expected = Quaternion::Euler(0.0f, c.degrees, 0.0f);
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. The tolerance has to be this tight: for the half turn, an identity result instead
    // of 1 degree would still give about 0.99996.
    EXPECT_NEAR(std::abs(Quaternion::Dot(upright, expected)), 1.0f, 1e-6f) << c.what;
  }
}

// Forward also covers the tie: with no speed on the ground plane there is no angle to judge by.
// Just either side of square, a forward part of 0.01 gives Forward and -0.01 gives Back.
TEST(MotorcycleMover, TravelsForwardWithinNinetyDegreesOfItsNoseAndWhenStandingStill) {
  const Vector3 north{0, 0, 1};
  const struct {
    const char* what;
    Vector3 forward;
    Vector3 velocity;
    Direction direction;
  } cases[] = {
      {"straight ahead", north, {0, 0, 2}, Direction::Forward},
      {"straight back", north, {0, 0, -2}, Direction::Back},
      {"turning on the spot", north, {0, 0, 0}, Direction::Forward},
      {"falling straight down", north, {0, -3, 0}, Direction::Forward},
      {"just ahead of sideways", north, {1, 0, 0.01f}, Direction::Forward},
      {"just behind sideways", north, {1, 0, -0.01f}, Direction::Back},
      {"nose down: its ground part counts", {0, -0.9f, 0.1f}, {0, 0, 1}, Direction::Forward},
  };
  for (const auto& c : cases) EXPECT_EQ(MotorcycleMover::DirectionOf(c.forward, c.velocity), c.direction) << c.what;
}

}  // namespace
}  // namespace cairn
