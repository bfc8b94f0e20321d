/*
 * Turns a tween's progress into an eased fraction, and converts eases to and from their names.
 * EvaluateEase answers both ends itself and hands only progress strictly between 0 and 1 to
 * Evaluate, which computes in double; the result is narrowed to float last. The power and bounce
 * cases are built from shared helpers. Both name lookups scan one table, so a new enumerator needs
 * a case in Evaluate as well as an entry there.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

namespace cairn::engine {
namespace {

// Pi as a double: the eases compute in double, not in the engine's float kPi.
constexpr double kPiExact = std::numbers::pi;
// Sets how far the back eases overshoot: InBack at t = 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25,
// about -0.088, so the value first moves away from its end.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas of equal steepness whose ends meet at height 1. Because d * d equals n, the first
// reaches 1 at t = 1 / d; the others dip to 0.75, 0.9375 and 0.984375 in the middle of their
// stretches. Changing n, d or one offset alone opens a jump at a join.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// t^n and the in-out form of it, for the power eases.
double InPow(double t, int n) { return std::pow(t, n); }
double OutPow(double t, int n) { return 1 - std::pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625, and t = 0.75 gives the mirrored 0.9375.
double InOutPow(double t, int n) {
  return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPiExact / 2);
    case Ease::OutSine: return std::sin(t * kPiExact / 2);
    case Ease::InOutSine: return -(std::cos(kPiExact * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The bare power gives 2^-10, about 0.001, at t = 0, hence the separate case for that end.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    // Needs t no greater than 1: past it the root would be taken of a negative number and yield
    // NaN.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * kPiExact / 3));
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * (2 * kPiExact / 3)) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * (2 * kPiExact / 4.5))) / 2
                     : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * (2 * kPiExact / 4.5)) / 2 + 1;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    // The in form is the out form turned around in both time and value. InOutBounce fits both into
    // half the range: t = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which then runs linearly.
  return t;
}

constexpr std::array<std::pair<Ease, std::string_view>, 32> kNames{{
    {Ease::Unset, "Unset"},         {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},     {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},     {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},   {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},   {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},   {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},     {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},     {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},     {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: std::tolower is undefined for a negative char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The negated test also catches NaN, which yields 0.
float EvaluateEase(Ease ease, float t) {
  // The ends exactly, whatever rounding the closed form does there: a tween ends on its value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // The result is not clamped, so the overshoot of back and elastic reaches the caller.
  return static_cast<float>(Evaluate(ease, t));
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [ease, text] : kNames) {
    if (SameIgnoringCase(text, name)) return ease;
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, text] : kNames) {
    if (e == ease) return text;
  }
  return "Unset";
}

}  // namespace cairn::engine
