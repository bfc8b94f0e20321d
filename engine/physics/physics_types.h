#pragma once
// What physics queries and contacts report, and how behaviours hear about contacts.

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace cairn::engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : std::uint8_t { Collide, Ignore };

struct RaycastHit {
  Vector3 Point;
  Vector3 Normal;  // the surface normal at the point, pointing out of the collider hit
  float Distance = 0.0f;
  engine::Collider* Collider = nullptr;
  // The body the collider moves with, or null for a collider of the static scene.
  engine::Rigidbody* Rigidbody = nullptr;

  // The rigid body's transform when the collider has one, else the collider's own.
  Transform& GetTransform() const;
};

struct ContactPoint {
  Vector3 Point;
  Vector3 Normal;  // pointing from the other collider toward the one that hears the contact
  float Separation = 0.0f;  // negative while the two penetrate
};

// A contact that began, as heard by one of its two colliders.
struct Collision {
  engine::Collider* Collider = nullptr;    // the other collider
  engine::Rigidbody* Rigidbody = nullptr;  // the other collider's body, null when static
  // This side's velocity minus the other's, as they were before the physics step in which
  // they met: the speed of the impact, not what the contact left of it.
  Vector3 RelativeVelocity;
  std::vector<ContactPoint> Contacts;
};

// Where a character controller's move touched something.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

// Force: applied over the next physics step (units of mass x acceleration). Impulse: a change
// of momentum at once.
enum class ForceMode : std::uint8_t { Force, Impulse };

// How a body's drawn pose is smoothed between physics steps: not at all, from the last two
// steps, or ahead from its velocity. The pose the simulation gives is the same for all three.
enum class RigidbodyInterpolation : std::uint8_t { None, Interpolate, Extrapolate };

// Implemented by behaviours that want to hear contacts of the colliders on their object (and,
// for a rigid body, of the colliders it carries). Calls come during the physics step, after
// the simulation, to behaviours that are enabled on an active object; a trigger pair needs a
// rigid body or a character controller on at least one side, and its trigger's side hears
// first.
//
//   class Trap : public Behaviour, public PhysicsReceiver {
//     void OnTriggerEnter(Collider& other) override { ... }
//   };
class PhysicsReceiver {
 public:
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 protected:
  PhysicsReceiver() = default;
  PhysicsReceiver(const PhysicsReceiver&) = default;
  PhysicsReceiver& operator=(const PhysicsReceiver&) = default;
  ~PhysicsReceiver() = default;
};

}  // namespace cairn::engine
