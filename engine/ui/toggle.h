#pragma once
// Toggles (two-state switches) and their groups. A click or submit while interactable flips a
// toggle and tells its value-changed listeners. In a group at most one toggle is on: turning one
// on turns the others off; unless the group allows switching off, a click on the toggle that is
// on leaves it on.

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  Toggle() = default;
  // A copy keeps the state but no listeners and no group.
  Toggle(const Toggle& original) : Selectable(original), isOn_(original.isOn_) {}

  bool IsOn() const { return isOn_; }
  // Tells the listeners when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  UiEvent<bool>& OnValueChanged() { return onValueChanged_; }


  ToggleGroup* Group() const { return group_.Get(); }
  // Joins the group (null: none); joining while on turns the group's others off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(PointerEventData* pointer) override;

 protected:
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void Flip();

  UiEvent<bool> onValueChanged_;
  Ref<ToggleGroup> group_;
  bool isOn_ = false;
};

class ToggleGroup : public Behaviour {
 public:
  ToggleGroup() = default;
  // A copy has no members: they join it themselves.
  ToggleGroup(const ToggleGroup& original) : Behaviour(original), allowSwitchOff_(original.allowSwitchOff_) {}

  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Turns the others off, as the toggle turning on does.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace cairn::engine
