// The loot-box reward window: a real box opened from the inventory plays to its end and reports
// the mail once; the box waits for an open question; the fly order; taps and the back key by
// state; a window hidden mid-opening starts the next opening from no cells; a picture at the end.

#include "client/ui/hud/loot_box_reward_window.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui::loot_box {
namespace {

using Items = LootBoxRewardWindow::Items;

// Writes down the two mail events as texts in the order they arrive, so a test can compare content
// and order at once.
struct MailRecorder {
  void OnUpdated(const MailStorageUpdatedEvent&) { Heard.push_back("updated"); }
  void OnAdded(const MailStorageAddEvent& e) {
    std::string line = "added from " + e.Source + ":";
    // Two items give a line such as "added from LootBox: ember_blade x1 stone x3".
    for (const auto& item : e.ItemAdded) line += " " + item.Key + " x" + std::to_string(item.Value);
    Heard.push_back(line);
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Heard;
  Lifetime lifetime;
};

class LootBoxRewardWindowTest : public testsupport::UiTest {
 protected:
  // Runs the game on the item UI tests' own definitions, which include "driftwood_box". The
  // recorder is subscribed last, when the window and its texts are in place.
  LootBoxRewardWindowTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    testsupport::AddItemIcons(world, *testsupport::ItemUiDefinitions());
    InstallHints(world);
    InstallLootBoxWindow(world);
    InGameEventManager& events = game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&MailRecorder::OnUpdated>(&mail));
    events.SubscribeTo(BindEventHandler<&MailRecorder::OnAdded>(&mail));
  }
  // The definition is used without a null check, so these definitions have to keep
  // "driftwood_box".
  const LootBoxDef& Box() const {
    return *GameCore::Instance(world)->GetDefinitions()->Get<LootBoxDef>(std::string_view("driftwood_box"));
  }
  // The window shows the list it is given and does not roll the box itself, so tests may pass
  // lists that no box gave. The callback counts finished openings in completed.
  LootBoxRewardWindow& Open(Items items) {
    return LootBoxRewardWindow::Open(world, Box(), std::move(items), [this] { ++completed; });
  }
  // The height the flown cells must end at, read from the window that is now open.
  float MoveToHeight() { return Windows().Get<LootBoxRewardWindow>()->_moveToTransform->Position().y; }

  // A member of the derived fixture, so it is built before the constructor's body subscribes it
  // and destroyed before the base's game.
  MailRecorder mail;
  int completed = 0;
};

// The ids repeat after eight, and the counts rise from 1: three items are wood x1, stone x2 and
// ember_blade x3.
Items SomeItems(int n) {
  Items items;
  const char* ids[] = {"wood", "stone", "ember_blade", "reed_helm", "berry_tonic", "rope", "wood", "stone"};
  for (int i = 0; i < n; ++i) items.push_back({ids[i % 8], i + 1});
  return items;
}

TEST_F(LootBoxRewardWindowTest, ABoxFromTheInventoryPlaysToItsEndAndReportsTheMailOnce) {
  Commands& facade = game.Facade();
  // Empties the inventory so that the box added below lies in slot 0, which is the slot opened.
  for (int slot = 0; slot < static_cast<int>(MemberOf<StoragesModuleCmd>(facade)->GetAllElements(0).size()); ++slot) {
    MemberOf<StoragesModuleCmd>(facade).RemoveAt(0, slot, true);
  }
  MemberOf<StoragesModuleCmd>(facade).Add(0, "driftwood_box", 1, 1, 1.0f);
  const Nullable<LootBoxResult> won = MemberOf<LootBoxModuleSystemCmd>(facade).OpenFromStorage(0, 0);
  // Fatal, because the result is dereferenced from here on: it fills the window and later gives
  // the expected text.
  ASSERT_TRUE(won.has_value());
  ASSERT_FALSE(won->empty());
  EXPECT_TRUE(game.CoresAgree());

  LootBoxRewardWindow& window = Open(*won);
  EXPECT_FALSE(window._chestGo->ActiveSelf()) << "not in the frame it starts";
  Step();
  EXPECT_TRUE(window._chestGo->ActiveSelf()) << "one frame later";
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::ShowingBox);
  RunFor(3.0f);
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::FlyRewards) << "the box took about 2.7 s";
  // Allows half a second for each item and one more to settle: three items get 2.5 s.
  RunFor(0.5f * static_cast<float>(won->size()) + 1.0f);
  ASSERT_EQ(window.State(), LootBoxRewardWindow::AnimStates::Ended);
  EXPECT_TRUE(window._yourRewardGo->ActiveSelf());
  EXPECT_TRUE(window._textClickToClose->Enabled());
  ASSERT_EQ(window.Elements().size(), won->size());
  for (const auto& cell : window.Elements()) EXPECT_NEAR(cell->GetTransform().Position().y, MoveToHeight(), 1.0f);
  std::cout << "the loot-box window at its end: " << SavePicture("loot_box_window_end") << "\n";
  // The items were won before the window opened, but the mail events are held back until it
  // closes.
  EXPECT_TRUE(mail.Heard.empty());

  PressBack();  // the same as a tap
  Step();
  EXPECT_EQ(completed, 1);
  // Closing at the end destroys the window, so the reference window must not be used after this.
  EXPECT_EQ(Windows().Get<LootBoxRewardWindow>(), nullptr) << "destroyed";
  // Built from what the box really gave, so the test does not depend on the outcome of the roll.
  std::string added = "added from LootBox:";
  for (const auto& item : *won) added += " " + item.Key + " x" + std::to_string(item.Value);
  EXPECT_EQ(mail.Heard, (std::vector<std::string>{"updated", added}));
}

