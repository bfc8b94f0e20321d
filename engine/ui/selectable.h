#pragma once
// What every control the player works (buttons, toggles, sliders, scroll bars, drop-downs, input
// fields) shares: a switch that makes it interactable, which counts only while the control is
// active and enabled and no canvas group above it blocks interaction.

#include "engine/scene/component.h"

namespace cairn::engine {

class Selectable : public Behaviour {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own switch, its canvas groups, and being active and enabled.
  bool IsInteractable() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;

 private:
  bool interactable_ = true;
};

}  // namespace cairn::engine
