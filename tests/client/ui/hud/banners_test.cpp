// The HUD's banner panel over a game whose banners are the test's, through the real event system:
// pages by weight, highest first, the carousel's advance and its jump back over the wrap, the
// three dots, a page's button opening its window by key (with its text parameter, an unknown
// name logged), the panel sliding with its toggle and staying in while build mode is open, and
// the premium page's countdown.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/hud/banners.h"
#include "client/ui/hud/hud_banners.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::ui {

// Windows a banner opens: one that takes a text parameter and one that does not.
class BannerParamWindow final : public UiWindow<BannerParamWindow>, public IStringParametrizedWindow {
 public:
  BannerParamWindow() = default;
  BannerParamWindow(const BannerParamWindow&) = default;
  void Setup(const std::string& param) override { Param = param; }
  std::string Param;
};
class BannerPlainWindow final : public UiWindow<BannerPlainWindow> {
 public:
  BannerPlainWindow() = default;
  BannerPlainWindow(const BannerPlainWindow&) = default;
};

namespace {

std::string Banner(const std::string& id, int weight, const std::string& window, const std::string& param,
                   bool onMap = true, const std::string& page = "banner_wide", int minLevel = 1) {
  return "{\"id\": \"\\\"" + id + "\\\"\", \"bannerImage\": \"\\\"" + id +
         "_art\\\"\", \"prefabName\": \"\\\"" + page + "\\\"\", \"showOnGm\": \"" + (onMap ? "true" : "false") +
         "\", \"locationIdsToShow\": \"[]\", \"showTime\": \"2.0\", \"weight\": \"" + std::to_string(weight) +
         "\", \"windowToOpen\": \"\\\"" + window + "\\\"\", \"windowShowParam\": \"" +
         (param.empty() ? std::string("null") : "\\\"" + param + "\\\"") + "\", \"characterMinLvl\": \"" +
         std::to_string(minLevel) + "\"}";
}

// The bundled game with the test's banners in place of its own.
std::shared_ptr<Definitions> DefinitionsWithBanners(const std::string& records) {
  std::string text = testsupport::BundledDefinitionsText();
  const std::size_t type = text.find("\"CommonModules.BannerDef\"");
  const std::size_t open = text.find('[', type);
  // The record list's closing bracket stands on its own line.
  const std::size_t end = text.find("\n    ]", open);
  text.replace(open + 1, end - open - 1, records);
  return testsupport::GameDefinitionsFromText(text);
}

std::shared_ptr<Definitions> ThreeBanners() {
  return DefinitionsWithBanners(Banner("b_five", 5, "BannerParamWindow", "coins") + "," +
                                Banner("b_ten", 10, "BannerPlainWindow", "x") + "," +
                                Banner("b_one", 1, "NoSuchWindow", "", false));
}

class BannersTest : public testsupport::UiTest {
 protected:
  explicit BannersTest(std::shared_ptr<Definitions> definitions = ThreeBanners()) : UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world, "\"b_five_key\": \"Five\", \"b_ten_key\": \"Ten\", \"b_one_key\": \"One\", "
                                            "\"b_premium_key\": \"Premium\"");
    WindowTypes::Of(world).Register<BannerParamWindow>();
    WindowTypes::Of(world).Register<BannerPlainWindow>();
    for (const char* name : {"UI/BannerParamWindow", "UI/BannerPlainWindow"}) {
      const bool param = std::string(name) == "UI/BannerParamWindow";
      world.App().Resources().AddTemplate(name, [param](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        if (param) root.AddComponent<BannerParamWindow>();
        else root.AddComponent<BannerPlainWindow>();
      });
    }
    InstallBannerTemplates(world);
    engine::GameObject& hud = world.CreateObject("Hud", &Windows().SafeTransform().GetTransform());
    auto& rect = hud.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    AddHudBanners(hud);
    panel = hud.GetComponentInChildren<BannersPanel>(true);
    carousel = hud.GetComponentInChildren<BannersController>(true);
    dots = hud.GetComponentInChildren<BannersScrollView>(true);
    StepFrames(2);
  }

  // A level-up refreshes the logic's list of available banners.
  void LevelUp() {
    MemberOf<ExperienceModuleCmd>(game.Facade()).AddExp(5, ExperienceModule::XPReason::Quest);
    StepFrames(3);
  }
  std::vector<std::string> PageIds() const {
    std::vector<std::string> ids;
    for (const IBannerView* page : carousel->Pages()) ids.push_back(page->Banner()->Id);
    return ids;
  }
  std::string Current() const {
    return carousel->CurrentView() == nullptr ? std::string() : carousel->CurrentView()->Banner()->Id;
  }
  engine::Button& ButtonOf(const std::string& id) {
    for (IBannerView* page : carousel->Pages()) {
      if (page->Banner()->Id == id) return *dynamic_cast<BannerView*>(page)->_button;
    }
    throw std::logic_error("no page " + id);
  }

  BannersPanel* panel = nullptr;
  BannersController* carousel = nullptr;
  BannersScrollView* dots = nullptr;
};

