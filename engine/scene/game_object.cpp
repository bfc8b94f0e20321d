/*
 * Holds the parts of a scene object that need its world or its parents: activity, adding
 * components and the lookup cache. Effects beyond the object are passed to the world, which adopts
 * components and hears of activity changes. The cache must follow every join and removal, because
 * typed lookups return its slot without searching.
 */
#include "engine/scene/game_object.h"

#include <stdexcept>

#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace cairn::engine {
GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), template_(isTemplate) {}

// The base gets the original so that a reserved anchor is used. Scene, transform and the template
// flag keep their defaults, so a copy of a template is not itself one.
GameObject::GameObject(const GameObject& original)
    : EngineObject(original),
      world_(original.world_),
      name_(original.name_),
      tag_(original.tag_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_) {}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("layer " + std::to_string(layer) + " is not 0 to 31");
  layer_ = layer;
}

// The walk starts at the object's own transform, so its own switch is tested before its
// ancestors'.
bool GameObject::ActiveInHierarchy() const {
  if (template_ || IsDestroyed()) return false;
  for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
    if (!t->GetGameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  // Activity must be read before the switch flips. Under an inactive parent both readings are
  // false, so the switch changes but the tree is not told.
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  world_->ObjectChanged(*this);
  const bool now = ActiveInHierarchy();
  if (was != now) world_->TreeActivityChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  if (IsDestroyed() || dying_) {
    throw std::logic_error("cannot add a component to '" + name_ + "', which is destroyed or being destroyed");
  }
  world_->AdoptComponent(*this, std::move(component), type);
}

bool GameObject::VisitSelf(const Visitor& visit) const {
  for (const auto& c : components_) {
    if (!visit(*c)) return false;
  }
  return true;
}

bool GameObject::VisitChildren(bool includeInactive, const Visitor& visit) const { return ForEachInTree(includeInactive, visit); }

bool GameObject::VisitParents(bool includeInactive, const Visitor& visit) const { return ForEachUpward(includeInactive, visit); }

void GameObject::ComponentAdded(Component& component) {
  const int slot = component.Type().CacheSlot;
  if (slot >= 0 && cached_[static_cast<std::size_t>(slot)] == nullptr) cached_[static_cast<std::size_t>(slot)] = &component;
}

// Skipping the leaving component makes this work whether or not it is still in the list. With two
// of a cached class, removing the first caches the second; removing the second changes nothing.
void GameObject::ComponentRemoved(const Component& component) {
  const int slot = component.Type().CacheSlot;
  if (slot < 0 || cached_[static_cast<std::size_t>(slot)] != &component) return;
  Component* next = nullptr;
  for (const auto& c : components_) {
    if (c.get() != &component && &c->Type() == &component.Type()) {
      next = c.get();
      break;
    }
  }
  cached_[static_cast<std::size_t>(slot)] = next;
}

}  // namespace cairn::engine
