// The external offers as a player meets them: the document's offers registered in order with
// one per group; triggers that come before the configuration waits and are replayed after the
// deliveries still pending; the eligibility reasons in order; one pending offer that only a
// strictly higher priority replaces; the pop-up on the calm HUD; free and coin claims (a short
// purse marks nothing) with the rewards in the mail a frame later; the pop-up's reward cells,
// action text and close modes.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/config/remote_config_manager.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/offers/external_offer_config.h"
#include "client/offers/external_offer_system.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/ui_window.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "logic/commerce/conditions/condition_compiler.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_module.h"
#include "core/defs/hashed_id.h"
#include "logic/items/mail_storage_module.h"
#include "tests/support/client/external_offer_document.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::external_offers_test {

// A window with no content of its own. The fixture gives it a template and registers its type, and
// CalmHud shows it over a loaded scene, which is the state the tests need before a queued offer
// opens its pop-up.
class HUDView final : public ui::UiWindow<HUDView> {
 public:
  HUDView() = default;
  HUDView(const HUDView& original) : UiWindow(original) {}
};

// A remote configuration that is ready when the test says so.
class HeldRemoteConfig final : public RemoteConfigManager {
 public:
  HeldRemoteConfig() = default;
  // Copies the base part only. The copy starts with an empty Document and its own unfinished
  // `ready`, so completing the original's does not complete the copy's.
  HeldRemoteConfig(const HeldRemoteConfig& original) : RemoteConfigManager(original) {}
  std::string Document;
  // While no result is set, whoever awaits WaitUntilReady stays suspended. This is how a test
  // keeps the configuration back and looks at what happens before it arrives.
  async::TaskCompletionSource<bool> ready;
  async::Task<bool> WaitUntilReady() override { return ready.GetTask(); }
  // Hands out Document as it stands at the call, so the text has to be in place before `ready`
  // completes. Every key but the offers' own is answered as not configured.
  std::optional<RemoteConfigValue> GetValue(std::string_view key) const override {
    if (key != "external_offers") return std::nullopt;
    return RemoteConfigValue{Document};
  }
};

// One eligibility check as the event reported it. The defaulted equality lets a test compare a
// whole list, and so the order of the checks as well as their results.
struct Check {
  std::string Offer;
  bool Result;
  std::string Reason;
  bool operator==(const Check&) const = default;
};

// Writes down the offer events in the order they arrive. The lifetime is declared last and is
// therefore destroyed first, before the lists that the handlers write to.
struct OffersHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  // A check that passes carries no reason; it is stored as an empty string, which is why passing
  // rows in the tests read {"a", true, ""}.
  void OnCheck(const ExternalOfferCheckEvent& e) { checks.push_back({e.OfferId, e.Result, e.Reason.value_or("")}); }
  // The rewards arrive already formatted as one text, giving for example
  // "welcome_gift:woodx5,stonex1".
  void OnReceived(const ExternalOfferReceivedEvent& e) { received.push_back(e.OfferId + ":" + e.Rewards); }
  void OnClick(const ExternalOfferClaimClickEvent& e) { clicks.push_back(e.OfferId + ":" + e.PriceType); }
  std::vector<Check> checks;
  std::vector<std::string> received;
  std::vector<std::string> clicks;
  Lifetime lifetime;
};