// The first row holds up to five cells and flies from its last cell to its first; the cells after
// it follow, again from the last. For 7 items that is 4 to 0, then 6 and 5; for 6 it is 4 to 0,
// then 5.
TEST_F(LootBoxRewardWindowTest, ItemsFlyFromTheLastUpToFiveThenTheFirstRowThenTheRest) {
  EXPECT_EQ(LootBoxRewardWindow::FlyOrder(7), (std::vector<int>{4, 3, 2, 1, 0, 6, 5}));
  EXPECT_EQ(LootBoxRewardWindow::FlyOrder(3), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(LootBoxRewardWindow::FlyOrder(5), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(LootBoxRewardWindow::FlyOrder(6), (std::vector<int>{4, 3, 2, 1, 0, 5}));
  EXPECT_TRUE(LootBoxRewardWindow::FlyOrder(0).empty());

  LootBoxRewardWindow& window = Open(SomeItems(7));
  Step();
  // The tap skips the box, so the five seconds below go to the seven items.
  TapOn(*window._modalBlockerBtn->GetComponent<engine::RectTransform>());
  RunFor(5.0f);
  // Flown() is the order the cells really left in, so the animation is checked along with the
  // function that plans it.
  EXPECT_EQ(window.Flown(), (std::vector<int>{4, 3, 2, 1, 0, 6, 5}));
}

TEST_F(LootBoxRewardWindowTest, TheBoxWaitsHalfASecondAfterAnOpenQuestionCloses) {
  YesNoDialog::Show(world, "Title", "Description", "ok_key");
  ASSERT_TRUE(YesNoDialog::IsActive(world));
  LootBoxRewardWindow& window = Open(SomeItems(2));
  // One second is longer than the half-second delay, so a window that merely waited a fixed time
  // would already show the chest.
  RunFor(1.0f);
  EXPECT_FALSE(window._chestGo->ActiveSelf()) << "held back while the question is open";
  YesNoDialog::DestroyCurrent(world);
  // 0.45 s is just short of the delay and the 0.1 s after it goes just past, which puts the start
  // near half a second after the question closed.
  RunFor(0.45f);
  EXPECT_FALSE(window._chestGo->ActiveSelf());
  RunFor(0.1f);
  EXPECT_TRUE(window._chestGo->ActiveSelf());
}

TEST_F(LootBoxRewardWindowTest, TapsSkipTheBoxAreIgnoredWhileItemsFlyAndCloseAtTheEnd) {
  LootBoxRewardWindow& window = Open(SomeItems(3));
  Step();
  // Well inside the roughly 2.7 s of the box, so it is the tap that moves the window on and not
  // the end of the animation.
  RunFor(0.5f);
  TapOn(*window._modalBlockerBtn->GetComponent<engine::RectTransform>());
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::FlyRewards);
  EXPECT_FALSE(window._chestGo->ActiveSelf());
  RunFor(0.1f);
  // Two taps, so that neither a skip of the flight nor a close after such a skip gets through.
  TapOn(*window._modalBlockerBtn->GetComponent<engine::RectTransform>());
  TapOn(*window._modalBlockerBtn->GetComponent<engine::RectTransform>());
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::FlyRewards);
  EXPECT_EQ(completed, 0);
  RunFor(2.0f);
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::Ended);
  TapOn(*window._modalBlockerBtn->GetComponent<engine::RectTransform>());
  Step();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(mail.Heard.size(), 2u);

  // A state outside the three is refused.
  LootBoxRewardWindow& again = Open(SomeItems(1));
  // Forces a state the window does not reach by itself; the step to the next state must throw and
  // not fall through to one of the three.
  again.SetStateForCheck(static_cast<LootBoxRewardWindow::AnimStates>(7));
  EXPECT_THROW(again.GoToNextStep(), std::out_of_range);
}

