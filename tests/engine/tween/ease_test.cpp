/*
 * Checks the value-shaping side of tweening: easing formulas, name lookup, keyframed curves and
 * colour gradients, evaluated directly with no world or frames. The ease table drives two tests,
 * one for the numbers and one for the round trip through names, so a row added there is covered by
 * both. Curves and gradients use local tables whose rows point at objects built at the top of the
 * same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/gradient.h"

namespace cairn::engine {
namespace {

// A row holds an ease's output at three progresses. Because 0.25 and 0.8 are not mirror images
// about 0.5, the two halves of an in-out ease are tested by independent numbers: InOutQuad gives 2
// * 0.25^2 = 0.125 and 1 - 2 * 0.2^2 = 0.92.
struct EaseCase {
  Ease ease;
  float at25, at50, at80;
};

// The closed forms of each ease at 0.25, 0.5 and 0.8.
constexpr EaseCase kEases[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.8000000f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6909830f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9510565f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.9045085f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.6400000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9600000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.9200000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.5120000f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9920000f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9680000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.4096000f},
    {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9984000f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9872000f},
    {Ease::InQuint, 0.0009766f, 0.0312500f, 0.3276800f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9996800f},
    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9948800f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.2500000f},
    {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9960938f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9921875f},
    {Ease::InCirc, 0.0317542f, 0.1339746f, 0.4000000f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9797959f},
    {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9582576f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, -0.1250000f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0019531f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 1.0039062f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.2941978f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0464506f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0925557f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.6975000f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9400000f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8862500f},
};

TEST(EaseTest, EachEaseFollowsItsFormulaAndRunsFromZeroToOne) {
  for (const EaseCase& c : kEases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // The ends must be met even where the bare formula misses them: 2^(10t - 10) for InExpo is
    // about 0.001 at t = 0, not 0.
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    // The table is rounded to seven decimals, so 1e-6 leaves room for that and for float
    // arithmetic while still telling the formulas apart.
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.8f), c.at80, 1e-6f);
    // Progress outside 0..1 is clamped.
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 2.0f), 1.0f);
  }
}

TEST(EaseTest, NamesReadInEitherCase) {
  for (const EaseCase& c : kEases) EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
  EXPECT_EQ(EaseFromName("outcubic"), Ease::OutCubic);
  EXPECT_EQ(EaseFromName("INOUTSINE"), Ease::InOutSine);
  // The whole name has to match: a trailing space is not trimmed, and empty or unknown text gives
  // nullopt instead of a fallback ease.
  EXPECT_EQ(EaseFromName("OutCubic "), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
  EXPECT_EQ(EaseFromName("Flash"), std::nullopt);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutside) {
  const float inf = std::numeric_limits<float>::infinity();
  // A key is time, value, slope in, slope out; with two numbers the slopes are flat, which gives
  // the S-shaped blend expected below.
  const AnimationCurve flatEnds({{0, 0}, {1, 1}});
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve sloped({{0, 0, 0, 2}, {1, 1, 0, 0}});
  const AnimationCurve step({{0, 1, 0, inf}, {1, 3}});
  // Sorted, these keys read 1, 5, 1 at times 0, 1, 2, so time 0.5 is halfway from 1 to 5, which is
  // 3.
  const AnimationCurve unsorted({{1, 5}, {0, 1}, {2, 1}});
  struct Case {
    const char* name;
    const AnimationCurve* curve;
    float time, value;
  } cases[] = {
      // h01(s) = 3s^2 - 2s^3 with flat slopes.
      {"flat ends at 0.25", &flatEnds, 0.25f, 0.15625f},
      {"flat ends at 0.5", &flatEnds, 0.5f, 0.5f},
      {"flat ends at 0.75", &flatEnds, 0.75f, 0.84375f},
      {"before the first key", &flatEnds, -3.0f, 0.0f},
      {"after the last key", &flatEnds, 7.0f, 1.0f},
      {"a line", &line, 0.5f, 1.0f},
      {"a line's end", &line, 2.0f, 4.0f},
      // h10(s) dt m0 + h01(s): s = 0.5 gives 0.125 * 2 + 0.5.
      {"a slope out of the first key", &sloped, 0.5f, 0.75f},
      {"an infinite slope holds", &step, 0.99f, 1.0f},
      {"the key after the step", &step, 1.0f, 3.0f},
      {"keys sorted by time", &unsorted, 1.0f, 5.0f},
      {"between sorted keys", &unsorted, 0.5f, 3.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-6f) << c.name;
  // A curve without keys evaluates to zero instead of failing.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.3f).Evaluate(0.5f), 0.3f);
}

TEST(GradientTest, BlendsOrHoldsColourAndAlphaApart) {
  // Alpha has its own keys and reaches 0 at time 0.5, while the colour runs on to 1. A quarter in,
  // the colour is a quarter of the way to blue but alpha is already half gone.
  const Gradient blend({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  // In fixed mode a key takes over at its own time: 0.49 is still red, 0.5 is green. The single
  // alpha key applies at the times tested on both sides of it.
  const Gradient fixed({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}}, {{0.5f, 0.0f}},
                       GradientMode::Fixed);
  const Gradient unsorted({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}}, {});
  struct Case {
    const char* name;
    const Gradient* gradient;
    float time;
    Color expected;
  } cases[] = {
      {"blend at the start", &blend, 0.0f, {1, 0, 0, 1}},
      {"blend halfway", &blend, 0.5f, {0.5f, 0, 0.5f, 0}},
      {"blend a quarter in", &blend, 0.25f, {0.75f, 0, 0.25f, 0.5f}},
      {"blend past the end", &blend, 2.0f, {0, 0, 1, 0}},
      {"blend before the start", &blend, -1.0f, {1, 0, 0, 1}},
      {"fixed holds the key before", &fixed, 0.49f, {1, 0, 0, 0.5f}},
      {"fixed at a key", &fixed, 0.5f, {0, 1, 0, 0.5f}},
      {"fixed at the last key", &fixed, 1.0f, {0, 0, 1, 0.5f}},
      {"keys sorted, no alpha keys", &unsorted, 0.75f, {0.25f, 0, 0.75f, 1}},
      {"no keys at all", nullptr, 0.3f, {1, 1, 1, 1}},
  };
  const Gradient empty;
  for (const Case& c : cases) {
    // A null gradient in the table stands for the one without keys, which evaluates to opaque
    // white.
    const Color got = (c.gradient ? *c.gradient : empty).Evaluate(c.time);
    EXPECT_TRUE(got == c.expected) << c.name << ": " << got.r << " " << got.g << " " << got.b << " " << got.a;
  }
}

}  // namespace
}  // namespace cairn::engine
