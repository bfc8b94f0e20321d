#pragma once
// Two small pieces of the home location's scene:
//
// - ShadowHomeLocationController: while build mode is on, the global shadow bias is the
//   controller's own (the built units lie low and flat under the drag camera); leaving build
//   mode restores the lighting's default. Disabled in build mode, it leaves the bias as it is.
// - AimOnPlayerButton: a click brings the camera back to the player, when there is one.

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class renderManager;
struct ActivateBuildMode;
struct DeactivateBuildMode;
namespace engine {
class Button;
}

class ShadowHomeLocationController final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }

  float _buildModeBias = 1.0f;
  engine::Ref<renderManager> _renderManager;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnActivate(const ActivateBuildMode&);
  void OnDeactivate(const DeactivateBuildMode&);

  bool subscribed_ = false;
  Lifetime lifetime_;
};

class AimOnPlayerButton final : public engine::Behaviour {
 protected:
  void Awake() override;

 private:
  void OnClick();

  engine::Ref<engine::Button> _button;
};

}  // namespace cairn