TEST_F(BannersTest, PagesGoByWeightAndTheCarouselAdvancesThenJumpsBackOverTheWrap) {
  ASSERT_NE(panel, nullptr);
  LevelUp();
  EXPECT_EQ(carousel->BannersCount(), 3);
  EXPECT_FALSE(panel->_container->ActiveSelf()) << "parked beyond the edge, only its toggle shows";
  ASSERT_EQ(PageIds(), (std::vector<std::string>{"b_ten", "b_five", "b_one"}));
  EXPECT_TRUE(dots->_first->GetGameObject().ActiveSelf());
  EXPECT_TRUE(dots->_middle->GetGameObject().ActiveSelf());
  EXPECT_TRUE(dots->_last->GetGameObject().ActiveSelf());
  EXPECT_FALSE(carousel->IsRunning()) << "no banner lists this location, so the panel stays in";

  TapOn(*panel->_switchButton->GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(2);
  ASSERT_TRUE(carousel->IsRunning());
  EXPECT_EQ(Current(), "b_ten");
  EXPECT_EQ(dots->_first->OverrideSprite(), dots->_filledSprite);
  RunFor(2.6f);
  EXPECT_EQ(Current(), "b_five");
  EXPECT_EQ(dots->_middle->OverrideSprite(), dots->_filledSprite);
  EXPECT_EQ(dots->_first->OverrideSprite(), nullptr);
  RunFor(2.6f);
  EXPECT_EQ(Current(), "b_one");
  EXPECT_EQ(dots->_last->OverrideSprite(), dots->_filledSprite);
  std::cout << "the HUD's banner panel: " << SavePicture("hud_banner_panel") << "\n";
  // From the last page back to the first is two pages away: a jump, at once.
  RunFor(2.0f);
  Step();
  EXPECT_EQ(Current(), "b_ten");
  EXPECT_FLOAT_EQ(dots->_scroll->HorizontalNormalizedPosition(), 0.0f);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(BannersTest, APagesButtonOpensItsWindowByKeyWithItsParameterAndAnUnknownNameIsLogged) {
  LevelUp();
  ButtonOf("b_five").OnClick().Invoke();
  ASSERT_TRUE(Windows().IsActive<BannerParamWindow>());
  EXPECT_EQ(Windows().Get<BannerParamWindow>()->Param, "coins");

  ButtonOf("b_one").OnClick().Invoke();
  std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Cant find type NoSuchWindow"), std::string::npos) << errors[0];

  // A window without a text parameter is shown and the parameter dropped, logged.
  ButtonOf("b_ten").OnClick().Invoke();
  EXPECT_TRUE(Windows().IsActive<BannerPlainWindow>());
  errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("BannerPlainWindow"), std::string::npos) << errors[0];
}

TEST_F(BannersTest, ThePanelSlidesAFixedStepAFrameFollowsTheToggleAndStaysInWhileBuildModeIsOpen) {
  LevelUp();
  auto& rect = *panel->GetGameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect.GetAnchoredPosition(), panel->_hiddenPos);
  panel->SwitchOpenHideState();
  ASSERT_TRUE(panel->StateIsForced());
  const float distance = panel->_hiddenPos.x - panel->_shownPos.x;
  const int frames = static_cast<int>(std::ceil(distance / panel->_openHideSpeed));
  // Long frames or short, the same step: it is out after the same number of frames.
  StepFrames(frames - 1, 0.2f);
  EXPECT_NE(rect.GetAnchoredPosition(), panel->_shownPos);
  Step(0.001f);
  EXPECT_EQ(rect.GetAnchoredPosition(), panel->_shownPos);
  EXPECT_TRUE(panel->IsOpened());
  EXPECT_TRUE(panel->_closeIndicator->ActiveSelf());

  InstallBuildingUi(world);
  ASSERT_NE(ShowWindowByKey(world, window_keys::kBuildingUI, "the test"), nullptr);
  StepFrames(frames + 1);
  EXPECT_EQ(rect.GetAnchoredPosition(), panel->_hiddenPos);
  EXPECT_FALSE(panel->IsOpened());
  Windows().Hide(WindowTypes::Of(world).Find(window_keys::kBuildingUI));
  StepFrames(frames + 1);
  EXPECT_EQ(rect.GetAnchoredPosition(), panel->_shownPos) << "back out: the player's choice holds";
  TakeErrors();
}

