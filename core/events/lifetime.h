#pragma once
// Lifetime: the one way an object tells others, who must not keep it alive, that it is gone.
//
// An owner holds a `Lifetime` member. Anyone may take a `LifetimeObserver` from it; the observer
// never extends the owner's life, and reports the owner dead once either
//   - the `Lifetime` was destroyed (the owner is gone), or
//   - `End()` was called (the owner still exists but counts as destroyed, as an engine object does
//     once the engine has destroyed it while references to it remain).
// Neither can be undone.
//
// Logic modules subscribe to the event bus from their constructors, before any shared_ptr to them
// exists, so the bus cannot rely on weak_ptr / shared_from_this; it relies on this instead:
//
//   class StatisticModule {
//    public:
//     explicit StatisticModule(EventManager& events) {
//       events.SubscribeTo(BindEventHandler<&StatisticModule::OnSpendEnergy>(this));
//     }
//     const Lifetime& GetLifetime() const { return lifetime_; }
//    private:
//     void OnSpendEnergy(const SpendEnergyEvent& e);
//     ...
//     Lifetime lifetime_;  // last member: it ends first, before the other members are torn down
//   };
//
// A `Lifetime` belongs to one object at one address. Copying or moving an owner therefore gives
// the new object a fresh, live `Lifetime` of its own (observers of the original keep watching the
// original), and assigning to an owner keeps its own `Lifetime` unchanged.
//
// Threads: observers may be copied and queried from any thread, but ending a lifetime while another
// thread calls into the same object is a race the handle cannot fix; the event bus ends and watches
// lifetimes on the thread that uses it.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <utility>

namespace cairn {

class LifetimeObserver;

class Lifetime {
 public:
  Lifetime();
  ~Lifetime();

  // A copy or a move is a new object: it gets a lifetime of its own.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime(Lifetime&&) noexcept : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  Lifetime& operator=(Lifetime&&) noexcept { return *this; }

  // The owner counts as destroyed from now on, although it still exists.
  void End();
  bool IsAlive() const;

  LifetimeObserver Observe() const;

 private:
  friend class LifetimeObserver;
  struct Block {
    std::atomic<uint32_t> References{1};
    std::atomic<bool> Alive{true};
  };
  static void Release(Block* block);

  Block* block_;
};

// A weak view of one `Lifetime`. A default-constructed observer watches nothing and reports dead.
class LifetimeObserver {
 public:
  LifetimeObserver() = default;
  LifetimeObserver(const LifetimeObserver& other);
  LifetimeObserver(LifetimeObserver&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  LifetimeObserver& operator=(LifetimeObserver other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~LifetimeObserver() { Lifetime::Release(block_); }

  // True while the watched lifetime exists and has not been ended.
  bool IsAlive() const { return block_ != nullptr && block_->Alive.load(std::memory_order_acquire); }

 private:
  friend class Lifetime;
  explicit LifetimeObserver(Lifetime::Block* block);

  Lifetime::Block* block_ = nullptr;
};

// An object that can be observed through its `Lifetime`: the event bus's subscribers.
template <class T>
concept HasLifetime = requires(const T& owner) {
  { owner.GetLifetime() } -> std::same_as<const Lifetime&>;
};

}  // namespace cairn
