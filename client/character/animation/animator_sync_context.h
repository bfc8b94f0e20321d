#pragma once
// The fan-out of animator writes to every model of a character rig. A character is drawn by
// several skinned models (the body, its hair and beard), each with an animator of its own; the
// context on the rig's root keeps the bound switchers with the animator each had when it bound,
// sends every parameter write and state play to all of them, and answers reads from the main
// animator (the main switcher's, on the context's own object) alone. Callers never touch a
// rig's animators themselves.
//
//   context.ExecuteSetFloat(AnimatorHashes::Vert, v, 0.1f, dt);     // every model
//   bool attacking = context.ExecuteForMainGetBool(inAttackStateHash);
//   context.Execute([seed](IAnimationSwitcher& s) { s.ChangeWeaponHandler(seed); });
//
// The set comes into being at the first operation, with the main switcher bound first (no
// OnBind for it). A write neither caches nor compares: every call writes every animator. A
// fan-out never allocates. Binding twice, and binding or unbinding while a fan-out walks the
// set (from an Execute callback, say), are refused with std::logic_error, the set unchanged.
//
// GenerateSeed gives the low 32 bits of the local wall-clock time in 100-ns ticks since the year
// one: random clip choices of every bound switcher are made from that one seed.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class IAnimationSwitcher {
 public:
  virtual engine::Animator* GetAnimator() = 0;
  virtual void UpdateAnimationsByPreset(std::int32_t seed) = 0;
  virtual void ChangeIdleAnimations(std::int32_t seed) = 0;
  virtual void ChangeWeaponHandler(std::int32_t seed) = 0;

 protected:
  IAnimationSwitcher() = default;
  IAnimationSwitcher(const IAnimationSwitcher&) = default;
  IAnimationSwitcher& operator=(const IAnimationSwitcher&) = default;
  ~IAnimationSwitcher() = default;
};

class AnimatorSyncContext : public engine::Behaviour {
 public:
  using BindListener = std::function<void(engine::Animator*, IAnimationSwitcher&)>;

  // ---- fan-out: every bound animator ----
  void ExecuteSetBool(std::int32_t paramHash, bool value);
  void ExecuteSetTrigger(std::int32_t paramHash);
  void ExecuteSetFloat(std::int32_t paramHash, float value);
  void ExecuteSetFloat(std::int32_t paramHash, float value, float animParametersTransitionSpeed, float deltaTime);
  void ExecuteSetInteger(std::int32_t paramHash, int value);
  void PlayAnimation(std::int32_t paramHash);
  // Calls back once per bound switcher.
  template <typename F>
  void Execute(F&& callback) {
    Walk walk(*this);
    for (const Entry& e : Set().Switchers) {
      if (IAnimationSwitcher* s = e.Switcher.Get()) callback(*s);
    }
  }

  // ---- the main animator (the main switcher's, asked now) ----
  engine::Animator* GetMainAnimator();
  bool ExecuteForMainGetBool(std::int32_t paramHash);
  void ExecuteForMainSetBool(std::int32_t paramHash, bool value);
  int ExecuteForMainGetLayerIndex(std::string_view layerName);
  engine::AnimatorStateInfo ExecuteForMainGetCurrentAnimatorStateInfo(int layerIndex);

  // ---- membership and seeds ----
  // Records the switcher with its animator, then raises the OnBind listeners. The binding side
  // asks CanBind first.
  void Bind(IAnimationSwitcher& switcher);
  // A switcher that is not bound is ignored.
  void Unbind(IAnimationSwitcher& switcher);
  bool IsBound(const IAnimationSwitcher& switcher);
  std::size_t BoundCount();
  virtual bool CanBind(const IAnimationSwitcher* switcher) const = 0;
  void AddOnBind(BindListener listener) { onBind_.push_back(std::move(listener)); }
  std::int32_t GenerateSeed() const;

 private:
  struct Entry {
    engine::Ref<IAnimationSwitcher> Switcher;
    engine::Ref<engine::Animator> Animator;  // as it was at binding
  };
  struct Container {
    engine::Ref<IAnimationSwitcher> MainSwitcher;
    std::vector<Entry> Switchers;
  };
  // Marks a fan-out walking the set, so that membership changes meanwhile are refused.
  class Walk {
   public:
    explicit Walk(AnimatorSyncContext& context) : context_(context) { ++context_.walking_; }
    ~Walk() { --context_.walking_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    AnimatorSyncContext& context_;
  };

  Container& Set();
  IAnimationSwitcher& Main();
  template <typename F>
  void ForEachAnimator(F&& write) {
    Walk walk(*this);
    for (const Entry& e : Set().Switchers) {
      if (engine::Animator* a = e.Animator.Get()) write(*a);
    }
  }
  void RefuseDuringWalk(const char* operation) const;

  std::optional<Container> container_;
  std::vector<BindListener> onBind_;
  int walking_ = 0;
};

// The contexts of the four rigs differ only in the switchers they accept.
class BaseGameAnimationSwitcher;
class BaseDeadPlayerAnimationSwitcher;
class BaseInventoryAnimationSwitcher;

class GameAnimatorSyncContext final : public AnimatorSyncContext {
 public:
  bool CanBind(const IAnimationSwitcher* switcher) const override;
};
class DeadPlayerAnimatorSyncContext final : public AnimatorSyncContext {
 public:
  bool CanBind(const IAnimationSwitcher* switcher) const override;
};
class InventoryAnimatorSyncContext final : public AnimatorSyncContext {
 public:
  bool CanBind(const IAnimationSwitcher* switcher) const override;
};
class MotorcycleAnimatorSyncContext final : public AnimatorSyncContext {
 public:
  bool CanBind(const IAnimationSwitcher*) const override { return true; }
};

}  // namespace cairn
