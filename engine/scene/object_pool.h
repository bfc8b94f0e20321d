#pragma once
// A pool of reusable items (scene objects, their components, handles to them): Take gives an
// idle item, or a new one from the create callback when none is idle; Return hands one back,
// kept idle while fewer than `maxIdle` are, else destroyed with the destroy callback.
//
//   ObjectPool<Ref<Marker>> pool({.Create = [&] { return MakeMarker(); },
//                                 .OnReturn = [](Ref<Marker>& m) { m->Hide(); },
//                                 .OnDestroy = [](Ref<Marker>& m) { m->Destroy(); }},
//                                /*defaultCapacity=*/1, /*maxIdle=*/10);
//
// The pool does not check that an item was taken from it or is returned once: its owner
// knows what it handed out. Idle items are the owner's to Clear; the pool's destructor leaves
// them as they are (scene objects usually go with their parent). The most recently returned
// item is taken first. Main thread only.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cairn::engine {

template <class T>
class ObjectPool {
 public:
  struct Callbacks {
    std::function<T()> Create = {};
    std::function<void(T&)> OnTake = {};
    std::function<void(T&)> OnReturn = {};
    std::function<void(T&)> OnDestroy = {};
  };

  // Throws std::invalid_argument without a create callback or with maxIdle 0.
  explicit ObjectPool(Callbacks callbacks, std::size_t defaultCapacity = 10, std::size_t maxIdle = 10000)
      : callbacks_(std::move(callbacks)), maxIdle_(maxIdle) {
    if (!callbacks_.Create) throw std::invalid_argument("ObjectPool: no create callback");
    if (maxIdle_ == 0) throw std::invalid_argument("ObjectPool: at most 0 idle items");
    idle_.reserve(defaultCapacity);
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  T Take() {
    T item = [&] {
      if (idle_.empty()) {
        ++made_;
        return callbacks_.Create();
      }
      T last = std::move(idle_.back());
      idle_.pop_back();
      return last;
    }();
    if (callbacks_.OnTake) callbacks_.OnTake(item);
    return item;
  }

  void Return(T item) {
    if (idle_.size() < maxIdle_) {
      if (callbacks_.OnReturn) callbacks_.OnReturn(item);
      idle_.push_back(std::move(item));
      return;
    }
    Destroy(item);
  }

  // Destroys every idle item.
  void Clear() {
    std::vector<T> idle = std::exchange(idle_, {});
    for (T& item : idle) Destroy(item);
  }

  std::size_t CountIdle() const { return idle_.size(); }
  // Made and not destroyed: idle ones and those out.
  std::size_t CountAll() const { return made_; }
  std::size_t CountOut() const { return made_ > idle_.size() ? made_ - idle_.size() : 0; }

 private:
  void Destroy(T& item) {
    if (made_ > 0) --made_;
    if (callbacks_.OnDestroy) callbacks_.OnDestroy(item);
  }

  Callbacks callbacks_;
  std::size_t maxIdle_;
  std::vector<T> idle_;
  std::size_t made_ = 0;
};

}  // namespace cairn::engine