// A plain banner from the start and a premium one from level 2.
class PremiumBannerTest : public BannersTest {
 protected:
  PremiumBannerTest()
      : BannersTest(DefinitionsWithBanners(Banner("b_five", 5, "BannerPlainWindow", "") + "," +
                                           Banner("b_premium", 10, "BannerPlainWindow", "", true, "banner_premium", 2))) {}
  PremiumBanner* PremiumPage() const {
    for (IBannerView* page : carousel->Pages())
      if (auto* premium = dynamic_cast<PremiumBanner*>(page)) return premium;
    return nullptr;
  }
};

TEST_F(PremiumBannerTest, APremiumPageMadeWhileTheCarouselRunsShowsItsTitleAndCountsPremiumDown) {
  ASSERT_EQ(PageIds(), std::vector<std::string>{"b_five"});
  panel->SwitchOpenHideState();
  StepFrames(2);
  ASSERT_TRUE(carousel->IsRunning());
  LevelUp();
  ASSERT_EQ(PageIds(), (std::vector<std::string>{"b_premium", "b_five"}));
  PremiumBanner* page = PremiumPage();
  ASSERT_NE(page, nullptr) << "the premium template's page";
  EXPECT_EQ(page->_statusView->_label->GetText(), "Premium");
  EXPECT_EQ(page->_statusView->_timer->GetText(), "") << "no premium: an empty timer";

  MemberOf<PremiumModuleCmd>(game.Facade()).PurchaseInternal("premium_trial_free");
  StepFrames(2);
  // Three days of premium, just begun: a day or more shows days and hours.
  EXPECT_EQ(page->_statusView->_timer->GetText(), "2d 23h left");
  // Out, and on to the premium page after the plain one's show time.
  RunFor(3.0f);
  EXPECT_EQ(Current(), "b_premium");
  std::cout << "the HUD's premium banner: " << SavePicture("hud_premium_banner") << "\n";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The panel hidden between a refresh's pages and its view (the HUD leaves for the global map), the
// banners changing meanwhile: shown again, it shows the banners of now.
TEST_F(PremiumBannerTest, ARefreshCutShortByHidingDoesNotKeepTheNextShowingsPagesStale) {
  carousel->Refresh();
  Step();
  ASSERT_TRUE(carousel->IsLocked()) << "between the pages and the view";
  panel->GetGameObject().SetActive(false);
  LevelUp();
  panel->GetGameObject().SetActive(true);
  StepFrames(3);
  EXPECT_EQ(PageIds(), (std::vector<std::string>{"b_premium", "b_five"}));
  EXPECT_FALSE(carousel->IsLocked());
}

}  // namespace
}  // namespace cairn::ui
