#pragma once
// The motorcycle wreck in the home base is a factory of its own: once repaired (already when the
// scene starts, or when its recovery event arrives) the wreck's container goes without refund,
// the player's motorcycle is created in the logic, and its model replaces the wreck where it
// stood.
//
// The motorcycle is client/world/transport/motorcycle.h.

#include <cstdint>
#include <functional>
#include <string>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class UsableSoundController;
struct FactoryRecoveryEvent;

class FabriqueMotorcycleSwitcher final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  int32_t FabriqueID() const { return _fabriqueID; }

  std::function<void()> OnSwitch = [] {};

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRecovery(const FactoryRecoveryEvent& e);
  void Switch();

  engine::Ref<UsableSoundController> _soundController;
  int32_t _fabriqueID = -1;
  bool _switched = false;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn
