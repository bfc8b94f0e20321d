#pragma once
// The usable components of world objects: what the player's interaction controller calls when
// a use of a box, a factory, a resource, a dialogue, a feature not yet playable, a built
// decoration or the tutorial pet begins (Using) or is broken off (CancelUsing). Whoever must
// react to a use (the island object that owns the component and sends the logic's commands, the
// progress bar and interaction icon, the use sounds) adds to the callbacks, which start as the
// shared do-nothing handlers.
//
// A box, a factory and a resource with a positive ProceedTimer use time: Using raises
// OnStartUse(ProceedTimer), sets the animator's "UseInProcces" and starts a waiting routine on
// the component (on game time); when it is over the kind's completion runs. A box and a
// resource push StartLongUseEvent / EndLongUseEvent around the wait. CancelUsing stops a waiting
// routine (EndLongUseEvent when one ran), then always raises OnEndUse and clears the flag.
//
//   auto& use = object.AddComponent<ResourceInteraction>();
//   use.SetUsableID("palm_tree");
//   User::AddOnUse(use, [&] { Gather(); });
//
// Main thread only; the routine stops with the component.

#include <cstdint>
#include <functional>
#include <string>

#include "client/character/components/character_components.h"
#include "client/world/objects/object_windows.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AnimatorSyncContext;
class BoxCapacityShower;
class Commands;
enum class BoxInteractionType : int32_t;

// A usable whose use may take time.
class TimedUseInteraction : public engine::Behaviour, public User::UsableCallbacks {
 public:
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }
  // A waiting routine runs.
  bool IsWaiting() const { return _useDelay.IsRunning(); }

 protected:
  TimedUseInteraction() = default;
  TimedUseInteraction(const TimedUseInteraction& original);

  // OnStartUse(ProceedTimer), "UseInProcces" on, the waiting routine started.
  void StartTimedUse(AnimatorSyncContext& anim);
  // Stops a waiting routine; EndLongUseEvent when one ran and the kind pushes it.
  void StopWaiting();
  void SetUseInProcess(AnimatorSyncContext& anim, bool on) const;
  virtual void ProcessUse(AnimatorSyncContext& anim) = 0;
  virtual bool PushesLongUseEvents() const { return true; }

  Commands* Facade() const;
  template <class E>
  void Push(const E& event) const;

  float _proceedTimer = 0.0f;
  engine::Routine _useDelay;

 private:
  async::Task<void> Wait(engine::Ref<AnimatorSyncContext> anim, float delay, async::CancellationToken stop);
};

class BoxInteraction final : public TimedUseInteraction {
 public:
  BoxInteraction();
  BoxInteraction(const BoxInteraction& original);

  int32_t InventoryID() const { return _inventoryId; }
  void SetInventoryID(int32_t id) { _inventoryId = id; }
  ::cairn::BoxInteractionType BoxInteractionType() const { return _boxInteractionType; }
  void SetBoxInteractionType(::cairn::BoxInteractionType type) { _boxInteractionType = type; }
  void SetUsableId(std::string id) { _usableId = std::move(id); }
  const StartItems& GetStartItems() const { return _startItems; }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return _usableId; }
  // The capacity label of a built box (shown while the box is selected); null otherwise.
  BoxCapacityShower* CapacityShower() const;

 protected:
  void ProcessUse(AnimatorSyncContext& anim) override;
  // On a built box: the capacity label, hidden until the box is selected.
  void Awake() override;
  // Keeps a shown label up to date.
  void Update() override;

 private:
  engine::Ref<BoxCapacityShower> capacityShower_;
  int32_t _inventoryId = -1;
  StartItems _startItems;
  ::cairn::BoxInteractionType _boxInteractionType{};  // None
  std::string _usableId;
};

