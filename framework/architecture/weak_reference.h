#pragma once
// Weak references to the framework's objects, which come in three kinds: scene components and
// other engine objects (their engine handle says when they are destroyed), plain objects that
// carry a Lifetime (core/events/lifetime.h: models, controllers, the UI manager, which take weak
// references to themselves from their constructors), and objects shared through std::shared_ptr.
// A reference never keeps its object alive and reads empty once the object is gone.
//
//   WeakReference target = WeakReference::To(*this);     // an engine object or a Lifetime owner
//   Weak<UIController> parent(controller);               // typed: Get() is null once it is gone
//
// Unlike a garbage-collected runtime, a destroyed engine object is gone here: its memory is freed
// after the frame's step, so a reference to it reads empty from the moment it is destroyed.
//
// Main thread only, like the objects themselves.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "core/events/lifetime.h"
#include "engine/scene/engine_object.h"

namespace cairn::architecture {

namespace detail {
// The address of the whole object, which tells two references to one object apart from others.
template <class C>
const void* IdentityOf(const C& object) {
  if constexpr (std::is_polymorphic_v<C>) {
    return dynamic_cast<const void*>(&object);
  } else {
    return &object;
  }
}
}  // namespace detail

// The base of plain framework objects that weak references watch through their Lifetime; an
// interface pointer finds it through the object's run-time class.
class LifetimeOwner {
 public:
  const Lifetime& GetLifetime() const noexcept { return lifetime_; }

 protected:
  LifetimeOwner() = default;
  LifetimeOwner(const LifetimeOwner&) = default;  // a copy gets a Lifetime of its own
  LifetimeOwner& operator=(const LifetimeOwner&) = default;
  virtual ~LifetimeOwner() = default;
  // From now on the object reads as gone, although it is still being torn down.
  void EndLifetime() { lifetime_.End(); }

 private:
  Lifetime lifetime_;
};

// What a weak reference can watch: an engine object, an owner of a Lifetime, or neither (then
// only a shared pointer to it can be watched).
template <class C>
concept WeaklyReferable = std::is_base_of_v<engine::EngineObject, C> || HasLifetime<C>;

class WeakReference {
 public:
  WeakReference() = default;

  // Target() gives the object's address as an As (a base class of C).
  template <class C, class As = C>
    requires WeaklyReferable<C>
  static WeakReference To(C& target) {
    static_assert(std::is_base_of_v<As, C>);
    WeakReference reference(static_cast<void*>(static_cast<As*>(&target)), detail::IdentityOf(target), typeid(target));
    if constexpr (std::is_base_of_v<engine::EngineObject, C>) {
      reference.watch_ = engine::Ref<engine::EngineObject>(static_cast<engine::EngineObject*>(&target));
    } else {
      reference.watch_ = target.GetLifetime().Observe();
    }
    return reference;
  }
  template <class C, class As = C>
  static WeakReference To(const std::shared_ptr<C>& target) {
    static_assert(std::is_base_of_v<As, C>);
    if (!target) return {};
    if constexpr (WeaklyReferable<C>) {
      return To<C, As>(*target);
    } else {
      WeakReference reference(static_cast<void*>(static_cast<As*>(target.get())), detail::IdentityOf(*target),
                              typeid(*target));
      reference.watch_ = std::weak_ptr<const void>(target);
      return reference;
    }
  }

  // The object is there: not destroyed, not ended, not released.
  bool IsAlive() const {
    switch (watch_.index()) {
      case 1: return static_cast<bool>(std::get<1>(watch_));
      case 2: return std::get<2>(watch_).IsAlive();
      case 3: return !std::get<3>(watch_).expired();
      default: return false;
    }
  }
  // The address the reference was made from (as the class it was made as); null once gone.
  void* Target() const { return IsAlive() ? target_ : nullptr; }
  // The whole object's address, kept after it is gone so a dead reference can still be compared.
  const void* Identity() const noexcept { return identity_; }
  // The object's run-time class, as it was when the reference was made.
  const std::type_info& TargetClass() const noexcept { return *class_; }

 private:
  WeakReference(void* target, const void* identity, const std::type_info& type)
      : target_(target), identity_(identity), class_(&type) {}

  void* target_ = nullptr;
  const void* identity_ = nullptr;
  const std::type_info* class_ = &typeid(void);
  std::variant<std::monostate, engine::Ref<engine::EngineObject>, LifetimeObserver, std::weak_ptr<const void>> watch_;
};

// A typed weak reference.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}  // NOLINT: an empty reference reads like a null pointer
  // From a pointer to an object that is an engine object or a Lifetime owner (found through its
  // run-time class when T is an interface); an object of neither kind gives an empty reference.
  Weak(T* object) : typed_(object) {  // NOLINT: made from pointers freely
    if (object != nullptr) reference_ = Watch(*object);
  }
  Weak(T& object) : Weak(&object) {}  // NOLINT
  Weak(const std::shared_ptr<T>& object) : reference_(WeakReference::To(object)), typed_(object.get()) {}  // NOLINT

  T* Get() const { return reference_.IsAlive() ? typed_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Weak(); }

  friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }

 private:
  static WeakReference Watch(T& object) {
    if constexpr (WeaklyReferable<T>) {
      return WeakReference::To(object);
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (auto* engineObject = dynamic_cast<engine::EngineObject*>(&object)) return WeakReference::To(*engineObject);
      if (auto* owner = dynamic_cast<LifetimeOwner*>(&object)) return WeakReference::To(*owner);
      return {};
    } else {
      return {};
    }
  }

  WeakReference reference_;
  T* typed_ = nullptr;
};

}  // namespace cairn::architecture
