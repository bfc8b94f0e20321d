// The quest window on a game played locally, driven through the real event system: which
// conditions show a check box and how completed texts and counts are marked; the list of taken,
// unrewarded quests by category; a completed quest's look and its claim (both cores agree);
// claiming the last quest closes the window's object; a reward without a definition; the tab bar
// (the weekly tab hidden, the daily one only with the marathon, a tab opening another window of
// the family by key); a picture of the window with a completed quest.

#include "client/ui/quests/quest_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/quests/quest_info_panel.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/client/ui/test_windows.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// A stand-in for the diary, which comes with its own screen.
class DiaryUI final : public test::RecordingWindow<DiaryUI> {};

QuestConditionsConfig Condition(ActionType type, int counter) {
  QuestConditionsConfig condition;
  condition.ActionType = type;
  condition.Counter = counter;
  return condition;
}

TEST(QuestConditionMarks, CheckBoxesStrikeThroughAndLowLine) {
  struct Case {
    ActionType Type;
    int Counter;
    bool CheckBox;
  };
  const Case cases[] = {{ActionType::None, 1, true},           {ActionType::None, 5, true},
                        {ActionType::Travel, 1, true},         {ActionType::Travel, 2, false},
                        {ActionType::IslandEntered, 1, true},  {ActionType::IslandEntered, 2, false},
                        {ActionType::QuestItemFound, 1, true}, {ActionType::QuestItemFound, 3, false},
                        {ActionType::Get, 1, false},           {ActionType::Kill, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(QuestUiHelper::NeedShowCheckBox(Condition(c.Type, c.Counter)), c.CheckBox)
        << static_cast<int>(c.Type) << " of " << c.Counter;
  }
  EXPECT_EQ(QuestUiHelper::StrikeThrough("ab"), "a\xCC\xB6" "b\xCC\xB6");
  EXPECT_EQ(QuestUiHelper::StrikeThrough("\xC3\xA9"), "\xC3\xA9\xCC\xB6") << "a character, not a byte";
  EXPECT_EQ(QuestUiHelper::StrikeThrough(""), "");
  EXPECT_EQ(QuestUiHelper::CombiningLowLine("12"), "\xCC\xB2" "1\xCC\xB2" "2\xCC\xB2");
  EXPECT_EQ(QuestUiHelper::CombiningLowLine(""), "\xCC\xB2");
}

TEST(QuestRewardsForm, ItemsThenExperienceThenCoins) {
  const RewardItems items{{"rope", 2}, {"stone", 1}};
  EXPECT_EQ(QuestInfoPanel::FormRewards(items, 15, 20),
            (QuestRewardList{{"rope", 2}, {"stone", 1}, {"exp", 20}, {"coins", 15}}));
  EXPECT_EQ(QuestInfoPanel::FormRewards(items, 0, 0), (QuestRewardList{{"rope", 2}, {"stone", 1}}));
  EXPECT_EQ(QuestInfoPanel::FormRewards(RewardItems{}, 5, 0), (QuestRewardList{{"coins", 5}}));
}

class QuestWindowTest : public testsupport::UiTest {
 protected:
  QuestWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"quest_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    // The trip's quest a new game also has, made and claimed: the cases start from the first quest.
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::Travel, Nullable<std::string>("driftwood_isle"), 1);
    MemberOf<QuestModuleCmd>(game.Facade()).CollectReward("quest_first_trip", false);
  }
  QuestModuleCmd& Quests() { return MemberOf<QuestModuleCmd>(game.Facade()); }
  bool Flag(QuestParameterType type, const std::string& id) { return Quests()->GetQuestState(type, id); }
  void Store(ActionType type, const std::string& id, int count) {
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(type, Nullable<std::string>(id), count);
    Step();
  }
  // Opened as the view buttons and the inventory's tab open it: by key, through its opener.
  QuestUI& Open() {
    EXPECT_TRUE(OpenWindowByKey(world, window_keys::kQuestUI, "the test"));
    StepFrames(2);
    QuestUI* window = Windows().Get<QuestUI>();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  static std::vector<std::string> Listed(const QuestUI& window) {
    std::vector<std::string> ids;
    for (const auto& element : window.CurrentElements()) {
      if (element && element->Model() != nullptr) ids.push_back(element->Model()->Quest->Id);
    }
    return ids;
  }
  static QuestInfoPanel& Info(QuestUI& window) { return *window._questInfoPanel; }
  static engine::RectTransform& TakeButton(QuestUI& window) {
    return *Info(window)._rewardView->_takeRewardBtn->GetGameObject().GetComponent<engine::RectTransform>();
  }
  QuestGroupToggle* Tab(QuestUI& window, QuestType type) {
    for (const auto& tab : window._toggles->Toggles()) {
      if (tab && tab->QuestType() == type) return tab.Get();
    }
    return nullptr;
  }
};

