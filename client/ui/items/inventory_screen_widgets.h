#pragma once
// Small views of the inventory screen that read the logic and change nothing in it: the health
// line (a whole-number "hp/max", at least 1 while alive, pulsing once per change of health), the
// level labels, and the motorcycle button, shown only while the player's motorcycle stands where
// the player is going and the player is not travelling, or travels by transport (rechecked at
// every travel change for the button's life).
//
//   label.GetGameObject().AddComponent<SatietyAndHpView>()._hp = &label;

#include <cstdint>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
struct RaftTravelStateUpdateEvent;
namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class SatietyAndHpView final : public engine::Behaviour {
 public:
  SatietyAndHpView() = default;
  SatietyAndHpView(const SatietyAndHpView& original);

  engine::Ref<engine::Text> _hp;
  engine::Ref<engine::Slider> _hpImage;
  engine::Vector3 ScaleValue{1.3f, 1.3f, 1.3f};
  float TimeToScale = 0.3f;
  float TimeToReturnScale = 0.3f;

  int Pulses() const { return pulses_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Pulse();

  engine::Color _cachedTextColor;
  float _cachedHp = 0;
  bool started_ = false;
  int pulses_ = 0;
};

// The player's level in decimal, every frame.
class LvlShower final : public engine::Behaviour {
 public:
  LvlShower() = default;
  LvlShower(const LvlShower& original) : engine::Behaviour(original), _lvlNumber(original._lvlNumber) {}
  engine::Ref<engine::Text> _lvlNumber;

 protected:
  void Update() override;
};

class MotorcycleInventoryButton final : public engine::Behaviour {
 public:
  MotorcycleInventoryButton() = default;
  MotorcycleInventoryButton(const MotorcycleInventoryButton& original);

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _icon;

  void UpdateVisibility();
  void OnTravelUpdate(const RaftTravelStateUpdateEvent& event);
  bool Bound() const { return bound_; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool bound_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