// Runs the offer system over a document that each test supplies. The constructor prepares windows,
// listeners and the configuration object but does not create the system; Start does that, so a
// test can choose its document and when the configuration is ready.
class ExternalOffersTest : public testsupport::UiTest {
 protected:
  ExternalOffersTest() {
    testsupport::UseEnglishTextsWith(world, "\"offers_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallShop(world);
    ui::InstallOfferWindows(world);
    // The HUD's template: anchors from (0,0) to (1,1) stretch it over its whole parent.
    app.Resources().AddTemplate("UI/HUDView", [](engine::GameObject& root) {
      auto& rect = root.AddComponent<engine::RectTransform>();
      rect.SetAnchorMin({0, 0});
      rect.SetAnchorMax({1, 1});
      root.AddComponent<HUDView>();
    });
    ui::WindowTypes::Of(world).Register<HUDView>();
    InGameEventManager& events = game.Root().GameEvents();
    // Subscribed before Start creates the system, so that even its first checks are recorded.
    events.SubscribeTo(BindEventHandler<&OffersHeard::OnCheck>(&heard));
    events.SubscribeTo(BindEventHandler<&OffersHeard::OnReceived>(&heard));
    events.SubscribeTo(BindEventHandler<&OffersHeard::OnClick>(&heard));
    // Exists before the system does. The object belongs to the world; `remote` is only a plain
    // pointer to it.
    remote = &world.CreateObject("RemoteConfig").AddComponent<HeldRemoteConfig>();
  }

  // The system over the document, the configuration ready at once unless held.
  client::ExternalOfferSystem& Start(std::string_view document, bool ready = true) {
    // Set before `ready` completes, because the document may be read as soon as the wait ends.
    remote->Document = std::string(document);
    // With `ready` false the source stays open and the test completes it later through `remote`.
    if (ready) remote->ready.TrySetResult(true);
    client::ExternalOfferSystem& system = SingletonComponents::Create<client::ExternalOfferSystem>(world);
    // The frames let the system take in the configuration, so callers can fire triggers or look up
    // offers directly after Start.
    StepFrames(2);
    return system;
  }
  // The scene is loaded and given its frames before the HUD is shown. Offers queued earlier stay
  // in the pending slot until this has run, so a test picks the moment a pop-up may appear by when
  // it calls this.
  void CalmHud() {
    world.RegisterScene("Location_Home", [](engine::World&) {});
    world.LoadScene("Location_Home");
    StepFrames(2);
    Windows().Show<HUDView>();
    StepFrames(2);
  }
  Commands& Cmd() { return game.Facade(); }
  ExternalOfferModuleCmd& Offers() { return MemberOf<ExternalOfferModuleCmd>(Cmd()); }
  bool PopUpShown() { return Windows().IsActive<ui::ExternalOfferPopUp>(); }
  // Only to be called once PopUpShown is true, since the window is dereferenced without a check.
  ui::ExternalOfferPopUp& PopUp() { return *Windows().Get<ui::ExternalOfferPopUp>(); }
  // The many frames cover what follows a click: the claim, the delivery to the mail and the
  // closing of the pop-up, all of which the tests check right after the tap.
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(30);
  }
  // The mail's entries: "item x count" each.
  std::vector<std::string> Mail() {
    // Flattens all mails into one list in storage order, so a comparison also shows whether two
    // stacks of one item were merged. Items appear by the number of their hashed name, not by the
    // name.
    std::vector<std::string> entries;
    for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems()) {
      for (const MailItem& item : mail.Items) entries.push_back(std::to_string(item.Key.Value) + "x" + std::to_string(item.Value));
    }
    return entries;
  }
  // Builds the same text as Mail() from a readable name: Entry("wood", 3) is the hash value of
  // "wood" followed by "x3".
  static std::string Entry(const std::string& item, int count) { return std::to_string(GameItemHashName(item).Value) + "x" + std::to_string(count); }
  // Id and priority in registration order, such as "a@9". The priority tells which of two entries
  // with the same id is in force.
  std::vector<std::string> Ids(const client::ExternalOfferSystem& system) {
    std::vector<std::string> ids;
    for (const ExternalOfferModel* offer : system.Offers()) ids.push_back(*offer->Id() + "@" + std::to_string(offer->Priority()));
    return ids;
  }
  // `step` only labels the failure message, which matters in tests that call this more than once.
  void ExpectCoresAgree(const std::string& step) {
    EXPECT_TRUE(game.Failures().empty()) << step;
    EXPECT_TRUE(game.CoresAgree()) << step;
  }

  OffersHeard heard;
  HeldRemoteConfig* remote = nullptr;
};

