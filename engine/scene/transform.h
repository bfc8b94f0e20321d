#pragma once
// The transform: every scene object's place in the hierarchy and in space. It is the first
// component of its object and cannot be removed.
//
// Children keep their sibling order. Positions, rotations and scales are local (relative to
// the parent) or world; world values are worked out through the parents when read, so they
// are always current.
//
// Every change is recorded where it happens: the transform's change stamp goes up, and the
// world logs it for those who follow what moved (World::TakeTransformChanges), so that what
// depends on world poses (physics, cached corners, layouts) costs by what changed.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& original);

  // --- hierarchy ---
  Transform* Parent() const { return parent_; }
  // Moves this object under `parent` (null: to the root of its scene) as the last child.
  // With worldPositionStays the world pose is kept, else the local pose. Refuses (throws
  // std::invalid_argument) a parent below this object, in another world, or a template parent
  // for a scene object and the other way round. Activation hooks run when the move changes
  // whether the object is active in the hierarchy.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  std::size_t ChildCount() const { return children_.size(); }
  // Throws std::out_of_range for an index outside [0, ChildCount()).
  Transform& GetChild(std::size_t index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  // Clamped into range; roots are ordered among the roots of their scene.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A child by name, or a descendant by path ("Body/Hand_R"), inactive ones included; null
  // when none.
  Transform* Find(std::string_view path) const;
  // True for this transform itself and for any transform below `ancestor`.
  bool IsChildOf(const Transform& ancestor) const;

  // --- changes ---
  // Goes up whenever this transform changes: its local pose (set, even to the same value), its
  // parent, its place among its siblings. Stamps come from one counter of the world, so they
  // compare across transforms: a world pose can have changed only if the highest stamp of the
  // transform and its ancestors has gone past the one seen before.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  std::uint64_t HierarchyChangeStamp() const;
  // Whether this transform or any below it changed after the stamp.
  bool ChangedSince(std::uint64_t stamp) const;
  // Records a change that the transform's own values do not show (a rectangle on its object
  // changed, say), as a change of the transform.
  void MarkChanged();

  // --- local pose ---
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion r) {
    localRotation_ = Quaternion::Normalize(r);
    MarkChanged();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    MarkChanged();
  }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion r);

  // --- world pose ---
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion r);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 p, Quaternion r);
  // The world scale as far as a scale can describe it (exact without rotated, non-uniformly
  // scaled parents).
  Vector3 LossyScale() const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  // Local to world: a point (pose and scale), a direction (rotation only, length kept), a
  // vector (rotation and scale). The inverse forms go the other way.
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 InverseTransformVector(Vector3 v) const;

  // --- movement ---
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  // Euler degrees applied z, x, y, about the object's own axes or the world's.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Turns the forward toward the point, with up as close to worldUp as it allows. Looking at
  // its own position leaves the rotation as it is.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

 private:
  friend class World;
  friend class GameObject;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t changeStamp_ = 0;
  std::int64_t changeLogSlot_ = -1;  // its place in the world's log of changes, while logged
};

}  // namespace cairn::engine
