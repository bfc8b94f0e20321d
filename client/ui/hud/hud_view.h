#pragma once
// The heads-up display: the window that stays on screen while the player walks a location. Its
// object tree holds the joystick, the action buttons, the bars and indicators and the quest
// tracker's place (hud_template.h builds it). It switches among five modes; each mode is a pair
// of object lists, shown and hidden while the mode is active. Build mode, dialogues and the
// motorcycle change the mode and return it afterwards; exactly one previous mode is kept for that
// return, so a return goes to whatever was current just before the last change.
//
//   auto& hud = UiWindowsManager::Instance(world).GetOrCreate<HUDView>();
//   hud.SetState(HUDViewState::OnMotorcycle);   // Default's lists undone, the motorcycle's applied
//   hud.SwitchToPreviousState();                // back to Default
//
// A new HUD is in Default without having applied Default's lists: every object keeps its
// authored flag until the first real switch. Each show (enable) returns it to Default.

#include <cstdint>
#include <vector>

#include "client/ui/ui_window.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Dropdown;
class GameObject;
}  // namespace cairn::engine

namespace cairn::ui {

enum class HUDViewState : int32_t {
  Default = 0,
  Building = 1,
  OnDialogue = 2,
  OnMotorcycle = 3,
  HideInputControls = 4,
};

// One mode's two lists. Empty (missing) entries are skipped.
class HUDState {
 public:
  std::vector<engine::Ref<engine::GameObject>> _objectsToShowOnActive;
  std::vector<engine::Ref<engine::GameObject>> _objectsToHideOnActive;

  // Each list once, in list order: the show list takes isActive, the hide list its opposite.
  void SetActive(bool isActive) const;
};

class HUDView final : public UiWindow<HUDView> {
 public:
  HUDView() = default;
  HUDView(const HUDView& original) = default;

  void SetState(HUDViewState state);
  void SwitchToPreviousState() { SetState(_previousState); }
  // Throws std::logic_error (not implemented) for a value outside the five.
  HUDState& GetState(HUDViewState state);

  HUDViewState CurrentState() const { return _currentState; }
  HUDViewState PreviousState() const { return _previousState; }

  HUDState _buildingState;
  HUDState _onDialogueState;
  HUDState _defaultState;
  HUDState _onMotorcycle;
  HUDState _hideInputControls;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  HUDViewState _previousState = HUDViewState::Default;
  HUDViewState _currentState = HUDViewState::Default;
};

// Close a drop-down's open list from a button on their own object. The two kinds bind the two
// drop-downs of the original widget sets; this engine has one drop-down, so both bind it.
class DropDownHideButton final : public engine::Behaviour {
 public:
  engine::Ref<engine::Dropdown> _dropdown;

 protected:
  void Awake() override;
};

class HideDropdownButton final : public engine::Behaviour {
 public:
  engine::Ref<engine::Dropdown> _dropdown;

 protected:
  void Awake() override;
};

}  // namespace cairn::ui
