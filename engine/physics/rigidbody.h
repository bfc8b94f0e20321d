#pragma once
// A rigid body: makes its object move under forces, gravity and contacts. It carries the
// non-trigger colliders of its object and of the objects below it (down to another body), which
// together give its shape; its centre of mass and inertia tensor come from them (uniform
// density) unless they are set.
//
// A dynamic body writes its pose to its transform after every physics step (bodies below other
// bodies after them, so each keeps its own pose, as a ragdoll's bones do). A kinematic body
// follows its transform instead and is moved by nothing; it still pushes dynamic bodies and
// meets triggers. Setting a transform's pose moves a body of either kind there.
//
// Angular values are radians per second about world axes. Velocities are world space.

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class PhysicsWorld;

namespace detail {
struct BodySlot;
struct PhysicsScene;
}  // namespace detail

class Rigidbody final : public Behaviour {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& original);

  float Mass() const { return mass_; }
  // Above 0; throws std::invalid_argument otherwise.
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Off: the body's colliders meet nothing (no contacts, no triggers), though queries still
  // see them.
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  // Linear and angular drag: the share of velocity lost per second is about drag / (1 + drag).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);

  // At the centre of mass, so they turn nothing. The relative forms take local axes.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // The centre of mass in the object's local space.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(Vector3 localPoint);
  // Back to the centre worked out from the colliders.
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;
  // The principal moments of inertia, and the rotation of their axes relative to the object.
  Vector3 InertiaTensor() const;
  // Each moment above 0; throws std::invalid_argument otherwise.
  void SetInertiaTensor(Vector3 moments);
  Quaternion InertiaTensorRotation() const;
  void SetInertiaTensorRotation(Quaternion rotation);
  // Back to the tensor worked out from the colliders.
  void ResetInertiaTensor();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsScene;
  friend struct detail::BodySlot;

  void Changed();
  // A force or torque (in world axes) on the body in the simulation.
  void Apply(Vector3 amount, ForceMode mode, bool torque);
  // The slot, rebuilt first when a change is pending; null outside the physics world.
  detail::BodySlot* Live() const;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  // Set values; the worked-out ones live in the slot.
  bool centerOfMassSet_ = false;
  Vector3 centerOfMass_;
  bool inertiaSet_ = false;
  Vector3 inertiaTensor_ = Vector3::One();
  bool inertiaRotationSet_ = false;
  Quaternion inertiaRotation_;
  // Held while the body is not in the physics world, applied when it enters.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  detail::BodySlot* slot_ = nullptr;  // owned by the physics world while enabled
};

}  // namespace cairn::engine