TEST_F(QuestWindowTest, ListsTheTakenUnrewardedQuestsOfItsTypeByCategoryAndMarksTheSelectedSeen) {
  Quests().TakeQuest("trader_talk");
  Quests().TakeQuest("task_trader_crab_claws");  // a task: not on the quests' tab
  QuestUI& window = Open();
  ASSERT_TRUE(window.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(window.ShownQuestType(), QuestType::Endless);
  std::vector<std::string> listed = Listed(window);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"quest_gather_wood", "trader_talk"}));
  // Both are story quests: the story group shows them, the other group is hidden.
  EXPECT_TRUE(window._elementLayout->GroupOf(QuestCategory::Story)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(window._elementLayout->GroupOf(QuestCategory::None)->GetGameObject().ActiveSelf());
  // The first listed quest is selected, shown in the panel and so marked seen.
  ASSERT_NE(window.CurrentElement(), nullptr);
  const std::string selected = window.CurrentElement()->Model()->Quest->Id;
  EXPECT_EQ(Info(window).Quest()->Id, selected);
  EXPECT_TRUE(Flag(QuestParameterType::IsSeen, selected));

  // A tap on the other element selects it; its conditions show with the bullet and a count.
  QuestListElement* other = nullptr;
  for (const auto& element : window.CurrentElements()) {
    if (element.Get() != window.CurrentElement()) other = element.Get();
  }
  ASSERT_NE(other, nullptr);
  TapOn(*other->GetRectTransform());
  EXPECT_EQ(window.CurrentElement(), other);
  EXPECT_TRUE(Flag(QuestParameterType::IsSeen, other->Model()->Quest->Id));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(QuestWindowTest, ACompletedQuestsClaimPaysItsRewardRemovesItAndTheLastClaimClosesTheWindowsObject) {
  QuestUI& window = Open();
  ASSERT_EQ(Listed(window), (std::vector<std::string>{"quest_gather_wood"}));
  EXPECT_FALSE(TakeButton(window).GetGameObject().ActiveSelf()) << "nothing to claim yet";
  // The wood is gathered while the window is open: the list and the panel follow.
  Store(ActionType::Get, "wood", 20);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "quest_gather_wood"));
  const std::string title = Info(window)._titleLabel->GetText();
  EXPECT_EQ(title.rfind("<size=52><color=#86d66b>Quest completed!</color></size>\n", 0), 0u) << title;
  EXPECT_NE(title.find("Firewood for the Night"), std::string::npos) << title;
  EXPECT_TRUE(window.CurrentElement()->_highLightCompleted->ActiveSelf());
  ASSERT_TRUE(TakeButton(window).GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(Info(window)._rewardView->_inventoryFullBtn->GetGameObject().ActiveSelf());
  // The regular reward applies (no premium): rope, experience, coins; the premium panel locked.
  EXPECT_TRUE(Info(window)._premiumRewardView->_unlockBtn->ActiveSelf());
  SavePicture("quest_window_completed");

  const int ropeBefore = MemberOf<PlayerInventoryModuleCmd>(game.Facade())->Count("rope");
  const std::size_t eventsBefore = windowEvents.size();
  TapOn(TakeButton(window));
  Step();
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, "quest_gather_wood"));
  EXPECT_EQ(MemberOf<PlayerInventoryModuleCmd>(game.Facade())->Count("rope"), ropeBefore + 2);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
  // It was the only quest listed: the window's object is off, with no close event pushed.
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  EXPECT_EQ(windowEvents.size(), eventsBefore);
}

