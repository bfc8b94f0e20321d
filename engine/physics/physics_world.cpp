/*
 * Keeps a Bullet scene in step with the engine's objects, runs the physics step on it and answers
 * ray and box queries. Changes queue the slots of colliders and bodies, and SyncTransforms works
 * the queues off: attachments, then colliders, then bodies, since each stage may mark work for the
 * next. Step syncs, simulates, writes dynamic poses back to the transforms, compares the touching
 * pairs with those of the step before and only then calls receivers. LastPose in a slot is the
 * pose Bullet already knows, so that only differences from it are passed on.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/physics/bullet_scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {
namespace {

// True for everything but a purely static object; kinematic ones count as moving.
bool IsMoving(const btCollisionObject* object) {
  return !object->isStaticOrKinematicObject() || object->isKinematicObject();
}

// Works from either kind of user pointer, so a collider that belongs to a body but has a Bullet
// object of its own still leads to that body. Null for static colliders and characters.
BodySlot* BodyOf(const btCollisionObject* object) {
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Body:
      return static_cast<BodySlot*>(object->getUserPointer());
    case ObjectKind::Collider:
      return static_cast<ColliderSlot*>(object->getUserPointer())->Body;
    case ObjectKind::None:
      break;
  }
  return nullptr;
}

}  // namespace

bool SceneDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  BodySlot* bodyA = BodyOf(a);
  BodySlot* bodyB = BodyOf(b);
  // Parts of one body do not meet each other, and this includes a collider it carries as a
  // separate object.
  if (bodyA != nullptr && bodyA == bodyB) return false;
  // Tested before the trigger case, so a body with detection off meets no triggers either.
  if ((bodyA != nullptr && !bodyA->Owner->DetectCollisions()) || (bodyB != nullptr && !bodyB->Owner->DetectCollisions())) {
    return false;
  }
  // Trigger pairs are decided here, without Bullet's own test, which refuses two objects that are
  // both inactive. One side must be able to move, so a static trigger reports nothing about the
  // static scene.
  if (!a->hasContactResponse() || !b->hasContactResponse()) return IsMoving(a) || IsMoving(b);
  // The broad phase pairs kinematic things with the static scene (for triggers); solid
  // contacts need a dynamic body.
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

// Bullet's world holds bare pointers to these objects, so they are taken out while the slots that
// own them still exist.
PhysicsScene::~PhysicsScene() {
  for (auto& c : Colliders) {
    if (c->Object) Dynamics.removeCollisionObject(c->Object.get());
  }
  for (auto& b : Bodies) {
    if (b->InWorld) Dynamics.removeRigidBody(b->Body.get());
  }
}

// Leads from a Bullet object, and the child index within a compound shape, to the collider. The
// index is the place in Children that Rebuild gave out: 2 on a body of three is its third
// collider. An index out of range on a body of several gives null, which Step and the query filter
// pass over.
ColliderSlot* ResolveCollider(const btCollisionObject* object, int childIndex) {
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Collider:
      return static_cast<ColliderSlot*>(object->getUserPointer());
    case ObjectKind::Body: {
      auto* body = static_cast<BodySlot*>(object->getUserPointer());
      if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->Children.size()) {
        return body->Children[static_cast<std::size_t>(childIndex)];
      }
      // A body of one collider reports no child index on some paths.
      return body->Children.size() == 1 ? body->Children.front() : nullptr;
    }
    case ObjectKind::None:
      break;
  }
  return nullptr;
}

Pose ObjectPose(const Component& component) {
  const Transform& t = component.GetTransform();
  return {t.Position(), t.Rotation(), t.LossyScale()};
}

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// The pose of the shape's own origin, without scale, which BuildShape works into the dimensions. A
// character's centre is neither turned nor scaled and its frame has no rotation, which keeps the
// capsule upright however its object turns. For the others the centre is scaled, then turned:
// centre (1, 0, 0) at scale 2 lies 2 units along the object's turned x axis. A hull has no centre
// of its own, so zero stays.
btTransform ColliderWorldFrame(const Collider& collider, const Pose& pose) {
  if (const auto* cc = ComponentCast<CharacterController>(collider)) {
    return ToBt(pose.Position + cc->Center(), Quaternion::Identity());
  }
  Vector3 center;
  if (const auto* box = ComponentCast<BoxCollider>(collider)) center = box->Center();
  if (const auto* capsule = ComponentCast<CapsuleCollider>(collider)) center = capsule->Center();
  return ToBt(pose.Position + pose.Rotation * Vector3::Scale(center, pose.Scale), pose.Rotation);
}

namespace {

// Builds the collider's Bullet shape at its object's scale. Boxes and hulls get no collision
// margin, so queries meet their faces and corners exactly; a capsule's margin is its radius.
void BuildShape(ColliderSlot& c, const Pose& pose) {
  // Cleared first, because a mesh without points returns early below and must end with no shape
  // and no volume. RefreshStandalone and Rebuild leave out a collider without a shape.
  c.Shape.reset();
  c.Volume = 0.0f;
  const Vector3 scale = Abs(pose.Scale);
  const Collider& collider = *c.Owner;
  if (const auto* box = ComponentCast<BoxCollider>(collider)) {
    // Size (2, 1, 1) at scale (-1, 2, 1) gives half extents (1, 1, 0.5) and a volume of 4.
    const Vector3 half = Abs(Vector3::Scale(box->Size(), scale)) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    shape->setMargin(0);
    c.Volume = 8.0f * half.x * half.y * half.z;
    c.Shape = std::move(shape);
  } else if (const auto* cc = ComponentCast<CharacterController>(collider)) {
    // The object's scale is not applied to a character. Its volume stays 0, as it is never part of
    // a body and so has no share in a mass.
    const float radius = std::max(cc->Radius(), 0.0f);
    c.Shape = std::make_unique<btCapsuleShape>(radius, std::max(cc->Height() - 2.0f * radius, 0.0f));
  } else if (const auto* capsule = ComponentCast<CapsuleCollider>(collider)) {
    const int axis = capsule->Direction();
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    // The radius grows with the larger of the two scales across the axis. Radius 0.5 and height 2
    // along y at scale (1, 2, 3) give radius 1.5, height 4 and a cylinder of 1 between the half
    // spheres. Bullet's capsules take that cylinder length, not the whole height.
    const float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    const float radius = std::max(capsule->Radius() * across, 0.0f);
    // Too small a height is raised to two radii, which leaves a sphere instead of a cylinder of
    // negative length.
    const float height = std::max(capsule->Height() * along, 2.0f * radius);
    const float cylinder = height - 2.0f * radius;
    if (axis == 0) {
      c.Shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 1) {
      c.Shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    } else {
      c.Shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    c.Volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
  } else if (const auto* mesh = ComponentCast<MeshCollider>(collider)) {
    if (mesh->Points().empty()) return;
    auto hull = std::make_unique<btConvexHullShape>();
    // The signed scale is used here, since a hull, unlike a box or a capsule, need not be its own
    // mirror image. Passing false puts off the bounds until every point is in.
    for (Vector3 p : mesh->Points()) hull->addPoint(ToBt(Vector3::Scale(p, pose.Scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0);
    btVector3 min, max;
    hull->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    c.Volume = size.x() * size.y() * size.z();
    c.Shape = std::move(hull);
  }
}

// Drag as Bullet's damping: Bullet keeps (1 - damping)^dt of a velocity per step of dt; this
// keeps 1 / (1 + drag dt) of it, the usual per-step form of drag.
btScalar DampingFor(float drag, float dt) {
  // Solves (1 - damping)^dt = 1 / (1 + drag dt) for damping. Drag 1 at dt 0.02 gives 1 - 1.02^-50,
  // about 0.63, and 0.37^0.02 is 1 / 1.02 again. A drag or a step of zero or less means no
  // damping, which also avoids dividing by a zero dt.
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0));
}

// Logs a line such as: Exception in Trap.OnTriggerEnter on 'Door': message. For a thrown value
// that is not a std::exception what is null, and the message is left out.
void ReportReceiverFailure(World& world, const Component& c, const char* hook, const char* what) {
  std::string line = "Exception in " + c.Type().Name + "." + hook + " on '" + c.Name() + "'";
  if (what != nullptr) line += std::string(": ") + what;
  world.Log().LogError(line);
}

// Calls `call` on every receiver that hears contacts of `collider`: the behaviours of its
// object, and of its body's object when that is another one.
template <typename Call>
void Deliver(World& world, const Ref<Collider>& collider, const char* hook, const Call& call) {
  // An earlier receiver may have destroyed the collider; then nobody hears on this side.
  Collider* c = collider.Get();
  if (c == nullptr) return;
  std::vector<GameObject*> objects{&c->GetGameObject()};
  if (Rigidbody* body = c->AttachedRigidbody(); body != nullptr && &body->GetGameObject() != objects.front()) {
    objects.push_back(&body->GetGameObject());
  }
  for (GameObject* object : objects) {
    // Gathered before the first call, as references that can be asked whether their component
    // still exists, because a receiver may add or remove components of this object.
    std::vector<Ref<Component>> receivers;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
      Component& component = object->ComponentAt(i);
      if (ComponentCast<PhysicsReceiver>(component) != nullptr) receivers.emplace_back(&component);
    }
    for (const Ref<Component>& ref : receivers) {
      Component* component = ref.Get();
      auto* behaviour = component != nullptr ? ComponentCast<Behaviour>(*component) : nullptr;
      // Asked anew before every call, since the receiver before may have disabled this one or
      // destroyed the collider.
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled() || collider.Get() == nullptr) continue;
      // A throw is logged and goes no further, so the remaining receivers still get their call.
      try {
        call(*ComponentCast<PhysicsReceiver>(*component));
      } catch (const std::exception& e) {
        ReportReceiverFailure(world, *component, hook, e.what());
      } catch (...) {
        ReportReceiverFailure(world, *component, hook, nullptr);
      }
    }
  }
}

// The smaller id comes first, so a pair has one key whichever side Bullet names first: ids 7 and 3
// give (3, 7) both ways.
PairKey KeyOf(const Collider& a, const Collider& b) {
  return std::minmax(a.InstanceId(), b.InstanceId());
}

}  // namespace
}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;
using detail::FromBt;
using detail::Pose;
using detail::ToBt;

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.Statics().Get<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World& world) : world_(world), scene_(std::make_unique<detail::PhysicsScene>()) {
  scene_->Dynamics.setGravity(ToBt(gravity_));
  stepSystem_ = world_.AddSystem(SystemPhase::PhysicsStep, [this] { Step(); });
  // From here on the world records which transforms change, and the clock read below marks where
  // TakeChanges starts. Nothing earlier is needed, as Add queues every new slot anyway.
  world_.LogTransformChanges(true);
  scene_->ChangesTakenAt = world_.TransformChangeClock();
}

// Colliders and bodies may outlive the physics world, while their slots go with scene_. With slot_
// null, a later Collider::OnDisable returns at once instead of reaching for a slot that is gone.
PhysicsWorld::~PhysicsWorld() {
  world_.LogTransformChanges(false);
  world_.RemoveSystem(SystemPhase::PhysicsStep, stepSystem_);
  for (auto& c : scene_->Colliders) c->Owner->slot_ = nullptr;
  for (auto& b : scene_->Bodies) b->Owner->slot_ = nullptr;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  scene_->Dynamics.setGravity(ToBt(gravity));
  // Bodies carry their own gravity, so a new value has to reach each one. Their rebuild also
  // leaves dynamic bodies awake, so that one at rest responds to the change.
  for (auto& b : scene_->Bodies) scene_->MarkDirty(*b);
}

std::size_t PhysicsWorld::ColliderCount() const { return scene_->Colliders.size(); }
std::size_t PhysicsWorld::BodyCount() const { return scene_->Bodies.size(); }

// ---------------------------------------------------------------------------------------------
// Bookkeeping

void detail::PhysicsScene::RefreshStandalone(ColliderSlot& c) {
  // Makes the collider's own Bullet object anew, or leaves it without one while it is part of a
  // body's shape or has no shape. Flags, group and pose are read afresh, so this is the one place
  // that has to know how they follow from the slot.
  PhysicsScene& scene = *this;
  if (c.Object) {
    scene.Dynamics.removeCollisionObject(c.Object.get());
    c.Object.reset();
  }
  if (c.InBody() || !c.Shape) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.Shape.get());
  object->setUserPointer(&c);
  object->setUserIndex(static_cast<int>(detail::ObjectKind::Collider));
  // Body can be set here although InBody is false: such a collider follows its body but stays out
  // of the compound shape, so it is kinematic, as a character is.
  const bool moving = c.Body != nullptr || c.IsCharacter;
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c.IsCharacter) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
  object->setCollisionFlags(flags);
  // Bullet would otherwise put an object that stands still to sleep and leave out its pairs with
  // other sleeping ones.
  if (moving) object->setActivationState(DISABLE_DEACTIVATION);
  const Pose pose = detail::ObjectPose(*c.Owner);
  object->setWorldTransform(detail::ColliderWorldFrame(*c.Owner, pose));
  c.LastPose = pose;
  if (moving) {
    // Moving objects pair with everything, static ones only with the moving group, so two static
    // colliders are never even offered to the dispatcher.
    scene.Dynamics.addCollisionObject(object.get(), detail::kMovingGroup, btBroadphaseProxy::AllFilter);
  } else {
    scene.Dynamics.addCollisionObject(object.get(), detail::kStaticGroup, detail::kMovingGroup);
  }
  c.Object = std::move(object);
}

namespace detail {
namespace {

bool ByIndex(const auto* a, const auto* b) { return a->Index < b->Index; }

}  // namespace

// Index is the slot's place in Colliders, and At its key in OnTransform; Forget relies on both. No
// Bullet shape or object is made yet: the queue and the dirty flag leave that to the next sync.
void PhysicsScene::Add(std::unique_ptr<ColliderSlot> slot) {
  ColliderSlot& c = *slot;
  c.At = &c.Owner->GetTransform();
  c.Index = Colliders.size();
  Colliders.push_back(std::move(slot));
  OnTransform[c.At].Colliders.push_back(&c);
  Queue(c);
  AttachmentsDirty = true;
}

void PhysicsScene::Add(std::unique_ptr<BodySlot> slot) {
  BodySlot& b = *slot;
  b.At = &b.Owner->GetTransform();
  b.Index = Bodies.size();
  Bodies.push_back(std::move(slot));
  OnTransform[b.At].Bodies.push_back(&b);
  Queue(b);
  // A new body can take over colliders that are already in the scene below it, so all of them have
  // to look for their body again.
  AttachmentsDirty = true;
}

namespace {

// Erases the slot from its list, the later ones moving up a place, and from the lists that
// point at it.
template <class Slot>
void Forget(std::vector<std::unique_ptr<Slot>>& all, std::vector<Slot*>& pending,
            std::unordered_map<const Transform*, PhysicsScene::Attached>& onTransform, Slot& slot,
            std::vector<Slot*> PhysicsScene::Attached::*list) {
  // The bare pointers in the pending list and the transform map have to go before the slot itself
  // does.
  if (slot.Pending) std::erase(pending, &slot);
  if (const auto it = onTransform.find(slot.At); it != onTransform.end()) {
    std::erase(it->second.*list, &slot);
    if (it->second.Colliders.empty() && it->second.Bodies.empty()) onTransform.erase(it);
  }
  // Copied because the erase destroys the slot. Later slots then take their new places: removing
  // index 1 of four turns 2 and 3 into 1 and 2. The order is kept, rather than the last slot moved
  // into the gap, because syncs work in the order of Index.
  const std::size_t index = slot.Index;
  all.erase(all.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = index; i < all.size(); ++i) all[i]->Index = i;
}

}  // namespace

void PhysicsScene::Remove(ColliderSlot& slot) {
  Forget(Colliders, PendingColliders, OnTransform, slot, &Attached::Colliders);
}

void PhysicsScene::Remove(BodySlot& slot) {
  Forget(Bodies, PendingBodies, OnTransform, slot, &Attached::Bodies);
  // Colliders that moved with this body need another one or none. Removing a collider needs no
  // such search, as it changes no other collider's body.
  AttachmentsDirty = true;
}

void PhysicsScene::Queue(ColliderSlot& c) {
  // Pending keeps a slot in the list at most once, however many changes come before the next sync.
  if (c.Pending) return;
  c.Pending = true;
  PendingColliders.push_back(&c);
}

void PhysicsScene::Queue(BodySlot& b) {
  if (b.Pending) return;
  b.Pending = true;
  PendingBodies.push_back(&b);
}

// Turns the log of changed transforms into queued slots. The log is taken and the clock mark moved
// even when there are no slots, so old changes are not looked at again later.
void PhysicsScene::TakeChanges(World& world) {
  const std::uint64_t since = ChangesTakenAt;
  ChangesTakenAt = world.TransformChangeClock();
  world.TakeTransformChanges(ChangedTransforms);
  if (OnTransform.empty()) return;
  // A change of a transform also moves everything below it, so the slots on all descendants are
  // queued, not just its own.
  const auto queueBelow = [this](const auto& self, const Transform& t) -> void {
    if (const auto it = OnTransform.find(&t); it != OnTransform.end()) {
      for (ColliderSlot* c : it->second.Colliders) Queue(*c);
      for (BodySlot* b : it->second.Bodies) Queue(*b);
    }
    for (const Transform* child : t.Children()) self(self, *child);
  };
  for (const Transform* t : ChangedTransforms) {
    // An ancestor that changed too is in the log, and its walk takes this one along.
    bool covered = false;
    // A stamp greater than since means a change after the last take. When a parent and its child
    // both moved, only the parent's walk runs, and the subtree is visited once instead of twice.
    for (const Transform* p = t->Parent(); p != nullptr && !covered; p = p->Parent()) covered = p->ChangeStamp() > since;
    if (!covered) queueBelow(queueBelow, *t);
  }
}

// Finds the body of each collider and settles whether the collider has its own Bullet object. With
// AttachmentsDirty set all colliders are asked. When only the hierarchy changed, just the queued
// ones are, which is why TakeChanges has to run before this.
void PhysicsScene::ResolveAttachments(const World& world) {
  const auto resolve = [this](ColliderSlot& c) {
    BodySlot* body = nullptr;
    if (!c.IsCharacter) {
      for (Transform* t = &c.Owner->GetTransform(); t != nullptr && body == nullptr; t = t->Parent()) {
        // A rigid body without a slot is not in the physics world. The search passes over it and
        // goes on to the parents.
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->slot_ != nullptr) {
          body = rb->slot_;
        }
      }
    }
    const bool moved = body != c.Body;
    if (moved) {
      // The body that loses the collider and the one that gains it both need a new compound shape
      // and new mass data.
      if (c.Body != nullptr) MarkDirty(*c.Body);
      if (body != nullptr) MarkDirty(*body);
      c.Body = body;
    }
    // A collider whose body went stands alone again.
    if (moved || (c.Shape && (c.Object != nullptr) == c.InBody())) {
      // Also reached without a change of body, when having an own object contradicts InBody: an
      // object although the collider is part of a body, or none although it stands alone.
      RefreshStandalone(c);
      Queue(c);
    }
  };
  if (AttachmentsDirty) {
    for (auto& slot : Colliders) resolve(*slot);
  } else {
    std::sort(PendingColliders.begin(), PendingColliders.end(), ByIndex<ColliderSlot, ColliderSlot>);
    for (std::size_t i = 0; i < PendingColliders.size(); ++i) resolve(*PendingColliders[i]);
  }
  AttachmentsDirty = false;
  HierarchyVersion = world.HierarchyVersion();
}

}  // namespace detail

namespace {

// The object's pose as seen from the body, which stays the same while the two move together. A
// body at (1, 0, 0) and an object at (3, 0, 0), both unrotated, give (2, 0, 0). The scale is
// passed on as it is, not divided by the body's.
Pose RelativePose(const Pose& body, const Pose& object) {
  const Quaternion inverse = Quaternion::Inverse(body.Rotation);
  return {inverse * (object.Position - body.Position), inverse * object.Rotation, object.Scale};
}

}  // namespace

// Makes the compound shape and mass data anew from the colliders now attached. The body leaves
// Bullet's world first and is added again near the end, so that the world takes it up with its new
// shape, flags and mass. The btRigidBody itself is kept, and with it the velocity of a dynamic
// body.
void detail::BodySlot::Rebuild(PhysicsScene& scene, Vector3 gravity, float fixedDeltaTime) {
  if (InWorld) {
    scene.Dynamics.removeRigidBody(Body.get());
    InWorld = false;
  }
  Children.clear();
  for (auto& c : scene.Colliders) {
    if (c->Body == this && c->InBody() && c->Shape) Children.push_back(c.get());
  }
  const Pose objectPose = ObjectPose(*Owner);
  const btTransform objectFrame = ToBt(objectPose.Position, objectPose.Rotation);
  const btTransform toObject = objectFrame.inverse();

  // The children in the object's frame, and the principal axes of their mass.
  btCompoundShape local(false, static_cast<int>(Children.size()));
  float volume = 0.0f;
  for (ColliderSlot* c : Children) {
    const Pose pose = ObjectPose(*c->Owner);
    local.addChildShape(toObject * ColliderWorldFrame(*c->Owner, pose), c->Shape.get());
    // Kept relative to the body's object, so the sync marks this body when a child moves within
    // it, not when the body carries the child along.
    c->LastPose = RelativePose(objectPose, pose);
    volume += c->Volume;
  }
  const float mass = Owner->Mass();
  if (!Children.empty()) {
    std::vector<btScalar> masses;
    for (ColliderSlot* c : Children) {
      // Mass is shared out by volume: mass 10 over volumes 1 and 3 gives 2.5 and 7.5. If no child
      // has any volume, equal shares avoid a division by zero.
      masses.push_back(volume > 0.0f ? mass * c->Volume / volume : mass / static_cast<float>(Children.size()));
    }
    btTransform principal;
    btVector3 inertia;
    local.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    AutoCenter = FromBt(principal.getOrigin());
    AutoInertiaRotation = FromBt(principal.getRotation()).Normalized();
    // A flat or point-like shape has no inertia about some axis; keep it turnable.
    constexpr btScalar kLeastMoment = 1e-6f;
    AutoInertia = {std::max(inertia.x(), kLeastMoment), std::max(inertia.y(), kLeastMoment),
                   std::max(inertia.z(), kLeastMoment)};
  } else {
    // Without shapes the centre is the object's origin, and the moment about every axis equals the
    // mass, so the body can still be turned.
    AutoCenter = Vector3::Zero();
    AutoInertiaRotation = Quaternion::Identity();
    AutoInertia = Vector3::One() * mass;
  }
  // Each value set on the rigid body replaces the derived one by itself; the other two stay
  // automatic.
  const Vector3 center = Owner->centerOfMassSet_ ? Owner->centerOfMass_ : AutoCenter;
  const Quaternion rotation = Owner->inertiaRotationSet_ ? Owner->inertiaRotation_ : AutoInertiaRotation;
  const Vector3 moments = Owner->inertiaSet_ ? Owner->inertiaTensor_ : AutoInertia;
  // Leads from the centre of mass frame to the object's frame. Every pose given to Bullet is
  // multiplied by it, and Step uses its inverse to get the object's pose back.
  Principal = ToBt(center, rotation);

  // Bullet turns a body about the origin of its shape, so the shape is shifted (and turned)
  // to put that origin at the centre of mass on the principal axes.
  auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(Children.size()));
  const btTransform toPrincipal = Principal.inverse();
  for (std::size_t i = 0; i < Children.size(); ++i) {
    shape->addChildShape(toPrincipal * local.getChildTransform(static_cast<int>(i)), Children[i]->Shape.get());
    // Bullet reports this index with contacts and ray hits. It has to equal the place in Children,
    // where ResolveCollider looks it up.
    Children[i]->ChildIndex = static_cast<int>(i);
  }
  if (!Body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), ToBt(moments));
    Body = std::make_unique<btRigidBody>(info);
    Body->setUserPointer(this);
    Body->setUserIndex(static_cast<int>(ObjectKind::Body));
    // Only a newly made btRigidBody takes the velocities stored on the Rigidbody; later rebuilds
    // do not load them again.
    Body->setLinearVelocity(ToBt(Owner->velocity_));
    Body->setAngularVelocity(ToBt(Owner->angularVelocity_));
  } else {
    Body->setCollisionShape(shape.get());
  }
  // The old compound shape is freed here, once the body already points at the new one.
  Shape = std::move(shape);

  // Keeps Bullet's world from putting its own gravity in place of the one Configure sets for this
  // body.
  Body->setFlags(Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  int flags = Body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (Owner->IsKinematic()) {
    // Bullet marks a body of no mass static; a kinematic one is not.
    Body->setMassProps(0, btVector3(0, 0, 0));
    Body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    Body->setLinearVelocity(btVector3(0, 0, 0));
    Body->setAngularVelocity(btVector3(0, 0, 0));
    Body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    Body->setCollisionFlags(flags);
    Body->setMassProps(mass, ToBt(moments));
    // Forced, because Bullet's plain setter does not leave DISABLE_DEACTIVATION, the state of a
    // body that was kinematic until now.
    Body->forceActivationState(ACTIVE_TAG);
    Body->setDeactivationTime(0);
  }
  Body->setCenterOfMassTransform(objectFrame * Principal);
  Body->updateInertiaTensor();
  scene.Dynamics.addRigidBody(Body.get(), kMovingGroup, btBroadphaseProxy::AllFilter);
  InWorld = true;
  // Has to follow setMassProps, since Bullet turns the acceleration into a force with the mass the
  // body has at that moment.
  Configure(gravity, fixedDeltaTime);
  LastPose = objectPose;
  Dirty = false;
}

// Step calls this for every body before it simulates, so a changed drag, gravity use or step
// length takes effect without a rebuild.
void detail::BodySlot::Configure(Vector3 gravity, float fixedDeltaTime) {
  Body->setGravity(Owner->UseGravity() && !Owner->IsKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
  Body->setDamping(DampingFor(Owner->Drag(), fixedDeltaTime), DampingFor(Owner->AngularDrag(), fixedDeltaTime));
}

void PhysicsWorld::SyncTransforms() {
  detail::PhysicsScene& scene = *scene_;
  // The changed transforms fill the queues, so they are taken before attachments are resolved.
  // That in turn may queue colliders and mark bodies, so it comes before both loops.
  scene.TakeChanges(world_);
  if (scene.AttachmentsStale(world_)) scene.ResolveAttachments(world_);
  // In the order of the scene's lists, as a walk over them all would meet them: the order in
  // which Bullet is given its objects shapes what it does.
  if (!scene.PendingColliders.empty()) {
    std::vector<ColliderSlot*> colliders;
    // Swapped out, so that a slot queued while the loop runs goes into a separate list instead of
    // the one being walked.
    colliders.swap(scene.PendingColliders);
    std::sort(colliders.begin(), colliders.end(), detail::ByIndex<ColliderSlot, ColliderSlot>);
    for (ColliderSlot* c : colliders) c->Pending = false;
    for (ColliderSlot* slot : colliders) {
      ColliderSlot& c = *slot;
      const Pose pose = detail::ObjectPose(*c.Owner);
      // Scale is built into the shape, so a change of it needs a new one, while a change of
      // position or rotation alone only moves what exists.
      if (c.ShapeDirty || !pose.Scale.Exactly(c.LastShapePose.Scale)) {
        detail::BuildShape(c, pose);
        c.ShapeDirty = false;
        c.LastShapePose = pose;
        if (c.Body != nullptr) scene.MarkDirty(*c.Body);
        scene.RefreshStandalone(c);
        // RefreshStandalone has already placed the new object, if there is one, and noted its
        // pose.
        continue;
      }
      if (c.InBody()) {
        // A child that moved within its body shifts the centre of mass and the inertia, so the
        // body is marked for a full rebuild in the loop over bodies below.
        if (!RelativePose(detail::ObjectPose(*c.Body->Owner), pose).Same(c.LastPose)) scene.MarkDirty(*c.Body);
      } else if (c.Object && !pose.Same(c.LastPose)) {
        c.Object->setWorldTransform(detail::ColliderWorldFrame(*c.Owner, pose));
        // The broad phase keeps bounds of its own, and queries would go on finding the object at
        // its old place.
        scene.Dynamics.updateSingleAabb(c.Object.get());
        c.LastPose = pose;
      }
    }
    // Its room serves the next sync.
    colliders.clear();
    if (scene.PendingColliders.empty()) scene.PendingColliders.swap(colliders);
  }
  if (scene.PendingBodies.empty()) return;
  std::vector<BodySlot*> bodies;
  bodies.swap(scene.PendingBodies);
  std::sort(bodies.begin(), bodies.end(), detail::ByIndex<BodySlot, BodySlot>);
  for (BodySlot* b : bodies) b->Pending = false;
  const float dt = world_.Time().FixedDeltaTime();
  for (BodySlot* slot : bodies) {
    BodySlot& b = *slot;
    if (b.Dirty) {
      b.Rebuild(scene, gravity_, dt);
      continue;
    }
    const Pose pose = detail::ObjectPose(*b.Owner);
    if (!pose.Same(b.LastPose)) {
      // The transform was moved from outside the simulation. Bullet gets the centre of mass frame,
      // not the object's, and the body is woken, since a sleeping one would hang at its new place
      // without falling.
      b.Body->setCenterOfMassTransform(ToBt(pose.Position, pose.Rotation) * b.Principal);
      b.Body->activate(true);
      scene.Dynamics.updateSingleAabb(b.Body.get());
      b.LastPose = pose;
    }
  }
  bodies.clear();
  if (scene.PendingBodies.empty()) scene.PendingBodies.swap(bodies);
}

// ---------------------------------------------------------------------------------------------
// The physics step

void PhysicsWorld::Step() {
  detail::PhysicsScene& scene = *scene_;
  SyncTransforms();
  const float dt = world_.Time().FixedDeltaTime();
  for (auto& b : scene.Bodies) {
    b->Configure(gravity_, dt);
    // Read before simulating, because the step changes it on impact; velocityOf below takes it for
    // the events.
    b->VelocityBeforeStep = FromBt(b->Body->getLinearVelocity());
  }
  // With 0 as the number of substeps Bullet makes one step of exactly dt and carries no time over.
  scene.Dynamics.stepSimulation(dt, 0);

  // Dynamic bodies carry their objects, outer ones first: moving an object moves the bodies
  // below it (the bones of a ragdoll), which then take their own poses.
  std::vector<std::pair<int, BodySlot*>> dynamic;
  for (auto& slot : scene.Bodies) {
    if (slot->Owner->IsKinematic()) continue;
    // Counts the parents: a root has 0, its grandchild 2. If a ragdoll's hand were written before
    // its arm, moving the arm would drag the hand out of place again.
    int depth = 0;
    for (const Transform* t = slot->Owner->GetTransform().Parent(); t != nullptr; t = t->Parent()) ++depth;
    dynamic.emplace_back(depth, slot.get());
  }
  std::stable_sort(dynamic.begin(), dynamic.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, b] : dynamic) {
    // Undoes Principal. With the centre of mass 1 above the object's origin and no rotation, a
    // centre at height 6 puts the object at 5.
    const btTransform frame = b->Body->getCenterOfMassTransform() * b->Principal.inverse();
    b->Owner->GetTransform().SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()).Normalized());
  }
  // A second pass, made when all transforms are final. As LastPose then equals the simulated pose,
  // the next sync does not mistake these moves for outside changes and wake the bodies for them.
  for (const auto& [depth, b] : dynamic) b->LastPose = detail::ObjectPose(*b->Owner);

  // The pairs in contact now.
  std::map<detail::PairKey, detail::ContactPair> triggers;
  std::map<detail::PairKey, detail::ContactPair> collisions;
  btDispatcher& dispatcher = scene.Dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      // Resolved for each point, since the manifold of a compound body can hold points of several
      // of its colliders.
      ColliderSlot* a = detail::ResolveCollider(manifold->getBody0(), point.m_index0);
      ColliderSlot* b = detail::ResolveCollider(manifold->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      const bool trigger = a->IsTrigger() || b->IsTrigger();
      // Bullet also keeps points of pairs that are close but still apart. A trigger ignores those,
      // while a solid pair counts them, so Separation can be positive.
      if (trigger && point.getDistance() > 0) continue;
      const detail::PairKey key = detail::KeyOf(*a->Owner, *b->Owner);
      auto& pairs = trigger ? triggers : collisions;
      // The first point of a pair settles which side is A. Later points join the same entry, even
      // from a manifold that names the sides the other way round.
      auto [it, fresh] = pairs.try_emplace(key);
      if (fresh) {
        // A trigger pair keeps the trigger first: its side hears first.
        const bool swap = trigger && !a->IsTrigger();
        it->second.A = swap ? b->Handle : a->Handle;
        it->second.B = swap ? a->Handle : b->Handle;
      }
      if (!trigger) {
        // Bullet's normal points from body 1 toward body 0.
        const bool aFirst = it->second.A.Get() == a->Owner;
        // Stored so that it points toward A, which means turning it round when A is body 1 of this
        // manifold.
        const Vector3 normal = FromBt(point.m_normalWorldOnB) * (aFirst ? 1.0f : -1.0f);
        it->second.ContactsOnA.push_back({FromBt(point.getPositionWorldOnB()), normal, point.getDistance()});
      }
    }
  }

  // What began and ended, delivered after the bookkeeping is done, since receivers may change
  // the scene.
  struct TriggerEvent {
    bool Enter;
    Ref<Collider> A;
    Ref<Collider> B;
  };
  std::vector<TriggerEvent> triggerEvents;
  for (const auto& [key, pair] : scene.Triggers) {
    // The pair touched in the step before but not in this one. If either collider has been
    // destroyed, there is no exit to report.
    if (!triggers.contains(key) && pair.A && pair.B) triggerEvents.push_back({false, pair.A, pair.B});
  }
  for (const auto& [key, pair] : triggers) {
    if (!scene.Triggers.contains(key)) triggerEvents.push_back({true, pair.A, pair.B});
  }
  struct CollisionEvent {
    Ref<Collider> Self;
    Collision Info;
    Ref<Collider> Other;
  };
  std::vector<CollisionEvent> collisionEvents;
  // Zero for a collider without a body, characters included, so that side counts as standing
  // still.
  auto velocityOf = [](const Collider& c) {
    return c.slot_ != nullptr && c.slot_->Body != nullptr ? c.slot_->Body->VelocityBeforeStep : Vector3::Zero();
  };
  for (const auto& [key, pair] : collisions) {
    if (scene.Collisions.contains(key)) continue;
    Collider& a = *pair.A;
    Collider& b = *pair.B;
    Collision onA{&b, b.AttachedRigidbody(), velocityOf(a) - velocityOf(b), pair.ContactsOnA};
    Collision onB{&a, a.AttachedRigidbody(), velocityOf(b) - velocityOf(a), pair.ContactsOnA};
    // Both sides share the points; the normal has to point toward the one that hears, so B's copy
    // is reversed.
    for (ContactPoint& p : onB.Contacts) p.Normal = -p.Normal;
    collisionEvents.push_back({pair.A, std::move(onA), pair.B});
    collisionEvents.push_back({pair.B, std::move(onB), pair.A});
  }
  // Stored before any receiver runs. The calls below work from their own event lists, so a
  // receiver that changes the scene does not disturb them, and the next step compares with the
  // pairs found here.
  scene.Triggers = std::move(triggers);
  scene.Collisions = std::move(collisions);

  for (const TriggerEvent& e : triggerEvents) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? e.A : e.B;
      const Ref<Collider>& other = side == 0 ? e.B : e.A;
      detail::Deliver(world_, self, e.Enter ? "OnTriggerEnter" : "OnTriggerExit", [&](PhysicsReceiver& r) {
        // Looked up for each receiver, since the one before may have destroyed the other collider.
        if (Collider* o = other.Get()) e.Enter ? r.OnTriggerEnter(*o) : r.OnTriggerExit(*o);
      });
    }
  }
  for (const CollisionEvent& e : collisionEvents) {
    detail::Deliver(world_, e.Self, "OnCollisionEnter", [&](PhysicsReceiver& r) {
      if (e.Other) r.OnCollisionEnter(e.Info);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

struct QueryFilter {
  LayerMask Mask;
  QueryTriggerInteraction Triggers;
  const btCollisionObject* Ignore = nullptr;
  bool SolidOnly = false;

  // Null comes from a Bullet object that ResolveCollider could not place, and is refused. The
  // layer is that of the collider's own object, not of the body it moves with.
  bool Accepts(const ColliderSlot* c) const {
    if (c == nullptr || c->Owner == nullptr) return false;
    if ((SolidOnly || Triggers == QueryTriggerInteraction::Ignore) && c->IsTrigger()) return false;
    return Mask.Contains(c->Owner->GetGameObject().Layer());
  }
};

RaycastHit MakeHit(const ColliderSlot& c, Vector3 point, Vector3 normal, float distance) {
  RaycastHit hit;
  hit.Point = point;
  hit.Normal = normal.Normalized();
  hit.Distance = distance;
  hit.Collider = c.Owner;
  hit.Rigidbody = c.Owner->AttachedRigidbody();
  return hit;
}

// Collects what a ray meets: every accepted hit with all_ set, otherwise the nearest. What
// addSingleResult returns tells Bullet how far along the ray, from 0 to 1, to go on looking.
class RayHits final : public btCollisionWorld::RayResultCallback {
 public:
  RayHits(const QueryFilter& filter, btVector3 from, btVector3 to, bool all)
      : filter_(filter), from_(from), to_(to), all_(all) {}

  // Bullet's default test compares collision groups. Here everything gets as far as
  // addSingleResult, where the filter decides by layer and trigger.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* c = detail::ResolveCollider(result.m_collisionObject, child);
    // The unchanged fraction lets the ray pass on, so a refused collider does not hide one behind
    // it.
    if (!filter_.Accepts(c)) return m_closestHitFraction;
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    const btScalar fraction = result.m_hitFraction;
    const float length = (to_ - from_).length();
    // A fraction of 0.25 on a segment 20 units long is a distance of 5.
    RaycastHit hit = MakeHit(*c, FromBt(from_.lerp(to_, fraction)), FromBt(normal), fraction * length);
    m_collisionObject = result.m_collisionObject;
    if (all_) {
      Hits.push_back(hit);
      return m_closestHitFraction;
    }
    if (Hits.empty()) {
      Hits.push_back(hit);
    } else {
      Hits.front() = hit;
    }
    // Shortens the ray to this hit. Whatever Bullet reports afterwards is no farther away, so
    // replacing the single entry keeps the nearest.
    m_closestHitFraction = fraction;
    return fraction;
  }

  std::vector<RaycastHit> Hits;

 private:
  QueryFilter filter_;
  btVector3 from_;
  btVector3 to_;
  bool all_;
};

// How far a ray from origin may meet anything: past the far corner of everything there is.
float FarDistance(btDbvtBroadphase& broadphase, Vector3 origin) {
  btVector3 min, max;
  broadphase.getBroadphaseAabb(min, max);
  if (min.x() > max.x()) return 0.0f;
  float far = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner choose between min and max for each axis: 5 is binary 101, which
    // gives max x, min y and max z.
    const btVector3 p((corner & 1) ? max.x() : min.x(), (corner & 2) ? max.y() : min.y(), (corner & 4) ? max.z() : min.z());
    far = std::max(far, Vector3::Distance(origin, FromBt(p)));
  }
  return far + 1.0f;
}

}  // namespace

namespace {

// The segment a ray is tested along; none for a ray that can meet nothing.
std::optional<std::pair<btVector3, btVector3>> RaySegment(btDbvtBroadphase& broadphase, Vector3 origin, Vector3 direction,
                                                          float maxDistance) {
  const float length = direction.Magnitude();
  // A direction too short to normalize gives no ray, and the negated comparison refuses a NaN
  // distance as well as zero and negative ones.
  if (length <= kVectorNormalizeEpsilon || !(maxDistance > 0.0f)) return std::nullopt;
  // Bullet tests between two points, so an endless ray has to be cut to a finite length.
  const float distance = std::isfinite(maxDistance) ? maxDistance : FarDistance(broadphase, origin);
  if (distance <= 0.0f) return std::nullopt;
  // Divided by its length, the direction only gives the way: (0, 0, 2) with distance 10 ends 10
  // units off, not 20.
  return std::pair{ToBt(origin), ToBt(origin + direction / length * distance)};
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
  SyncTransforms();
  const auto segment = RaySegment(scene_->Broadphase, origin, direction, maxDistance);
  if (!segment) return {};
  RayHits hits({mask, triggers}, segment->first, segment->second, true);
  scene_->Dynamics.rayTest(segment->first, segment->second, hits);
  // Bullet reports hits in the order in which it visits the objects, which says nothing about
  // distance.
  std::sort(hits.Hits.begin(), hits.Hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
  return std::move(hits.Hits);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
  SyncTransforms();
  const auto segment = RaySegment(scene_->Broadphase, origin, direction, maxDistance);
  if (!segment) return std::nullopt;
  RayHits hits({mask, triggers}, segment->first, segment->second, false);
  scene_->Dynamics.rayTest(segment->first, segment->second, hits);
  if (hits.Hits.empty()) return std::nullopt;
  return hits.Hits.front();
}

namespace {

// Gathers the colliders that touch a probe shape. Bullet reports single contact points, often
// several for one collider, so each collider is entered only once.
class OverlapHits final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapHits(const QueryFilter& filter, const btCollisionObject& probe) : filter_(filter), probe_(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != filter_.Ignore;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // A positive distance means the two are close but do not touch.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the probe as either side. The other side is the collider, and its child
    // index has to be taken along with it.
    const bool probeIsA = a->getCollisionObject() == &probe_;
    ColliderSlot* c = probeIsA ? detail::ResolveCollider(b->getCollisionObject(), indexB)
                               : detail::ResolveCollider(a->getCollisionObject(), indexA);
    if (!filter_.Accepts(c)) return 0;
    if (std::find(Found.begin(), Found.end(), c->Owner) == Found.end()) Found.push_back(c->Owner);
    return 0;
  }

  std::vector<Collider*> Found;

 private:
  QueryFilter filter_;
  const btCollisionObject& probe_;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                LayerMask mask, QueryTriggerInteraction triggers) {
  SyncTransforms();
  // Negative half extents count as positive ones.
  btBoxShape box(ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
  box.setMargin(0);
  // The probe is not added to the world; contactTest only borrows it for the call, so it can live
  // on the stack together with its shape.
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(ToBt(center, orientation.Normalized()));
  OverlapHits hits({mask, triggers}, probe);
  scene_->Dynamics.contactTest(&probe, hits);
  return std::move(hits.Found);
}

}  // namespace cairn::engine
