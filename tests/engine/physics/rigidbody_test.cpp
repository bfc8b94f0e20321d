// Rigid bodies: gravity, kinematic bodies, forces and impulses in world and local axes, drag,
// and the mass distribution: a centre of mass worked out from the colliders or set and shifted,
// and an inertia tensor that may be turned.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test::rigidbody {
namespace {

constexpr float kStep = FrameTime::kDefaultFixedDeltaTime;

class RigidBodies : public EngineTest {
 protected:
  // A unit box body high above everything.
  Rigidbody& Body(Vector3 position = {0, 100, 0}, Vector3 size = Vector3::One()) {
    GameObject& object = TestIsland::AddBox(world, "Body", position, size, 0);
    return object.AddComponent<Rigidbody>();
  }
};

TEST_F(RigidBodies, GravityMovesDynamicBodiesOnly) {
  struct Case {
    const char* Name;
    bool Kinematic;
    bool Gravity;
    float Velocity;  // after 50 steps
    float Drop;
  };
  // Bullet integrates velocity first: after n steps of dt, v = n g dt and the drop is
  // g dt^2 n (n + 1) / 2.
  const float g = 9.81f;
  const std::vector<Case> cases = {
      {"dynamic with gravity", false, true, -g, g * kStep * kStep * 50 * 51 / 2},
      {"dynamic without gravity", false, false, 0, 0},
      {"kinematic", true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Rigidbody& body = Body();
    body.SetIsKinematic(c.Kinematic);
    body.SetUseGravity(c.Gravity);
    StepFrames(50, kStep);
    EXPECT_NEAR(c.Velocity, body.Velocity().y, 1e-3f);
    EXPECT_NEAR(100.0f - c.Drop, body.GetTransform().Position().y, 1e-3f);
    world.DestroyImmediate(body.GetGameObject());
  }
}

TEST_F(RigidBodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Rigidbody& pusher = Body({0, 0.5f, 0});
  pusher.SetIsKinematic(true);
  Rigidbody& crate = Body({1.5f, 100.5f, 0});
  crate.SetUseGravity(false);
  crate.GetTransform().SetPosition({1.5f, 0.5f, 0});  // set by hand: the body goes there
  for (int i = 0; i < 25; ++i) {
    pusher.GetTransform().SetPosition(pusher.GetTransform().Position() + Vector3(0.05f, 0, 0));
    Step(kStep);
  }
  EXPECT_NEAR(1.25f, pusher.GetTransform().Position().x, 1e-5f);
  EXPECT_GT(crate.GetTransform().Position().x, 2.2f) << "pushed ahead of the kinematic body";
}

TEST_F(RigidBodies, ImpulsesAndForcesChangeVelocityByMassInWorldOrLocalAxes) {
  Rigidbody& body = Body();
  body.SetUseGravity(false);
  body.SetMass(2.0f);
  body.GetTransform().SetEulerAngles({0, 90, 0});  // local forward is world right
  StepFrames(1, kStep);

  body.AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR3(Vector3(2, 0, 0), body.Velocity(), 1e-5f);
  body.AddRelativeForce({0, 0, 4}, ForceMode::Impulse);
  EXPECT_NEAR3(Vector3(4, 0, 0), body.Velocity(), 1e-5f);
  body.SetVelocity(Vector3::Zero());
  // A force acts over the next step only: F dt / m.
  body.AddForce({0, 0, 100});
  Step(kStep);
  EXPECT_NEAR3(Vector3(0, 0, 1), body.Velocity(), 1e-5f);
  Step(kStep);
  EXPECT_NEAR3(Vector3(0, 0, 1), body.Velocity(), 1e-5f);
}

TEST_F(RigidBodies, DragTakesAwayVelocityOverTime) {
  Rigidbody& body = Body();
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.SetDrag(1.0f);
  StepFrames(1, kStep);
  body.SetVelocity({10, 0, 0});
  body.SetAngularVelocity({0, 2, 0});
  StepFrames(50, kStep);
  // 1 / (1 + drag dt) of it is kept per step.
  EXPECT_NEAR(10.0f * std::pow(1.0f / (1.0f + kStep), 50.0f), body.Velocity().x, 0.01f);
  EXPECT_NEAR(2.0f, body.AngularVelocity().y, 1e-4f);
}

TEST_F(RigidBodies, TheCentreOfMassComesFromTheCollidersOrIsSetAndTheBodyTurnsAboutIt) {
  // Two equal boxes, on the body's object and on a child one unit along x: the centre lies
  // half way.
  Rigidbody& body = Body({0, 100, 0});
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  GameObject& half = TestIsland::AddBox(world, "Half", {1, 100, 0}, Vector3::One(), 0);
  half.GetTransform().SetParent(&body.GetTransform());
  EXPECT_NEAR3(Vector3(0.5f, 0, 0), body.CenterOfMass(), 1e-5f);
  EXPECT_EQ(&body, half.GetComponent<Collider>()->AttachedRigidbody());

  body.SetCenterOfMass({1.5f, 0, 0});
  EXPECT_NEAR3(Vector3(1.5f, 100, 0), body.WorldCenterOfMass(), 1e-5f);
  // A turn about the centre of mass carries the object's origin round it.
  body.SetAngularVelocity({0, kPi, 0});  // half a turn per second
  StepFrames(50, kStep);
  EXPECT_NEAR3(Vector3(1.5f, 100, 0), body.WorldCenterOfMass(), 1e-3f);
  EXPECT_NEAR3(Vector3(3, 100, 0), body.GetTransform().Position(), 1e-2f);
  EXPECT_NEAR(180.0f, body.GetTransform().EulerAngles().y, 0.5f);

  body.ResetCenterOfMass();
  EXPECT_NEAR3(Vector3(0.5f, 0, 0), body.CenterOfMass(), 1e-5f);
}

// The moment of inertia about a world axis, from the principal moments and their rotation.
float MomentAbout(const Rigidbody& body, Vector3 axis) {
  const Quaternion r = body.GetTransform().Rotation() * body.InertiaTensorRotation();
  const Vector3 moments = body.InertiaTensor();
  const Vector3 local = Quaternion::Inverse(r) * axis.Normalized();
  return moments.x * local.x * local.x + moments.y * local.y * local.y + moments.z * local.z * local.z;
}

TEST_F(RigidBodies, TheInertiaTensorComesFromTheCollidersOrIsSetAndTurned) {
  // A solid box of mass 12 and sides 1, 2, 3: I = m / 12 (b^2 + c^2) about each axis.
  Rigidbody& box = Body({0, 100, 0}, {1, 2, 3});
  box.SetMass(12.0f);
  box.SetUseGravity(false);
  EXPECT_NEAR(13.0f, MomentAbout(box, Vector3::Right()), 1e-3f);
  EXPECT_NEAR(10.0f, MomentAbout(box, Vector3::Up()), 1e-3f);
  EXPECT_NEAR(5.0f, MomentAbout(box, Vector3::Forward()), 1e-3f);

  struct Case {
    const char* Name;
    Quaternion Rotation;
    float SpinAboutUp;  // after a torque impulse of 4 about world up
  };
  const std::vector<Case> cases = {
      {"principal axes along the object's", Quaternion::Identity(), 1.0f},  // 4 / 4
      {"the axis of moment 4 turned onto x", Quaternion::Euler(0, 0, 90), 4.0f},  // 4 / 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    box.SetInertiaTensor({1, 4, 1});
    box.SetInertiaTensorRotation(c.Rotation);
    box.SetAngularVelocity(Vector3::Zero());
    box.AddTorque({0, 4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(c.SpinAboutUp, box.AngularVelocity().y, 1e-4f);
    EXPECT_TRUE(box.InertiaTensorRotation() == c.Rotation);
  }
  box.ResetInertiaTensor();
  EXPECT_NEAR(10.0f, MomentAbout(box, Vector3::Up()), 1e-3f);
  EXPECT_THROW(box.SetInertiaTensor({1, 0, 1}), std::invalid_argument);
  EXPECT_THROW(box.SetMass(0.0f), std::invalid_argument);
}

TEST_F(RigidBodies, ABodyWithoutCollisionDetectionFallsThroughTheGround) {
  TestIsland island(world);
  Rigidbody& ghost = Body({0, 2, -3});
  ghost.SetDetectCollisions(false);
  Rigidbody& solid = Body({3, 2, -3});
  StepFrames(60, kStep);
  EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(0.5f, solid.GetTransform().Position().y, 0.02f);
}

TEST_F(RigidBodies, DisablingABodyLeavesItsCollidersInTheStaticSceneAndKeepsItsVelocity) {
  Rigidbody& body = Body();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 3});
  StepFrames(1, kStep);
  auto* collider = body.GetComponent<Collider>();
  EXPECT_EQ(&body, collider->AttachedRigidbody());
  body.SetEnabled(false);
  EXPECT_EQ(nullptr, collider->AttachedRigidbody());
  const Vector3 stopped = body.GetTransform().Position();
  const auto hit = PhysicsWorld::Of(world).Raycast(stopped + Vector3(0, 10, 0), Vector3::Down(), 20.0f);
  ASSERT_TRUE(hit.has_value()) << "the collider stays in the scene";
  EXPECT_EQ(collider, hit->Collider);
  EXPECT_EQ(nullptr, hit->Rigidbody);
  StepFrames(10, kStep);
  EXPECT_TRUE(body.GetTransform().Position().Exactly(stopped));
  EXPECT_NEAR3(Vector3(0, 0, 3), body.Velocity(), 1e-5f);
  body.SetEnabled(true);
  StepFrames(10, kStep);
  EXPECT_NEAR(stopped.z + 0.6f, body.GetTransform().Position().z, 1e-3f);
}

TEST_F(RigidBodies, BodiesBelowBodiesKeepTheirOwnPosesAndACollidersBodyFollowsItsParents) {
  // A body on a child of another body, enabled first, as the bones of a ragdoll are: both fall
  // alike, the child's pose written after its parent's moved it.
  GameObject& bone = TestIsland::AddBox(world, "Bone", {3, 100, 0}, Vector3::One(), 0);
  Rigidbody& boneBody = bone.AddComponent<Rigidbody>();
  Rigidbody& hips = Body();
  bone.GetTransform().SetParent(&hips.GetTransform());
  StepFrames(50, kStep);
  EXPECT_LT(hips.GetTransform().Position().y, 99.0f);
  EXPECT_NEAR3(hips.GetTransform().Position() + Vector3(3, 0, 0), bone.GetTransform().Position(), 1e-3f);
  EXPECT_NEAR3(hips.Velocity(), boneBody.Velocity(), 1e-3f);

  // A static collider put below the body moves with it, and stands still again once taken out.
  GameObject& crate = TestIsland::AddBox(world, "Crate", hips.GetTransform().Position() + Vector3(-3, 0, 0), Vector3::One(), 0);
  auto* crateCollider = crate.GetComponent<Collider>();
  EXPECT_EQ(nullptr, crateCollider->AttachedRigidbody());
  crate.GetTransform().SetParent(&hips.GetTransform());
  EXPECT_EQ(&hips, crateCollider->AttachedRigidbody());
  StepFrames(10, kStep);
  const Vector3 crateAt = crate.GetTransform().Position();
  EXPECT_NEAR3(hips.GetTransform().Position() + Vector3(-3, 0, 0), crateAt, 1e-3f);
  auto hit = PhysicsWorld::Of(world).Raycast(crateAt + Vector3(0, 10, 0), Vector3::Down(), 20.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(crateCollider, hit->Collider);
  EXPECT_EQ(&hips, hit->Rigidbody);

  crate.GetTransform().SetParent(nullptr);
  StepFrames(10, kStep);
  EXPECT_EQ(nullptr, crateCollider->AttachedRigidbody());
  EXPECT_TRUE(crate.GetTransform().Position().Exactly(crateAt));
  hit = PhysicsWorld::Of(world).Raycast(crateAt + Vector3(0, 10, 0), Vector3::Down(), 20.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(crateCollider, hit->Collider);
  EXPECT_EQ(nullptr, hit->Rigidbody);
}

}  // namespace
}  // namespace cairn::engine::test::rigidbody
