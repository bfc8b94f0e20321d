// The HUD's bar pieces without a game: the three-layer bar's drop, rise and dead band, the filled
// bar, the fraction guard and the number texts.

#include "client/ui/hud/stat_bars.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "client/ui/hud/float_to_string_cacher.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui::hud {
namespace {

// Drives the HUD's bar and number-text code without a HUD around it. The first fixture builds an
// indicator over three filled layers, then sets targets and advances engine time with Step and
// RunFor. Each check compares a layer's own value, its image's fill or the indicator's tween
// handles with what that moment calls for. The bars start full at 1.0, which the drop and
// dead-band cases count on. The fraction and text cases call free or static functions directly,
// the texts through a world that is passed in.
class StatBarsTest : public engine::test::EngineTest {
 protected:
  StatBarsTest() {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world);
    engine::RectTransform& root = engine::test::Placed(canvas.Rect(), "Bar", {100, 100}, {400, 40});
    // The root stays off while the layers are added and wired, so the indicator first becomes
    // active with all three bar fields already set.
    root.GetGameObject().SetActive(false);
    const auto layer = [&](const char* name) {
      engine::Image& image = engine::test::Box(root, name, {0, 0}, {400, 40});
      image.SetType(engine::Image::Type::Filled);
      return &image.GetGameObject().AddComponent<DoubleMaskBar>();
    };
    damage = layer("Damage");
    heal = layer("Heal");
    main = layer("Main");
    bar = &root.GetGameObject().AddComponent<StatIndicatorNew>();
    bar->_mainBar = main;
    bar->_damageBar = damage;
    bar->_healBar = heal;
    root.GetGameObject().SetActive(true);
    Step();
  }

  // Reads the fill from the picture instead of the layer's stored value, so a value that never
  // reached the image shows up as a difference.
  float Image(DoubleMaskBar* layer) { return layer->GetComponent<engine::Image>()->GetFillAmount(); }

  StatIndicatorNew* bar = nullptr;
  DoubleMaskBar* main = nullptr;
  DoubleMaskBar* damage = nullptr;
  DoubleMaskBar* heal = nullptr;
};

TEST_F(StatBarsTest, ADropShowsAtOnceAndTheDamageBarFollowsOverHalfASecondOutCubic) {
  bar->SetValue(0.4f);
  Step();
  EXPECT_FLOAT_EQ(main->GetValue(), 0.4f);
  EXPECT_FLOAT_EQ(heal->GetValue(), 0.4f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 1.0f) << "the loss stays in sight";
  EXPECT_FLOAT_EQ(Image(main), 0.4f) << "the filled image follows its bar";
  EXPECT_TRUE(bar->damageTweener.IsValid());
  RunFor(0.25f);
  // Out-cubic: well past the linear half-way point at half the time.
  const float eased = 1.0f - 0.6f * engine::EvaluateEase(engine::Ease::OutCubic, 0.25f / 0.5f);
  EXPECT_NEAR(damage->GetValue(), eased, 0.03f);
  EXPECT_LT(damage->GetValue(), 0.7f - 0.05f);
  // 0.25 + 0.3 = 0.55 s, just past the half second, so the tween has ended and the value must be
  // exact.
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 0.4f);
  EXPECT_FALSE(bar->damageTweener.IsValid()) << "cleared when it completed";
  EXPECT_FLOAT_EQ(bar->LastTargetValue(), 0.4f);
}

TEST_F(StatBarsTest, ARiseShowsTheHealBarAtOnceAndTheMainAndDamageBarsGrowIntoIt) {
  // Together these two calls bring the full bar and its layers down to 0.2, which makes the next
  // target a rise of 0.7.
  bar->SetValueImmediately(0.2f);
  bar->SetSetValuesImmediately(0.2f, 0.2f, 0.2f);
  bar->SetValue(0.9f);
  Step();
  EXPECT_FLOAT_EQ(heal->GetValue(), 0.9f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 0.2f) << "the damage bar starts where the main bar stands";
  // The growth must still be under way here, strictly between 0.2 and 0.9; the 0.4 s added below
  // makes 0.6 s, by when it must have finished.
  RunFor(0.2f);
  EXPECT_GT(main->GetValue(), 0.2f);
  EXPECT_LT(main->GetValue(), 0.9f);
  EXPECT_FLOAT_EQ(damage->GetValue(), main->GetValue()) << "they move together";
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(main->GetValue(), 0.9f);
  EXPECT_FALSE(bar->healTweener.IsValid());
}

