/*
 * Links transforms into trees and converts between local and world poses. Only the local pose is
 * stored: world reads recurse up through the parents, and world writes convert the value into the
 * parent's space first. Changes end in MarkChanged, which has the world stamp and log the
 * transform, so code that writes a field directly has to call it too. SetParent and
 * SetSiblingIndex also raise the world's structure version and edit either the parent's child list
 * or the scene's root list.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace {

// A scale of 0 has no inverse. Giving 0 instead of infinity keeps the results finite: under a
// parent with x scale 0, a world position converts to local x 0.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(Vector3 s) { return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)}; }

}  // namespace

// Copies the local pose only. Parent, children, change stamp and log slot keep their defaults, so
// the copy starts unlinked and World::CloneTree rebuilds the links.
Transform::Transform(const Transform& original)
    : Component(original),
      localPosition_(original.localPosition_),
      localRotation_(original.localRotation_),
      localScale_(original.localScale_) {}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || IsDestroyed()) return;
  GameObject& object = GetGameObject();
  World& world = object.GetWorld();
  if (parent != nullptr) {
    if (parent->IsDestroyed()) throw std::invalid_argument("cannot parent '" + Name() + "' to a destroyed object");
    if (&parent->GetWorld() != &world) throw std::invalid_argument("cannot parent '" + Name() + "' across worlds");
    // IsChildOf also counts the transform itself, so this refuses both self-parenting and loops,
    // which would make the walks up the parents endless.
    if (parent->IsChildOf(*this)) {
      throw std::invalid_argument("cannot parent '" + Name() + "' to '" + parent->Name() + "', which lies below it");
    }
    if (parent->GetGameObject().IsTemplate() != object.IsTemplate()) {
      throw std::invalid_argument("cannot mix templates and scene objects in one tree ('" + Name() + "' under '" +
                                  parent->Name() + "')");
    }
  }
  // Activity and world pose are read through the old parent, so they have to be taken before the
  // links change.
  const bool wasActive = object.ActiveInHierarchy();
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();

  if (parent_ != nullptr) {
    // The old parent lost a child: what lays out its children looks again.
    parent_->MarkChanged();
    std::erase(parent_->children_, this);
  } else {
    // The root list is found by the object's current scene, so this comes before AddRoot or
    // SetSceneOfTree can change that scene.
    world.RemoveRoot(*this);
  }
  parent_ = parent;
  ++world.hierarchyVersion_;
  ++world.structureVersion_;
  MarkChanged();
  if (parent != nullptr) {
    parent->children_.push_back(this);
    world.SetSceneOfTree(*this, parent->GetGameObject().Scene());
  } else {
    world.AddRoot(*this, object.Scene(), object.IsTemplate());
  }
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    // Divides the wanted world scale by the new parent's, axis by axis: world scale 6 under a
    // parent of scale 2 gives local scale 3.
    localScale_ = parent != nullptr ? Vector3::Scale(scale, InverseScale(parent->LossyScale())) : scale;
    MarkChanged();
  }
  // Compared only once the links, scene and pose are final, because the hooks this may run can
  // look at all of them.
  const bool nowActive = object.ActiveInHierarchy();
  if (wasActive != nowActive) world.TreeActivityChanged(object, nowActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("'" + Name() + "' has " + std::to_string(children_.size()) + " children, not " +
                            std::to_string(index + 1));
  }
  return *children_[index];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings =
      parent_ != nullptr ? parent_->children_ : GetWorld().RootsOf(GetGameObject());
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings = parent_ != nullptr ? parent_->children_ : GetWorld().RootsOf(GetGameObject());
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  // Already there: nothing moves, so nothing is marked (a mark lays the whole tree out anew).
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (it - siblings.begin() == clamped) return;
  siblings.erase(it);
  // The index counts after the removal: moving A to 2 in [A, B, C, D] leaves [B, C, D], then gives
  // [B, C, A, D].
  siblings.insert(siblings.begin() + clamped, this);
  ++GetWorld().structureVersion_;
  MarkChanged();
}

void Transform::SetAsLastSibling() {
  const std::size_t count = parent_ != nullptr ? parent_->children_.size() : GetWorld().RootsOf(GetGameObject()).size();
  // The count is one past the last index; SetSiblingIndex clamps it.
  SetSiblingIndex(static_cast<int>(count));
}

// Takes one path segment per round and follows the first child with that name, without going back
// to try a later sibling of the same name. An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::MarkChanged() { GetGameObject().GetWorld().TransformChanged(*this); }

// Looks down the tree, whereas HierarchyChangeStamp looks up. A child that has left is no longer
// found here, which is why SetParent marks the old parent.
bool Transform::ChangedSince(std::uint64_t stamp) const {
  if (changeStamp_ > stamp) return true;
  for (const Transform* child : children_) {
    if (child->ChangedSince(stamp)) return true;
  }
  return false;
}

std::uint64_t Transform::HierarchyChangeStamp() const {
  std::uint64_t stamp = changeStamp_;
  // With own stamp 5, parent 9 and grandparent 7 the result is 9.
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) stamp = std::max(stamp, t->changeStamp_);
  return stamp;
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion r) {
  SetLocalPosition(p);
  SetLocalRotation(r);
}

Vector3 Transform::Position() const { return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  MarkChanged();
}

Quaternion Transform::Rotation() const {
  return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion r) {
  // World rotation is parent * local, so local is the parent's inverse * world. SetLocalRotation
  // normalizes the result and marks the change.
  SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
  SetPosition(p);
  SetRotation(r);
}

Vector3 Transform::LossyScale() const {
  return parent_ != nullptr ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale, then rotation, then translation, repeated at each parent. Unrotated, with scale 2 and
  // position x 1, the point x 3 becomes 2 * 3 + 1 = 7.
  const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(Vector3 v) const {
  const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ != nullptr ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes the outermost ancestor first, then this transform's steps in reverse: x 7 from the
  // example in TransformPoint gives (7 - 1) * 0.5 = 3.
  const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  return Vector3::Scale(InverseScale(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(v) : v;
  return Vector3::Scale(InverseScale(localScale_), Quaternion::Inverse(localRotation_) * inParent);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // TransformDirection leaves scale out, so a Self translation of length 1 moves the object one
  // world unit at whatever scale.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies the
    // world rotation on the left to turn about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, then the object by the same amount: x 3 turned 180 degrees
  // about the up axis through the origin lands at x -3.
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 direction = worldPosition - Position();
  // Compares squared lengths, which avoids a square root. A direction this short cannot give a
  // usable rotation.
  if (direction.SqrMagnitude() <= kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace cairn::engine
