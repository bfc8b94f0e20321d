#include "client/ui/hud/hud_view.h"

#include <stdexcept>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

void HUDState::SetActive(bool isActive) const {
  for (const engine::Ref<engine::GameObject>& object : _objectsToShowOnActive) {
    if (engine::GameObject* live = object.Get()) live->SetActive(isActive);
  }
  for (const engine::Ref<engine::GameObject>& object : _objectsToHideOnActive) {
    if (engine::GameObject* live = object.Get()) live->SetActive(!isActive);
  }
}

HUDState& HUDView::GetState(HUDViewState state) {
  switch (state) {
    case HUDViewState::Default:
      return _defaultState;
    case HUDViewState::Building:
      return _buildingState;
    case HUDViewState::OnDialogue:
      return _onDialogueState;
    case HUDViewState::OnMotorcycle:
      return _onMotorcycle;
    case HUDViewState::HideInputControls:
      return _hideInputControls;
  }
  throw std::logic_error("HUDView has no mode " + std::to_string(static_cast<int32_t>(state)) + " (not implemented)");
}

void HUDView::SetState(HUDViewState state) {
  if (state == _currentState) return;
  // Looked up before anything changes: a bad value leaves the HUD as it was.
  HUDState& next = GetState(state);
  HUDState& old = GetState(_currentState);
  _previousState = _currentState;
  _currentState = state;
  // The old mode's lists first, so an object in both ends with the new mode's setting.
  old.SetActive(false);
  next.SetActive(true);
}

void HUDView::Awake() { SetState(HUDViewState::Default); }

void HUDView::OnEnable() { SetState(HUDViewState::Default); }

namespace {

// The listener holds its own handle: the button may outlive the component.
void CloseOnClick(engine::Behaviour& self, engine::Ref<engine::Dropdown> dropdown) {
  auto* button = self.GetComponent<engine::Button>();
  if (button == nullptr) return;
  button->OnClick().AddListener([dropdown] {
    if (engine::Dropdown* live = dropdown.Get()) live->Hide();
  });
}

}  // namespace

void DropDownHideButton::Awake() { CloseOnClick(*this, _dropdown); }

void HideDropdownButton::Awake() { CloseOnClick(*this, _dropdown); }

}  // namespace cairn::ui
