// The loading scene's news panel over the bundled game's news: it opens once per
// app run, counts down from the constants' timer and closes by itself, reopens with the full
// time, and marks the news read; without news nothing shows.

#include "client/ui/shell/news_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "core/events/logic_events.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/system_news_module_cmd.h"
#include "logic/progression/action_types.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class NewsPanelTest : public testsupport::UiTest {
 protected:
  NewsPanelTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
    InstallShell(world);
  }
  // The panel of a loading scene, then the session start it waits for when it has not come.
  NewsUi& Panel() {
    NewsUi& news = BuildNewsPanel(Windows().SafeTransform());
    StepFrames(1);
    if (!game.Root().IsSessionStarted()) game.Root().GameEvents().PushEvent(RegisterSessionStartEvent{});
    StepFrames(1);
    return news;
  }
  SystemNewsModuleCmd& News() { return MemberOf<SystemNewsModuleCmd>(game.Facade()); }
  int32_t Sessions() { return MemberOf<StatisticModuleCmd>(game.Facade())->GetStatisticCount(ActionType::SessionCount, "sessions"); }
};

TEST_F(NewsPanelTest, UnreadNewsOfALaterSessionOpensCountsDownAndClosesByItself) {
  ASSERT_NE(Sessions(), 1) << "this game is past its first session";
  ASSERT_FALSE(News()->IsRead("news_winter_islands"));
  NewsUi& news = Panel();
  ASSERT_NE(news.CurrentNews(), nullptr);
  EXPECT_EQ(news.CurrentNews()->Id, "news_winter_islands") << "the newest first";
  EXPECT_TRUE(news.IsOpened());
  EXPECT_TRUE(News()->IsRead("news_winter_islands")) << "opening marks it read";
  EXPECT_TRUE(NewsUi::FirstPassed(world));
  EXPECT_FLOAT_EQ(news._displayDurationTime, 3.0f);  // the bundled constants' timer
  RunFor(0.3f, 0.1f);  // 2.7 left, shown as 2
  EXPECT_EQ(news._displayTimeText->GetText(), "Closes in 2");
  SavePicture("news_panel");
  RunFor(3.0f, 0.1f);
  EXPECT_FALSE(news.IsOpened());
  EXPECT_TRUE(news._openNewsContainer->ActiveSelf());

  // Reopened: the full time again; the continue button closes it earlier.
  TapOn(*news._openNewsButton->GetComponent<engine::RectTransform>());
  StepFrames(1);
  EXPECT_TRUE(news.IsOpened());
  EXPECT_GT(news.DurationLeft(), 2.9f);
  TapOn(*news._continueButton->GetComponent<engine::RectTransform>());
  StepFrames(1);
  EXPECT_FALSE(news.IsOpened());

  // A later loading scene of the same run shows nothing.
  NewsUi& later = Panel();
  EXPECT_FALSE(later.IsOpened());
  EXPECT_FALSE(later._openNewsContainer->ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
}

// News already read, and a player's very first session: the panel stays closed with only its
// open button, and in the first session the news counts as read all the same.
class NewsPanelClosedTest : public NewsPanelTest {
 protected:
  void ExpectClosedWithItsOpenButton() {
    NewsUi& news = Panel();
    ASSERT_NE(news.CurrentNews(), nullptr);
    EXPECT_FALSE(news.IsOpened());
    EXPECT_TRUE(news._openNewsContainer->ActiveSelf());
    EXPECT_TRUE(News()->IsRead("news_winter_islands"));
    EXPECT_TRUE(NewsUi::FirstPassed(world));
    EXPECT_TRUE(game.CoresAgree());
  }
};

TEST_F(NewsPanelClosedTest, NewsAlreadyReadLeavesThePanelClosed) {
  News().Read("news_winter_islands");
  ExpectClosedWithItsOpenButton();
}

TEST_F(NewsPanelClosedTest, TheFirstSessionLeavesThePanelClosedAndTheNewsRead) {
  if (Sessions() == 0) {
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  }
  ASSERT_EQ(Sessions(), 1);
  ASSERT_FALSE(News()->IsRead("news_winter_islands"));
  ExpectClosedWithItsOpenButton();
}

}  // namespace
}  // namespace cairn::ui
