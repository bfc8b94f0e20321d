// The dialogue panel over the HUD: a three-line chain from the dialogue module plays line by line
// in real time, the skip button (tapped through the event system) ends a line only inside its
// window, every line is reported once, the HUD is in its dialogue mode meanwhile and returns to
// the mode before, and a chain replaced by another closes without reporting its line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/containers/dictionary.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/survival/dialogue_module.h"
#include "tests/client/ui/hud/enemy_dialogue_content.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

struct PhraseLog {
  void OnPhrase(const OnPhraseCompleted& e) { Heard.push_back(e.PhraseId + (e.IsSkipped ? " skipped" : " timed")); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Heard;
  Lifetime lifetime;
};

class DialogueViewTest : public testsupport::UiTest {
 protected:
  DialogueViewTest() : UiTest(testsupport::PanelAndDialogueDefinitions()) {
    testsupport::UsePanelAndDialogueTexts(world);
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    InstallHud(world, &AddHudWidgets);
    InstallDialogueView(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&PhraseLog::OnPhrase>(&phrases));
    hud = &Windows().Show<HUDView>();
    StepFrames(2);
  }

  DialogueView& View() {
    DialogueView* view = DialogueView::Current(world);
    EXPECT_NE(view, nullptr);
    return *view;
  }
  engine::RectTransform& SkipButton() { return *View()._skipBtn->GetComponent<engine::RectTransform>(); }
  // A chain of its own lines, each shown for its seconds.
  DialogueViewSettings Chain(const std::vector<float>& seconds, int* closes) {
    DialogueViewSettings settings;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      auto line = std::make_shared<DialogueSettings>();
      line->DialogueId = "line" + std::to_string(i + 1);
      line->Title = "Speaker";
      line->Description = "Line " + std::to_string(i + 1);
      line->ShowTime = seconds[i];
      settings.DialogueQueue.push_back(line);
    }
    settings.OnClose = [closes] { ++*closes; };
    return settings;
  }

  HUDView* hud = nullptr;
  PhraseLog phrases;
};

