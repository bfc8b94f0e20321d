#pragma once
// What every control the player works (buttons, toggles, sliders, scroll bars, drop-downs, input
// fields) shares: a switch that makes it interactable, which counts only while the control is
// active and enabled and no canvas group above it blocks interaction.

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn::engine {

// The colours a control's look takes by its state (what a label inside it may follow).
struct ColorBlock {
  Color NormalColor = Color::White();
  Color DisabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Behaviour {
 public:
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own switch, its canvas groups, and being active and enabled.
  bool IsInteractable() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;

 private:
  bool interactable_ = true;
  ColorBlock colors_;
};

}  // namespace cairn::engine
