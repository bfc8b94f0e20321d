#pragma once
// The elevator's floor choice: a column of floor buttons numbered I to VII (the lobby first),
// the selected floor's name, description and requirements, the info parts of the location
// windows, and an enter button that loads the floor's scene. A floor of the scene now loaded is
// dark and cannot be chosen; an elevator with every floor here selects nothing, keeps the enter
// button off and logs an error naming it.
//
//   ShowWindowByKey(world, ElevatorWindowUIParameters{"tower_elevator"}, true, "an elevator's use");
//
// The info parts' flags are set true once per showing: one cleared for a floor stays cleared when
// another floor is selected.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/global_map/location_pop_up.h"
#include "client/world/objects/object_windows.h"
#include "engine/scene/component.h"

namespace cairn {
class Location;
class LocationElevatorDef;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ElevatorFloorButton final : public engine::Behaviour {
 public:
  ElevatorFloorButton() = default;
  ElevatorFloorButton(const ElevatorFloorButton& original);

  engine::Ref<engine::Text> _numberTitle;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::GameObject> SelectedView;
  engine::Ref<engine::GameObject> DeselectedView;
  engine::Ref<engine::Image> _darkMask;
  const Location* FloorLocation = nullptr;
  bool IsAvailable = false;
  std::function<void(const Location&)> OnClickAction = [](const Location&) {};

  void Initialize(const std::string& numberTitleText, const Location& location, bool available);
  void SetSelected(bool selected);

 protected:
  void Awake() override;
};

class ElevatorWindow final : public ElevatorWindowUI, public ILocationView {
 public:
  ElevatorWindow() = default;
  ElevatorWindow(const ElevatorWindow& original);

  engine::Ref<ElevatorFloorButton> _floorButtonTemplate;
  engine::Ref<engine::Transform> _floorButtonsContainer;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _locationDescription;
  engine::Ref<engine::Text> _locationLevelRequirements;
  engine::Ref<engine::Text> _locationEnterBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _enterButton;
  std::vector<engine::Ref<LocationViewElement>> _elements;

  void SetParameters(const ElevatorWindowUIParameters& parameters) override;
  bool HasLocation() const override { return _currentLocation != nullptr; }
  const Location& GetLocation() const override { return *_currentLocation; }
  void Close() override;
  bool TravelEnabled() const override { return travelEnabled_; }
  void SetTravelEnabled(bool value) override { travelEnabled_ = value; }
  bool HasEnoughGearScore() const override { return hasEnoughGearScore_; }
  void SetHasEnoughGearScore(bool value) override { hasEnoughGearScore_ = value; }

  // Roman numerals from 1 to 7; any other value gives the empty string.
  static std::string GetFloorCountTitle(int value);
  void SetFloorButtonSelected(const Location& location);
  const std::vector<engine::Ref<ElevatorFloorButton>>& FloorButtons() const { return _floorButtons; }
  const Location* Selected() const { return _currentLocation; }
  void LoadLocation();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetFloorButtons();
  void InstantiateFloorButton(int index, const Location& location, bool enabled);
  const Location* GetFirsActiveElevatorLocation() const;
  void RedrawInfoPanels();

  const LocationElevatorDef* _definition = nullptr;
  const Location* _currentLocation = nullptr;
  std::vector<engine::Ref<ElevatorFloorButton>> _floorButtons;
  bool travelEnabled_ = true;
  bool hasEnoughGearScore_ = true;
};

// Registers "UI/ElevatorWindowUI" and the key the elevators ask by.
void InstallElevatorWindow(engine::World& world);

}  // namespace cairn::ui
