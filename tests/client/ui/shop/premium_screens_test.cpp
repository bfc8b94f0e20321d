// The premium screens over the bundled content: entering the global map offers premium once the
// map is in front and calm, the free entry first and the paid one once premium has run; taking
// premium closes the window and the welcome reward's pop-up follows; too few coins ask for the
// shop and send nothing; rewards handed out are summed per reward and take the place of a
// waiting window; the pop-up's "more" cell, its slide-in and its mail button; the status view's
// switch in the frame premium starts; and which distances count as near.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/premium_install.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::premium_screens_test {

// Stand-ins, under their keys, for the global map's screen and the mail, which this test does
// not build.
class GlobalMapUI final : public ui::UiWindow<GlobalMapUI> {
 public:
  // The copy constructor below suppresses the implicit default one, so it is asked for by name;
  // AddComponent, called with no arguments in the fixture, needs it.
  GlobalMapUI() = default;
  GlobalMapUI(const GlobalMapUI& original) : UiWindow(original) {}
};
class MailStorageUI final : public ui::UiWindow<MailStorageUI> {
 public:
  MailStorageUI() = default;
  MailStorageUI(const MailStorageUI& original) : UiWindow(original) {}
};

// Turns the three events into readable lines. Both kinds of view go into one list, so a test can
// check their order as well as their number: a shop view reads "id in the shop", a window view "id
// from source".
struct PremiumHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const PremiumBoughtFromWindow& e) { bought.push_back(e.PremiumShopResId + " from " + e.Source); }
  void OnView(const ViewPremiumWindowEvent& e) { viewed.push_back(e.PremiumShopResId + " from " + e.Source); }
  void OnShopItem(const ViewShopItemEvent& e) { viewed.push_back(e.ShopItemID + " in the shop"); }
  std::vector<std::string> bought;
  std::vector<std::string> viewed;
  // Declared last and therefore destroyed first, while the two lists the handlers write to still
  // exist.
  Lifetime lifetime;
};

// Leaves every test in the global map's scene with no map screen shown. A test that needs the map
// in front shows GlobalMapUI itself, which lets it look at the state before and after that moment.
class PremiumScreensTest : public testsupport::UiTest {
 protected:
  PremiumScreensTest() {
    testsupport::UseEnglishTextsWith(world, "\"premium_fixture_key\": \"\"");
    app.Resources().AddPicture("Atlasses/GameItems/benefit_speed", 64, 64);  // the trial's one benefit icon
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallPremiumWindows(world);
    for (const char* key : {"GlobalMapUI", "MailStorageUI"}) {
      // The lambda copies the pointer, not the text. That holds beyond the loop because both keys
      // are string literals, which live as long as the program.
      app.Resources().AddTemplate(std::string("UI/") + key, [key](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        // Made into a string so that the texts are compared and not the two pointers.
        if (std::string(key) == "GlobalMapUI") {
          root.AddComponent<GlobalMapUI>();
        } else {
          root.AddComponent<MailStorageUI>();
        }
      });
    }
    ui::WindowTypes::Of(world).Register<GlobalMapUI>();
    ui::WindowTypes::Of(world).Register<MailStorageUI>();
    SceneNames::Of(world);
    // The scene's builder is empty: loading it makes the map the current scene without adding any
    // objects to it.
    world.RegisterScene(std::string(SceneNames::GlobalMapScene), [](engine::World&) {});
    world.LoadScene(std::string(SceneNames::GlobalMapScene));
    StepFrames(2);
    InGameEventManager& events = game.Root().GameEvents();
    // The handlers keep the address of heard. As a member it is already built when the
    // constructor's body runs, so it can be bound here.
    events.SubscribeTo(BindEventHandler<&PremiumHeard::On>(&heard));
    events.SubscribeTo(BindEventHandler<&PremiumHeard::OnView>(&heard));
    events.SubscribeTo(BindEventHandler<&PremiumHeard::OnShopItem>(&heard));
  }

