#pragma once
// The global map's screen and its small travel widgets: the destination (or current island)
// title, the energy counter with the time to the next point, the health bar, island timers, the
// button that centres the map on the raft, and the trip buttons: sail to the selected island,
// or go ashore on the island the raft lies at (the one enter button). The widgets read the logic through the command
// facade or the travel view and write texts and fills; only the trip buttons act, the sail
// button through the travel view's trip start (a travel command), the shore button through the
// scene loader.
//
//   InstallGlobalMapUi(world);   // the templates "UI/GlobalMapUI", "UI/LocationUi" and the key, once
//
// The scene loader shows the window over the global map (by its key "GlobalMapUI").

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/panel_colors.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {
class Location;
enum class TravelType : int32_t;
struct IslandReachedEvent;
struct RaftTravelStateUpdateEvent;
namespace global_map {
class AreaLocation;
class FakeLocation;
struct LocationManualSelectEvent;
struct LocationSelectEvent;
}  // namespace global_map
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// Timer texts of the island cards: "hh:mm:ss" with whole hours; empty above 150 hours.
struct IslandTimerTexts {
  static constexpr int64_t kLongestShownMs = 150LL * 3600 * 1000;
  static std::string GetTimerText(int64_t ms);
  // The card's timer: empty unless the key is set and the island is random, and above 150 hours.
  static std::string GetLocationCloseTimer(engine::World& world, const std::string& nameKey, bool isRandom, bool isRaid);
  // "00:00:00" without a key, empty above 150 hours.
  static std::string IndicatorText(engine::World& world, const std::string& nameKey);
};

class DestinationTitleUI final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  DestinationTitleUI() = default;
  DestinationTitleUI(const DestinationTitleUI& original)
      : engine::Behaviour(original), _destinationTitle(original._destinationTitle), _destinationName(original._destinationName) {}

  engine::Ref<engine::Text> _destinationTitle;
  engine::Ref<engine::Text> _destinationName;

  void ShowDestination(bool state);
  void Localize() { ShowDestination(_currentState); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTravelStateUpdate(const RaftTravelStateUpdateEvent&);
  bool _currentState = false;
  bool subscribed_ = false;
  engine::Signal<>::Connection language_ = 0;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

class EnergyUI final : public engine::Behaviour {
 public:
  EnergyUI() = default;
  EnergyUI(const EnergyUI& original)
      : engine::Behaviour(original), _counter(original._counter), _timeLeft(original._timeLeft), _fillImage(original._fillImage) {}

  engine::Ref<engine::Text> _counter;
  engine::Ref<engine::Text> _timeLeft;
  engine::Ref<engine::Image> _fillImage;

  // The time label of ms to the next point: minutes and seconds of that time plus one second.
  static std::string TimeLeftText(int64_t ms);
  void Refresh();

 protected:
  void LateUpdate() override;

 private:
  float sinceRefresh_ = 1.0f;
};

class HealthSatietyUI final : public engine::Behaviour {
 public:
  HealthSatietyUI() = default;
  HealthSatietyUI(const HealthSatietyUI& original)
      : engine::Behaviour(original), _healthImageValue(original._healthImageValue), _healthValueText(original._healthValueText) {}

  engine::Ref<engine::Image> _healthImageValue;
  engine::Ref<engine::Text> _healthValueText;

 protected:
  void Update() override;
};

class IslandTimeIndicator final : public engine::Behaviour {
 public:
  IslandTimeIndicator() = default;
  IslandTimeIndicator(const IslandTimeIndicator& original)
      : engine::Behaviour(original), _text(original._text), _bg(original._bg), _nameKey(original._nameKey) {}

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::GameObject> _bg;
  std::string _nameKey;
  void Setup(const std::string& nameKey) { _nameKey = nameKey; }

 protected:
  void Update() override;
};

// An island card's closing (or raid) timer, redrawn every frame from the logic.
class IslandCloseTimer final : public engine::Behaviour {
 public:
  IslandCloseTimer() = default;
  IslandCloseTimer(const IslandCloseTimer& original)
      : engine::Behaviour(original),
        _text(original._text),
        _nameKey(original._nameKey),
        _isRandom(original._isRandom),
        _isRaid(original._isRaid) {}

  engine::Ref<engine::Text> _text;
  std::string _nameKey;
  bool _isRandom = false;
  bool _isRaid = false;

  void Setup(const std::string& nameKey, bool isRandom, bool isRaid) {
    _nameKey = nameKey;
    _isRandom = isRandom;
    _isRaid = isRaid;
  }
  std::string GetLocationCloseTimer() { return IslandTimerTexts::GetLocationCloseTimer(GetWorld(), _nameKey, _isRandom, _isRaid); }

 protected:
  void Update() override;
};

// Centres the map's camera on the raft.
class AimOnPlayerUI final : public engine::Behaviour {
 public:
  AimOnPlayerUI() = default;
  AimOnPlayerUI(const AimOnPlayerUI& original) : engine::Behaviour(original), _button(original._button) {}

  engine::Ref<engine::Button> _button;
  void OnClick();

 protected:
  void Start() override;
};

// The sail button's look: its cover takes the active colour while the trip can start.
class StartTripButtonUI final : public engine::Behaviour {
 public:
  StartTripButtonUI() = default;
  StartTripButtonUI(const StartTripButtonUI& original)
      : engine::Behaviour(original),
        _cover(original._cover),
        _activeColor(original._activeColor),
        _inactiveColor(original._inactiveColor) {}

  engine::Ref<engine::Image> _cover;
  engine::Color _activeColor = panel_colors::kTravelGreen;
  engine::Color _inactiveColor{0.4f, 0.4f, 0.4f, 1.0f};

  void State(bool canUse);
};

// The UI's travel operations: a trip on foot to an island, started only when the logic would
// take it (so the command is never refused). Going ashore is travel_widgets.h's.
struct LocationTravelHelper {
  static bool CanTravel(engine::World& world, const std::string& locationId);
  static bool StartTravel(engine::World& world, const std::string& locationId);

  // The location pop-up's travel start (location_pop_up.cpp): the trip when the logic takes it,
  // else the dialog or offer of the refusal.
  static constexpr const char* TRADER_QUEST_TITLE = "try_travel_to_other_location_with_active_trader_quest_title_key";
  static constexpr const char* TRADER_QUEST_DESCR = "try_travel_to_other_location_with_active_trader_quest_description_key";
  static constexpr const char* TRADER_QUEST_YES = "try_travel_to_other_location_with_active_trader_quest_yes_btn_key";
  static constexpr const char* TRADER_QUEST_NO = "try_travel_to_other_location_with_active_trader_quest_no_btn_key";
  static constexpr const char* NO_TRANSPORT_TITLE = "no_transport_for_travel_title_key";
  static constexpr const char* NO_TRANSPORT_DESCR = "no_transport_for_travel_description_key";
  static constexpr const char* NO_TRANSPORT_YES = "no_transport_for_travel_ok_btn_key";
  static constexpr const char* TIME_TITLE = "not_enough_time_for_travel_title_key";
  static constexpr const char* TIME_DESCR = "not_enough_time_for_travel_description_key";
  static constexpr const char* TIME_YES = "not_enough_time_for_travel_ok_btn_key";
  static constexpr const char* TIME_ENERGY_TITLE = "can_travel_only_with_energy_title_key";
  static constexpr const char* TIME_ENERGY_DESCR = "can_travel_only_with_energy_description_key";
  static constexpr const char* TIME_ENERGY_YES = "can_travel_only_with_energy_ok_btn_key";
  static constexpr const char* FUEL_OFFER_TITLE_KEY = "fuel_minioffer_title_key";
  static constexpr const char* FUEL_OFFER_DESCRIPTION_KEY = "fuel_minioffer_description_key";
  static void TravelToLocation(engine::World& world, const Location& islandConfig, TravelType travel);
  static void StartTravel(engine::World& world, const Location& location, TravelType travel);
  static void ShowFuelMiniOffer(engine::World& world);
};

// The screen's trip button: "Sail" for a selected island other than the one the raft lies at
// (coloured by whether the trip can start). The way ashore is the screen's one enter button
// (travel_widgets.h).
class TripButtonsUI final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  TripButtonsUI() = default;
  TripButtonsUI(const TripButtonsUI& original)
      : engine::Behaviour(original), _startTrip(original._startTrip), _sail(original._sail) {}

  engine::Ref<StartTripButtonUI> _startTrip;
  engine::Ref<engine::Button> _sail;

  const std::string& SelectedLocation() const { return selected_; }
  bool CanUse() const { return canUse_; }
  void Refresh();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLocationSelect(const global_map::LocationSelectEvent& e);
  void OnTravelStateUpdate(const RaftTravelStateUpdateEvent&) { Refresh(); }
  void OnIslandReached(const IslandReachedEvent&) { Refresh(); }
  void OnSail();

  std::string selected_;
  bool canUse_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

class EnterLocationButton;
class FakeLocationUi;
class GlobalMapObjectPointer;
class LocationUi;

class GlobalMapUI final : public UiWindow<GlobalMapUI> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  GlobalMapUI() = default;
  GlobalMapUI(const GlobalMapUI& original)
      : UiWindow<GlobalMapUI>(original),
        _modalBlocker(original._modalBlocker),
        _pointersRoot(original._pointersRoot),
        _locationUiRoot(original._locationUiRoot) {}

  engine::Ref<engine::GameObject> _modalBlocker;  // a full-screen catcher of every tap
  engine::Ref<engine::RectTransform> _pointersRoot;
  engine::Ref<engine::RectTransform> _locationUiRoot;  // the islands' markers

  // A marker for the island, made from "UI/LocationUi" under the markers' root; none without it.
  LocationUi* HandleLocationSpawn(global_map::AreaLocation& location);
  // The first marker of that island, or none.
  LocationUi* GetUi(const std::string& locationId) const;
  const std::vector<engine::Ref<LocationUi>>& Markers() const { return markers_; }

  // While true, no tap reaches the screen or the map.
  void SetModalBlocker(bool blocked);
  bool IsModalBlocked() const;
  // A marker for the fake location, made from "UI/FakeLocationUi" under the markers' root.
  FakeLocationUi* HandleFakeLocation(global_map::FakeLocation& fake);
  std::vector<FakeLocationUi*> FakeMarkers() const;
  const std::vector<engine::Ref<global_map::FakeLocation>>& FakeLocations() const { return fakes_; }
  std::vector<GlobalMapObjectPointer*> Pointers() const;
  // The screen's enter button (the object "EnterLocationButton"), which the tutorial points at.
  EnterLocationButton* GetEnterLocationButton() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A pick by hand opens the island's pop-up, except during a trip or on the island the player is at.
  void OnLocationManualSelect(const global_map::LocationManualSelectEvent& e);
  std::vector<engine::Ref<global_map::FakeLocation>> fakes_;
  std::vector<engine::Ref<LocationUi>> markers_;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

void InstallGlobalMapUi(engine::World& world);

}  // namespace cairn::ui
