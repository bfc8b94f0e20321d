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

// A resource whose usable id names its definition.
class TestResource final : public engine::Behaviour, public IIslandResource, public User::UsableCallbacks {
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

class TestChest final : public engine::Behaviour, public IIslandChest {
 public:
  TestChest(bool interactedAndEmpty = false, bool canAutoInteract = true)
      : Empty(interactedAndEmpty), CanAuto(canAutoInteract) {}
  bool IsInteractedAndEmpty() const override { return Empty; }
  bool CanAutoInteract() const override { return CanAuto; }
  bool AutoInteraction() const override { return Auto; }
  void SetAutoInteraction(bool value) override { Auto = value; }
  bool Empty;
  bool CanAuto;
  bool Auto = false;
};

}  // namespace cairn::testsupport
