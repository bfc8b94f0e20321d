/*
 * Shows the floors of one elevator as buttons and loads the location chosen. SetParameters finds
 * the definition, rebuilds the buttons and selects the first available floor. A click travels from
 * the button's listener through OnClickAction to SetFloorButtonSelected, which stores
 * _currentLocation and redraws the texts and info parts; LoadLocation later reads that same
 * pointer. Definitions and locations are held as plain pointers that the window does not own, so
 * they must stay alive while it uses them.
 */
#include "client/ui/global_map/elevator_window.h"

#include <string>
#include <vector>

#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/location_view_parts.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/roman_numeral.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"

namespace cairn::ui {

// ---- the floor button ----

ElevatorFloorButton::ElevatorFloorButton(const ElevatorFloorButton& original) = default;

// The listener reads FloorLocation and OnClickAction at the moment of the click, so both may be
// set after it is attached. A click before Initialize finds a null location and does nothing.
void ElevatorFloorButton::Awake() {
  if (engine::Button* button = _button.Get()) {
    button->OnClick().AddListener([this] {
      if (FloorLocation != nullptr) OnClickAction(*FloorLocation);
    });
  }
}

// Keeps the address of the location, not a copy. The button starts deselected whatever look it was
// cloned with.
void ElevatorFloorButton::Initialize(const std::string& numberTitleText, const Location& location, bool available) {
  FloorLocation = &location;
  IsAvailable = available;
  if (_numberTitle) _numberTitle->SetText(numberTitleText);
  if (_button) _button->SetInteractable(available);
  if (_darkMask) _darkMask->GetGameObject().SetActive(!available);
  SetSelected(false);
}

void ElevatorFloorButton::SetSelected(bool selected) {
  if (SelectedView) SelectedView->SetActive(selected);
  if (DeselectedView) DeselectedView->SetActive(!selected);
}

// ---- the window ----

ElevatorWindow::ElevatorWindow(const ElevatorWindow& original) = default;

void ElevatorWindow::Awake() {
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().AddListener([this] { Close(); });
  if (engine::Button* blocker = _modalBlocker.Get()) blocker->OnClick().AddListener([this] { Close(); });
  if (engine::Button* enter = _enterButton.Get()) enter->OnClick().AddListener([this] { LoadLocation(); });
}

// The floor buttons' actions capture this window, so they are replaced before it goes, in case a
// button outlives it. An empty lambda is used because the click listener calls the action
// unchecked, and calling an empty std::function throws.
void ElevatorWindow::OnDestroy() {
  for (engine::Ref<ElevatorFloorButton>& button : _floorButtons) {
    if (ElevatorFloorButton* floor = button.Get()) floor->OnClickAction = [](const Location&) {};
  }
}

void ElevatorWindow::Close() { UiWindowsManager::Instance(GetWorld()).Hide<ElevatorWindowUI>(); }

std::string ElevatorWindow::GetFloorCountTitle(int value) {
  // The lobby and six floors at most.
  return RomanNumeral(value, 7);
}

void ElevatorWindow::SetParameters(const ElevatorWindowUIParameters& parameters) {
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  _definition = definitions == nullptr ? nullptr : definitions->Get<LocationElevatorDef>(std::string_view(parameters.ElevatorId));
  // Cleared before the early return below, so a location from an earlier showing cannot be entered
  // when this elevator is unknown.
  _currentLocation = nullptr;
  if (_definition == nullptr) {
    world.Log().LogError("ElevatorWindowUI: no elevator \"" + parameters.ElevatorId + "\"");
    // With no definition this only removes the previous elevator's buttons.
    SetFloorButtons();
    if (_enterButton) _enterButton->SetInteractable(false);
    return;
  }
  // The flags must be reset before a floor is selected: the selection sets up the info parts,
  // which may clear them.
  travelEnabled_ = true;
  hasEnoughGearScore_ = true;
  SetFloorButtons();
  if (const Location* first = GetFirsActiveElevatorLocation()) {
    SetFloorButtonSelected(*first);
  } else {
    // Every floor lies in the scene now loaded: nothing to choose, nothing to enter.
    if (_enterButton) _enterButton->SetInteractable(false);
    world.Log().LogError("ElevatorWindowUI: every floor of the elevator \"" + _definition->Id +
                         "\" lies in the current scene");
  }
}

void ElevatorWindow::SetFloorButtons() {
  engine::World& world = GetWorld();
  _floorButtons.clear();
  engine::Transform* container = _floorButtonsContainer.Get();
  if (container != nullptr) {
    // Works on a copy of the list, since destroying a child changes the container's children
    // during the loop. Every child is removed, not only the buttons recorded in _floorButtons.
    const std::vector<engine::Transform*> children = container->Children();
    for (engine::Transform* child : children) world.DestroyImmediate(child->GetGameObject());
  }
  const IDefinitions* definitions = hud::Definitions(world);
  if (_definition == nullptr || definitions == nullptr) return;
  const std::string& scene = SceneNames::Of(world).CurrentSceneName();
  // Compares scenes, not location ids, so each floor that shares the loaded scene is made
  // unavailable.
  const auto here = [&scene](const Location& location) { return location.SceneName == scene; };
  const auto floor = [&](int index, const std::string& id) {
    const Location* location = definitions->Get<Location>(std::string_view(id));
    if (location == nullptr) {
      world.Log().LogError("ElevatorWindowUI: the elevator \"" + _definition->Id + "\" names no location \"" + id + "\"");
      return;
    }
    InstantiateFloorButton(index, *location, !here(*location));
  };
  floor(1, _definition->Lobby);
  int index = 2;
  // The number advances even when a floor's location is not found, so the others keep their
  // numerals: if the second of three floors is missing, the buttons read I, II and IV.
  for (const std::string& id : _definition->Floors) floor(index++, id);
}

void ElevatorWindow::InstantiateFloorButton(int index, const Location& location, bool enabled) {
  if (!_floorButtonTemplate || !_floorButtonsContainer) return;
  ElevatorFloorButton& made = GetWorld().Instantiate(*_floorButtonTemplate, _floorButtonsContainer.Get());
  // Switches the clone on explicitly, so the template itself may be kept inactive.
  made.GetGameObject().SetActive(true);
  made.Initialize(GetFloorCountTitle(index), location, enabled);
  made.OnClickAction = [this](const Location& chosen) { SetFloorButtonSelected(chosen); };
  _floorButtons.emplace_back(made);
}

// Goes in button order, so the lobby is the first choice unless it lies in the loaded scene.
const Location* ElevatorWindow::GetFirsActiveElevatorLocation() const {
  for (const engine::Ref<ElevatorFloorButton>& button : _floorButtons) {
    if (const ElevatorFloorButton* floor = button.Get(); floor != nullptr && floor->IsAvailable) return floor->FloorLocation;
  }
  return nullptr;
}

void ElevatorWindow::SetFloorButtonSelected(const Location& location) {
  for (engine::Ref<ElevatorFloorButton>& button : _floorButtons) {
    // One pass both lights the chosen floor and clears the former one. Matching is by id, so the
    // location passed in need not be the same object the button holds.
    if (ElevatorFloorButton* floor = button.Get())
      floor->SetSelected(floor->FloorLocation != nullptr && floor->FloorLocation->Id == location.Id);
  }
  // Must be set before RedrawInfoPanels, which dereferences it without a check.
  _currentLocation = &location;
  // Undoes the switch-off that an earlier showing without a selectable floor may have left.
  if (_enterButton) _enterButton->SetInteractable(true);
  if (_title) _title->SetText(GameLocalization::Of(GetWorld()).TryLocalize(location.Id + "_key"));
  RedrawInfoPanels();
}

void ElevatorWindow::RedrawInfoPanels() {
  // The flags are not set again here: what a part cleared for one floor stays cleared.
  for (engine::Ref<LocationViewElement>& element : _elements) {
    // Each part receives the window as its location view, through which it can read the selected
    // location and change the travel and gear score flags.
    if (LocationViewElement* part = element.Get()) part->Setup(*this);
  }
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (_locationDescription) _locationDescription->SetText(texts.Localize(_currentLocation->Id + "_elevator_description"));
  if (_locationLevelRequirements)
    _locationLevelRequirements->SetText(texts.Localize(_currentLocation->Id + "_elevator_requirements"));
  if (_locationEnterBtn) _locationEnterBtn->SetText(texts.Localize("location_enter_btn_key"));
}

void ElevatorWindow::LoadLocation() {
  if (_currentLocation == nullptr) return;
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  if (definitions == nullptr) return;
  const std::string& scene = SceneNames::Of(world).CurrentSceneName();
  bool isFromSubLoc = false;
  // Finds out whether the player is leaving a sub-location of the chosen floor. If the loaded
  // scene belongs to a location whose SubLocationOf is "tower" and "tower" is chosen, the result
  // is true. Several locations may share a scene, so one match is enough and later entries cannot
  // reset it.
  for (const Location* location : definitions->GetAll<Location>()) {
    isFromSubLoc = isFromSubLoc || (location->SceneName == scene && location->SubLocationOf.has_value() &&
                                    *location->SubLocationOf == _currentLocation->Id);
  }
  SceneLoader::LoadSceneByLocationId(world, _currentLocation->Id, isFromSubLoc);
}

}  // namespace cairn::ui
