// The device: the system language from a locale name, the screen the platform changes, and
// the quality level.

#include "engine/app/device.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace cairn::engine {
namespace {

// Checks the device side through plain values: locale names go into a language lookup, and a
// screen and a quality level are built, changed through their setters and read back. The tests
// share no state. Order matters within the screen test, where the size change has to follow a
// given safe area to show that the area is dropped. Out-of-range input is either clamped or
// answered with std::invalid_argument, depending on the call.
TEST(SystemLanguage, ComesFromTheLocaleLanguageAndForChineseItsRegionOrScript) {
  struct Case {
    std::string locale;
    SystemLanguage language;
  };
  // Case does not matter (VI_vn), both _ and - end the language part, and the encoding or
  // @modifier is ignored. Chinese alone needs more: CN, SG or Hans give the simplified form, TW or
  // HK the traditional one, and a bare zh stays plain Chinese.
  for (const Case& c : std::vector<Case>{
           {"ru_RU.UTF-8", SystemLanguage::Russian},
           {"en_US", SystemLanguage::English},
           {"pt_BR.utf8", SystemLanguage::Portuguese},
           {"de", SystemLanguage::German},
           {"sr_RS@latin", SystemLanguage::SerboCroatian},
           {"nb_NO", SystemLanguage::Norwegian},
           {"iw_IL", SystemLanguage::Hebrew},
           {"VI_vn", SystemLanguage::Vietnamese},
           {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
           {"zh_SG", SystemLanguage::ChineseSimplified},
           {"zh-Hans", SystemLanguage::ChineseSimplified},
           {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
           {"zh_HK", SystemLanguage::ChineseTraditional},
           {"zh", SystemLanguage::Chinese},
           {"hi_IN", SystemLanguage::Hindi},
           {"C", SystemLanguage::Unknown},
           {"POSIX", SystemLanguage::Unknown},
           {"", SystemLanguage::Unknown},
           {"xx_YY", SystemLanguage::Unknown},
       }) {
    EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language)
        << c.locale << " gave " << SystemLanguageName(SystemLanguageFromLocale(c.locale));
  }
}

TEST(Screen, TheSafeAreaIsTheWholeScreenUnlessGivenAndANewSizeResetsIt) {
  Screen plain(ScreenSettings{});
  EXPECT_EQ(plain.Width(), 1080);
  EXPECT_EQ(plain.Height(), 1920);
  EXPECT_EQ(plain.SafeArea(), Rect(0, 0, 1080, 1920));
  EXPECT_EQ(plain.SleepTimeout(), Screen::kSystemSetting);

  ScreenSettings notched;
  notched.SafeArea = Rect(0, 60, 1080, 1780);
  Screen screen(notched);
  EXPECT_EQ(screen.SafeArea(), Rect(0, 60, 1080, 1780));
  screen.SetOrientation(ScreenOrientation::LandscapeLeft);
  // The old area of 1780 rows from row 60 would not fit a screen 1080 high, so a new size falls
  // back to the whole screen until SetSafeArea is called again.
  screen.SetSize(1920, 1080);
  EXPECT_EQ(screen.SafeArea(), Rect(0, 0, 1920, 1080));
  screen.SetSafeArea(Rect(80, 0, 1780, 1080));
  EXPECT_EQ(screen.SafeArea(), Rect(80, 0, 1780, 1080));
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
  screen.SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(screen.SleepTimeout(), Screen::kNeverSleep);
  // A zero width is refused before anything changes: the width read next is still 1920.
  EXPECT_THROW(screen.SetSize(0, 1080), std::invalid_argument);
  EXPECT_EQ(screen.Width(), 1920);
}

TEST(QualitySettings, LevelsAreClampedIntoTheLevelsThereAre) {
  // Six levels are numbered 0 to 5, so 7 becomes 5 and -2 becomes 0.
  QualitySettings quality(6, 3);
  for (const auto& [asked, got] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {7, 5}, {-2, 0}, {2, 2}}) {
    quality.SetLevel(asked);
    EXPECT_EQ(quality.Level(), got) << asked;
  }
  // The constructor clamps its starting level in the same way, but with no levels at all there is
  // nothing to clamp to, so it throws.
  EXPECT_EQ(QualitySettings(6, 9).Level(), 5);
  EXPECT_THROW(QualitySettings(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::engine
