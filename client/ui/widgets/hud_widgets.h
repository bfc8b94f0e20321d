#pragma once
// Small self-contained widgets of the HUD's and the inventory's templates: the experience bar,
// the work bench's fuel warning flash, the battery and network warnings, the damage flash, the
// motorcycle exit button, and empty components the templates keep.

#include <cstdint>
#include <string>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn {

struct NeedFuelEvent;
struct XPUpdateEvent;

// The level and the experience towards the next one, filled over a second; while an
// experience boost runs, its time left and the boost's colours.
class XPIndicator final : public engine::Behaviour {
 public:
  struct ColorPreset {
    engine::Color FirstFillerColor = engine::Color::White();
    engine::Color SecondFillerColor = engine::Color::White();
  };

  XPIndicator() = default;
  XPIndicator(const XPIndicator& original)
      : engine::Behaviour(original),
        _levelLabel(original._levelLabel),
        _expLabel(original._expLabel),
        _mainFiller(original._mainFiller),
        _mainFillerColor(original._mainFillerColor),
        _secondFiller(original._secondFiller),
        _secondFillerColor(original._secondFillerColor),
        _defaultColors(original._defaultColors),
        _expBoostColors(original._expBoostColors) {}

  engine::Ref<engine::Text> _levelLabel;
  engine::Ref<engine::Text> _expLabel;
  engine::Ref<engine::Image> _mainFiller;
  engine::Ref<engine::Image> _mainFillerColor;
  engine::Ref<engine::Image> _secondFiller;
  engine::Ref<engine::Image> _secondFillerColor;
  ColorPreset _defaultColors;
  ColorPreset _expBoostColors;

  // The running fill: from where both fillers stood towards the target, over a second.
  struct Filling {
    bool Running = false;
    float From = 0.0f;
    float SecondFrom = 0.0f;
    float Target = 0.0f;
    float Elapsed = 0.0f;
  };
  Filling _filling;
  std::string _lvl = "hud_level_key";  // the key of the level label ("LVL {0}"), in the player's language
  std::string _currExpText;

  void OnXpUpdate(const XPUpdateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Redraw();
  void StepFilling(float frameTime);
  void ShowBoost();
  bool subscribed_ = false;
  // The labels follow a change of language.
  engine::Signal<>::Connection language_ = 0;
  std::int64_t boostSecondsShown_ = -1;
  Lifetime lifetime_;  // last: the bus sees it gone before its parts
};

// Flashes its image from the inactive to the active colour and back, over _seconds, at each
// work bench that runs out of fuel; a second warning restarts the flash.
class FuelIndicator final : public engine::Behaviour {
 public:
  FuelIndicator() = default;
  FuelIndicator(const FuelIndicator& original)
      : engine::Behaviour(original),
        _indicator(original._indicator),
        _activeColor(original._activeColor),
        _inactiveColor(original._inactiveColor),
        _seconds(original._seconds) {}

  engine::Ref<engine::Image> _indicator;
  engine::Color _activeColor = engine::Color::White();
  engine::Color _inactiveColor = engine::Color::Clear();
  float _seconds = 1.0f;  // a whole flash
  bool _process = false;
  bool _filling = false;
  float _value = 0.0f;    // the phase of the current half, 0..1

  void OnNeedFuel(const NeedFuelEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// Once a second: the network icon while the network mode has lost its connection, the battery
// icon while the battery is below a tenth (an unknown level warns of nothing).
class BatteryAndNetwork final : public engine::Behaviour {
 public:
  BatteryAndNetwork() = default;
  BatteryAndNetwork(const BatteryAndNetwork&) = default;

  engine::Ref<engine::GameObject> _batteryStatus;
  engine::Ref<engine::GameObject> _networkStatus;
  float _counter = 1.0f;

 protected:
  void Update() override;
};

// A flash over the screen at a hit: opaque at once, clear after about a quarter of a second,
// then off.
class ShowDamageUI final : public engine::Behaviour {
 public:
  ShowDamageUI() = default;
  ShowDamageUI(const ShowDamageUI&) = default;

  engine::Ref<engine::Image> _showImage;
  int _transitionSpeed = 6;
  float _disableTimer = 0.0f;  // radians
  float _alphaValue = 0.0f;    // radians

  void Show();

 protected:
  void OnEnable() override { Begin(); }
  void Update() override;

 private:
  void Begin();
};

// Gets the player off the motorcycle: a click pushes MotorcycleGetOutButtonClickEvent.
class MotorcycleGetOutButton final : public engine::Behaviour {
 public:
  MotorcycleGetOutButton() = default;
  MotorcycleGetOutButton(const MotorcycleGetOutButton&) = default;

  engine::Ref<engine::Button> _button;

 protected:
  void Awake() override;
};

// Kept in the templates; they do nothing.
class QuestPanel final : public engine::Behaviour {};
class RecipeUI final : public engine::Behaviour {};
class ShopUIButtons final : public engine::Behaviour {};
class FilledSlisedProgressBar final : public engine::Behaviour {};
class SitStandButton final : public engine::Behaviour {};

}  // namespace cairn
