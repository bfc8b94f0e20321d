#pragma once
// The HUD's bar pieces. A bar shows a fraction 0..1 (BarAbstract); DoubleMaskBar draws it as a
// filled image. StatIndicatorNew layers three bars: the main one shows the value, the damage one
// trails behind a drop so the loss stays visible for a moment, and the heal one leads a rise.
//
//   indicator.SetValue(health / maxHealth);   // the next frames animate towards it
//
// A change of 0.001 or less moves nothing, so a value that drifts by rounding never restarts the
// animation. Every bar of the HUD takes its fraction through BarFraction: a maximum of 0 (or one
// that is not a number) gives an empty bar instead of an infinite one.

#include <string>

#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace cairn::engine {
class Image;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::ui::hud {

// value / max, or 0 when max is not a positive number.
float BarFraction(float value, float max);

// Sets a label only when its text changes, so a label redrawn every frame copies no text.
void ShowText(engine::Text& label, const std::string& text);

// The decimal value, followed by "/" and the decimal max when showMax is set (each truncated
// towards zero); kept once made.
const std::string& CountText(engine::World& world, float value, float max, bool showMax);

class BarAbstract : public engine::Behaviour {
 public:
  virtual float GetValue() const = 0;
  virtual void SetValue(float value) = 0;
};

class DoubleMaskBar final : public BarAbstract {
 public:
  DoubleMaskBar() = default;
  DoubleMaskBar(const DoubleMaskBar&) = default;

  engine::Ref<engine::Image> _image;  // when none is set, the first image below is taken and kept
  float _value = 1.0f;

  float GetValue() const override { return _value; }
  void SetValue(float value) override;

 private:
  engine::Image* FilledImage();
};

class StatIndicatorNew final : public engine::Behaviour {
 public:
  StatIndicatorNew() = default;
  // A copy starts with no animation of its own.
  StatIndicatorNew(const StatIndicatorNew& original);

  engine::Ref<BarAbstract> _mainBar;
  engine::Ref<BarAbstract> _damageBar;
  engine::Ref<BarAbstract> _healBar;
  engine::Ease otherSlidersEase = engine::Ease::OutCubic;
  float otherSlidersDuration = 0.5f;
  float targetValue = 1.0f;
  engine::Tween damageTweener;
  engine::Tween healTweener;

  void SetValue(float value) { targetValue = value; }
  // All three bars at the value at once; the next frame still sees the change from the last
  // handled target, and animates nothing since the bars already stand there.
  void SetValueImmediately(float value);
  void SetSetValuesImmediately(float currentValue, float damageValue, float healValue);

  float LastTargetValue() const { return _lastTargetValue; }

 protected:
  void OnEnable() override { SetValueImmediately(targetValue); }
  void Update() override;

 private:
  // A tween of the eased 0..1 parameter over the set duration, linked to this object.
  engine::Tween Animate(std::function<void(float)> onParameter);

  float _lastTargetValue = 1.0f;
};

}  // namespace cairn::ui::hud
