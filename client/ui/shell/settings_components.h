#pragma once
// The settings screen's small components over the settings store: a slider bound to one
// setting, an apply button, and a switch of components by graphics level.

#include <vector>

#include "client/ui/shell/settings_controller.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_events.h"

namespace cairn::ui {

// A slider bound to one float setting: shows its applied value when it starts, chooses the
// value on every change (applied later by ApplySettings).
class SettingsElement final : public engine::Behaviour {
 public:
  void SetUp(engine::Slider* slider, SettingsController::SettingsType type) {
    _slider = slider;
    _type = type;
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Slider> _slider;
  SettingsController::SettingsType _type = SettingsController::SettingsType::GraphicSettings;
  engine::UiEvent<float>::Id listener_ = 0;
};

// Makes the button on its object (or nearest ancestor) apply the settings, and nothing else.
class SettingsApply final : public engine::Behaviour {
 protected:
  void Start() override;
};

// Switches components on at and above a graphics level, off below it.
class SettingsLimiter final : public engine::Behaviour {
 public:
  struct SettingObj {
    engine::Ref<engine::Behaviour> Component;
    int SettingsLevel = 0;
  };
  std::vector<SettingObj> counter;

  void UpdateSettings();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Signal<>::Connection listener_ = 0;
};

}  // namespace cairn::ui
