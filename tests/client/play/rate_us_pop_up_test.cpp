// The rate-us question through the real input: a fresh showing selects no star, disables rate
// and pulses from the first star; taps select a star and those before it; the wave runs from the
// first unselected star to the last each animation delay; the do-not-show button comes once the
// show count reaches the bundled three; the answers are the rate-us module's commands; the reward
// view's label counts down to 0 and stays there.

#include "client/play/rate_us_pop_up.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/progression/rate_us_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class RateUsPopUpTest : public testsupport::UiTest {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnAnswer(const RateUsEvent& e) { answers.push_back(e.Action + " " + std::to_string(e.Value)); }

 protected:
  RateUsPopUpTest() {
    // The bundled English texts and a plain picture for each item.
    std::ifstream english(testsupport::BundledDataDir() / "Localization" / "en.json");
    world.App().Resources().AddText("Localization/en", std::string(std::istreambuf_iterator<char>(english), {}));
    ui::GameLocalization::Of(world).ChangeLanguage(ui::GameLocalization::LanguageType::en);
    ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
    ui::InstallRateUsPopUp(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&RateUsPopUpTest::OnAnswer>(this));
  }
  // Shown, and the frames its panel takes to come in.
  ui::RateUsPopUp& Open(int frames = 40) {
    ui::RateUsPopUp& popUp = Windows().GetOrCreate<ui::RateUsPopUp>();
    popUp.ShowWithDefault();
    StepFrames(frames);
    return popUp;
  }
  void TapStar(ui::RateUsPopUp& popUp, int index) {
    TapOn(*popUp._stars[static_cast<size_t>(index)]->GetComponent<engine::RectTransform>());
    StepFrames(1);
  }
  std::vector<bool> Lit(ui::RateUsPopUp& popUp) {
    std::vector<bool> lit;
    for (const auto& star : popUp._stars) {
      const engine::Color c = star->GetComponent<engine::Image>()->GetColor();
      lit.push_back(c == popUp._starOnSprite);
    }
    return lit;
  }
  // The stars whose pulse starts over the frames, in order (a pulse is 18 frames, the wave's
  // period 90).
  std::vector<int> Started(ui::RateUsPopUp& popUp, int frames) {
    std::vector<int> started;
    for (int f = 0; f < frames; ++f) {
      const int before = popUp.CurrentStarAnim();
      Step();
      if (popUp.CurrentStarAnim() != before && popUp.CurrentStarAnim() < 5) started.push_back(popUp.CurrentStarAnim());
    }
    return started;
  }

  std::vector<std::string> answers;
  Lifetime lifetime_;
};

TEST_F(RateUsPopUpTest, AFreshShowingSelectsNothingAndTapsSelectAStarAndThoseBefore) {
  ui::RateUsPopUp& popUp = Open(1);
  ASSERT_EQ(popUp._stars.size(), 5u);
  EXPECT_EQ(popUp.RateValue(), 0);
  EXPECT_FALSE(popUp._rateBtn->Interactable());
  EXPECT_EQ(popUp.CurrentStarAnim(), 0) << "the wave starts at the first star";
  EXPECT_TRUE(popUp._stars[0]->IsPlaying());
  EXPECT_EQ(Lit(popUp), std::vector<bool>(5, false));
  StepFrames(39);
  SavePicture("rate_us_pop_up");

  struct Case {
    int tap;
    int rate;
  };
  const Case taps[] = {{0, 1}, {2, 3}, {0, 1}, {4, 5}};
  for (const Case& c : taps) {
    TapStar(popUp, c.tap);
    EXPECT_EQ(popUp.RateValue(), c.rate) << c.tap;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Lit(popUp)[static_cast<size_t>(i)], i < c.rate) << c.tap << " " << i;
    EXPECT_TRUE(popUp._rateBtn->Interactable());
  }
  SavePicture("rate_us_pop_up_five_stars");
}

TEST_F(RateUsPopUpTest, TheWaveRunsFromTheFirstUnselectedStarToTheLast) {
  // The wave began at the show, 40 frames ago, and reached the third star at frame 36.
  ui::RateUsPopUp& popUp = Open();
  TapStar(popUp, 2);
  EXPECT_EQ(Started(popUp, 80), (std::vector<int>{3, 4, 3, 4})) << "on from the third star, then the next wave";

  TapStar(popUp, 4);
  EXPECT_EQ(Started(popUp, 80), std::vector<int>{}) << "with every star selected nothing pulses";

  // Shown again, each star's finished callback still moves the wave on by one star.
  Windows().Hide<ui::RateUsPopUp>();
  StepFrames(2);
  popUp.ShowWithDefault();
  EXPECT_EQ(Started(popUp, 85), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RateUsPopUpTest, TheAnswersAreTheModulesCommandsAndRefusalIsOfferedFromTheThirdShow) {
  std::vector<bool> refusalShown;
  for (int show = 1; show <= 3; ++show) {
    ui::RateUsPopUp& popUp = Open();
    refusalShown.push_back(popUp._dontShowAgainBtn->GetGameObject().ActiveInHierarchy());
    if (show < 3) {
      TapOn(*popUp._remindLaterBtn->GetComponent<engine::RectTransform>());
      StepFrames(60);
      EXPECT_FALSE(Windows().IsActive<ui::RateUsPopUp>());
    }
  }
  EXPECT_EQ(refusalShown, (std::vector<bool>{false, false, true}));
  ui::RateUsPopUp& popUp = *Windows().Get<ui::RateUsPopUp>();
  TapStar(popUp, 1);
  TapOn(*popUp._rateBtn->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_FALSE(popUp.IsWaveRunning());
  EXPECT_TRUE(Windows().IsActive<ui::RateUsPopUp>()) << "the flow closes it";
  TapOn(*popUp._dontShowAgainBtn->GetComponent<engine::RectTransform>());
  StepFrames(60);
  EXPECT_FALSE(Windows().IsActive<ui::RateUsPopUp>());
  EXPECT_EQ(answers, (std::vector<std::string>{"later 0", "later 0", "rate 2", "refuse 0"}));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(RateUsPopUpTest, TheRewardViewCountsTheSecondsDownToZeroAndStays) {
  ui::RateUsPopUp& popUp = Open();
  const GameItemDef* stone = game.Root().GetDefinitions()->Get<GameItemDef>("stone");
  ASSERT_NE(stone, nullptr);
  popUp.SwitchToReward(*stone, 5, 2);
  StepFrames(1);
  EXPECT_FALSE(popUp._contentRoot->ActiveSelf());
  EXPECT_TRUE(popUp._reward->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(popUp._reward->_rewardCount->GetText(), "5");
  std::vector<std::string> shown{popUp._reward->_timerText->GetText()};
  for (int second = 0; second < 4; ++second) {
    StepFrames(60);
    if (shown.back() != popUp._reward->_timerText->GetText()) shown.push_back(popUp._reward->_timerText->GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"To the store in 2", "To the store in 1", "To the store in 0"}));
  SavePicture("rate_us_reward_view");

  popUp._reward->StartTimer(-1);
  StepFrames(60);
  EXPECT_EQ(popUp._reward->_timerText->GetText(), "To the store in 0");
  popUp._reward->StartTimer(0);
  StepFrames(120);
  EXPECT_EQ(popUp._reward->_timerText->GetText(), "To the store in 0");
}

}  // namespace
}  // namespace cairn