TEST_F(ExternalOffersTest, OffersRegisterInDocumentOrderOnePerGroupAndEarlyTriggersReplayAfterPendingDeliveries) {
  // The document is built around clashes. "d" loses group "g" to "a"; "b" is disabled and so does
  // not use up group "h", which leaves it to "c"; and "a" comes again at the end with priority 9
  // and no group.
  client::ExternalOfferSystem& system = Start(R"json({"Offers":[
    {"Id":"a","Group":"g","PrefabId":"default","Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t"]},
    {"Id":"b","Group":"h","Enabled":false},
    {"Id":"c","Group":"h","PrefabId":"default","Rewards":[{"Id":"stone","Amount":1}]},
    {"Id":"d","Group":"g"},
    {"Id":"gift","PrefabId":"default","Condition":"!IsOfferClaimed(\"gift\") && tutorialCompleted",
     "Rewards":[{"Id":"wood","Amount":3}],"Triggers":["t"]},
    {"Id":"a","PrefabId":"default","Priority":9,"Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t"]}]})json",
                                              false);
  // Before the configuration: triggers wait, and the tutorial's end counts at once.
  system.Dispatcher().Fire("t");
  // The event reaches the offers as the trigger "tutorial_completed", which joins the waiting list
  // behind "t".
  game.Root().GameEvents().PushEvent(TutorialAnalyticsFullCompletedEvent{});
  StepFrames(1);
  EXPECT_EQ(system.PendingTriggers(), (std::vector<std::string>{"t", "tutorial_completed"}));
  EXPECT_FALSE(system.IsConfigApplied());
  // Nothing can be delivered yet, as delivery needs the registered offer for its rewards. The mark
  // has to outlast the wait for the configuration.
  Offers().MarkPurchased("gift");  // bought in an earlier run, not delivered yet
  StepFrames(2);
  EXPECT_TRUE(Mail().empty()) << "no offer is registered to deliver it";

  remote->ready.TrySetResult(true);
  StepFrames(3);
  ASSERT_TRUE(system.IsConfigApplied());
  // The last entry's content wins, hence priority 9, but it sits where the first "a" stood. "d"
  // stays out although the later "a" names no group.
  EXPECT_EQ(Ids(system), (std::vector<std::string>{"a@9", "c@0", "gift@0"})) << "a repeated id keeps the first one's place";
  EXPECT_TRUE(system.PendingTriggers().empty());
  EXPECT_TRUE(Offers()->IsOfferClaimed("gift"));
  EXPECT_EQ(Mail(), (std::vector<std::string>{Entry("wood", 3)}));
  // The replay came after the delivery: the gift no longer passes its condition.
  EXPECT_EQ(heard.checks, (std::vector<Check>{{"a", true, ""}, {"gift", false, "condition_failed"}}));
  // "tutorial_completed" was replayed too, but no offer lists it, so it added no check. "a" is the
  // one offer that passed and takes the slot.
  ASSERT_NE(system.PendingOffer(), nullptr);
  EXPECT_EQ(*system.PendingOffer()->Id(), "a");
  ExpectCoresAgree("applied");
}

