// The shared text helpers of the screens: signs, colours, grid counts, durations, capitals and
// localised formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_extensions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using namespace std::chrono_literals;

// An empty behaviour; the delayed-call test needs some component on a live object to start its
// routine on.
class Runner final : public engine::Behaviour {};

class UiTextsTest : public testsupport::UiTest {
 protected:
  UiTextsTest() {
    // The duration suffixes hold no leading space, so "1h 0m" gets its blanks from the formatter.
    // Both level texts take two arguments, and the tests give broken_key only one.
    GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en, {{"time_days_compact_key", "d"},
                                                   {"time_hours_compact_key", "h"},
                                                   {"time_minutes_compact_key", "m"},
                                                   {"time_seconds_compact_key", "s"},
                                                   {"level_key", "Level {0} of {1:00}"},
                                                   {"broken_key", "Level {0} of {1}"}});
  }
};

TEST(UiExtensionsTest, SignsColoursAndCounts) {
  // Zero carries no sign in either the integer or the float form, so a change of nothing is not
  // shown as a gain.
  EXPECT_EQ(UIExtensions::GetValueSign(0), "");
  EXPECT_EQ(UIExtensions::GetValueSign(0.0f), "");
  EXPECT_EQ(UIExtensions::GetValueSign(0.5f), "+");
  EXPECT_EQ(UIExtensions::GetWithSign(5), "+5");
  EXPECT_EQ(UIExtensions::GetWithSign(-3), "-3");
  EXPECT_EQ(UIExtensions::GetWithSign(1.5f), "+1.5");
  // The colour tag holds eight hex digits with alpha last: opaque red ends in FF, and blue with
  // alpha 0 ends in 00. The string form below puts its text behind the # as it stands, without
  // checking or padding it.
  EXPECT_EQ(UIExtensions::Colorize("7", engine::Color{1, 0, 0, 1}), "<color=#FF0000FF>7</color>");
  EXPECT_EQ(UIExtensions::Colorize(0.25f, engine::Color{0, 0, 1, 0}), "<color=#0000FF00>0.25</color>");
  EXPECT_EQ(UIExtensions::Colorize("x", "abc"), "<color=#abc>x</color>");
  struct Fill {
    int constraint, count, expected;
  };
  // The result is how many cells are missing to complete the last row: 9 cells in rows of 4 leave
  // 1 in the third row, so 3 are missing, while 4 and 8 leave none. The last two cases pin what a
  // constraint of 0 or -1 returns, so neither may end in a division by zero.
  for (const Fill& c : {Fill{4, 3, 1}, Fill{4, 8, 0}, Fill{4, 9, 3}, Fill{4, 4, 0}, Fill{0, 3, -3}, Fill{-1, 3, 0}}) {
    EXPECT_EQ(UIExtensions::GetCraftElementsDeltaFill(c.constraint, c.count), c.expected) << c.constraint << " " << c.count;
  }
  EXPECT_EQ(UIExtensions::GetDeltaToNearestMult(10, 4), 2);
  EXPECT_EQ(UIExtensions::GetDeltaToNearestMult(8, 4), 0);
  // -5 is 1 away from -4. In C++ the remainder -5 % 4 is -1, so simply taking 4 minus the
  // remainder would give 5 here.
  EXPECT_EQ(UIExtensions::GetDeltaToNearestMult(-5, 4), 1);
  // An integer division by zero is undefined in C++, so the helper has to refuse a multiple of 0
  // with an exception.
  EXPECT_THROW(UIExtensions::GetDeltaToNearestMult(5, 0), std::invalid_argument);
  EXPECT_EQ(SomeUtils::Clamp(5, 0, 3), 3);
  EXPECT_EQ(SomeUtils::Clamp(-1, 0, 3), 0);
}

TEST_F(UiTextsTest, HeightsOfListsAndGridsAndPointsInRectangles) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::RectTransform& list = engine::test::Placed(canvas.Rect(), "Grid", {0, 0}, {600, 800});
  auto& grid = list.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  // The last two paddings, 10 and 20, are the ones that count for a height; they are the 30 in the
  // sums below.
  grid.SetPadding({0, 0, 10, 20});
  grid.SetSpacing({5, 6});
  grid.SetCellSize({100, 50});
  grid.SetConstraintCount(3);
  EXPECT_FLOAT_EQ(UIExtensions::GetEstimatedHeight(grid, 7), 30 + 2 * 50 + 6);  // 7 in 3 columns: 2 rows
  EXPECT_FLOAT_EQ(UIExtensions::GetEstimatedHeight(grid, 7, 0), 30 - 6);
  // A float as third argument is the height of one item, used in place of the grid's cell height
  // of 50: four items of 40 make 160, three gaps of 6 make 18, and with the padding the height is
  // 208.
  EXPECT_FLOAT_EQ(UIExtensions::GetEstimatedHeight(grid, 4, 40.0f), 6 * 3 + 160 + 30);
  engine::RectTransform& a = engine::test::Placed(list, "A", {0, 0}, {10, 30});
  engine::RectTransform& b = engine::test::Placed(list, "B", {0, 0}, {10, 70});
  // Given the elements themselves, their own heights count: 30 + 70, one gap between the two, and
  // the padding, 136 in all.
  EXPECT_FLOAT_EQ(UIExtensions::GetEstimatedHeight(grid, {&a, &b}), 30 + 100 + 6);
  // Centred on the transform's position (its lower-left pivot here), edges in.
  EXPECT_TRUE(UIExtensions::ContainsPoint(a, {5, 15}, 1.0f));
  // The element is 30 high and the test area is centred on its position, so at scale 1 it reaches
  // 15 up: a point at 15 is on the edge and counts, 16 is out. Scale 2 doubles the reach to 30 and
  // takes 16 in again.
  EXPECT_FALSE(UIExtensions::ContainsPoint(a, {5, 16}, 1.0f));
  EXPECT_TRUE(UIExtensions::ContainsPoint(a, {5, 16}, 2.0f));
}