// A premium player sees the premium reward unlocked in place of the regular one and claims it
// there: the premium rope, twice the regular.
TEST_F(QuestWindowTest, APremiumPlayerClaimsThePremiumRewardInPlaceOfTheRegularOne) {
  MemberOf<PremiumModuleCmd>(game.Facade()).PurchaseInternal("premium_trial_free");
  QuestUI& window = Open();
  Store(ActionType::Get, "wood", 20);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "quest_gather_wood"));
  EXPECT_FALSE(Info(window)._rewardView->GetGameObject().ActiveSelf()) << "the regular reward gives way";
  LockableQuestRewardPanel& premium = *Info(window)._premiumRewardView;
  EXPECT_FALSE(premium._unlockBtn->ActiveSelf());
  ASSERT_TRUE(premium._takeRewardBtn->GetGameObject().ActiveInHierarchy());
  const int ropeBefore = MemberOf<PlayerInventoryModuleCmd>(game.Facade())->Count("rope");
  TapOn(*premium._takeRewardBtn->GetComponent<engine::RectTransform>());
  Step();
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, "quest_gather_wood"));
  EXPECT_EQ(MemberOf<PlayerInventoryModuleCmd>(game.Facade())->Count("rope"), ropeBefore + 4);
  EXPECT_TRUE(game.CoresAgree());
}

// With no room for the reward's items the claim is not offered: the full-inventory button
// stands in its place and the reward stays to be taken.
TEST_F(QuestWindowTest, AFullInventoryOffersTheFullButtonInPlaceOfTheClaim) {
  auto& storages = MemberOf<StoragesModuleCmd>(game.Facade());
  for (int i = 0; i < 200 && storages->GetFreeStacksCount(0) > 0; ++i) storages.Add(0, "stone_axe", 1, 0, 1.0f);
  ASSERT_EQ(storages->GetFreeStacksCount(0), 0);
  ASSERT_EQ(MemberOf<PlayerInventoryModuleCmd>(game.Facade())->Count("rope"), 0);
  QuestUI& window = Open();
  Store(ActionType::Get, "wood", 20);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "quest_gather_wood"));
  EXPECT_FALSE(TakeButton(window).GetGameObject().ActiveSelf());
  EXPECT_TRUE(Info(window)._rewardView->_inventoryFullBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(Flag(QuestParameterType::IsRewardTaken, "quest_gather_wood"));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(QuestWindowTest, ClaimingTheSelectedQuestSelectsTheNextListed) {
  Quests().TakeQuest("trader_lagoon_pearl");
  Store(ActionType::QuestItemFound, "lagoon_pearl", 1);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "trader_lagoon_pearl"));
  QuestUI& window = Open();
  for (const auto& element : window.CurrentElements()) {
    if (element->Model()->Quest->Id == "trader_lagoon_pearl") TapOn(*element->GetRectTransform());
  }
  ASSERT_EQ(window.CurrentElement()->Model()->Quest->Id, "trader_lagoon_pearl");
  TapOn(TakeButton(window));
  StepFrames(2);
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, "trader_lagoon_pearl"));
  ASSERT_TRUE(window.GetGameObject().ActiveSelf());
  ASSERT_NE(window.CurrentElement(), nullptr);
  EXPECT_EQ(window.CurrentElement()->Model()->Quest->Id, "quest_gather_wood");
  EXPECT_EQ(Info(window).Quest()->Id, "quest_gather_wood");
  EXPECT_EQ(Listed(window), (std::vector<std::string>{"quest_gather_wood"}));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(QuestWindowTest, ARewardWithoutAnItemDefinitionIsLoggedAndHiddenTheOthersStay) {
  QuestUI& window = Open();
  QuestRewardPanel& panel = *Info(window)._rewardView;
  panel.SetRewards({{"no_such_item", 1}, {"rope", 2}, {"exp", 20}});
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find(", it seems not wrong config"), std::string::npos) << errors.front();
  ASSERT_GE(panel.Elements().size(), 3u);
  EXPECT_FALSE(panel.Elements()[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel.Elements()[1]->GetGameObject().ActiveSelf());
  EXPECT_EQ(panel.Elements()[1]->_countLabel->GetText(), "2");
  EXPECT_TRUE(panel.Elements()[2]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  panel.SetRewards({});
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf()) << "no rewards, no panel";
}