TEST_F(LootBoxRewardWindowTest, AWindowHiddenMidOpeningStartsTheNextOpeningFromNoCells) {
  LootBoxRewardWindow& first = Open(SomeItems(4));
  Step();
  TapOn(*first._modalBlockerBtn->GetComponent<engine::RectTransform>());
  RunFor(0.6f);  // two of the four have flown
  // Hiding keeps the window object in the manager, whereas an opening played to its end destroys
  // it.
  Windows().HideAll();  // as the scene loader does
  EXPECT_EQ(mail.Heard.size(), 2u) << "the hidden opening reported its items";

  LootBoxRewardWindow& second = Open(Items{{"ember_blade", 1}, {"stone", 3}});
  EXPECT_EQ(&second, &first) << "the same window, kept by the manager";
  ASSERT_EQ(second.Elements().size(), 2u);
  // Counts the objects under the root as well as the list. No frame has passed since Open, so the
  // old cells must leave the root at once and not at the end of the frame.
  EXPECT_EQ(second._contertRootTransform->GetTransform().ChildCount(), 2u) << "no cell of the last opening";
  Step();
  TapOn(*second._modalBlockerBtn->GetComponent<engine::RectTransform>());
  RunFor(2.0f);
  EXPECT_EQ(second.State(), LootBoxRewardWindow::AnimStates::Ended);
  // The first opening had already flown its cells 3 and 2. A record that was not cleared would
  // still begin with them.
  EXPECT_EQ(second.Flown(), (std::vector<int>{1, 0}));
  for (const auto& cell : second.Elements()) {
    EXPECT_NEAR(cell->GetTransform().Position().y, MoveToHeight(), 1.0f) << "flown to this opening's heights";
  }
  TapOn(*second._modalBlockerBtn->GetComponent<engine::RectTransform>());
  Step();
  // Two events for each of the two openings.
  ASSERT_EQ(mail.Heard.size(), 4u);
  EXPECT_EQ(mail.Heard.back(), "added from LootBox: ember_blade x1 stone x3") << "only what this box gave";
}

// Opening over a window still playing ends the old opening first, so its mail events come before
// the new items replace the list.
TEST_F(LootBoxRewardWindowTest, ABoxOpenedWhileTheLastStillPlaysReportsTheLastOnesItemsFirst) {
  Open(Items{{"wood", 2}});
  Step();
  Open(Items{{"stone", 3}});
  EXPECT_EQ(mail.Heard, (std::vector<std::string>{"updated", "added from LootBox: wood x2"}));
  Windows().HideAll();
  EXPECT_EQ(mail.Heard.back(), "added from LootBox: stone x3");
  EXPECT_EQ(mail.Heard.size(), 4u);
}

// With no items there is nothing to fly, and the window must still get from the box to its end
// without a tap.
TEST_F(LootBoxRewardWindowTest, AnEmptyListPlaysTheBoxThenEndsAndCountsAboveOneShow) {
  LootBoxRewardWindow& window = Open(Items{});
  Step();
  RunFor(3.0f);
  EXPECT_EQ(window.State(), LootBoxRewardWindow::AnimStates::Ended);
  EXPECT_TRUE(window._yourRewardGo->ActiveSelf());

  // Two entries of the same item stay two cells and are not added up. The label is hidden for a
  // count of 1 and shown for 2.
  LootBoxRewardWindow& counted = Open(Items{{"wood", 1}, {"wood", 2}});
  EXPECT_FALSE(counted.Elements()[0]->_count->GetGameObject().ActiveSelf());
  EXPECT_TRUE(counted.Elements()[1]->_count->GetGameObject().ActiveSelf());
  EXPECT_EQ(counted.Elements()[1]->_count->GetText(), "2");
  EXPECT_FALSE(counted.Elements()[0]->_durabilityGo->ActiveSelf()) << "wood has no durability";
  EXPECT_NE(counted.Elements()[0]->GetComponent<HintTouchHandler>(), nullptr) << "a hold shows the item's hint";
}

}  // namespace
}  // namespace cairn::ui::loot_box