  Commands& Cmd() { return game.Facade(); }
  // The constructor above does not call this, so a test that relies on the controller's reactions
  // calls it before the event or press it should react to.
  client::PremiumController& Controller() { return SingletonComponents::Create<client::PremiumController>(world); }
  // Looks the window up on each call and also finds it while it is hidden; the refusal checks read
  // SetUpStopped from a window that has closed.
  ui::PremiumWindow* Window() { return Windows().Get<ui::PremiumWindow>(); }
  bool WindowShown() { return Windows().IsActive<ui::PremiumWindow>(); }
  bool PopUpShown() { return Windows().IsActive<ui::PremiumRewardsPopUp>(); }
  std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "<none>"; }
  // Taps at the button's rectangle, then runs 15 frames so that what the click sets off, such as a
  // window closing or a pop-up following, has happened before the next check.
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(15);
  }
  // Called by the two tests that go through the map's entry, before they enter it. The tests that
  // open the window directly do without it.
  void ReachLevelTwo() { MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(10, ExperienceModule::XPReason::Quest); }
  size_t CommandsRun() { return game.CommandsRun().size(); }

  PremiumHeard heard;
};

TEST_F(PremiumScreensTest, TheMapEntryOffersTheFreeEntryOnceTheMapIsInFrontAndTakingItBringsTheWelcomeReward) {
  ReachLevelTwo();
  client::PremiumController& controller = Controller();
  ASSERT_TRUE(MemberOf<PremiumModuleCmd>(Cmd())->CanShowWindow());
  MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterGlobalMap();
  ASSERT_TRUE(controller.IsWaiting());
  // Nothing may open however many frames pass here: the wait ends with the map screen coming to
  // the front, not with time.
  StepFrames(5);
  EXPECT_FALSE(WindowShown()) << "the map screen is not in front yet";

  Windows().Show<GlobalMapUI>();
  StepFrames(3);
  ASSERT_TRUE(WindowShown());
  EXPECT_FALSE(controller.IsWaiting());
  ui::PremiumWindow& window = *Window();
  // Premium has never run in this game, so the free entry leads and the paid one stands beside it.
  EXPECT_EQ(window._mainPremiumElement->Resource()->Id, "premium_trial_free");
  EXPECT_EQ(window._addPremiumElement->Resource()->Id, "premium_week_coins");
  // Exactly one line: a window opened from the map reports its own view but no shop item view,
  // unlike one opened with the source "shop" in the next test.
  EXPECT_EQ(heard.viewed, std::vector<std::string>{"premium_trial_free from Regular"});
  // The map's show counts for the cooldown: no second offer yet.
  EXPECT_FALSE(MemberOf<PremiumModuleCmd>(Cmd())->CanShowWindow());
  EXPECT_EQ(window._mainPremiumElement->_button->PriceText(), "Free");
  EXPECT_EQ(Text(window._premiumStatus->_label), "Premium is not active");
  EXPECT_EQ(Text(window._premiumStatus->_timer), "");
  // Three benefit lines for the trial's three descriptions.
  std::vector<std::string> lines;
  // Inactive elements are skipped, since the list may hold more of them than the entry has
  // descriptions; for the same reason the size check below asks for at least three.
  for (const auto& line : window.BenefitElements()) {
    if (line->GetGameObject().ActiveSelf()) lines.push_back(Text(line->_description));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Faster travel on the map", "More experience", "Premium quest rewards"}));
  // One icon for three lines: the others have none.
  ASSERT_GE(window.BenefitElements().size(), 3u);
  // The fixture adds a picture for one benefit only. A line without a picture must have its icon
  // switched off, while its text stays.
  EXPECT_TRUE(window.BenefitElements()[0]->_icon->Enabled());
  EXPECT_FALSE(window.BenefitElements()[1]->_icon->Enabled());
  EXPECT_FALSE(window.BenefitElements()[2]->_icon->Enabled());
  std::cout << "the premium window: " << SavePicture("premium_window") << "\n";

  TapButton(*window._mainPremiumElement->_button->Button());
  EXPECT_TRUE(MemberOf<PremiumModuleCmd>(Cmd())->IsActive());
  EXPECT_FALSE(WindowShown()) << "taking premium closes the window";
  EXPECT_EQ(heard.bought, std::vector<std::string>{"premium_trial_free from Regular"});

  // The activation paid the welcome reward: its pop-up, three stones in the first cell.
  StepFrames(3);
  ASSERT_TRUE(PopUpShown());
  ui::PremiumRewardsPopUp& popUp = *Windows().Get<ui::PremiumRewardsPopUp>();
  EXPECT_TRUE(popUp._rewardsElements[0]->GetGameObject().ActiveSelf());
  // The count comes from the reward itself, so this number changes with the bundled definitions.
  EXPECT_EQ(popUp._rewardsElements[0]->_countLabel->GetText(), "3");
  for (size_t i = 1; i < popUp._rewardsElements.size(); ++i) EXPECT_FALSE(popUp._rewardsElements[i]->GetGameObject().ActiveSelf()) << i;
  // Gives the cells time to slide in before the picture is taken and the mail button is tapped.
  RunFor(3.0f);
  std::cout << "the premium rewards pop-up: " << SavePicture("premium_rewards_pop_up") << "\n";
  TapButton(*popUp._mailBtn);
  EXPECT_TRUE(Windows().IsActive<MailStorageUI>()) << "the mail button opens the mail";
  EXPECT_FALSE(PopUpShown());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PremiumScreensTest, AfterPremiumHasRunThePaidEntryIsOfferedAndOnlyTheMapsShowRegistersItsTime) {
  client::PremiumController& controller = Controller();
  // The window opens on a direct request although the map was never entered and no level was
  // gained.
  ASSERT_TRUE(controller.TryShowPremiumWindow("button"));
  StepFrames(2);
  EXPECT_EQ(Window()->_mainPremiumElement->Resource()->Id, "premium_trial_free");
  TapButton(*Window()->_mainPremiumElement->_button->Button());
  ASSERT_TRUE(MemberOf<PremiumModuleCmd>(Cmd())->WasActive());
  // Puts away the pop-up that the welcome reward may have raised, before the loop opens the
  // premium window again.
  Windows().Hide<ui::PremiumRewardsPopUp>();

  // Counted after the purchase, which ran commands of its own. Two later checks compare with this
  // same number, so a step added between them must not run a command.
  const size_t before = CommandsRun();
  for (const char* source : {"Notification", "shop", "button"}) {
    ASSERT_TRUE(controller.TryShowPremiumWindow(source));
    StepFrames(2);
    // The paid entry the player can take: the store's week (this build has no store) is neither
    // the main entry nor shown beside it.
    EXPECT_EQ(Window()->_mainPremiumElement->Resource()->Id, "premium_week_coins") << source;
    EXPECT_FALSE(Window()->_addPremiumElement->GetGameObject().ActiveSelf()) << source;
  }
  EXPECT_EQ(CommandsRun(), before) << "no show but the map's registers its time";

  // The trial, taken once, is refused as a main entry: the window closes and stays closed.
  const auto defs = testsupport::BundledGameDefinitions();
  const PremiumShopResource* coins = nullptr;
  const PremiumShopResource* trial = nullptr;
  const PremiumShopResource* store = nullptr;
  ASSERT_TRUE(defs->TryGetValue(std::string_view("premium_week_coins"), coins));
  ASSERT_TRUE(defs->TryGetValue(std::string_view("premium_trial_free"), trial));
  ASSERT_TRUE(defs->TryGetValue(std::string_view("premium_week_store"), store));
  // The second pass sets its record on a window the first pass has already closed, so it also
  // checks that a refused entry does not bring the window back.
  for (const PremiumShopResource* refused : {trial, store}) {
    Window()->SetParameters(ui::PremiumWindowData{refused, coins, "shop"});
    StepFrames(2);
    EXPECT_TRUE(Window()->SetUpStopped()) << refused->Id;
    EXPECT_FALSE(WindowShown()) << refused->Id;
  }
  ASSERT_TRUE(controller.TryShowPremiumWindow("button"));
  StepFrames(2);
  // The stop belongs to one record and is not lasting: a valid entry given to the same window sets
  // it up as usual.
  EXPECT_FALSE(Window()->SetUpStopped());

  // The shop's own record: both views are reported.
  heard.viewed.clear();
  Window()->SetParameters(ui::PremiumWindowData{coins, nullptr, "shop"});
  // Checked without stepping a frame, so both views must be reported within SetParameters, the
  // shop's first. The sources "Regular" and "banner" in the other tests give only the second line.
  EXPECT_EQ(heard.viewed, (std::vector<std::string>{"premium_week_coins in the shop", "premium_week_coins from shop"}));
  EXPECT_FALSE(Window()->_addPremiumElement->GetGameObject().ActiveSelf()) << "no additional entry";
  // The same paid entry now fills both places. This brings back the additional element, hidden by
  // the record before, so that its button can be tapped.
  Window()->SetParameters(ui::PremiumWindowData{Window()->_mainPremiumElement->Resource(), coins, "shop"});

  // 200 coins wanted and none there: the question for the shop, no command.
  TapButton(*Window()->_addPremiumElement->_button->Button());
  EXPECT_TRUE(ui::YesNoDialog::IsActive(world));
  EXPECT_EQ(CommandsRun(), before);
  // Nothing was bought, so the window stays open behind the question.
  EXPECT_TRUE(WindowShown());
  // The question is taken away so that it does not linger into the last step.
  ui::YesNoDialog::DestroyCurrent(world);
  StepFrames(2);

  // A record without a main entry closes the window.
  Window()->SetParameters(ui::PremiumWindowData{nullptr, coins, "shop"});
  StepFrames(2);
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PremiumScreensTest, OfferChoicePrefersAnEntryWithAnExistingAdditionalEntry) {
  // The entries differ only in id, additional entry and internalPrice, where 0 makes an entry
  // free. The first of each kind is a trap: free_plain names no additional entry and paid_dangling
  // names "gone", which is not in the list. Both must be passed over for a later entry. Each value
  // is itself JSON text inside a string, hence the doubled quotes.
  const auto defs = testsupport::GameDefinitionsFromText(R"([{"TypeName": "CommonModules.PremiumShopResource", "Data": [
    {"id": "\"free_plain\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"\"", "internalPrice": "0", "isInternal": "true"},
    {"id": "\"paid_dangling\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"gone\"", "internalPrice": "50", "isInternal": "true"},
    {"id": "\"free_paired\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"paid_paired\"", "internalPrice": "0", "isInternal": "true"},
    {"id": "\"paid_paired\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"free_plain\"", "internalPrice": "50", "isInternal": "true"}
  ]}])");
  const PremiumShopResource* free = client::PremiumController::TryFindPremiumResource(*defs, true);
  const PremiumShopResource* paid = client::PremiumController::TryFindPremiumResource(*defs, false);
  ASSERT_NE(free, nullptr);
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(free->Id, "free_paired");
  // Its additional entry, free_plain, has none of its own, which does not matter: it is enough
  // that the named entry exists.
  EXPECT_EQ(paid->Id, "paid_paired");

  // With no paired entry at all, one without a partner is still better than none.
  const auto lone = testsupport::GameDefinitionsFromText(R"([{"TypeName": "CommonModules.PremiumShopResource", "Data": [
    {"id": "\"paid_a\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"\"", "internalPrice": "50", "isInternal": "true"},
    {"id": "\"paid_b\"", "inappId": "\"\"", "priceEu": "0.0", "priceRu": "0.0", "discount": "0", "shopType": "3", "shopOrder": "1", "enabled": "true", "imageName": "\"\"", "backgroundSubstrate": "\"\"", "premiumId": "\"p\"", "additionalPremiumResource": "\"\"", "internalPrice": "60", "isInternal": "true"}
  ]}])");
  EXPECT_EQ(client::PremiumController::TryFindPremiumResource(*lone, false)->Id, "paid_a");
  // No free entry gives null and not a paid one in its place, so a caller has to check the result.
  EXPECT_EQ(client::PremiumController::TryFindPremiumResource(*lone, true), nullptr);
}