TEST_F(ExternalOffersTest, EachMatchedOfferIsCheckedInOrderAndOnlyAStrictlyHigherPriorityTakesThePendingSlot) {
  // The first three offers fail for one reason each. "coins_only" has no rewards either, yet
  // passes where "empty" fails: the difference is its price. "untriggered" has the highest
  // priority but lists no trigger, so it is never checked and never competes.
  client::ExternalOfferSystem& system = Start(R"json({"Offers":[
    {"Id":"low_level","PrefabId":"default","Condition":"playerLevel > 50","Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t"]},
    {"Id":"empty","PrefabId":"default","Triggers":["t"]},
    {"Id":"no_template","PrefabId":"nowhere","Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t"]},
    {"Id":"first5","PrefabId":"default","Priority":5,"Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t"]},
    {"Id":"second5","PrefabId":"default","Priority":5,"Rewards":[{"Id":"wood","Amount":1}],"Triggers":["t","u"]},
    {"Id":"coins_only","PrefabId":"default","Price":{"Type":"Imperials","Data":{"amount":3}},"Triggers":["t"]},
    {"Id":"six","PrefabId":"default","Priority":6,"Rewards":[{"Id":"wood","Amount":1}],"Triggers":["v"]},
    {"Id":"untriggered","PrefabId":"default","Priority":99,"Rewards":[{"Id":"wood","Amount":1}]}]})json");
  // The checks run inside Fire: the results are read on the next line without stepping a frame.
  system.Dispatcher().Fire("t");
  EXPECT_EQ(heard.checks, (std::vector<Check>{{"low_level", false, "condition_failed"},
                                              {"empty", false, "no_rewards"},
                                              {"no_template", false, "prefab_not_found"},
                                              {"first5", true, ""},
                                              {"second5", true, ""},
                                              {"coins_only", true, ""}}));
  ASSERT_NE(system.PendingOffer(), nullptr);
  // "second5" ties at 5 and "coins_only" has the default 0, so neither is strictly above the offer
  // already in the slot.
  EXPECT_EQ(*system.PendingOffer()->Id(), "first5") << "on equal priority the earlier offer";

  // Traced against the slot: "u" brings priority 5 against 5 and changes nothing, "v" brings 6
  // against 5 and replaces it, and "t" again brings at most 5 against 6.
  const struct {
    const char* Trigger;
    const char* Pending;
  } steps[] = {{"u", "first5"}, {"v", "six"}, {"t", "six"}};
  for (const auto& step : steps) {
    system.Dispatcher().Fire(step.Trigger);
    EXPECT_EQ(*system.PendingOffer()->Id(), step.Pending) << step.Trigger;
  }
  EXPECT_FALSE(PopUpShown()) << "no calm screen yet";

  // Shown; while it is open triggers are still checked but queue nothing.
  CalmHud();
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60));
  EXPECT_EQ(*PopUp().Offer()->Id(), "six");
  // Showing an offer empties the slot. Without that it would be queued once more behind its own
  // pop-up.
  EXPECT_EQ(system.PendingOffer(), nullptr);
  std::string reason;
  EXPECT_FALSE(system.IsCanShowOffer(*system.FindOffer("six"), reason));
  EXPECT_EQ(reason, "already_active");
  // Drops the earlier results so that the next comparison sees this one trigger alone.
  heard.checks.clear();
  system.Dispatcher().Fire("v");
  EXPECT_EQ(heard.checks, (std::vector<Check>{{"six", false, "already_active"}}));
  system.Dispatcher().Fire("u");
  EXPECT_EQ(system.PendingOffer(), nullptr) << "another offer is being shown";
  ExpectCoresAgree("queued");
}

TEST_F(ExternalOffersTest, AQueuedOfferThatStopsBeingEligibleIsDroppedUnshown) {
  // The condition holds when the trigger fires and stops holding once the offer is claimed, so
  // passing the check at queueing is not enough: eligibility is tested again before showing.
  client::ExternalOfferSystem& system = Start(R"json({"Offers":[
    {"Id":"once","PrefabId":"default","Condition":"!IsOfferClaimed(\"once\")","Rewards":[{"Id":"wood","Amount":1}],
     "Triggers":["t"]}]})json");
  system.Dispatcher().Fire("t");
  ASSERT_NE(system.PendingOffer(), nullptr);
  // Claimed by command, without the pop-up, while the offer sits in the slot.
  Offers().ClaimOffer("once");
  CalmHud();
  StepFrames(20);
  EXPECT_FALSE(PopUpShown());
  // The empty slot tells a dropped offer from one that is merely still waiting for its turn.
  EXPECT_EQ(system.PendingOffer(), nullptr);
  ExpectCoresAgree("dropped");
}

