#pragma once
// The location pop-up of the global map: the picked location's name, its island picture and a
// column of info parts, and the one place that decides whether a trip may start and, if not,
// which dialog or offer the player sees (LocationTravelHelper).
//
//   ShowWindowByKey(world, LocationPopUpData{"driftwood_isle"}, true, "the global map");
//   LocationTravelHelper::TravelToLocation(world, location, TravelType::Run);   // global_map_ui.h
//
// The parts talk to their window through ILocationView; they run in list order after both flags
// were set true, and read what earlier parts wrote (the warning may clear TravelEnabled before the
// travel buttons read it). The close button and the back key restart the tutorial's run steps; a
// travel button closes through ILocationView::Close, which restarts nothing.

#include <string>
#include <vector>

#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/ui_window.h"
#include "engine/scene/component.h"

namespace cairn {
class Location;
enum class TravelType : int32_t;
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class World;
template <typename... Args>
class UiEvent;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class PopUp;

class ILocationView {
 public:
  virtual ~ILocationView() = default;
  // False while the window has been given no location (GetLocation is then not to be asked).
  virtual bool HasLocation() const = 0;
  virtual const Location& GetLocation() const = 0;
  virtual void Close() = 0;
  virtual bool TravelEnabled() const = 0;
  virtual void SetTravelEnabled(bool value) = 0;
  virtual bool HasEnoughGearScore() const = 0;
  virtual void SetHasEnoughGearScore(bool value) = 0;
};

// The base of every info part of a location window.
class LocationViewElement : public engine::Behaviour {
 public:
  bool IsActive() const;
  virtual void SetActive(bool active);
  virtual void Setup(ILocationView& view) = 0;

 protected:
  LocationViewElement() = default;
  LocationViewElement(const LocationViewElement& original) : engine::Behaviour(original) {}
};

// The location's description line ("<id>_description").
class LocationDescription final : public LocationViewElement {
 public:
  LocationDescription() = default;
  LocationDescription(const LocationDescription& original);
  engine::Ref<engine::Text> _text;
  void Setup(ILocationView& view) override;
};

// A button with several text lines: line i goes to label i; labels past the lines given keep
// their text.
class CombinedTextButton final : public engine::Behaviour {
 public:
  CombinedTextButton() = default;
  CombinedTextButton(const CombinedTextButton& original);
  engine::Ref<engine::Button> _button;
  std::vector<engine::Ref<engine::Text>> _texts;
  void SetTextLine(const std::vector<std::string>& texts);
  engine::UiEvent<>& OnClick();
  engine::RectTransform* GetRectTransform() const;
};

// One button per travel type of the location, shown only while travel is enabled: its name (the
// walk's with its time), and the energy a run or the fuel a ride costs below. A press closes the
// window, then asks for the trip.
class LocationTravelButtons final : public LocationViewElement {
 public:
  LocationTravelButtons() = default;
  LocationTravelButtons(const LocationTravelButtons& original);
  engine::Ref<CombinedTextButton> _walkButton;
  engine::Ref<CombinedTextButton> _runButton;
  engine::Ref<CombinedTextButton> _transportButton;
  void Setup(ILocationView& view) override;
  engine::RectTransform* GetRunButtonRectTransform() const;
  // The button's text lines for a trip of that type to the location.
  static std::vector<std::string> TextLines(engine::World& world, const Location& location, TravelType type);
};

class LocationPopUp;
struct LocationPopUpData {
  using Window = LocationPopUp;
  std::string LocationId;
};

class LocationPopUp final : public UiWindow<LocationPopUp>,
                            public ParametrizedWindow<LocationPopUpData>,
                            public ILocationView,
                            public IBackButtonHandler {
 public:
  LocationPopUp() = default;
  LocationPopUp(const LocationPopUp& original);

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Image> _locationImage;
  std::vector<engine::Ref<LocationViewElement>> _elements;
  engine::Ref<PopUp> _motion;

  void SetParameters(const LocationPopUpData& parameters) override;
  void Setup();
  bool HasLocation() const override { return _location != nullptr; }
  const Location& GetLocation() const override { return *_location; }
  void Close() override;
  bool TravelEnabled() const override { return travelEnabled_; }
  void SetTravelEnabled(bool value) override { travelEnabled_ = value; }
  bool HasEnoughGearScore() const override { return hasEnoughGearScore_; }
  void SetHasEnoughGearScore(bool value) override { hasEnoughGearScore_ = value; }
  void HandleBackButton() override;

 private:
  void CloseByPlayer();
  void TryTutorialSetup();
  void TryCloseTutorialSetup();
  bool travelEnabled_ = true;
  bool hasEnoughGearScore_ = true;
  const Location* _location = nullptr;
};


// Registers "UI/LocationPopUp" and its key. Asked for by key alone it stays closed: it has no
// location to show until one is given (LocationPopUpData).
void InstallLocationPopUp(engine::World& world);

}  // namespace cairn::ui
