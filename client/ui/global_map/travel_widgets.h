#pragma once
// The map's journey widgets. On the screen: the enter button, shown while no trip is under way,
// which loads the island the player is at (no advert, no sublocation: the marker's enter button
// does those), and the speed-up button, shown during a trip not yet run, which offers to run the
// rest for the energy it needs. On the raft in the world: the same speed-up offer, which switches
// itself off once the trip ends or runs; the raft switches it on again when it sets off.
//
//   button._button = &speedUp; button._label = &label;   // then it works by itself
//   enter.OnEnterClickHandler = [] { ... };               // runs before the island loads
//
// A tap on a speed-up button runs the rest, or opens the energy dialog when the energy is short.

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Button;
class RectTransform;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

// The speed-up offer's text: "Run the rest for" with the energy sprite and the energy needed.
std::string SpeedUpOfferText(engine::World& world, bool tryLocalize);

// The screen's one way ashore where the trip ended (its enter button): nothing
// during a trip; else beforeEntering (when set), EnterLocationButtonClickEvent and the island's
// load, with no advert and no sublocation. False when nothing was loaded.
bool EnterWhereTheTripEnded(engine::World& world, const std::function<void()>& beforeEntering = {});

class EnterLocationButton final : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "EnterLocationButton";
  // Its button's object, which the player taps.
  static constexpr const char* kButtonName = "EnterButton";
  // A trip's end on this island is the tutorial's own business.
  static constexpr const char* kTutorialLocation = "location_tutorial";
  EnterLocationButton() = default;
  EnterLocationButton(const EnterLocationButton& original)
      : engine::Behaviour(original), _button(original._button), OnEnterClickHandler(original.OnEnterClickHandler) {}

  engine::Ref<engine::Button> _button;  // found among its children when not set
  std::function<void()> OnEnterClickHandler;

  bool IsShown() const;
  engine::RectTransform* GetRectTransform() const;
  void OnClick();

 protected:
  void Awake() override;
  void Update() override;
};

class SpeedUpTravelUIButton final : public engine::Behaviour {
 public:
  static constexpr const char* kEnergySprite = "<sprite=\"CAIRN\" name=\"energy\">";
  SpeedUpTravelUIButton() = default;
  SpeedUpTravelUIButton(const SpeedUpTravelUIButton& original)
      : engine::Behaviour(original), _button(original._button), _label(original._label) {}

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Text> _label;

  bool IsShown() const;
  void OnClick();

 protected:
  void Awake() override;
  void Update() override;
};

// On the raft: a tap on its collider runs the rest of the trip.
class SpeedUpTravelButton final : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  SpeedUpTravelButton() = default;
  SpeedUpTravelButton(const SpeedUpTravelButton& original)
      : engine::Behaviour(original), engine::PointerClickHandler(original), _label(original._label) {}

  engine::Ref<engine::Text> _label;

  void OnPointerClick(engine::PointerEventData& data) override;

 protected:
  void Update() override;
};

}  // namespace cairn::ui