TEST_F(ExternalOffersTest, AFreeOfferOnTheCalmHudIsClaimedAndItsRewardsReachTheMailAsEntriesOfTheirOwn) {
  client::ExternalOfferSystem& system = Start(testsupport::kExternalOffersDocument);
  // Two wood lie in the mail before the claim. If the reward were stacked onto them the list below
  // would show one entry of 7 instead of entries of 2 and 5.
  MemberOf<MailStorageModuleCmd>(Cmd()).AddItem(MailItemRequest{"wood", 2}, "external_offer", false, MailStorageModule::Unlimited, false);
  game.Root().GameEvents().PushEvent(SessionStartEvent{});
  // The offer has been triggered by now, so these frames show that it is held back for want of a
  // calm screen.
  StepFrames(10);
  EXPECT_FALSE(PopUpShown()) << "no game scene yet";
  CalmHud();
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60));
  StepFrames(20);
  ui::ExternalOfferPopUp& popUp = PopUp();
  EXPECT_EQ(*popUp.Offer()->Id(), "welcome_gift");
  EXPECT_EQ(popUp._titleText->GetText(), "A welcome gift");
  EXPECT_EQ(popUp._descriptionText->GetText(), "Wood and stone to start your camp");
  EXPECT_EQ(popUp._actionBtnText->GetText(), "Take it");
  EXPECT_TRUE(popUp._closeBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popUp._discountObject->ActiveSelf());
  // The template has three cells and the offer two rewards, so the last cell must be hidden.
  ASSERT_EQ(popUp._rewardElements.size(), 3u);
  EXPECT_EQ(popUp._rewardElements[0]->_countLabel->GetText(), "5");
  EXPECT_EQ(popUp._rewardElements[1]->_countLabel->GetText(), "") << "an amount of one shows no number";
  EXPECT_FALSE(popUp._rewardElements[2]->GetGameObject().ActiveSelf());
  EXPECT_EQ(popUp._rewardNames[0]->GetText(), "Wood");
  std::cout << "the external offer: " << SavePicture("external_offer_pop_up") << "\n";

  TapButton(*popUp._actionBtn);
  EXPECT_FALSE(PopUpShown());
  EXPECT_TRUE(Offers()->IsOfferClaimed("welcome_gift"));
  EXPECT_FALSE(Offers()->IsOfferPending("welcome_gift"));
  EXPECT_EQ(Mail(), (std::vector<std::string>{Entry("wood", 2), Entry("wood", 5), Entry("stone", 1)}))
      << "each plain reward a new entry, whatever the mail holds";
  EXPECT_EQ(heard.clicks, (std::vector<std::string>{"welcome_gift:Free"}));
  EXPECT_EQ(heard.received, (std::vector<std::string>{"welcome_gift:woodx5,stonex1"}));

  // The same trigger is fired once more to show that a claimed gift fails its own condition and is
  // not offered twice.
  heard.checks.clear();
  system.Dispatcher().Fire("game_started");
  EXPECT_EQ(heard.checks, (std::vector<Check>{{"welcome_gift", false, "condition_failed"}}));
  ExpectCoresAgree("claimed");
}

TEST_F(ExternalOffersTest, ACoinOfferStaysOpenShortOfCoinsMarkingNothingThenIsBoughtAndUnpacksItsCrate) {
  Start(testsupport::kExternalOffersDocument);
  CalmHud();
  game.Root().GameEvents().PushEvent(TutorialAnalyticsFullCompletedEvent{});
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60));
  StepFrames(20);
  ui::ExternalOfferPopUp& popUp = PopUp();
  ASSERT_EQ(*popUp.Offer()->Id(), "builder_bundle");
  EXPECT_EQ(popUp._actionBtnText->GetText(), "40");
  EXPECT_FALSE(popUp._closeBtn->GetGameObject().ActiveSelf()) << "no way out but the claim";
  EXPECT_EQ(popUp._rewardNames[1]->GetText(), "Driftwood crate");

  // Ten coins left: short of the forty.
  auto& money = MemberOf<MoneyModuleCmd>(Cmd());
  // Spends everything but ten, whatever the starting balance is, so the test does not depend on
  // it.
  ASSERT_TRUE(money.SpendMoney(static_cast<uint32_t>(money->GetMoneyAmount() - 10)));
  TapButton(*popUp._actionBtn);
  PressBack();
  StepFrames(20);
  EXPECT_TRUE(PopUpShown()) << "short of coins, and the back key does not close it";
  // The button was hidden at first. A refused payment reveals it, as otherwise a player without
  // the coins would be stuck in the pop-up.
  EXPECT_TRUE(popUp._closeBtn->GetGameObject().ActiveSelf()) << "but its close button now lets the player go";
  // Neither mark may be set by the refused tap: a pending one would deliver unpaid rewards, and a
  // claimed one would block the later purchase.
  EXPECT_FALSE(Offers()->IsOfferPending("builder_bundle"));
  EXPECT_FALSE(Offers()->IsOfferClaimed("builder_bundle"));
  EXPECT_TRUE(Mail().empty());

  EXPECT_EQ(money->GetMoneyAmount(), 10);
  // 10 + 30 is exactly the price of 40, so this also covers the edge where the purse just suffices
  // and ends at 0.
  money.AddMoney(30);
  TapButton(*popUp._actionBtn);
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(money->GetMoneyAmount(), 0);
  EXPECT_TRUE(Offers()->IsOfferClaimed("builder_bundle"));
  const std::vector<std::string> mail = Mail();
  // What the crate yields is not fixed here, so only its presence is required. The planks are a
  // plain reward and come first.
  ASSERT_GE(mail.size(), 2u) << "the planks and at least one of the crate's finds";
  EXPECT_EQ(mail.front(), Entry("plank", 10));
  // The refused tap counts as a click too, hence two clicks but one receipt.
  EXPECT_EQ(heard.clicks, (std::vector<std::string>{"builder_bundle:Imperials", "builder_bundle:Imperials"}));
  EXPECT_EQ(heard.received.size(), 1u);
  ExpectCoresAgree("bought");

  // Bought again while a delivery of it still waits: marking it would deliver nothing, so it is
  // not paid.
  const ExternalOfferModel* bundle = popUp.Offer();
  ASSERT_NE(bundle, nullptr);
  // The purse again holds the full price, so the refusal below can only come from the waiting
  // delivery and not from a lack of coins.
  money.AddMoney(40);
  Offers().MarkPurchased("builder_bundle");
  EXPECT_FALSE(client::ExternalOfferSystem::Instance(world).TryClaimImperialsOffer(*bundle));
  EXPECT_EQ(money->GetMoneyAmount(), 40);
  // Lets the marked purchase go through before the cores are compared.
  StepFrames(3);
  ExpectCoresAgree("pending");
}

