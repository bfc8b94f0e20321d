/*
 * Keeps a body's settings in its own fields and mirrors them into a slot that the physics scene
 * owns while the component is enabled. Mass, shape and mode setters store the value and mark the
 * slot dirty, leaving the work to the next sync. Velocities and forces go directly to the Bullet
 * body, once pending changes have been flushed, and leave a kinematic body alone. With no slot,
 * the fields alone hold the state.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/bullet_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
// May run a whole sync, which can rebuild the body, so callers take slot->Body only after this
// returns.
detail::BodySlot* Rigidbody::Live() const {
  if (slot_ != nullptr && (slot_->Dirty || !slot_->Body)) PhysicsWorld::Of(GetWorld()).SyncTransforms();
  return slot_;
}

// The velocities go through the accessors because the fields go stale during simulation: a body
// set to 0 that now falls at 5 still has 0 in velocity_. slot_ is not copied, so the copy starts
// outside the simulation.
Rigidbody::Rigidbody(const Rigidbody& original)
    : Behaviour(original),
      mass_(original.mass_),
      kinematic_(original.kinematic_),
      useGravity_(original.useGravity_),
      detectCollisions_(original.detectCollisions_),
      drag_(original.drag_),
      angularDrag_(original.angularDrag_),
      interpolation_(original.interpolation_),
      centerOfMassSet_(original.centerOfMassSet_),
      centerOfMass_(original.centerOfMass_),
      inertiaSet_(original.inertiaSet_),
      inertiaTensor_(original.inertiaTensor_),
      inertiaRotationSet_(original.inertiaRotationSet_),
      inertiaRotation_(original.inertiaRotation_),
      velocity_(original.Velocity()),
      angularVelocity_(original.AngularVelocity()) {}

void Rigidbody::OnEnable() {
  PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
  auto slot = std::make_unique<detail::BodySlot>();
  slot->Owner = this;
  slot->Handle = Ref<Rigidbody>(this);
  // Taken before the move below, which hands ownership to the scene and empties the local pointer.
  slot_ = slot.get();
  physics.scene_->Add(std::move(slot));
}

void Rigidbody::OnDisable() {
  if (slot_ == nullptr) return;
  // Both reads must come before slot_ is cleared; afterwards the accessors would return the old
  // fields and the simulated motion would be lost.
  velocity_ = Velocity();
  angularVelocity_ = AngularVelocity();
  detail::BodySlot* slot = slot_;
  slot_ = nullptr;
  // A lookup, since Of would make a physics world merely to leave it.
  PhysicsWorld* physics = GetWorld().Statics().Find<PhysicsWorld>();
  if (physics == nullptr) return;
  detail::PhysicsScene& scene = *physics->scene_;
  if (slot->InWorld) scene.Dynamics.removeRigidBody(slot->Body.get());
  // Colliders must drop their pointers before the slot they point to is removed.
  for (auto& c : scene.Colliders) {
    if (c->Body == slot) c->Body = nullptr;
  }
  scene.Remove(*slot);
}

// Only marks, so several setters in a row can share one rebuild.
void Rigidbody::Changed() {
  if (slot_ == nullptr) return;
  if (PhysicsWorld* physics = GetWorld().Statics().Find<PhysicsWorld>()) physics->scene_->MarkDirty(*slot_);
}

void Rigidbody::SetMass(float mass) {
  // The negated comparison also rejects NaN, and throwing before the assignment keeps the old
  // mass.
  if (!(mass > 0.0f) || !std::isfinite(mass)) throw std::invalid_argument("a body's mass must be above 0, not " + std::to_string(mass));
  mass_ = mass;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) { useGravity_ = useGravity; }

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  // Taking the body out and back clears the contacts it had.
  Changed();
}

// A negative drag becomes 0, and so does NaN, because fmax returns the other operand.
void Rigidbody::SetDrag(float drag) { drag_ = std::fmax(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::fmax(drag, 0.0f); }

Vector3 Rigidbody::Velocity() const {
  return slot_ != nullptr && slot_->Body ? detail::FromBt(slot_->Body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  velocity_ = velocity;
  if (detail::BodySlot* slot = Live(); slot != nullptr && !kinematic_) {
    btRigidBody* body = slot->Body.get();
    body->setLinearVelocity(detail::ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set.
    body->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  return slot_ != nullptr && slot_->Body ? detail::FromBt(slot_->Body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (detail::BodySlot* slot = Live(); slot != nullptr && !kinematic_) {
    btRigidBody* body = slot->Body.get();
    body->setAngularVelocity(detail::ToBt(radiansPerSecond));
    body->activate(true);
  }
}

// An impulse changes velocity at once: 10 on a mass of 2 adds 5. A force acts over the step: the
// same 10 during 0.02 s adds 0.1.
void Rigidbody::Apply(Vector3 amount, ForceMode mode, bool torque) {
  detail::BodySlot* slot = Live();
  if (slot == nullptr || kinematic_) return;
  btRigidBody& body = *slot->Body;
  const btVector3 v = detail::ToBt(amount);
  if (mode == ForceMode::Impulse) {
    torque ? body.applyTorqueImpulse(v) : body.applyCentralImpulse(v);
  } else {
    torque ? body.applyTorque(v) : body.applyCentralForce(v);
  }
  body.activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Apply(force, mode, false); }

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(GetTransform().Rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { Apply(torque, mode, true); }

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(GetTransform().Rotation() * torque, mode); }

// A set value wins and needs no sync; otherwise reading may trigger one.
Vector3 Rigidbody::CenterOfMass() const {
  if (centerOfMassSet_) return centerOfMass_;
  const detail::BodySlot* slot = Live();
  return slot != nullptr ? slot->AutoCenter : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
  centerOfMassSet_ = true;
  centerOfMass_ = localPoint;
  Changed();
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  centerOfMass_ = Vector3::Zero();
  Changed();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  // Scale plays no part: an unrotated body at (1, 0, 0) with centre (0, 2, 0) gives (1, 2, 0).
  return t.Position() + t.Rotation() * CenterOfMass();
}

Vector3 Rigidbody::InertiaTensor() const {
  if (inertiaSet_) return inertiaTensor_;
  const detail::BodySlot* slot = Live();
  return slot != nullptr ? slot->AutoInertia : inertiaTensor_;
}

void Rigidbody::SetInertiaTensor(Vector3 moments) {
  if (!(moments.x > 0.0f && moments.y > 0.0f && moments.z > 0.0f)) {
    throw std::invalid_argument("every moment of an inertia tensor must be above 0");
  }
  inertiaSet_ = true;
  inertiaTensor_ = moments;
  Changed();
}

Quaternion Rigidbody::InertiaTensorRotation() const {
  if (inertiaRotationSet_) return inertiaRotation_;
  const detail::BodySlot* slot = Live();
  return slot != nullptr ? slot->AutoInertiaRotation : inertiaRotation_;
}

void Rigidbody::SetInertiaTensorRotation(Quaternion rotation) {
  // Setting the same rotation again (as code that keeps a body upright does every step) is no
  // change: a change rebuilds the body's shape.
  const Quaternion normalized = rotation.Normalized();
  // The flag matters: a first call with the identity must still replace the worked-out rotation.
  if (inertiaRotationSet_ && normalized.Exactly(inertiaRotation_)) return;
  inertiaRotationSet_ = true;
  inertiaRotation_ = normalized;
  Changed();
}

// Moments and rotation can be set separately but are reset together; the fields return to neutral
// values because the getters fall back on them when there is no slot.
void Rigidbody::ResetInertiaTensor() {
  inertiaSet_ = false;
  inertiaRotationSet_ = false;
  inertiaTensor_ = Vector3::One();
  inertiaRotation_ = Quaternion::Identity();
  Changed();
}

}  // namespace cairn::engine
