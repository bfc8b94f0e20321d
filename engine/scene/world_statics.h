#pragma once
// World-scoped statics: what client code would otherwise keep in static fields (singleton
// instances, static registries, caches). Each world has its own set, made on first use and
// destroyed with the world after its objects, so no test sees another's.
//
//   struct AimingTargets { ObjectRegistry<AimingTarget> All; };
//   world.Statics().Get<AimingTargets>().All.Join(*this);        // in OnEnable
//
//   auto& slot = world.Statics().Get<InstanceSlot<WindowManager>>();
//   if (!slot.Instance) slot.Instance = this;                     // reads empty once destroyed

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/engine_object.h"

namespace cairn::engine {

class World;

namespace detail {
// One address per type names an entry. Not std::type_index: with clang over libstdc++, two types
// of one name in anonymous namespaces of different files compare equal by type_info and would
// share an entry. A tag of such a type has internal linkage, so each file's type has its own.
template <typename T>
struct StaticTag {
  static constexpr char Tag = 0;
};
template <typename T>
constexpr const void* StaticKey() {
  return &StaticTag<T>::Tag;
}
}  // namespace detail

class WorldStatics {
 public:
  explicit WorldStatics(World& world) : world_(world) {}
  WorldStatics(const WorldStatics&) = delete;
  WorldStatics& operator=(const WorldStatics&) = delete;
  // Newest first, so a static may use the ones that existed before it while it goes.
  ~WorldStatics() { Clear(); }

  // The world's T, made on first use with T(World&) when T has that constructor, else T().
  template <typename T>
  T& Get() {
    if (T* existing = Find<T>()) return *existing;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>) {
      made = std::make_unique<T>(world_);
    } else {
      made = std::make_unique<T>();
    }
    T& ref = *made;
    entries_.push_back({detail::StaticKey<T>(), std::shared_ptr<void>(made.release(), [](void* p) {
                          delete static_cast<T*>(p);
                        })});
    return ref;
  }
  // The world's T, or null when none was made yet.
  template <typename T>
  T* Find() const {
    const void* const key = detail::StaticKey<T>();
    for (const auto& e : entries_) {
      if (e.Type == key) return static_cast<T*>(e.Value.get());
    }
    return nullptr;
  }
  // Destroys the world's T; the next Get makes a fresh one.
  template <typename T>
  void Reset() {
    const void* const key = detail::StaticKey<T>();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->Type == key) {
        auto keep = std::move(it->Value);  // destroyed after the entry is gone
        entries_.erase(it);
        return;
      }
    }
  }
  void Clear() {
    while (!entries_.empty()) {
      auto keep = std::move(entries_.back().Value);
      entries_.pop_back();
    }
  }

 private:
  struct Entry {
    const void* Type;
    std::shared_ptr<void> Value;
  };
  World& world_;
  std::vector<Entry> entries_;
};

// The one instance of T that a world keeps, as a weak handle.
template <typename T>
struct InstanceSlot {
  Ref<T> Instance;
};

// Objects that join on enable (or wake) and leave on disable (or destruction), walked in the
// order they joined. Members are held weakly: one destroyed without leaving is skipped and
// dropped. Joining twice keeps the first place. Members may join and leave during a walk: a
// member that leaves is not visited any more, one that joins is visited from the next walk.
template <typename T>
class ObjectRegistry {
 public:
  void Join(T& member) {
    if (IndexOf(&member) >= 0) return;
    members_.push_back(Ref<T>(&member));
  }
  void Leave(T& member) {
    const int index = IndexOf(&member);
    if (index < 0) return;
    if (walking_ > 0) {
      members_[static_cast<std::size_t>(index)].Reset();
      dirty_ = true;
    } else {
      members_.erase(members_.begin() + index);
    }
  }
  bool Contains(const T& member) const { return IndexOf(&member) >= 0; }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& m : members_) n += m ? 1 : 0;
    return n;
  }

  // visit(T&) for every member in joining order; a visit returning false (when it returns
  // bool) stops the walk.
  template <typename F>
  void ForEach(F&& visit) {
    ++walking_;
    struct Done {
      ObjectRegistry& r;
      ~Done() {
        if (--r.walking_ == 0) r.Compact();
      }
    } done{*this};
    const std::size_t n = members_.size();
    for (std::size_t i = 0; i < n; ++i) {
      T* member = members_[i].Get();
      if (member == nullptr) {
        dirty_ = true;
        continue;
      }
      if constexpr (std::is_same_v<decltype(visit(*member)), bool>) {
        if (!visit(*member)) return;
      } else {
        visit(*member);
      }
    }
  }
  // The live members in joining order.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    for (const auto& m : members_) {
      if (T* t = m.Get()) out.push_back(t);
    }
    return out;
  }

 private:
  int IndexOf(const T* member) const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].Get() == member) return static_cast<int>(i);
    }
    return -1;
  }
  void Compact() {
    if (!dirty_) return;
    std::erase_if(members_, [](const Ref<T>& m) { return !m; });
    dirty_ = false;
  }

  std::vector<Ref<T>> members_;
  int walking_ = 0;
  bool dirty_ = false;
};

}  // namespace cairn::engine