// Without a store (the desktop's case): an offer only a store sells is not shown (its price
// would buy nothing). A pop-up given such an offer anyway never buys its entry for coins in the store's
// place: the click is reported and the close button lets the player go. The delivery of a store
// purchase is unchanged: the entry's purchase event still closes the pop-up as received.
TEST_F(ExternalOffersTest, AnInAppOfferIsNotShownWithoutAStoreAndItsPopUpNeverBuysItsEntryForCoins) {
  // "pouch_deal" tests the system's refusal. "wood_deal" is never triggered; it is handed to a
  // pop-up directly, and its close mode "None" makes the later appearance of the close button
  // meaningful.
  client::ExternalOfferSystem& system = Start(R"json({"Offers":[
    {"Id":"pouch_deal","PrefabId":"default","Price":{"Type":"InApp","Data":{"shopResourceId":"shop_coin_pouch"}},
     "CloseMode":"Show","Rewards":[{"Id":"wood","Amount":2}],"Triggers":["t"]},
    {"Id":"wood_deal","PrefabId":"default","Price":{"Type":"InApp","Data":{"shopResourceId":"shop_wood_bundle"}},
     "CloseMode":"None","Rewards":[{"Id":"wood","Amount":2}],"Triggers":["u"]}]})json");
  CalmHud();
  heard.checks.clear();
  system.Dispatcher().Fire("t");
  // As many frames as other tests allow a pop-up to appear in, so its absence is not just a matter
  // of too short a wait.
  StepFrames(60);
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(heard.checks, (std::vector<Check>{{"pouch_deal", false, "no_store"}}));

  // An in-app offer whose entry is sold for coins, shown without a close button.
  const ExternalOfferModel* wood = nullptr;
  for (const ExternalOfferModel* offer : system.Offers())
    if (*offer->Id() == "wood_deal") wood = offer;
  ASSERT_NE(wood, nullptr);
  // The window's name is "ExternalOffer_" followed by the offer's PrefabId. Opening it here goes
  // round the eligibility check, which would answer "no_store".
  ui::ExternalOfferPopUp* popUp = Windows().ShowInstance<ui::ExternalOfferPopUp>("ExternalOffer_default");
  ASSERT_NE(popUp, nullptr);
  (void)popUp->Setup(*wood);
  StepFrames(20);
  EXPECT_FALSE(popUp->_closeBtn->GetGameObject().ActiveSelf());
  // Taken just before the tap, as the test cares about the difference and not about the balance
  // itself.
  const int64_t coins = MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount();
  TapButton(*popUp->_actionBtn);
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(), coins) << "no silent coin purchase";
  // The entry's own counter is checked beside the coins, so a purchase made for nothing would be
  // noticed too.
  EXPECT_EQ(MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData("shop_wood_bundle")->PurchaseTimes, 0);
  EXPECT_EQ(heard.clicks, (std::vector<std::string>{"wood_deal:InApp"}));
  EXPECT_TRUE(popUp->_closeBtn->GetGameObject().ActiveSelf()) << "a way out";

  // The entry's purchase (as a store's would be delivered) closes it as received.
  PurchaseElementEvent bought;
  // The pop-up matches the purchase by this id, the same as the offer's shopResourceId; the rest
  // of the event can stay at its defaults.
  bought.Resource.Id = "shop_wood_bundle";
  game.Root().GameEvents().PushEvent(bought);
  StepFrames(30);
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(heard.received, (std::vector<std::string>{"wood_deal:woodx2"}));
  ExpectCoresAgree("in-app");
}