TEST_F(StatBarsTest, AChangeOfAThousandthOrLessMovesNothing) {
  // In float arithmetic this lies just under 0.001 away from 1.0, at the edge of the band. The 0.6
  // s wait outlasts the damage tween, so any movement it started would be visible.
  bar->SetValue(1.0f - 0.001f);
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(main->GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 1.0f);
  EXPECT_FALSE(bar->damageTweener.IsValid());
  EXPECT_FLOAT_EQ(bar->LastTargetValue(), 1.0f) << "not taken: a later change counts from the old target";
  // 0.003 below the unchanged target of 1.0, so this one is outside the band and is taken.
  bar->SetValue(0.997f);
  Step();
  EXPECT_FLOAT_EQ(main->GetValue(), 0.997f);
}

TEST_F(StatBarsTest, ABarShownAgainStandsAtItsTargetWithoutAnimating) {
  bar->SetValue(0.5f);
  // Switched off and on before any step runs, so the layers must reach 0.5 through activation
  // alone. The later Step and RunFor show that no leftover tween moves the damage bar away again.
  bar->GetGameObject().SetActive(false);
  bar->GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(main->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(heal->GetValue(), 0.5f);
  Step();
  RunFor(0.1f);
  EXPECT_FLOAT_EQ(damage->GetValue(), 0.5f);
}

TEST_F(StatBarsTest, AFilledBarTakesTheFirstImageBelowItWhenNoneIsSet) {
  engine::RectTransform& holder = engine::test::Placed(*bar->GetComponent<engine::RectTransform>(), "Holder", {0, 0}, {10, 10});
  engine::RectTransform& inner = engine::test::Placed(holder, "Inner", {0, 0}, {10, 10});
  engine::Image& image = inner.GetGameObject().AddComponent<engine::Image>();
  inner.GetGameObject().SetActive(false);
  DoubleMaskBar& layer = holder.GetGameObject().AddComponent<DoubleMaskBar>();
  layer.SetValue(0.25f);
  EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.25f) << "an inactive image is found too";
  // 0.9 is a marker written behind the layer's back: a second write of 0.25 would erase it.
  image.SetFillAmount(0.9f);
  layer.SetValue(0.25f);
  EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.9f) << "the same value writes nothing";
}

// Plain division would give infinity for a maximum of 0, about -1.67 for -3 and NaN for NaN, none
// of them usable as a fill.
TEST(BarFraction, AMaximumOfZeroOrNoNumberGivesAnEmptyBar) {
  EXPECT_FLOAT_EQ(BarFraction(37, 120), 37.0f / 120.0f);
  EXPECT_EQ(BarFraction(5, 0), 0.0f);
  EXPECT_EQ(BarFraction(5, -3), 0.0f);
  EXPECT_EQ(BarFraction(5, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(BarFraction(5, std::numeric_limits<float>::infinity()), 0.0f);
}

class NumberTextsTest : public engine::test::EngineTest {};

TEST_F(NumberTextsTest, TwoDecimalsAlwaysWithAPointAndEachTextMadeOnce) {
  // A comma-decimal locale, as a phone in that language has: for the streams and, where the
  // machine has one, for C's number formatting.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale owns the new facet and deletes it with its last copy. A locale built from a custom
  // facet has no name, so C's numeric locale is set separately below.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // A null argument only queries. The result is copied because a later setlocale call may
  // overwrite the returned buffer.
  const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FloaToStringCacher::GetString(world, 1.5f), "1.50");
  // Both locales are process-wide, so they are put back before the remaining checks and other
  // tests run.
  std::setlocale(LC_NUMERIC, previousC.c_str());
  std::locale::global(previous);
  EXPECT_EQ(FloaToStringCacher::GetString(world, 0.0f), "0.00");
  // As a float, -2.345 is stored slightly beyond the halfway point, so it rounds to -2.35.
  EXPECT_EQ(FloaToStringCacher::GetString(world, -2.345f), "-2.35");
  EXPECT_EQ(FloaToStringCacher::GetString(world, 12345.678f), "12345.68");
  // Comparing addresses, not contents, proves that the second call returned the stored text.
  EXPECT_EQ(&FloaToStringCacher::GetString(world, 1.5f), &FloaToStringCacher::GetString(world, 1.5f));
  // NaN is unequal to itself, so a lookup by plain float equality would miss each time and add
  // another text.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(&FloaToStringCacher::GetString(world, nan), &FloaToStringCacher::GetString(world, nan));

  EXPECT_EQ(CountText(world, 38, 100, true), "38/100");
  EXPECT_EQ(CountText(world, 38, 100, false), "38");
  // Rounding or flooring would give -4 here.
  EXPECT_EQ(CountText(world, -3.7f, 100, true), "-3/100") << "truncated towards zero";
  EXPECT_EQ(&CountText(world, 38, 100, true), &CountText(world, 38, 100, true));
}

}  // namespace
}  // namespace cairn::ui::hud