TEST_F(PremiumScreensTest, RewardsAreSummedPerRewardAndTakeTheWaitingWindowsPlace) {
  ReachLevelTwo();
  client::PremiumController& controller = Controller();
  MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterGlobalMap();
  ASSERT_TRUE(controller.IsWaiting());
  const WithIdItemHashName welcome("premium_welcome"), daily("premium_daily");
  // Traced: daily 1 and daily 1 give 2, welcome stays at 0 and is dropped, which leaves one pair.
  // The controller has its list as soon as PushEvent returns; no frame is stepped.
  game.Root().GameEvents().PushEvent(PremiumRewardsTakenEvent{{{daily, 1}, {welcome, 0}, {daily, 1}}});
  ASSERT_EQ(controller.RewardsToShow().size(), 1u) << "a sum of 0 is left out";
  EXPECT_EQ(controller.RewardsToShow()[0].first->Id, "premium_daily");
  EXPECT_EQ(controller.RewardsToShow()[0].second, 2);
  // A list that comes out empty starts nothing and clears what waited.
  game.Root().GameEvents().PushEvent(PremiumRewardsTakenEvent{{{welcome, 0}}});
  EXPECT_TRUE(controller.RewardsToShow().empty());
  // Had the first list survived, daily would now come to 3. Instead the pop-up below shows 2 for
  // welcome in the first cell and a lone daily in the second.
  game.Root().GameEvents().PushEvent(PremiumRewardsTakenEvent{{{welcome, 2}, {daily, 1}}});

  Windows().Show<GlobalMapUI>();
  StepFrames(3);
  // The controller was waiting to offer premium as well, yet a single window appears when the map
  // comes to the front.
  EXPECT_TRUE(PopUpShown());
  EXPECT_FALSE(WindowShown()) << "the rewards took the window's place";
  ui::PremiumRewardsPopUp& popUp = *Windows().Get<ui::PremiumRewardsPopUp>();
  EXPECT_EQ(popUp._rewardsElements[0]->_countLabel->GetText(), "2");
  EXPECT_EQ(popUp._rewardsElements[1]->_countLabel->GetText(), "") << "a single one shows no number";
  // Showing the rewards used the list up, so a second request finds nothing and returns false.
  EXPECT_FALSE(controller.TryShowRewardsWindow()) << "nothing waits any more";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PremiumScreensTest, TheLastCellStandsForTheRewardsWithoutOneAndTheRowComesBackAfterTheSlideIn) {
  const auto defs = testsupport::BundledGameDefinitions();
  const PremiumReward* reward = defs->GetAll<PremiumReward>().front();
  // Created without being opened, so ShowRewards can be called on it directly, with no slide-in
  // running.
  ui::PremiumRewardsPopUp& popUp = Windows().GetOrCreate<ui::PremiumRewardsPopUp>();
  ASSERT_EQ(popUp._rewardsElements.size(), 4u);
  struct Case {
    int rewards;
    std::vector<bool> shown;
    std::string more;  // the last cell's mark
  };
  // Cells are reused: the "more" mark goes again when the last cell shows a reward.
  for (const Case& c : {Case{6, {true, true, true, true}, "+3"}, Case{4, {true, true, true, true}, ""},
                        Case{2, {true, true, false, false}, ""}}) {
    // The same reward repeated: only the number of entries matters to the cells here. With 6
    // entries, three cells show a reward and the last stands for the rest, so its mark is 6 - 3 =
    // 3 and not 6 - 4. With 4, each entry has its own cell and the mark is empty.
    std::vector<std::pair<const PremiumReward*, int>> rewards(static_cast<size_t>(c.rewards), {reward, 2});
    popUp.ShowRewards(rewards);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(popUp._rewardsElements[i]->GetGameObject().ActiveSelf(), c.shown[i]) << c.rewards << " " << i;
    const auto& more = popUp._rewardsElements[3]->_moreRewardText;
    // With 2 rewards the last cell is inactive, so whatever text its mark holds is not seen and
    // not checked.
    if (c.shown[3]) {
      EXPECT_EQ(more->GetText(), c.more) << c.rewards;
    }
  }

  // One term for each of the three cells, each longer than the one before by the delay of 0.1. The
  // terms are added up, giving 2.7 s, the time the checks below count on.
  EXPECT_FLOAT_EQ(ui::PremiumRewardsPopUp::SlideInTime(3, 0.3f, 0.1f), 0.8f + 0.9f + 1.0f);
  // Both times are set before the window is shown, so that this opening uses them; three rewards
  // are passed to match the sum above.
  popUp._duration = 0.3f;
  popUp._delay = 0.1f;
  Windows().Show(ui::PremiumRewardsPopUpData{{{reward, 1}, {reward, 2}, {reward, 3}}}, true);
  RunFor(0.25f);
  EXPECT_FALSE(popUp._layoutGroup->Enabled()) << "the cells slide on their own";
  // Now at 0.25 + 2.5 = 2.75 s, still short of 2.9 s. The next 0.3 s lead to 3.05 s, just past it,
  // so the two checks enclose the moment the layout returns.
  RunFor(2.5f);
  EXPECT_FALSE(popUp._layoutGroup->Enabled());
  RunFor(0.3f);
  EXPECT_TRUE(popUp._layoutGroup->Enabled()) << "back after 0.2 + 2.7 s";
}

