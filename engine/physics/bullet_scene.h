#pragma once
// The Bullet side of a PhysicsWorld. Included only by the physics sources: nothing outside
// engine/physics compiles against Bullet.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/world.h"

namespace cairn::engine::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both use the same quaternion algebra (Hamilton product, q v q*), so components map as they are.
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// A world pose as last pushed to the simulation; compared exactly, so any change counts.
struct Pose {
  Vector3 Position;
  Quaternion Rotation;
  Vector3 Scale;
  bool Same(const Pose& o) const {
    return Position.Exactly(o.Position) && Rotation.Exactly(o.Rotation) && Scale.Exactly(o.Scale);
  }
};

// What a btCollisionObject's user index says it is.
enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 };

struct BodySlot;

struct ColliderSlot {
  Collider* Owner = nullptr;  // valid while the slot exists (the collider removes it when disabled)
  Ref<Collider> Handle;
  const Transform* At = nullptr;  // the owner's transform
  std::size_t Index = 0;          // in the scene's list, whose order the simulation sees
  bool Pending = false;           // in the scene's list of colliders the next sync looks at
  bool IsCharacter = false;
  std::unique_ptr<btCollisionShape> Shape;    // at the object's scale; null when it has none
  std::unique_ptr<btCollisionObject> Object;  // when it stands alone (static, trigger, character)
  BodySlot* Body = nullptr;                   // the body it moves with
  int ChildIndex = -1;                        // its place in the body's compound
  bool ShapeDirty = true;
  Pose LastShapePose;  // the object pose the shape was built for (its scale matters)
  Pose LastPose;       // the pose last pushed: world for a standalone object, else relative to the body
  float Volume = 0.0f;  // of the scaled shape, for the body's mass distribution

  bool IsTrigger() const { return Owner->IsTrigger(); }
  bool InBody() const { return Body != nullptr && !Owner->IsTrigger() && !IsCharacter; }
};

struct BodySlot {
  Rigidbody* Owner = nullptr;
  Ref<Rigidbody> Handle;
  const Transform* At = nullptr;
  std::size_t Index = 0;
  bool Pending = false;
  std::unique_ptr<btRigidBody> Body;
  std::unique_ptr<btCompoundShape> Shape;
  std::vector<ColliderSlot*> Children;  // the compound's children, in order
  bool Dirty = true;                    // shape, mass or flags to rebuild (set through MarkDirty)
  bool InWorld = false;
  // The principal frame (centre of mass, inertia axes) in the object's frame.
  btTransform Principal = btTransform::getIdentity();
  Vector3 AutoCenter;
  Vector3 AutoInertia = Vector3::One();
  Quaternion AutoInertiaRotation;
  Pose LastPose;
  Vector3 VelocityBeforeStep;

  // Gathers the children, works out the principal frame and puts the body (back) into the
  // simulation at its object's pose.
  void Rebuild(struct PhysicsScene& scene, Vector3 gravity, float fixedDeltaTime);
  // Gravity and drag, which depend on the world's gravity and step.
  void Configure(Vector3 gravity, float fixedDeltaTime);
};

// Decides which pairs the narrow phase looks at. Triggers meet whatever the broad phase
// pairs them with (a moving thing: a body, an attached trigger or a character controller);
// solid pairs follow Bullet's rule (at least one dynamic body); nothing meets itself, and a
// body that detects no collisions meets nothing.
class SceneDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// One pair of colliders in contact, keyed by their instance ids (smaller first).
using PairKey = std::pair<std::uint64_t, std::uint64_t>;
struct ContactPair {
  Ref<Collider> A;
  Ref<Collider> B;
  std::vector<ContactPoint> ContactsOnA;  // normals toward A
};

struct PhysicsScene {
  btDefaultCollisionConfiguration Config;
  SceneDispatcher Dispatcher{&Config};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Config};

  std::vector<std::unique_ptr<ColliderSlot>> Colliders;
  std::vector<std::unique_ptr<BodySlot>> Bodies;
  bool AttachmentsDirty = true;
  std::uint64_t HierarchyVersion = 0;  // the world's, when the attachments were last resolved

  // A sync looks only at what may have changed: colliders and bodies marked (new, reshaped,
  // rebuilt) and those on or below a transform that changed since the last sync. Without
  // changes it costs nothing, however many colliders stand still.
  struct Attached {
    std::vector<ColliderSlot*> Colliders;
    std::vector<BodySlot*> Bodies;
  };
  std::unordered_map<const Transform*, Attached> OnTransform;
  std::vector<ColliderSlot*> PendingColliders;
  std::vector<BodySlot*> PendingBodies;
  std::vector<Transform*> ChangedTransforms;  // the world's log, taken at each sync
  std::uint64_t ChangesTakenAt = 0;           // the world's change clock at the last take

  void Add(std::unique_ptr<ColliderSlot> slot);
  void Add(std::unique_ptr<BodySlot> slot);
  void Remove(ColliderSlot& slot);
  void Remove(BodySlot& slot);
  void Queue(ColliderSlot& c);
  void Queue(BodySlot& b);
  void MarkDirty(BodySlot& b) {
    b.Dirty = true;
    Queue(b);
  }
  // Queues the colliders and bodies on and below every transform that changed since the last
  // take.
  void TakeChanges(World& world);

  std::map<PairKey, ContactPair> Triggers;
  std::map<PairKey, ContactPair> Collisions;

  ~PhysicsScene();
  // Each collider moves with the nearest enabled body among its object and its parents; looked
  // for again after a collider or body comes or goes, or an object changes parent.
  bool AttachmentsStale(const World& world) const { return AttachmentsDirty || HierarchyVersion != world.HierarchyVersion(); }
  // Every collider when colliders or bodies came or went; else only the queued ones, since
  // only those below a transform that changed parent can have another body now.
  void ResolveAttachments(const World& world);
  // Puts a collider that stands alone (not part of a body's compound) into the simulation
  // with its current shape, kind and pose, or takes it out when it no longer stands alone.
  void RefreshStandalone(ColliderSlot& c);
};

// The collider that a contact or a hit on `object` (child `childIndex` of a body) is about.
ColliderSlot* ResolveCollider(const btCollisionObject* object, int childIndex);

// The collider's frame in the world, from its transform and its own offset; the scale goes
// into the shape. A character controller stands upright whatever its object's rotation.
btTransform ColliderWorldFrame(const Collider& collider, const Pose& objectPose);
Pose ObjectPose(const Component& component);

// Broad-phase groups: moving things meet everything, the static scene meets only moving things.
inline constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;

}  // namespace cairn::engine::detail