TEST_F(QuestWindowTest, TheTabBarHidesTheWeeklyTabShowsTheDailyWithTheMarathonAndOpensAnotherWindowByKey) {
  test::AddWindowTemplate<DiaryUI>(world, {0.3f, 0.25f, 0.35f, 1});
  WindowTypes::Of(world).Register<DiaryUI>();
  QuestUI& window = Open();
  ASSERT_NE(Tab(window, QuestType::Weekly), nullptr);
  EXPECT_FALSE(Tab(window, QuestType::Weekly)->GetGameObject().ActiveSelf());
  EXPECT_EQ(Tab(window, QuestType::Daily)->GetGameObject().ActiveSelf(),
            MemberOf<DailyQuestsModuleCmd>(game.Facade())->IsMarathonActive());
  EXPECT_TRUE(Tab(window, QuestType::Endless)->IsOn()) << "the quest list on its own type";
  EXPECT_FALSE(Tab(window, QuestType::Diary)->IsOn());

  TapOn(*Tab(window, QuestType::Diary)->GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_FALSE(Windows().IsActive<QuestUI>());
  EXPECT_TRUE(Windows().IsActive<DiaryUI>());
  EXPECT_EQ(std::vector<std::string>(windowEvents.end() - 2, windowEvents.end()),
            (std::vector<std::string>{"close QuestUI", "open DiaryUI"}));

  // A tab of a window not built in this game: the ask is logged naming it, the bar's window closes.
  QuestUI& again = Open();
  TapOn(*Tab(again, QuestType::RewardForOnline)->GetGameObject().GetComponent<engine::RectTransform>());
  Step();
  EXPECT_FALSE(Windows().IsActive<QuestUI>());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("\"RewardForOnlineUI\""), std::string::npos) << errors.front();
}

TEST_F(QuestWindowTest, TheSelectedRewardForOnlineTabShowsNoBadge) {
  world.Statics().Get<RewardForOnlineTime>().InGameTime = 1.0e9f;
  QuestUI& window = Open();
  QuestGroupToggle& online = *Tab(window, QuestType::RewardForOnline);
  const bool rewardWaits = online.IsCounterNeeded();
  online.SetIsOn(true);
  EXPECT_FALSE(online.IsCounterNeeded()) << "never on the selected tab";
  // A selected tab cannot be pressed again.
  const std::size_t eventsBefore = windowEvents.size();
  TapOn(*online.GetGameObject().GetComponent<engine::RectTransform>());
  Step();
  EXPECT_TRUE(Windows().IsActive<QuestUI>());
  EXPECT_EQ(windowEvents.size(), eventsBefore) << ::testing::PrintToString(windowEvents);
  online.SetIsOn(false);
  EXPECT_EQ(online.IsCounterNeeded(), rewardWaits) << "deselected, it checks the rewards again";
}

}  // namespace
}  // namespace cairn::ui
