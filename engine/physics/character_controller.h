#pragma once
// A character controller: an upright capsule collider that moves only when told to, at once,
// stopping at what it meets and sliding along it. It is not pushed by anything and takes no
// gravity of its own: callers add the fall to the motion they ask for. It meets triggers like a
// kinematic body, and queries see it like any collider.

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace cairn::engine {

class CharacterController final : public Collider {
 public:
  CharacterController() = default;
  CharacterController(const CharacterController&) = default;

  // Moves the object by motion (world units), as far as the non-trigger colliders of the
  // scene let it, sliding along what it touches, and returns where it touched. Does nothing
  // while the controller is not in the physics world.
  CollisionFlags Move(Vector3 motion);

  // Below was touched in the last move.
  bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags Flags() const { return flags_; }
  // The displacement of the last move over the frame time it was made in.
  Vector3 Velocity() const { return velocity_; }

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // From the bottom of the capsule to its top; at least twice the radius.
  float Height() const { return height_; }
  void SetHeight(float height);
  // The gap kept between the capsule and what it stops at.
  float SkinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width);

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float skinWidth_ = 0.01f;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace cairn::engine