TEST_F(ExternalOffersTest, ThePopUpsCellsStandForTheRewardsThatDoNotFitAndItsCloseButtonFollowsTheCloseMode) {
  // No offers of its own, so nothing but the test opens a pop-up.
  Start(R"json({"Offers":[]})json");
  CalmHud();
  // Makes an offer of the first `rewards` items with amounts 1, 2, 3 and so on. At most five may
  // be asked for, the length of `items`. The caller keeps the returned model alive while a pop-up
  // shows it.
  const auto offerOf = [](int rewards, ExternalOfferCloseMode mode) {
    ExternalOfferConfig config;
    config.Id = "test_offer";
    config.CloseMode = mode;
    const char* items[] = {"wood", "stone", "rope", "plank", "clay"};
    // The reward list is optional and must be created before anything can be pushed into it.
    config.Rewards.emplace();
    for (int k = 0; k < rewards; ++k) config.Rewards->push_back({items[k], k + 1, false, false});
    return std::make_unique<ExternalOfferModel>(config);
  };
  struct Case {
    const char* Template;
    int Rewards;
    std::vector<std::string> Counts;  // per cell: its count, "+N" for the rest, "-" hidden
  };
  // With 5 rewards in three cells, two show themselves and the last stands for 5 - 2 = 3, "+3".
  // The first count is empty because its amount is 1. The single cell keeps its own reward and
  // does not turn into a "+N" for the other two.
  const Case cases[] = {
      {"default", 5, {"", "2", "+3"}},
      {"default", 2, {"", "2", "-"}},
      {"single", 3, {""}},
  };
  for (const Case& c : cases) {
    const auto offer = offerOf(c.Rewards, ExternalOfferCloseMode::Show);
    ui::ExternalOfferPopUp* popUp = Windows().ShowInstance<ui::ExternalOfferPopUp>(std::string("ExternalOffer_") + c.Template);
    ASSERT_NE(popUp, nullptr);
    (void)popUp->Setup(*offer);
    StepFrames(2);
    std::vector<std::string> counts;
    for (const auto& cell : popUp->_rewardElements) {
      // Visibility is tested first, as the texts of a hidden cell mean nothing. A fully
      // transparent item image then marks the cell that stands for the rest.
      if (!cell->GetGameObject().ActiveSelf()) {
        counts.push_back("-");
      } else if (cell->_itemImg->GetColor().a == 0.0f) {
        counts.push_back(cell->_moreRewardText->GetText());
      } else {
        counts.push_back(cell->_countLabel->GetText());
      }
    }
    EXPECT_EQ(counts, c.Counts) << c.Template << " " << c.Rewards;
    // Closed by calling the handler, and given frames to go away, before the next case opens
    // another instance.
    popUp->HandleCloseButton();
    StepFrames(30);
  }

  // After 3 s of real time, with the game's time stopped.
  const auto timed = offerOf(1, ExternalOfferCloseMode::Timeout);
  ui::ExternalOfferPopUp& popUp = *Windows().ShowInstance<ui::ExternalOfferPopUp>("ExternalOffer_default");
  // The task is kept rather than dropped because its completion is what the end of the test
  // checks.
  async::Task<void> closed = popUp.Setup(*timed);
  // With game time at a standstill, a countdown in scaled time would never end and the button
  // would stay hidden.
  world.Time().SetTimeScale(0.0f);
  // At 60 frames a second this is 2 s, still short of the timeout. The 65 frames below bring it to
  // 185, just past 3 s.
  StepFrames(60 * 2);
  EXPECT_FALSE(popUp._closeBtn->GetGameObject().ActiveSelf());
  StepFrames(60 * 1 + 5);
  EXPECT_TRUE(popUp._closeBtn->GetGameObject().ActiveSelf());
  // Restored before the tap, so the closing runs at normal speed.
  world.Time().SetTimeScale(1.0f);
  // The timeout only reveals the button. The pop-up itself stays until the player closes it.
  EXPECT_FALSE(closed.IsCompleted());
  TapButton(*popUp._closeBtn);
  EXPECT_TRUE(closed.IsCompleted()) << "the pop-up's task ends with it";
}