TEST_F(UiTextsTest, ScrollPositionsStayWithinTheScrollAndDelayedCallsWaitTheirFrames) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::test::ScrollList list = engine::test::MakeScrollList(canvas.Rect(), "List", {100, 100}, {600, 400}, 10, {600, 100});
  StepFrames(1);
  using S = UIScrollExtensions;
  // Positions are normalised with 1 at the start of the list and 0 at its end, so the first and
  // last rows must land on the two limits.
  EXPECT_NEAR(S::ScrollPosOrientation(*list.View, *list.Rows[0], S::Axis::Vertical, S::ScrollOrientation::Start), 1.0f, 1e-4f);
  EXPECT_NEAR(S::ScrollPosOrientation(*list.View, *list.Rows[9], S::Axis::Vertical, S::ScrollOrientation::End), 0.0f, 1e-4f);
  // This element is no row of the list and lies far above it, at 1800, so an unclamped position
  // would leave the 0 to 1 range.
  engine::RectTransform& outside = engine::test::Placed(canvas.Rect(), "Far", {100, 1800}, {50, 50});
  const float far = S::ScrollPosOrientation(*list.View, outside, S::Axis::Vertical, S::ScrollOrientation::Center);
  EXPECT_GE(far, 0.0f);
  EXPECT_LE(far, 1.0f);
  // The cast makes a value outside the three orientations used above; it must raise an error
  // instead of yielding some offset.
  EXPECT_THROW(S::GetOffset({}, {}, S::Axis::Vertical, static_cast<S::ScrollOrientation>(7)), std::invalid_argument);

  engine::Behaviour& runner = world.CreateObject("Runner").AddComponent<Runner>();
  int steps = 0;
  bool ran = false;
  runner.StartRoutine(UiUtils::DoAfterWaitFrames(runner, [&] { ran = true; }, 2));
  // The limit of ten frames turns a call that never comes into a failed count instead of an
  // endless loop. Reaching the third step after two frames means that the first step ran within
  // StartRoutine.
  for (; !ran && steps < 10; ++steps) StepFrames(1);
  EXPECT_EQ(steps, 2);  // ran at the routine's third step
}

TEST_F(UiTextsTest, AShuffleOnTheSeededRandomIsAPermutation) {
  std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int>& same = SomeUtils::RandomChilds(world, numbers);
  // The shuffle works in place and hands back the caller's own vector. The new order itself is not
  // checked, as a valid shuffle may also leave the numbers where they were; sorting a copy proves
  // that none was lost or doubled.
  EXPECT_EQ(&same, &numbers);
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(UiTextsTest, CompactDurationsAndTheirSuffixesFollowTheLanguage) {
  struct Case {
    TimeSpan duration;
    const char* expected;
  };
  // The largest unit in use opens the text and every smaller one follows even at zero, so 24h
  // reads "1d 0h 0m 0s". Seconds are shown even when nothing else is. Fractions are cut, not
  // rounded: 1500ms gives 1s, and 3ms short of two days is still 1d 23h 59m 59s.
  for (const Case& c : {Case{1h, "1h 0m 0s"}, Case{24h, "1d 0h 0m 0s"}, Case{59s, "59s"}, Case{0s, "0s"},
                        Case{61s, "1m 1s"}, Case{-90s, "-30s"}, Case{26h + 3min + 4s, "1d 2h 3m 4s"},
                        Case{1500ms, "1s"}, Case{48h - 3ms, "1d 23h 59m 59s"}}) {
    EXPECT_EQ(TimeFormat::BeautifulFormat(world, c.duration), c.expected);
  }
  // Setting Polish texts also changes the language in use. The minute suffix brings its own blank,
  // and the seconds key, which this table lacks, shows as # plus the key instead of falling back
  // to the English "s".
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::pl, {{"time_minutes_compact_key", " Min."}});
  EXPECT_EQ(TimeFormat::BeautifulFormat(world, 61s), "1 Min. 1#time_seconds_compact_key");
}

TEST_F(UiTextsTest, CapitalsAndLocalisedFormats) {
  EXPECT_EQ(StringFormat::NormalizeCaps("WOODEN PLANK"), "Wooden plank");
  EXPECT_EQ(StringFormat::NormalizeCaps("a"), "A");
  // Cyrillic letters take two bytes each in UTF-8, so changing case byte by byte would leave this
  // word as it was.
  EXPECT_EQ(StringFormat::NormalizeCaps("ДЕРЕВО"), "Дерево");
  GameLocalization& texts = GameLocalization::Of(world);
  EXPECT_EQ(texts.Localize("missing_key"), "#missing_key");
  // The form {1:00} pads to two digits, so 7 becomes 07, while plain {0} leaves 3 alone.
  EXPECT_EQ(texts.LocalizeFormat("level_key", {3, 7}), "Level 3 of 07");
  // A downloaded text that wants more than it is given shows unfilled, reported once.
  EXPECT_EQ(texts.LocalizeFormat("broken_key", {3}), "Level {0} of {1}");
  // The argument differs from the call before, yet the log may hold one line only: the report is
  // tied to the text, not to the values given.
  EXPECT_EQ(texts.LocalizeFormat("broken_key", {4}), "Level {0} of {1}");
  int reports = 0;
  for (const auto& line : engine.log->Lines()) reports += line.Text.find("broken_key") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace cairn::ui
