#pragma once
// The physics of one world, on Bullet: every enabled collider and rigid body, the queries
// against them, and the simulation that runs in each physics step of the frame loop.
//
//   PhysicsWorld& physics = PhysicsWorld::Of(world);
//   if (auto hit = physics.Raycast(origin, Vector3::Down(), 100.0f, world.Layers().GetMask({"ZoneLeave"}))) ...
//
// Each physics step: the transforms are synced, the simulation advances by the fixed step,
// dynamic bodies write their poses to their transforms, and then the contacts that began or
// ended are delivered: trigger enter and exit, found by comparing each step's overlaps with the
// previous step's, and collision enter. A pair whose collider is disabled gets its exit at the
// next step; one whose collider was destroyed gets none.
//
// Queries sync transforms first, so they see the scene as it stands; a sync visits only the
// colliders and bodies on or below a transform that changed since the last one (the world logs
// every change), so its cost follows what moved. Ray casts from inside a collider do not hit it.

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/layers.h"

namespace cairn::engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;

namespace detail {
struct PhysicsScene;
struct ColliderSlot;
struct BodySlot;
}  // namespace detail

class PhysicsWorld {
 public:
  // The world's physics, made on first use.
  static PhysicsWorld& Of(World& world);

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);

  // The first collider along the ray within maxDistance (any distance when infinite), on the
  // layers of mask. A direction without length hits nothing.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The colliders that overlap the box (or touch it), in no particular order.
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Pushes every change of transforms and collider values since the last sync to the
  // simulation. Queries and physics steps call it; code that reads the simulation otherwise may
  // too.
  void SyncTransforms();

  // The number of colliders and bodies in the simulation.
  std::size_t ColliderCount() const;
  std::size_t BodyCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  friend struct detail::ColliderSlot;
  friend struct detail::BodySlot;

  void Step();

  World& world_;
  Vector3 gravity_ = kDefaultGravity;
  std::unique_ptr<detail::PhysicsScene> scene_;
  std::uint64_t stepSystem_ = 0;
};

}  // namespace cairn::engine