TEST_F(PremiumScreensTest, TheStatusLabelSwitchesInTheFramePremiumStarts) {
  engine::GameObject& object = world.CreateObject("Status");
  auto& rect = object.AddComponent<engine::RectTransform>();
  auto& view = object.AddComponent<ui::PremiumStatusView>();
  // The view is put together by hand, without a template, so both labels must be in place before
  // Setup and SetRunning are called.
  view._label = &ui::Label(ui::Anchored(rect, "State", {0.5f, 0.5f}, {0, 0}, {400, 50}), "Label", 30, engine::TextAnchor::MiddleCenter);
  view._timer = &ui::Label(ui::Anchored(rect, "Timer", {0.5f, 0.5f}, {0, -60}, {400, 50}), "Label", 30, engine::TextAnchor::MiddleCenter);
  view.Setup("active_premium_window_key", "inactive_premium_window_key", "timer_premium_window_key");
  view.SetRunning(true);
  StepFrames(2);
  EXPECT_EQ(Text(view._label), "Premium is not active");
  EXPECT_EQ(Text(view._timer), "");
  // Bought by command with no window involved: the view has to notice the change by itself, and
  // the single frame that follows allows it no delay.
  MemberOf<PremiumModuleCmd>(Cmd()).PurchaseInternal("premium_trial_free");
  StepFrames(1);
  EXPECT_EQ(Text(view._label), "Premium is active");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. The
  // rest of the text is the remaining time, which is left open.
  EXPECT_EQ(Text(view._timer).rfind("Ends in ", 0), 0u) << Text(view._timer);
}

