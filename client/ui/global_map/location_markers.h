#pragma once
// The global map screen's on-screen marker of each island (LocationUi) and its indicators: the
// island's name (a tap picks the island), its state and timers, a quest tip, the lost-loot sign,
// the enter button (shown while the player is there) and the run offer of a trip on foot to it.
//
//   screen.HandleLocationSpawn(island);   // the map's loader, once per island
//
// A marker shows only while its island is active and sits over it on screen. With three travel
// buttons shown the middle one sits 90 lower. Indicators read the logic through the command
// facade; only the enter button (scene load) and the run offer (a travel command) act.

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/survival/death_module.h"

namespace cairn {
class Location;
enum class TravelType : int32_t;
struct RaftTravelStateUpdateEvent;
namespace global_map {
class AreaLocation;
class FakeLocation;
struct LocationSelectEvent;
}  // namespace global_map
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BaseLocationIndicator : public engine::Behaviour {
 public:
  // location: the island's definition record (none for an island the definitions lack).
  virtual void Setup(const Location* location, global_map::AreaLocation& areaLocation) = 0;
  virtual void SetSelected(bool isSelected) { (void)isSelected; }
  virtual void ProcessUpdate() {}
  virtual void OnTravelTypeUpdate(TravelType type) { (void)type; }
  virtual bool NeedProcessOnUpdate() const { return false; }

 protected:
  BaseLocationIndicator() = default;
  BaseLocationIndicator(const BaseLocationIndicator& original) : engine::Behaviour(original) {}
  const Location* location_ = nullptr;
  engine::Ref<global_map::AreaLocation> island_;
};

// The island's localised name in its colour; a tap picks the island by hand.
class LocationNameIndicator final : public BaseLocationIndicator {
 public:
  LocationNameIndicator() = default;
  LocationNameIndicator(const LocationNameIndicator& original)
      : BaseLocationIndicator(original), _label(original._label), _button(original._button) {}
  engine::Ref<engine::Text> _label;
  engine::Ref<engine::Button> _button;
  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  void OnClick();

 protected:
  void OnDisable() override;

 private:
  void Relabel();
  uint64_t language_ = 0;
  bool listening_ = false;
};

// "Updated in" a renewed island's time, or "deleted in" the lifetime left; nothing otherwise.
class LocationStateIndicator final : public BaseLocationIndicator {
 public:
  static constexpr const char* kGrey = "98999c";
  LocationStateIndicator() = default;
  LocationStateIndicator(const LocationStateIndicator& original)
      : BaseLocationIndicator(original), _label(original._label), _background(original._background) {}
  engine::Ref<engine::Text> _label;
  engine::Ref<engine::GameObject> _background;
  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  static std::string StateText(engine::World& world, const Location* location);

 protected:
  void Update() override;
};

class LocationTipIndicator final : public BaseLocationIndicator {
 public:
  LocationTipIndicator() = default;
  LocationTipIndicator(const LocationTipIndicator& original) : BaseLocationIndicator(original), _tip(original._tip) {}
  engine::Ref<engine::GameObject> _tip;
  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  void SetTipActive(bool active);
};

// Shown while the player's body lies on the island or one of its sublocations.
class SaveLootAfterDeathIndicator final : public BaseLocationIndicator {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  SaveLootAfterDeathIndicator() = default;
  SaveLootAfterDeathIndicator(const SaveLootAfterDeathIndicator& original)
      : BaseLocationIndicator(original), _sign(original._sign) {}
  engine::Ref<engine::GameObject> _sign;
  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  bool IsShown() const;

 protected:
  void OnDisable() override;

