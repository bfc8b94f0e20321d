#pragma once
// Easing: how a tween's progress (elapsed over duration, 0..1) turns into the fraction of the
// way from its start value to its end value. The named eases follow the usual closed forms
// (sine, power 2 to 5, exponential, circular, back with overshoot 1.70158, elastic, bounce),
// each in an in, an out and an in-out form; all give 0 at 0 and 1 at 1. Back and elastic leave
// the 0..1 range in between.

#include <optional>
#include <string_view>

namespace cairn::engine {

enum class Ease {
  Unset,  // the tween library's default ease (Tweens::DefaultEase)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The eased fraction for progress t (clamped to 0..1). Unset evaluates as Linear here: the
// default is resolved by the tween that uses it.
float EvaluateEase(Ease ease, float t);

// "OutCubic", "InOutSine", "Linear"... (the enumerator's name, in either case); none for
// anything else.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace cairn::engine
