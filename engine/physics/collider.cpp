/*
 * Enters and removes colliders in the physics world's scene and passes on changes of their values.
 * Enabling hands a slot to the scene, which owns it, while the collider keeps a bare pointer that
 * is null when it is out of the world. Setters store the value and queue the slot; the next
 * SyncTransforms rebuilds the shape. AttachedRigidbody and ClosestPoint bring a stale scene up to
 * date before they read from the slot.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/physics/bullet_scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {

Transform& RaycastHit::GetTransform() const {
  return Rigidbody != nullptr ? Rigidbody->GetTransform() : Collider->GetTransform();
}

void Collider::OnEnable() {
  PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
  auto slot = std::make_unique<detail::ColliderSlot>();
  slot->Owner = this;
  slot->Handle = Ref<Collider>(this);
  slot->IsCharacter = ComponentCast<CharacterController>(*this) != nullptr;
  // Taken before the move below, which hands the slot over and leaves the local pointer null.
  slot_ = slot.get();
  physics.scene_->Add(std::move(slot));
}

// Clears slot_ early, so a second call returns at once. The Bullet object leaves the dynamics
// world before Remove destroys the slot that owns it, and the body is marked so that its rebuild
// drops this child.
void Collider::OnDisable() {
  if (slot_ == nullptr) return;
  PhysicsWorld* physics = GetWorld().Statics().Find<PhysicsWorld>();
  detail::ColliderSlot* slot = slot_;
  slot_ = nullptr;
  if (physics == nullptr) return;
  detail::PhysicsScene& scene = *physics->scene_;
  if (slot->Object) scene.Dynamics.removeCollisionObject(slot->Object.get());
  if (slot->Body != nullptr) scene.MarkDirty(*slot->Body);
  scene.Remove(*slot);
}

void Collider::ShapeChanged() {
  if (slot_ == nullptr) return;
  slot_->ShapeDirty = true;
  if (PhysicsWorld* physics = GetWorld().Statics().Find<PhysicsWorld>()) physics->scene_->Queue(*slot_);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (slot_ == nullptr) return;
  // The sync then makes the Bullet object anew with the matching contact flag, and attachments are
  // resolved again for all colliders.
  ShapeChanged();
  if (PhysicsWorld* physics = GetWorld().Statics().Find<PhysicsWorld>()) physics->scene_->AttachmentsDirty = true;
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (slot_ == nullptr || slot_->IsCharacter) return nullptr;
  PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
  if (physics.scene_->AttachmentsStale(GetWorld())) physics.SyncTransforms();
  return slot_ != nullptr && slot_->Body != nullptr ? slot_->Body->Owner : nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  if (slot_ == nullptr) return position;
  PhysicsWorld::Of(GetWorld()).SyncTransforms();
  if (slot_ == nullptr || !slot_->Shape || !slot_->Shape->isConvex()) return position;
  const btTransform frame = detail::ColliderWorldFrame(*this, detail::ObjectPose(*this));
  btGjkEpaSolver2::sResults result;
  const btScalar distance = btGjkEpaSolver2::SignedDistance(detail::ToBt(position), 0,
                                                            static_cast<const btConvexShape*>(slot_->Shape.get()), frame, result);
  // Written as a negation so that a NaN distance also answers position.
  if (!(distance > 0) || result.status != btGjkEpaSolver2::sResults::Separated) return position;
  return detail::FromBt(result.witnesses[0]);
}

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Refused before anything is stored, so a throw leaves the old direction.
  if (axis < 0 || axis > 2) throw std::out_of_range("capsule direction " + std::to_string(axis) + " is not 0, 1 or 2");
  direction_ = axis;
  ShapeChanged();
}

void MeshCollider::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  mesh_ = nullptr;  // the hull is the points' now
  ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  // Read before the move below empties mesh.
  points_ = mesh ? mesh->Points() : std::vector<Vector3>{};
  mesh_ = std::move(mesh);
  ShapeChanged();
}

}  // namespace cairn::engine
