#pragma once
// Engine objects and the weak handles that point at them.
//
// Every scene object and component is an `EngineObject`, owned by its world. Code that keeps a
// reference to another object keeps a `Ref<T>`: it never keeps the object alive, and it reads
// empty from the moment the object is destroyed (a destroyed object counts as none), so
// `if (target)` is the whole test for "still there". A raw pointer or reference is fine for
// the length of a call, never across frames.
//
// Handles inside a copied tree follow the copy: when a template or a live object is
// instantiated, a `Ref` held by a component of the tree that points into the tree points into
// the copy afterwards; one that points outside the tree keeps its target. This is done while
// the copy's components are copy-constructed, so components must hold their references to
// other objects as `Ref`s for it to apply.
//
// Handles and objects belong to the main thread.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace cairn::engine {

class EngineObject;

namespace detail {

// One per object, shared with every handle to it. Cleared when the object is destroyed.
struct ObjectAnchor {
  EngineObject* Object = nullptr;
};

using AnchorPtr = std::shared_ptr<ObjectAnchor>;

// The anchor a handle copied now should use: the copy's anchor while a tree containing
// `anchor`'s object is being copied, else `anchor` itself. `remapped` tells which.
const AnchorPtr& RemapAnchor(const AnchorPtr& anchor, bool& remapped);

// The anchor for an object being copy-constructed from the object of `original`: the one
// reserved for it when a tree is being copied, else a fresh one.
AnchorPtr AnchorForCopyOf(const AnchorPtr& original);

// While alive, copies of the objects whose anchors were reserved take the reserved anchors,
// and handles copied to them are remapped. One per thread at a time.
class CloneScope {
 public:
  CloneScope();
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;
  void Reserve(const AnchorPtr& original);

  struct Map;

 private:
  std::unique_ptr<Map> map_;
};

[[noreturn]] void ThrowEmptyRef();

}  // namespace detail

class EngineObject {
 public:
  virtual ~EngineObject();
  EngineObject& operator=(const EngineObject&) = delete;

  // Unique among the objects of one world, in creation order. 0 until the world adopts it.
  std::uint64_t InstanceId() const { return instanceId_; }
  // True once the world has destroyed the object (its memory may still be held for the rest
  // of the current step).
  bool IsDestroyed() const { return anchor_->Object == nullptr; }

 protected:
  EngineObject();
  // A copy is a new object with a new identity.
  EngineObject(const EngineObject& original);

 private:
  friend class World;
  template <typename T>
  friend class Ref;

  detail::AnchorPtr anchor_;
  std::uint64_t instanceId_ = 0;
};

// A weak handle to an engine object, or to an interface that an engine object implements.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty handle reads like a null pointer
  Ref(T* object) {        // NOLINT: handles are made from pointers freely
    if (object == nullptr) return;
    const EngineObject* base = AsEngineObject(object);
    if (base == nullptr || base->IsDestroyed()) return;
    anchor_ = base->anchor_;
    ptr_ = object;
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT

  template <typename U>
    requires(!std::is_same_v<U, T> && std::convertible_to<U*, T*>)
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: upcasts are implicit

  Ref(const Ref& other) { CopyFrom(other); }
  Ref& operator=(const Ref& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  Ref(Ref&& other) noexcept { CopyFrom(other); }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  // The object, or null once it is destroyed.
  T* Get() const {
    if (!anchor_ || anchor_->Object == nullptr) return nullptr;
    if (ptr_ == nullptr) ptr_ = Cast(anchor_->Object);
    return ptr_;
  }
  // The object; throws std::logic_error when the handle is empty or its object destroyed.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <typename U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Get() == b.Get();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <typename U>
  friend class Ref;

  static const EngineObject* AsEngineObject(const T* object) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
      return object;
    } else {
      return dynamic_cast<const EngineObject*>(object);
    }
  }
  static T* Cast(EngineObject* object) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  T* Checked() const {
    T* object = Get();
    if (object == nullptr) detail::ThrowEmptyRef();
    return object;
  }
  void CopyFrom(const Ref& other) {
    bool remapped = false;
    anchor_ = other.anchor_ ? detail::RemapAnchor(other.anchor_, remapped) : nullptr;
    ptr_ = remapped ? nullptr : other.ptr_;
  }

  detail::AnchorPtr anchor_;
  mutable T* ptr_ = nullptr;
};

}  // namespace cairn::engine
