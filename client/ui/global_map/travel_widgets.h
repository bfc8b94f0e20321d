#pragma once
// The map screen's speed-up button: shown during a trip not yet run, it offers to run the rest
// for the energy it needs; a tap runs it, or opens the energy dialog when the energy is short.
//
//   button._button = &speedUp; button._label = &label;   // then it works by itself

#include "engine/scene/component.h"

namespace cairn::engine {
class Button;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class SpeedUpTravelUIButton final : public engine::Behaviour {
 public:
  static constexpr const char* kEnergySprite = "<sprite=\"CAIRN\" name=\"energy\">";
  SpeedUpTravelUIButton() = default;
  SpeedUpTravelUIButton(const SpeedUpTravelUIButton& original)
      : engine::Behaviour(original), _button(original._button), _label(original._label) {}

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Text> _label;

  bool IsShown() const;
  void OnClick();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace cairn::ui