TEST_F(PremiumScreensTest, APremiumButtonAsksForTheWindowWithItsSource) {
  // Called for its effect alone: the controller has to exist before the button asks for the
  // window.
  Controller();
  engine::GameObject& object = world.CreateObject("PremiumButton");
  object.SetActive(false);  // wired as a template is, before it wakes
  auto& shower = object.AddComponent<ui::PremiumShower>();
  engine::Button& button = object.AddComponent<engine::Button>();
  shower._btn = &button;
  shower._source = "banner";
  object.SetActive(true);
  StepFrames(1);
  // Pressed directly and not through TapButton, which aims at a RectTransform; this test adds none
  // to the object.
  button.Press();
  StepFrames(2);
  ASSERT_TRUE(WindowShown());
  EXPECT_EQ(Window()->Parameters().Source, "banner");
  EXPECT_EQ(heard.viewed, std::vector<std::string>{"premium_trial_free from banner"});
  // While the button is inactive it asks for nothing.
  Windows().Hide<ui::PremiumWindow>();
  object.SetActive(false);
  button.Press();
  StepFrames(2);
  // The window was hidden before this press, so finding it still hidden shows that the press asked
  // for nothing.
  EXPECT_FALSE(WindowShown());
}

// A plain test without the fixture, as IsNear is static and needs no world.
TEST(PremiumDanger, AMobIsNearWhenItsDistanceTruncatedIsAtMostThree) {
  struct Case {
    float distance;
    bool near;
  };
  // The fraction is cut off before comparing: 3.9 becomes 3 and is near, 4.0 stays 4 and is not.
  // For distances from 0 up, the real limit is therefore anything below 4.
  for (const Case& c : {Case{0.0f, true}, Case{3.0f, true}, Case{3.9f, true}, Case{4.0f, false}, Case{7.5f, false}})
    EXPECT_EQ(client::PremiumController::IsNear(c.distance), c.near) << c.distance;
}

}  // namespace cairn::premium_screens_test
