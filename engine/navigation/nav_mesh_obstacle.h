#pragma once
// A navigation obstacle: while enabled on an active object it cuts what it covers out of every
// agent type's mesh, widened by that type's radius (so agents keep their distance), from the
// next navigation update on. Moving or resizing it cuts again. A box turns with its object's
// yaw only; a capsule stands upright.

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class Navigation;

namespace detail {
struct ObstacleSlot;
struct NavigationScene;
}  // namespace detail

class NavMeshObstacle final : public Behaviour {
 public:
  enum class Kind { Box, Capsule };

  NavMeshObstacle() = default;
  NavMeshObstacle(const NavMeshObstacle& original)
      : Behaviour(original),
        shape_(original.shape_),
        center_(original.center_),
        size_(original.size_),
        radius_(original.radius_),
        height_(original.height_) {}

  Kind Shape() const { return shape_; }
  void SetShape(Kind shape);
  // In the object's local space, scaled with it.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 Size() const { return size_; }  // the box's
  void SetSize(Vector3 size);
  float Radius() const { return radius_; }  // the capsule's
  void SetRadius(float radius);
  float Height() const { return height_; }  // the capsule's
  void SetHeight(float height);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  friend struct detail::NavigationScene;
  friend struct detail::ObstacleSlot;

  void Changed();

  Kind shape_ = Kind::Box;
  Vector3 center_;
  Vector3 size_ = Vector3::One();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  detail::ObstacleSlot* slot_ = nullptr;  // owned by the navigation while enabled
};

}  // namespace cairn::engine