TEST_F(DialogueViewTest, AChainPlaysWithOneLineSkippedByTapAndTheHudInDialogueMode) {
  hud->SetState(HUDViewState::HideInputControls);
  DialogueView::Show(world, "guide");
  ASSERT_TRUE(DialogueView::IsShowing(world));
  EXPECT_EQ(hud->CurrentState(), HUDViewState::OnDialogue);
  EXPECT_EQ(View()._title->GetText(), "Old fisher");
  EXPECT_EQ(View()._text->GetText(), "Ahoy! The tide brought you here.");
  EXPECT_TRUE(View()._iconImage->Enabled()) << "the first line has a portrait";
  EXPECT_EQ(View()._text->Rect().OffsetMin().x, View()._iconImageRect->GetRect().width) << "indented past it";

  // A tap in the first half second does nothing.
  TapOn(SkipButton());
  Step();
  EXPECT_EQ(View().CurrentLine()->DialogueId, "guide_hello");
  // The first line runs out on its own, in real time even with the game paused.
  world.Time().SetTimeScale(0);
  ASSERT_TRUE(RunUntil([&] { return View().CurrentLine()->DialogueId == "guide_path"; }, 400));
  world.Time().SetTimeScale(1);
  EXPECT_EQ(phrases.Heard, (std::vector<std::string>{"guide_hello timed"}));
  EXPECT_TRUE(View()._iconImage->Enabled()) << "the first line's portrait, as its override";
  EXPECT_EQ(View()._title->GetText(), "Old fisher") << "its override name";

  // One second in, the skip button ends the second line.
  RunFor(1.0f);
  const std::string picture = SavePicture("dialogue_view_on_hud");
  TapOn(SkipButton());
  Step();
  EXPECT_EQ(View().CurrentLine()->DialogueId, "guide_bye");
  EXPECT_EQ(View()._text->GetText(), "Mind the crabs.");

  // The last line times out and the panel goes; the HUD returns to the mode from before.
  ASSERT_TRUE(RunUntil([&] { return !DialogueView::IsShowing(world); }, 400));
  EXPECT_EQ(phrases.Heard, (std::vector<std::string>{"guide_hello timed", "guide_path skipped", "guide_bye timed"}));
  EXPECT_EQ(hud->CurrentState(), HUDViewState::HideInputControls);
  StepFrames(2);
  EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

TEST_F(DialogueViewTest, TheSkipButtonWorksOnlyWithHalfASecondShownAndHalfASecondLeft) {
  struct Case {
    float showTime;
    float at;
    bool skippable;
  };
  for (const Case& c : {Case{0.8f, 0.4f, false}, Case{0.8f, 0.6f, false}, Case{3.0f, 0.4f, false},
                        Case{3.0f, 1.5f, true}, Case{3.0f, 2.6f, false}}) {
    int closes = 0;
    DialogueView::Show(world, Chain({c.showTime, 5.0f}, &closes));
    RunFor(c.at);
    EXPECT_EQ(View()._skipBtn->IsInteractable(), c.skippable) << c.showTime << " s line at " << c.at;
    DialogueView::DestroyCurrent(world);
    EXPECT_EQ(closes, 1);
  }
  EXPECT_TRUE(phrases.Heard.empty()) << "a closed chain reports no line";
}

TEST_F(DialogueViewTest, SkipAllReportsEveryRemainingLineAndAReplacedChainClosesUnreported) {
  int firstCloses = 0;
  DialogueView::Show(world, Chain({0.2f, 3.0f, 3.0f}, &firstCloses));
  ASSERT_TRUE(RunUntil([&] { return View().CurrentLine()->DialogueId == "line2"; }, 100));
  DialogueView::SkipAll(world);
  EXPECT_FALSE(DialogueView::IsShowing(world));
  EXPECT_EQ(phrases.Heard, (std::vector<std::string>{"line1 timed", "line2 skipped", "line3 skipped"}));
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Default);

  // A second chain replaces the first on its first line.
  phrases.Heard.clear();
  int a = 0;
  int b = 0;
  DialogueView::Show(world, Chain({3.0f}, &a));
  Step();
  DialogueView::Show(world, Chain({3.0f}, &b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(phrases.Heard.empty());
  EXPECT_EQ(hud->CurrentState(), HUDViewState::OnDialogue);
  EXPECT_EQ(hud->PreviousState(), HUDViewState::Default);
  DialogueView::DestroyCurrent(world);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Default);
}

TEST_F(DialogueViewTest, ShortEmptyAndChainingChainsEndSafely) {
  // A line of 0 s is still on screen for a frame.
  int closes = 0;
  DialogueView::Show(world, Chain({0.0f}, &closes));
  EXPECT_EQ(View().CurrentLine()->DialogueId, "line1");
  EXPECT_FALSE(View()._iconImage->Enabled()) << "a line without a portrait";
  EXPECT_EQ(View()._text->Rect().OffsetMin().x, View()._marginNoIcon.x);
  EXPECT_EQ(View()._title->Rect().OffsetMin().x, View()._marginNoIcon.x);
  ASSERT_TRUE(RunUntil([&] { return !DialogueView::IsShowing(world); }, 5));
  EXPECT_EQ(phrases.Heard, (std::vector<std::string>{"line1 timed"}));

  // An empty chain shows an empty panel and closes at its second frame, reporting nothing.
  phrases.Heard.clear();
  DialogueView::Show(world, Chain({}, &closes));
  EXPECT_TRUE(DialogueView::IsShowing(world));
  StepFrames(2);
  EXPECT_FALSE(DialogueView::IsShowing(world));
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(phrases.Heard.empty());

  // A close action that opens the next chain opens it, once.
  int nextCloses = 0;
  DialogueViewSettings first = Chain({0.1f}, &closes);
  first.OnClose = [&] {
    ++closes;
    DialogueView::Show(world, Chain({3.0f}, &nextCloses));
  };
  DialogueView::Show(world, std::move(first));
  ASSERT_TRUE(RunUntil([&] { return closes == 3; }, 30));
  ASSERT_TRUE(DialogueView::IsShowing(world));
  EXPECT_EQ(nextCloses, 0);
  EXPECT_EQ(hud->CurrentState(), HUDViewState::OnDialogue);
  DialogueView::DestroyCurrent(world);
  EXPECT_EQ(nextCloses, 1);
  EXPECT_EQ(closes, 3);
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Default);

  // An unknown chain opens nothing.
  EXPECT_THROW(DialogueView::Show(world, "no_such_chain"), KeyNotFoundError);
  EXPECT_FALSE(DialogueView::IsShowing(world));
}

}  // namespace
}  // namespace cairn::ui
