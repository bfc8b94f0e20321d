#pragma once
// The location pop-up's further info parts: the difficulty scale, the gear-score shortfall, the
// lifetime or renewal timer, the reset-on-leave note, the lists of resources found there and the
// warning of a level or resource the trip lacks. Each decides from the island's definition and the
// logic whether it shows; the warning clears the pop-up's travel flag and the gear score writes
// whether the gear is enough, so both stand before the parts that read those flags.
//
//   AddLocationViewParts(popUp, panel);   // built into the pop-up's own template (InstallLocationPopUp)
//
// They read the logic through the command facade and change nothing; the warning's show button
// closes the pop-up and selects the island it names on the map.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/global_map/location_pop_up.h"
#include "engine/math/color.h"

namespace cairn {
class SharedLogicRandom;
class ShopResource;
}  // namespace cairn

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class LocalizableBaseItemTouchHandler;
class ShopElementBase;

class LocationDifficulty final : public LocationViewElement {
 public:
  LocationDifficulty() = default;
  LocationDifficulty(const LocationDifficulty& original) = default;
  std::vector<engine::Ref<engine::Image>> _elements;
  std::vector<engine::Color> _colors;  // one a level
  engine::Color _inactiveColor{0.3f, 0.3f, 0.3f, 1.0f};
  engine::Ref<engine::GameObject> _textLabel;
  void Setup(ILocationView& view) override;
};

class LocationGearScore final : public LocationViewElement {
 public:
  LocationGearScore() = default;
  LocationGearScore(const LocationGearScore& original) = default;
  engine::Ref<engine::Text> _label;
  engine::Ref<engine::Text> _symbols;
  engine::Color _ownScoreColor{0.9f, 0.3f, 0.25f, 1.0f};
  void Setup(ILocationView& view) override;
};

// "Disappears in" the lifetime left (the pop-up closes when it ends), else "renews in".
class LocationLifeTime final : public LocationViewElement {
 public:
  LocationLifeTime() = default;
  LocationLifeTime(const LocationLifeTime& original) = default;
  engine::Ref<engine::Text> _availability;
  engine::Ref<engine::Text> _timer;
  engine::Ref<engine::GameObject> _background;
  engine::Ref<engine::GameObject> _icon;
  void Setup(ILocationView& view) override;

 protected:
  void Update() override;

 private:
  std::function<int64_t()> timeGetter_;
  std::function<void()> endAction_;
};

class LocationResetOnLeave final : public LocationViewElement {
 public:
  LocationResetOnLeave() = default;
  LocationResetOnLeave(const LocationResetOnLeave& original) = default;
  engine::Ref<engine::GameObject> _cross;
  engine::Ref<engine::Text> _label;
  void Setup(ILocationView& view) override;
};

// One entry of a resource list: its icon, name and rarity; a long press tells of the resource.
class LocationResource final : public engine::Behaviour {
 public:
  LocationResource() = default;
  LocationResource(const LocationResource& original) = default;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _rarity;  // optional
  engine::Ref<LocalizableBaseItemTouchHandler> _hint;
  void Setup(const std::string& id);
};

// A list of at most _maxCount entries, made from its template once and reused.
class LocationResources final : public engine::Behaviour {
 public:
  LocationResources() = default;
  LocationResources(const LocationResources& original) = default;
  int _maxCount = 4;
  engine::Ref<LocationResource> _template;
  engine::Ref<engine::RectTransform> _root;
  engine::Ref<engine::GameObject> _heading;  // optional
  void Setup(const std::vector<std::string>& ids);
  const std::vector<engine::Ref<LocationResource>>& Entries() const { return entries_; }

 private:
  std::vector<engine::Ref<LocationResource>> entries_;
};

class LocationResourcesGroup final : public LocationViewElement {
 public:
  LocationResourcesGroup() = default;
  LocationResourcesGroup(const LocationResourcesGroup& original) = default;
  engine::Ref<LocationResources> _base;
  engine::Ref<LocationResources> _rare;
  void Setup(ILocationView& view) override;
};

// Why no trip starts: a level too low, or a resource (or quest item) not yet had.
class LocationWarning final : public LocationViewElement {
 public:
  LocationWarning() = default;
  LocationWarning(const LocationWarning& original) = default;
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Text> _label;
  engine::Ref<engine::Button> _showButton;
  engine::Ref<engine::Text> _showButtonLabel;
  void Setup(ILocationView& view) override;
  // The localised name of the first requirement not met; empty without one.
  static std::string NeededResourceName(engine::World& world, const Location& location);
};

// The enter button of a location window, or, while a level or a resource is lacking, the
// warning of it in its place. The button's action is the window's.
class EnterPanelView final : public LocationViewElement {
 public:
  EnterPanelView() = default;
  EnterPanelView(const EnterPanelView& original) = default;
  engine::Ref<engine::GameObject> _warningPanel;
  engine::Ref<engine::Text> _warningLabel;
  engine::Ref<engine::Button> _enterButton;
  void Setup(ILocationView& view) override;
};

// A shop entry for a player whose gear is too weak for the island (its difficulty panel shown,
// travel open): the island's stored entry, picked anew when it may be renewed or may not be
// shown now. Its buy button opens the entry's details, closing the pop-up, and picks the next.
class LocationOffer final : public LocationViewElement {
 public:
  LocationOffer();
  LocationOffer(const LocationOffer& original);
  ~LocationOffer() override;
  engine::Ref<engine::Text> _ribbonLabel;
  engine::Ref<ShopElementBase> _shopElement;
  void Setup(ILocationView& view) override;
  const ShopResource* CurrentResource() const { return resource_; }

 private:
  void ShowDetails();
  ILocationView* view_ = nullptr;
  std::shared_ptr<SharedLogicRandom> random_;
  const ShopResource* resource_ = nullptr;
};

// Adds the parts to a location pop-up's panel, in their order (writers of the flags first).
void AddLocationViewParts(LocationPopUp& popUp, engine::RectTransform& panel);

}  // namespace cairn::ui