 private:
  void Check();
  void Listen(bool on);
  void OnUnregisterDeadPlayer(const DeathModule::UnregisterDeadPlayerEvent& e);
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// Shown while the player is on the island; a tap enters it.
class LocationEnterBtn final : public BaseLocationIndicator {
 public:
  LocationEnterBtn() = default;
  LocationEnterBtn(const LocationEnterBtn& original) : BaseLocationIndicator(original), _button(original._button) {}
  engine::Ref<engine::Button> _button;
  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  void ProcessUpdate() override;
  bool NeedProcessOnUpdate() const override { return true; }
  void OnClick();
};

// The offer to run the rest of a trip on foot to this island, with the energy it costs.
class SpeedUpTravelBtn final : public BaseLocationIndicator {
 public:
  SpeedUpTravelBtn() = default;
  SpeedUpTravelBtn(const SpeedUpTravelBtn& original);
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::GameObject> _root;
  engine::Ref<engine::Text> _label;          // optional
  engine::Ref<engine::Text> _richTextLabel;
  TravelType _travelType{};

  void Setup(const Location* location, global_map::AreaLocation& areaLocation) override;
  void SetSelected(bool isSelected) override { selected_ = isSelected; }
  void ProcessUpdate() override;
  void OnTravelTypeUpdate(TravelType type) override;
  bool NeedProcessOnUpdate() const override { return true; }
  bool IsFast() const;
  bool IsShown() const;
  void SetupRootOffset(engine::Vector3 offset);
  void OnClick();
  uint32_t EnergyNeeded() const { return energyNeeded_; }

 private:
  void RefreshEnergy(bool force);
  std::string locationId_;
  TravelType storedType_{};
  bool selected_ = false;
  bool correctTravelType_ = false;
  uint32_t energyNeeded_ = 0;
};

class LocationUi final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  LocationUi() = default;
  LocationUi(const LocationUi& original)
      : engine::Behaviour(original), _size(original._size), _tutorialAnchor(original._tutorialAnchor) {}

  float _size = 0.1f;
  engine::Ref<engine::RectTransform> _tutorialAnchor;

  void Setup(global_map::AreaLocation& areaLocation);
  bool IsActive() const;
  bool IsSelected() const { return selected_; }
  global_map::AreaLocation* GetAreaLocation() const;
  engine::RectTransform* GetEnterBtn() const;
  engine::RectTransform* GetRunBtn() const;
  const std::vector<engine::Ref<SpeedUpTravelBtn>>& TravelButtons() const { return travelButtons_; }
  template <class T>
  T* Indicator() const {
    for (const auto& indicator : indicators_) {
      if (auto* typed = dynamic_cast<T*>(indicator.Get())) return typed;
    }
    return nullptr;
  }
  // Whether the marker's content is shown this frame (its island active).
  bool IsShown() const;
  // With more than two of the count travel buttons shown, the inner ones sit 90 lower.
  static bool IsTravelButtonLowered(int shown, int index, int count) { return shown > 2 && index > 0 && index < count - 1; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnLocationSelect(const global_map::LocationSelectEvent& e);
  void OnTravelStateUpdate(const RaftTravelStateUpdateEvent& e);
  void TryTutorialSetup();
  void PlaceOverIsland();

  engine::Ref<global_map::AreaLocation> island_;
  std::vector<engine::Ref<BaseLocationIndicator>> indicators_;
  std::vector<engine::Ref<BaseLocationIndicator>> toUpdate_;
  std::vector<engine::Ref<SpeedUpTravelBtn>> travelButtons_;
  bool collected_ = false;
  bool selected_ = false;
  bool isActive_ = false;
  bool needCheckTravelButtons_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// The marker of a fake location: its name in blue over it; a tap shows the location's word.
class FakeLocationUi final : public engine::Behaviour {
 public:
  FakeLocationUi() = default;
  FakeLocationUi(const FakeLocationUi& original)
      : engine::Behaviour(original), _label(original._label), _button(original._button), _size(original._size) {}

  engine::Ref<engine::Text> _label;
  engine::Ref<engine::Button> _button;
  float _size = 0.1f;

  void Setup(global_map::FakeLocation& fakeLocation);
  global_map::FakeLocation* GetFakeLocation() const;
  void OnClick();

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Relabel();
  engine::Ref<global_map::FakeLocation> fake_;
  uint64_t language_ = 0;
  bool listening_ = false;
};

// Builds the marker templates "UI/LocationUi" and "UI/FakeLocationUi".
void InstallLocationMarkers(engine::World& world);

}  // namespace cairn::ui