class FabriqueInteraction final : public TimedUseInteraction {
 public:
  int32_t FabriqueID() const { return _fabriqueId; }
  void SetFabriqueID(int32_t id) { _fabriqueId = id; }
  int32_t BuildContainerID() const { return _buildContainerId; }
  void SetBuildContainerID(int32_t id) { _buildContainerId = id; }
  const std::string& ConfigId() const { return _configId; }
  void SetConfigId(std::string id) { _configId = std::move(id); }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return {}; }

 protected:
  void ProcessUse(AnimatorSyncContext& anim) override;
  bool PushesLongUseEvents() const override { return false; }

 private:
  int32_t _fabriqueId = 0;
  int32_t _buildContainerId = -1;
  std::string _configId;
  engine::Ref<AnimatorSyncContext> _currentAnim;
};

class ResourceInteraction final : public TimedUseInteraction {
 public:
  // Raised first on every use; then OnFailUse when the resource may not be used.
  const std::function<void()>& OnTryUse() const { return onTryUse_; }
  void SetOnTryUse(std::function<void()> callback) { onTryUse_ = std::move(callback); }
  const std::function<void()>& OnFailUse() const { return onFailUse_; }
  void SetOnFailUse(std::function<void()> callback) { onFailUse_ = std::move(callback); }
  void AddOnTryUse(std::function<void()> handler) { onTryUse_ = User::Chained(onTryUse_, std::move(handler)); }
  void AddOnFailUse(std::function<void()> handler) { onFailUse_ = User::Chained(onFailUse_, std::move(handler)); }
  bool CanUse() const { return _canUse; }
  void SetCanUse(bool value) { _canUse = value; }
  void SetUsableID(std::string id) { _resourceId = std::move(id); }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return _resourceId; }

 protected:
  void ProcessUse(AnimatorSyncContext& anim) override;

 private:
  void ClearFlags(AnimatorSyncContext& anim) const;

  std::string _resourceId;
  std::function<void()> onTryUse_ = User::NoUse();
  std::function<void()> onFailUse_ = User::NoUse();
  bool _canUse = true;
};

class DialogueInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  void Setup(std::string chainId, std::string dialogueInteractionId) {
    _chainId = std::move(chainId);
    _dialogueInteractionId = std::move(dialogueInteractionId);
  }
  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  // "InDialogue" off on the context the dialogue began with, then OnEndUse.
  void ForceStopUsing();
  std::string GetUsableID() const override { return _dialogueInteractionId; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

 private:
  engine::Ref<AnimatorSyncContext> _currentAnim;
  std::string _chainId;
  std::string _dialogueInteractionId = "dialogue_interaction";
  float _proceedTimer = 0.0f;
};

class FakeInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  explicit FakeInteraction(std::string fakeInteractionName = "") : _fakeInteractionName(std::move(fakeInteractionName)) {}
  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return _fakeInteractionName; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

 private:
  std::string _fakeInteractionName;
  float _proceedTimer = 0.0f;
};

// The build container a built decoration stands for, set by the builder.
class IBuildContainerHolder {
 public:
  virtual ~IBuildContainerHolder() = default;
  virtual int32_t BuildContainerId() const = 0;
};

class DecorUpgradeInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  // Its callbacks are left unset and never raised.
  DecorUpgradeInteraction() {
    onStartUse_ = nullptr;
    onUse_ = nullptr;
    onEndUse_ = nullptr;
  }
  DecorUpgradeInteraction(const DecorUpgradeInteraction&) = default;

  // A freshly built decoration gets an aiming target (when it has none) that stays disabled
  // until something enables it.
  void Initialize();
  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override {}
  std::string GetUsableID() const override { return {}; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

 private:
  float _proceedTimer = 0.0f;
};

class TutorialAdvertiserPetInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  static constexpr const char* kUsableId = "tutorial_advertiser_pet";
  void Using(AnimatorSyncContext&, bool, User::UseID) override {
    RaiseStartUse(_proceedTimer);
    RaiseUse();
    RaiseEndUse();
  }
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return kUsableId; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

 private:
  float _proceedTimer = 0.0f;
};

}  // namespace cairn
