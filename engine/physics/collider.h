#pragma once
// Colliders: the shapes the physics world knows, each on a scene object and placed by its
// transform (position, rotation and scale).
//
// A collider is in the physics world while it is enabled on an object active in the
// hierarchy. It moves with the nearest enabled rigid body among its object and its parents (as
// they stand: a change of parents counts), and is part of the static scene without one. A
// trigger collider reports what enters and leaves it (PhysicsReceiver) and stops nothing.
// Queries see colliders by their object's layer.
//
// Changes of transforms reach the physics world before every query and every physics step
// (PhysicsWorld::SyncTransforms); changes of a collider's own values do too.

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class Mesh;
class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderSlot;
struct PhysicsScene;
}  // namespace detail

class Collider : public Behaviour {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  // The rigid body this collider moves with; null while it is part of the static scene or
  // not in the physics world.
  Rigidbody* AttachedRigidbody() const;

  // The point of the collider nearest to position, in world space; position itself when it
  // lies inside. A collider that is not in the physics world answers position.
  Vector3 ClosestPoint(Vector3 position) const;

 protected:
  Collider() = default;
  Collider(const Collider& original) : Behaviour(original), isTrigger_(original.isTrigger_) {}

  // The shape changed: the physics world rebuilds it at its next sync.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsScene;
  friend class CharacterController;
  friend struct detail::ColliderSlot;

  bool isTrigger_ = false;
  detail::ColliderSlot* slot_ = nullptr;  // owned by the physics world while enabled
};

// A box of `Size` around `Center`, both in the object's local space.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 Size() const { return size_; }
  // Negative sizes count as their absolute values.
  void SetSize(Vector3 size);

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

// A capsule around `Center`: a cylinder with half spheres on its ends, `Height` long from end
// to end (at least twice the radius), along the local axis `Direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // Throws std::out_of_range for an axis other than 0, 1 or 2.
  void SetDirection(int axis);

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The convex hull of a set of points in the object's local space (a mesh's vertices). Without
// points it has no shape and touches nothing.
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  const std::vector<Vector3>& Points() const { return points_; }
  void SetPoints(std::vector<Vector3> points);
  // The mesh whose points make the hull (a baked copy of a bent mesh, say); none clears both.
  const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

 private:
  std::vector<Vector3> points_;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace cairn::engine
