#pragma once
// Client components of which the app keeps exactly one across scene loads (the window manager,
// the sound, the tick and offer controllers, ...), and the registry that makes them and, on
// teardown, destroys them together. The instances and the registry are the world's statics.
//
//   class SoundManager final : public SingletonComponent<SoundManager> {
//    protected:
//     void OnAwake() override { ... }          // instead of Awake
//     void OnReleaseResource() override { ... }  // instead of OnDestroy
//   };
//   SoundManager& sound = SingletonComponents::Create<SoundManager>(world);
//
// Instance() finds the live instance; without one it takes a component of the type from the
// loaded scenes, else instantiates the template "Singletones/<type name>" among the resources,
// else makes an object "~<type name>" with the component. On its first activation a component
// becomes the instance (kept across scene loads) unless another is live, in which case it
// destroys its own object. DestroyAll destroys every registered one (at the end of the frame)
// and forgets them at once, so the next Instance() makes a fresh one even in the same frame.

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

template <class T>
class SingletonComponent;

// The element of the registry: a singleton component of any type. The life of an instance (its
// wake, its slot, its release) is the same for every type and is compiled once, in the library;
// each type gives only its key (SingletonKey).
class SingletonDestroyHandler : public engine::Behaviour {
 public:
  // Set when DestroyAll destroys it: it is on its way out, and never an instance again.
  bool IsMarkedDestroyed() const { return markedDestroyed_; }

 protected:
  SingletonDestroyHandler() = default;
  SingletonDestroyHandler(const SingletonDestroyHandler& original) : engine::Behaviour(original) {}

  virtual void OnAwake() {}
  virtual void OnReleaseResource() {}

  void Awake() final;
  void OnDestroy() final;

 private:
  friend class SingletonComponents;
  // The key of the type whose instance this one is or would be: a world statics' key, one per
  // type (not std::type_index, which under clang takes same-named types of anonymous namespaces
  // in two files for one).
  virtual const void* SingletonKey() const = 0;
  // Forgets this component as its type's instance, when it is.
  void ReleaseSlot();
  bool markedDestroyed_ = false;
  bool registered_ = false;
};

class SingletonComponents {
 public:
  // T's instance, made when there is none.
  template <class T>
  static T& Create(engine::World& world);
  // Destroys every registered singleton component that is not on its way out already, in the
  // order they registered, each named on the log; then the registry is empty.
  static void DestroyAll(engine::World& world);
  // The registered ones, in registration order.
  static std::vector<SingletonDestroyHandler*> Registered(engine::World& world);

 private:
  template <class T>
  friend class SingletonComponent;
  friend class SingletonDestroyHandler;
  struct Registry {
    engine::ObjectRegistry<SingletonDestroyHandler> Live;
  };
  // Each type's live instance, by type.
  struct Instances {
    std::unordered_map<const void*, engine::Ref<SingletonDestroyHandler>> ByType;
  };
  static void Join(SingletonDestroyHandler& component);
  static void Leave(SingletonDestroyHandler& component);
  // The slot stays where it is while others are added.
  static engine::Ref<SingletonDestroyHandler>& SlotOf(engine::World& world, const void* key);
  static SingletonDestroyHandler* LiveInstance(engine::World& world, const void* key);
  // The typed steps of making an instance; the search, the load and the object are made once,
  // in the library, for every singleton type.
  struct Maker {
    const std::type_info& Type;  // names its stored template and its object
    // The component as the singleton's type, or null.
    SingletonDestroyHandler* (*Cast)(engine::Component& component);
    SingletonDestroyHandler& (*Add)(engine::GameObject& object);
  };
  static SingletonDestroyHandler& Make(engine::World& world, const Maker& maker);
};

template <class T>
class SingletonComponent : public SingletonDestroyHandler {
 public:
  static T& Instance(engine::World& world);
  // A live instance is registered.
  static bool HasInstance(engine::World& world) { return SingletonComponents::LiveInstance(world, engine::detail::StaticKey<T>()) != nullptr; }

 protected:
  SingletonComponent() = default;
  SingletonComponent(const SingletonComponent& original) : SingletonDestroyHandler(original) {}

 private:
  const void* SingletonKey() const final { return engine::detail::StaticKey<T>(); }
};

template <class T>
T& SingletonComponent<T>::Instance(engine::World& world) {
  engine::Ref<SingletonDestroyHandler>& slot = SingletonComponents::SlotOf(world, engine::detail::StaticKey<T>());
  if (SingletonDestroyHandler* live = slot.Get()) return static_cast<T&>(*live);
  const SingletonComponents::Maker maker{
      typeid(T), [](engine::Component& c) -> SingletonDestroyHandler* { return engine::ComponentCast<T>(c); },
      [](engine::GameObject& o) -> SingletonDestroyHandler& { return o.AddComponent<T>(); }};
  SingletonDestroyHandler& made = SingletonComponents::Make(world, maker);
  // Woken, it made itself the instance; one that did not wake (an inactive template) is made so
  // here.
  if (slot.Get() == nullptr) slot = &made;
  return static_cast<T&>(*slot.Get());
}

template <class T>
T& SingletonComponents::Create(engine::World& world) {
  return SingletonComponent<T>::Instance(world);
}

}  // namespace cairn
