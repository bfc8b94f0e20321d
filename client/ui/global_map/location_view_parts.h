#pragma once
// The location pop-up's further info parts: the difficulty scale, the gear-score shortfall, the
// lifetime or renewal timer, the reset-on-leave note, the lists of resources found there and the
// warning of a level or resource the trip lacks. Each decides from the island's definition and the
// logic whether it shows; the warning clears the pop-up's travel flag and the gear score writes
// whether the gear is enough, so both stand before the parts that read those flags.
//
//   InstallLocationViewParts(world);   // their templates under "UI/LocationPopUp/..."
//
// They read the logic through the command facade and change nothing; the warning's show button
// closes the pop-up and selects the island it names on the map.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/global_map/location_pop_up.h"
#include "engine/math/color.h"

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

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

// One entry of a resource list: its icon, name and rarity.
class LocationResource final : public engine::Behaviour {
 public:
  LocationResource() = default;
  LocationResource(const LocationResource& original) = default;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _rarity;  // optional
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

// Adds the parts to a location pop-up's panel, in their order (writers of the flags first).
void AddLocationViewParts(LocationPopUp& popUp, engine::RectTransform& panel);

}  // namespace cairn::ui
