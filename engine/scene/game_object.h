#pragma once
// Scene objects: a name, a tag, a layer, an active switch, and components, the first of which
// is always the transform. Objects are made, copied and destroyed through their World.
//
// Activation: an object is active in the hierarchy when it and all its parents are active.
// Template objects (World::CreateTemplate) never are: they stand outside every scene, are
// never woken or updated, and serve as originals for Instantiate.
//
// Component queries look at the components of an object in the order they were added. The
// "in children" forms look at the object itself and then its descendants depth first in
// sibling order, the "in parent" forms at the object and then its ancestors upward; both skip
// objects that are not active in the hierarchy unless includeInactive is set. The plain forms
// on the object itself ignore activity.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cairn::engine {

class World;

inline constexpr std::string_view kUntagged = "Untagged";

// A scene of the world; `Id` 0 is no scene (templates).
struct SceneId {
  int Id = 0;
  bool operator==(const SceneId&) const = default;
};

class GameObject final : public EngineObject {
 public:
  World& GetWorld() const { return *world_; }
  Transform& GetTransform() const { return *transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Layers are 0 to 31; throws std::out_of_range otherwise.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Runs the activation hooks of the tree below when its activity in the hierarchy changes.
  void SetActive(bool active);
  bool IsTemplate() const { return template_; }
  SceneId Scene() const { return scene_; }

  // Adds a component constructed from args. On an object active in the hierarchy the new
  // behaviour wakes and is enabled before this returns.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component classes");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), ComponentTypeOf<T>());
    return added;
  }
  template <typename T>
  T& GetOrAddComponent() {
    if (T* found = GetComponent<T>()) return *found;
    return AddComponent<T>();
  }

  template <typename T>
  T* GetComponent() const {
    if constexpr (detail::CachedComponent<T>) {
      if (const int slot = ComponentTypeOf<T>().CacheSlot; slot >= 0) return static_cast<T*>(cached_[static_cast<std::size_t>(slot)]);
    }
    for (const auto& c : components_) {
      if (T* t = ComponentCast<T>(*c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) Collect(out, *c);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachInTree(includeInactive, [&](Component& c) { return !(found = ComponentCast<T>(c)); });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachInTree(includeInactive, [&](Component& c) { return Collect(out, c); });
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachUpward(includeInactive, [&](Component& c) { return !(found = ComponentCast<T>(c)); });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachUpward(includeInactive, [&](Component& c) { return Collect(out, c); });
    return out;
  }

  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

  // Walks components until visit returns false. Exposed for generic tools; prefer the typed
  // queries above.
  // Each returns false when a visit stopped the walk.
  using Visitor = std::function<bool(Component&)>;
  bool VisitSelf(const Visitor& visit) const;
  bool VisitChildren(bool includeInactive, const Visitor& visit) const;
  bool VisitParents(bool includeInactive, const Visitor& visit) const;

  // The walks behind the typed queries, with any callable: the components of this object and
  // its descendants (depth first, sibling order), or of this object and its ancestors (upward),
  // skipping objects not active in the hierarchy unless includeInactive.
  template <typename Visit>
  bool ForEachInTree(bool includeInactive, const Visit& visit) const {
    return WalkTree(*this, ActiveInHierarchy(), includeInactive, visit);
  }
  template <typename Visit>
  bool ForEachUpward(bool includeInactive, const Visit& visit) const {
    for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
      const GameObject& object = t->GetGameObject();
      if (!includeInactive && !object.ActiveInHierarchy()) continue;
      for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!visit(*object.components_[i])) return false;
      }
    }
    return true;
  }

 private:
  friend class World;
  friend class Transform;

  GameObject(World& world, std::string name, bool isTemplate);
  // A copy for instantiation: name, tag, layer and the active switch; no components.
  GameObject(const GameObject& original);

  template <typename T>
  static bool Collect(std::vector<T*>& out, Component& c) {
    if (T* t = ComponentCast<T>(c)) out.push_back(t);
    return true;
  }
  template <typename Visit>
  static bool WalkTree(const GameObject& object, bool active, bool includeInactive, const Visit& visit) {
    if (!active && !includeInactive) return true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      if (!visit(*object.components_[i])) return false;
    }
    for (const Transform* child : object.GetTransform().Children()) {
      const GameObject& c = child->GetGameObject();
      if (!WalkTree(c, active && c.ActiveSelf(), includeInactive, visit)) return false;
    }
    return true;
  }
  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  // Keeps the cached lookups (CachedLookup) right as a component joins or leaves.
  void ComponentAdded(Component& component);
  void ComponentRemoved(const Component& component);

  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;
  bool destroyQueued_ = false;
  bool dying_ = false;  // its destruction is under way
  SceneId scene_;
  std::size_t slot_ = 0;  // index in the world's object list
  std::vector<std::unique_ptr<Component>> components_;
  std::array<Component*, kCachedComponentSlots> cached_{};  // the first of each cached class
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace cairn::engine
