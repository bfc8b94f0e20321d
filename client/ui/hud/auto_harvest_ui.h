#pragma once
// The client-wide auto-harvest flag: whether the player controller gathers and fights on its
// own. Switching it on pushes AutoHarvestEnabledEvent, switching it off AutoHarvestDisableEvent
// with the reason; each only when the flag changes. The flag lives with the world.
//
// The component is the HUD's toggle: the virtual button "Auto" (the joystick button on its
// object) swaps the flag, the player's death switches it off with the location's id, and its
// wheel image spins while the flag is on.

#include <cstdint>
#include <string>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Image;
class JoystickButton;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn {

struct OnDeathRegistrationEvent;

namespace auto_harvest_ui_events {
enum class DisableReason : int32_t;  // client/events/heard_client_events.h
}

class AutoHarvestUI final : public engine::Behaviour {
 public:
  using DisableReason = auto_harvest_ui_events::DisableReason;

  static bool IsAutoHarvestActive(engine::World& world);
  static void EnableAutoHarvest(engine::World& world);
  // Does nothing while the mode is off.
  static void DisableAutoHarvest(engine::World& world, DisableReason reason, std::string extraData);
  // On: off with BtnClick; off: on.
  static void SwapAutoHarvest(engine::World& world);

  AutoHarvestUI() = default;
  AutoHarvestUI(const AutoHarvestUI& original) = default;
  ~AutoHarvestUI() override;

  engine::Ref<engine::Transform> _rotationImage;
  float _rotationSpeed = 3.0f;  // degrees a second
  engine::Ref<engine::Image> lable;
  engine::Ref<engine::Image> arrow;
  engine::Ref<engine::Image> body;

  void OnDeathRegistration(const OnDeathRegistrationEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::JoystickButton> _btn;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn
