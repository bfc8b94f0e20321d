#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

// Bullet's own kinematic character controller is an action stepped with the simulation, with
// its own gravity, jumping and stepping state; the client moves its character at once, from its
// frame update, by a motion that already holds the fall. So the move here is the usual
// collide-and-slide over Bullet's convex sweeps: sweep the capsule along what is left of the
// motion, stop where it touches, step a skin back out along the surface's normal, and go on
// along that surface.

namespace cairn::engine {
namespace {

using detail::ColliderSlot;
using detail::FromBt;
using detail::ToBt;

constexpr int kMaxSlides = 5;
constexpr int kMaxDepenetrations = 4;
constexpr float kLeastMotion = 1e-6f;

// What the capsule can run into: solid colliders other than itself.
bool Blocks(const btCollisionObject* object, int child, const btCollisionObject* self) {
  if (object == self) return false;
  const ColliderSlot* c = detail::ResolveCollider(object, child);
  return c != nullptr && !c->IsTrigger();
}

// The broad-phase test: another object that stops things.
bool MayBlock(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object != self && object->hasContactResponse();
}

class SweepHit final : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit SweepHit(const btCollisionObject* self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, self_); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    if (!Blocks(result.m_hitCollisionObject, child, self_)) return m_closestHitFraction;
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    Normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Point = result.m_hitPointLocal;
    Hit = true;
    return m_closestHitFraction;
  }

  bool Hit = false;
  btVector3 Normal{0, 0, 0};
  btVector3 Point{0, 0, 0};

 private:
  const btCollisionObject* self_;
};

// The push that takes the capsule out of what it overlaps.
class Overlaps final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit Overlaps(const btCollisionObject* self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, self_); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (point.getDistance() >= 0) return 0;
    const bool selfIsA = a->getCollisionObject() == self_;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    if (!Blocks(other, selfIsA ? indexB : indexA, self_)) return 0;
    // The normal points from b toward a.
    const btVector3 out = selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    Push += out * -point.getDistance();
    return 0;
  }

  btVector3 Push{0, 0, 0};

 private:
  const btCollisionObject* self_;
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
  flags_ = CollisionFlags::None;
  if (slot_ == nullptr) return flags_;
  PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
  physics.SyncTransforms();
  if (slot_ == nullptr || !slot_->Object) return flags_;
  btCollisionObject* self = slot_->Object.get();
  btCollisionWorld& world = physics.scene_->Dynamics;
  const auto* shape = static_cast<const btConvexShape*>(slot_->Shape.get());
  Transform& transform = GetTransform();
  const Vector3 start = transform.Position();
  btTransform at = self->getWorldTransform();

  auto place = [&](const btTransform& frame) {
    self->setWorldTransform(frame);
    world.updateSingleAabb(self);
  };
  for (int i = 0; i < kMaxDepenetrations; ++i) {
    Overlaps overlaps(self);
    world.contactTest(self, overlaps);
    if (overlaps.Push.length2() < kLeastMotion * kLeastMotion) break;
    at.setOrigin(at.getOrigin() + overlaps.Push);
    place(at);
  }

  // The heights below which and above which a touch is on the capsule's round ends.
  const float cylinderHalf = std::max(height_ * 0.5f - radius_, 0.0f);
  btVector3 remaining = ToBt(motion);
  const btVector3 intended = remaining;
  for (int i = 0; i < kMaxSlides; ++i) {
    const btScalar length = remaining.length();
    if (length < kLeastMotion) break;
    btTransform to = at;
    to.setOrigin(at.getOrigin() + remaining);
    SweepHit hit(self);
    world.convexSweepTest(shape, at, to, hit);
    if (!hit.Hit) {
      at = to;
      break;
    }
    // Up to the touch, then out along the surface's normal by the skin.
    const btVector3 direction = remaining / length;
    const btScalar reach = hit.m_closestHitFraction * length;
    const btVector3 normal = hit.Normal.normalized();
    at.setOrigin(at.getOrigin() + direction * reach + normal * skinWidth_);
    const float pointHeight = hit.Point.y() - at.getOrigin().y();
    if (pointHeight < -cylinderHalf) {
      flags_ |= CollisionFlags::Below;
    } else if (pointHeight > cylinderHalf) {
      flags_ |= CollisionFlags::Above;
    } else {
      flags_ |= CollisionFlags::Sides;
    }
    // Go on along the surface with what is left, never back against the motion asked for.
    btVector3 left = remaining - direction * reach;
    left -= normal * left.dot(normal);
    if (left.dot(intended) <= 0) break;
    remaining = left;
  }
  place(at);

  const Vector3 end = FromBt(at.getOrigin()) - center_;
  transform.SetPosition(end);
  slot_->LastPose = detail::ObjectPose(*this);
  const float dt = GetWorld().Time().DeltaTime();
  velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::Zero();
  return flags_;
}

void CharacterController::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetSkinWidth(float width) { skinWidth_ = std::fmax(width, 0.0f); }

}  // namespace cairn::engine