TEST_F(ExternalOffersTest, DateConditionsCompareTheInstantsTheirTextsName) {
  client::ExternalOfferSystem& system = Start(R"json({"Offers":[]})json");
  // The world's clock reads 2025-06-15 09:30 UTC and a few frames.
  const struct {
    const char* Condition;
    bool Holds;
  } cases[] = {
      {"IsDateInRange(\"2025-06-15T11:00:00+02:00\", \"2025-06-15T11:31:00+02:00\")", true},
      {"IsDateInRange(\"2025-06-15T09:31:00\", \"2025-06-16\")", false},
      {"IsDateInRange(\"2025-06-15\", \"2025-06-15 09:31:00Z\")", true},
      {"IsDateInRange(\"2025-06-15T05:00:00-04:00\", \"2025-06-15T06:00:00-04:00\")", true},
      {"IsInstallDateInRange(\"2025-06-15T09:30:00Z\", \"2025-06-15T09:31:00Z\")", true},
      {"IsInstallDateInRange(\"2025-06-16\", \"2026-01-01\")", false},
  };
  // Offsets are converted before comparing: 11:00+02:00 to 11:31+02:00 is 09:00 to 09:31 UTC and
  // holds 09:30, and 05:00-04:00 is 09:00 UTC. A text without an offset counts as UTC and a bare
  // date as its midnight, so a range from 09:31:00 has not begun yet.
  for (const auto& c : cases) {
    EXPECT_EQ(system.Environment().Execute(conditions::ConditionCompiler::Compile(c.Condition)), c.Holds) << c.Condition;
  }
  // Shows that none of the formats above logged an error, so the single one counted below belongs
  // to the bad bound.
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_FALSE(system.Environment().Execute(conditions::ConditionCompiler::Compile("IsDateInRange(1, \"2026-01-01\")")));
  EXPECT_EQ(TakeErrors().size(), 1u) << "a bound that is no date fails the condition, logged";
}

TEST(ExternalOfferPopUpText, NamesAreWrittenInSentenceCase) {
  const struct {
    // The cases cover capitals brought down after the first letter, a lower-case start, an empty
    // text, a single letter, and a text starting with a digit, which is left as it is.
    const char* Text;
    const char* Sentence;
  } cases[] = {{"WOODEN AXE", "Wooden axe"}, {"stone", "Stone"}, {"", ""}, {"a", "A"}, {"3 planks", "3 planks"}};
  for (const auto& c : cases) EXPECT_EQ(ui::ExternalOfferPopUp::ToSentenceCase(c.Text), c.Sentence) << c.Text;
}

TEST(ExternalOfferRewardsText, EachRewardIsItsIdAndAmountJoinedByCommas) {
  ExternalOfferConfig config;
  config.Id = "o";
  // The third entry differs from the others in its last flag, yet is written in the same form.
  config.Rewards = std::vector<ExternalOfferRewardModel>{{"wood", 5, false, false}, {"stone", 1, false, false}, {"pack", 2, false, true}};
  EXPECT_EQ(client::ExternalOfferSystem::FormatRewards(ExternalOfferModel(config)), "woodx5,stonex1,packx2");
  // Now there is no list at all, which is not the same as an empty one. The formatter has to give
  // an empty text without reading it.
  config.Rewards.reset();
  EXPECT_EQ(client::ExternalOfferSystem::FormatRewards(ExternalOfferModel(config)), "");
}

}  // namespace cairn::external_offers_test
