/*
 * Turns a stat and its maximum into a bar fraction and a cached label, and animates three layered
 * bars towards a target. StatIndicatorNew::Update compares the target with the last one it handled
 * each frame; on a real change it sets some bars at once and starts a tween that moves the rest.
 * Each bar is driven through BarAbstract::SetValue, which DoubleMaskBar turns into the fill of its
 * image. Label texts live in the world's statics, shared by every caller in that world.
 */
#include "client/ui/hud/stat_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "client/ui/hud/int_to_string_cacher.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/graphics.h"

namespace cairn::ui::hud {

namespace {

struct CountTexts {
  std::unordered_map<std::uint64_t, std::string> Texts;  // by the two whole numbers
};

// As IntToStringCacher truncates: NaN is 0, values beyond an int its nearest end.
std::int32_t Whole(float value) {
  // The largest int has no exact float, so the upper test uses 2147483648, which is -kLowest. The
  // cast below then sees only values that fit; casting one out of range is undefined.
  constexpr float kLowest = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  if (std::isnan(value)) return 0;
  if (value >= -kLowest) return std::numeric_limits<std::int32_t>::max();
  if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

const std::string& CountText(engine::World& world, float value, float max, bool showMax) {
  if (!showMax) return IntToStringCacher::GetString(world, value);
  // Each number takes 32 bits: 57.9 of 100 gives 57 in the upper half, 100 in the lower, and the
  // text 57/100. Going through uint32_t keeps a negative max from spreading its sign into the
  // upper half.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Whole(value))) << 32) |
                            static_cast<std::uint32_t>(Whole(max));
  auto& texts = world.Statics().Get<CountTexts>().Texts;
  auto found = texts.find(key);
  if (found == texts.end()) {
    found = texts
                .emplace(key, IntToStringCacher::GetString(world, value) + "/" +
                                  IntToStringCacher::GetString(world, max))
                .first;
  }
  return found->second;
}

float BarFraction(float value, float max) {
  // Written as a negation so that a NaN maximum, which fails every comparison, is caught too. The
  // result is not clamped: 120 of 100 gives 1.2.
  if (!(max > 0.0f) || !std::isfinite(max)) return 0.0f;
  return value / max;
}

void ShowText(engine::Text& label, const std::string& text) {
  if (label.GetText() != text) label.SetText(text);
}

engine::Image* DoubleMaskBar::FilledImage() {
  if (!_image) _image = GetGameObject().GetComponentInChildren<engine::Image>(true);
  return _image.Get();
}

void DoubleMaskBar::SetValue(float value) {
  if (value == _value) return;
  _value = value;
  if (engine::Image* image = FilledImage()) image->SetFillAmount(value);
}

// The tween handles are left out, because their callbacks hold the original's bars and its this
// pointer.
StatIndicatorNew::StatIndicatorNew(const StatIndicatorNew& original)
    : engine::Behaviour(original),
      _mainBar(original._mainBar),
      _damageBar(original._damageBar),
      _healBar(original._healBar),
      otherSlidersEase(original.otherSlidersEase),
      otherSlidersDuration(original.otherSlidersDuration),
      targetValue(original.targetValue),
      _lastTargetValue(original._lastTargetValue) {}

void StatIndicatorNew::SetValueImmediately(float value) {
  targetValue = value;
  if (_mainBar) _mainBar->SetValue(value);
  if (_damageBar) _damageBar->SetValue(value);
  if (_healBar) _healBar->SetValue(value);
}

void StatIndicatorNew::SetSetValuesImmediately(float currentValue, float damageValue, float healValue) {
  // Moving the last handled target as well keeps the next Update from seeing a change, so the
  // damage and heal bars can stand apart from the main one.
  _lastTargetValue = currentValue;
  targetValue = currentValue;
  if (_mainBar) _mainBar->SetValue(currentValue);
  if (_damageBar) _damageBar->SetValue(damageValue);
  if (_healBar) _healBar->SetValue(healValue);
}

engine::Tween StatIndicatorNew::Animate(std::function<void(float)> onParameter) {
  engine::Tween tween = engine::Tweens::Of(GetWorld()).Value<float>(0.0f, 1.0f, otherSlidersDuration,
                                                                     [apply = std::move(onParameter)](float t) {
                                                                       // An ease that overshoots would otherwise carry a
                                                                       // bar past its start or target.
                                                                       apply(std::clamp(t, 0.0f, 1.0f));
                                                                     });
  tween.SetEase(otherSlidersEase).SetLink(GetGameObject());
  return tween;
}

void StatIndicatorNew::Update() {
  const float last = _lastTargetValue;
  const float target = targetValue;
  // The last target stays as it was on this return, so small steps add up: from 0.5, a target of
  // 0.5005 is ignored, but 0.5011 then animates.
  if (std::abs(last - target) <= 0.001f) return;
  if (target < last) {
    // A loss shows at once; the damage bar keeps what was lost in sight and closes in on it.
    if (_mainBar) _mainBar->SetValue(target);
    if (_healBar) _healBar->SetValue(target);
    engine::Ref<BarAbstract> damage = _damageBar;
    // Starting from where the damage bar stands lets a second loss continue the trail. A drop from
    // 1.0 to 0.6 puts the main bar at 0.6 while the damage bar passes 0.8 at t = 0.5.
    const float start = damage ? damage->GetValue() : target;
    damageTweener = Animate([damage, start, target](float t) {
      if (damage) damage->SetValue(start + (target - start) * t);
    });
    damageTweener.OnComplete([this] { damageTweener = engine::Tween(); });
  } else {
    // A gain shows its end on the heal bar at once; the main bar grows into it.
    if (_healBar) _healBar->SetValue(target);
    engine::Ref<BarAbstract> main = _mainBar;
    engine::Ref<BarAbstract> damage = _damageBar;
    const float start = main ? main->GetValue() : target;
    if (damage) damage->SetValue(start);
    healTweener = Animate([main, damage, start, target](float t) {
      const float value = start + (target - start) * t;
      if (main) main->SetValue(value);
      if (damage) damage->SetValue(value);
    });
    healTweener.OnComplete([this] { healTweener = engine::Tween(); });
  }
  _lastTargetValue = targetValue;
}

}  // namespace cairn::ui::hud
