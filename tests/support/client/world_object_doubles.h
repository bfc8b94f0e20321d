#pragma once
// Small stand-ins for the island's world objects, with the contracts an aiming target and the
// target scans read (client/character/components/world_object_contracts.h): a mob, a neutral
// bot, a resource with its usable id and a chest, each answering what its fields say.

#include <functional>
#include <string>
#include <utility>

#include "client/character/components/character_components.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cairn::testsupport {

class TestMob final : public engine::Behaviour, public IMob {
 public:
  bool Dead = false;
  bool IsDead() const override { return Dead; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
};

class TestNeutralBot final : public engine::Behaviour, public IBot {
 public:
  bool IsNeutral() const override { return true; }
  void SetStunState() override {}
  void SetDeadState(bool) override {}
  void OverrideStates(const std::string&) override {}
  void OverrideSpawnBehavior(const std::string&) override {}
};

// The use callbacks of a test usable, kept as they are given.
class TestUsableCallbacks : public User::IUsable {
 public:
  const std::function<void(float)>& OnStartUse() const override { return onStart_; }
  void SetOnStartUse(std::function<void(float)> c) override { onStart_ = std::move(c); }
  const std::function<void()>& OnUse() const override { return onUse_; }
  void SetOnUse(std::function<void()> c) override { onUse_ = std::move(c); }
  const std::function<void()>& OnEndUse() const override { return onEnd_; }
  void SetOnEndUse(std::function<void()> c) override { onEnd_ = std::move(c); }

 protected:
  std::function<void(float)> onStart_;
  std::function<void()> onUse_;
  std::function<void()> onEnd_;
};

// A resource whose usable id names its definition.
class TestResource final : public engine::Behaviour, public IslandResource, public TestUsableCallbacks {
 public:
  explicit TestResource(std::string id = "") : id_(std::move(id)) {}
  bool Dead = false;
  bool IsDead() const override { return Dead; }
  void Using(AnimatorSyncContext&, bool, User::UseID) override {}
  void CancelUsing(AnimatorSyncContext&, User::UseID) override {}
  std::string GetUsableID() const override { return id_; }
  float ProceedTimer() const override { return 0.0f; }
  void SetProceedTimer(float) override {}

 private:
  std::string id_;
};

class TestChest final : public engine::Behaviour, public IslandChest {
 public:
  TestChest(bool interactedAndEmpty = false, bool canAutoInteract = true)
      : Empty(interactedAndEmpty), CanAuto(canAutoInteract) {}
  int Id() const override { return 1; }
  bool IsInteractedAndEmpty() const override { return Empty; }
  bool CanAutoInteract() const override { return CanAuto; }
  bool AutoInteraction() const override { return Auto; }
  void SetAutoInteraction(bool value) override { Auto = value; }
  bool Empty;
  bool CanAuto;
  bool Auto = false;
};

}  // namespace cairn::testsupport
