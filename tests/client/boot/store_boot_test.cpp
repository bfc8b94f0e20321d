// The in-app store in the game as it ships, on an Android phone with the store's scripted fake
// bound, through the real start-up chain: once the other bundled offers are behind the player,
// a session's start brings the in-app chest, whose tap asks the store; the store's bought answer
// is granted through the purchase path on both cores (the chest's sea glass to the mail, the
// pouch's coins to the balance) and acknowledged. The shop's real-money entry shows the store's
// price and is bought the same way; a cancelled or failed answer says so and grants nothing. The
// premium window's real-money week is priced and bought the same way, and its bought answer gives
// the player a week of premium (the HUD's premium page counts it down). A
// payment whose answer the app never heard (it died with the store's sheet up) is granted at the
// next start, once, and acknowledged, and the start after grants nothing. The desktop has no
// store: no in-app offer, the shop does not list the entry, whose price says it is not
// available, and the premium window offers only the week for coins (the store's, shown, is not
// available and its tap asks nothing).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/offers/external_offer_system.h"
#include "client/offers/store_purchases.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shell/waiting_pop_up.h"
#include "client/ui/hud/banners.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/hashed_id.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/progression/banners_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/experience_module.h"
#include "platform/sdk/fake_store.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/offer_pop_up_shown.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/temp_folder.h"

namespace cairn::store_boot_test {

using Tab = ui::Shop::ShopType;
using Outcome = client::StorePurchases::Outcome;
constexpr const char* kPouch = "cairn.coins.small";
constexpr const char* kWeek = "cairn.premium.week";

std::shared_ptr<sdk::FakeStoreAccount> TheStore() {
  auto account = std::make_shared<sdk::FakeStoreAccount>();
  account->Catalogue = {{kPouch, "0,99 €"}, {kWeek, "2,99 €"}};
  return account;
}

// One start of the game on a phone (or the desktop) whose data lives in folder, with the store's
// fake over account bound (none on the desktop).
struct Start {
  // startHours: where an earlier start on the folder left the clocks.
  Start(const test::TempFolder& folder, std::shared_ptr<sdk::FakeStoreAccount> account, bool phone = true, int startHours = 0)
      : engine([&](engine::ApplicationSettings& s) {
          s.Info.PersistentDataPath = folder.Path();
          if (!phone) return;
          s.Info.Platform = engine::RuntimePlatform::Android;
          s.Info.Identifier = "com.cairn.survival";
          s.Device.Model = "Pixel 7";
        }) {
    engine.wallClock->Advance(std::chrono::hours(startHours));
    hoursOn = startHours;
    game.timer = testsupport::WorldWallClockTimer(engine.world);
    if (account) {
      store = std::make_shared<sdk::FakeStore>(std::move(account), answers, test::FailTheTest());
      ServiceSdks::Of(engine.world).Store = store;
    }
  }
  ~Start() {
    engine.world.DestroyAllObjects();
    engine.driver.StepFrames(5);
    // A phone lacks the other services' SDKs, which say so; the store's own must say nothing.
    for (const std::string& error : engine.TakeErrors()) EXPECT_EQ(error.find("[StorePurchases]"), std::string::npos) << error;
  }

  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(engine.world); }
  void StepFrames(int frames) { engine.driver.StepFrames(frames); }
  void TapOn(const engine::Component& component) {
    engine::test::Tap(engine.world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(30);
  }
  bool Boot() {
    if (!game.BootToHome()) {
      for (const std::string& error : engine.TakeErrors()) ADD_FAILURE() << "the game said: " << error;
      return false;
    }
    // The store's products and its pending payments, asked for at the start.
    StepFrames(20);
    return true;
  }
  Commands& Cmd() { return *game.cmd; }
  int64_t Coins() { return MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(); }
  int32_t Purchases(const std::string& id) {
    const auto* record = MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData(id);
    return record == nullptr ? 0 : record->PurchaseTimes;
  }
  int MailsOf(const std::string& item, int count) {
    int found = 0;
    for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems()) {
      for (const MailItem& pair : mail.Items) found += pair.Key == GameItemHashName(item) && pair.Value == count ? 1 : 0;
    }
    return found;
  }
  // The tutorial over, past the first level, the free gift and the coin bundle taken: the in-app
  // chest is all the bundled offers have left.
  void OnlyTheChestLeft() {
    GameCore::Instance(engine.world)->GameEvents().PushEvent(TutorialAnalyticsFullCompletedEvent{});
    MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(80, ExperienceModule::XPReason::Quest);
    MemberOf<ExternalOfferModuleCmd>(Cmd()).ClaimOffer("castaway_gift");
    MemberOf<ExternalOfferModuleCmd>(Cmd()).ClaimOffer("builder_bundle");
    StepFrames(2);
    GameCore::Instance(engine.world)->GameEvents().PushEvent(SessionStartEvent{});
  }
  // The free trial taken and run out: the premium window then leads with a paid week.
  void TrialOver() {
    ASSERT_TRUE(MemberOf<PremiumModuleCmd>(Cmd()).PurchaseInternal("premium_trial_free"));
    StepFrames(5);
    Windows().Hide<ui::PremiumRewardsPopUp>();
    engine.wallClock->Advance(std::chrono::hours(73));
    hoursOn += 73;
    StepFrames(30);
    ASSERT_FALSE(MemberOf<PremiumModuleCmd>(Cmd())->IsActive());
  }
  ui::PremiumWindow* PremiumWindowShown() {
    if (!client::PremiumController::Instance(engine.world).TryShowPremiumWindow("button")) return nullptr;
    StepFrames(15);
    return Windows().IsActive<ui::PremiumWindow>() ? Windows().Get<ui::PremiumWindow>() : nullptr;
  }
  // The HUD's premium banner page, as the carousel shows it; null while it shows none.
  ui::PremiumBanner* PremiumPage() {
    ui::HUDView* hud = Windows().Get<ui::HUDView>();
    ui::BannersController* carousel = hud == nullptr ? nullptr : hud->GetComponentInChildren<ui::BannersController>(true);
    if (carousel == nullptr) return nullptr;
    for (ui::IBannerView* page : carousel->Pages())
      if (auto* premium = dynamic_cast<ui::PremiumBanner*>(page)) return premium;
    return nullptr;
  }
  ui::ExternalOfferPopUp* OfferShown() { return testsupport::ExternalOfferShown(engine.world, engine.driver); }
  // The shop's cell of the coin pouch, on the coins tab. The pouch shares its place there with
  // the driftwood crate, a day each as the rotation draws them: the days go by until its turn.
  ui::DropShopElement* PouchCell() {
    for (int day = 0; day < 30; ++day) {
      if (!ui::OpenShopWithType(engine.world, Tab::Imperials)) return nullptr;
      StepFrames(15);
      ui::ShopUI* shop = Windows().Get<ui::ShopUI>();
      if (shop == nullptr) return nullptr;
      for (const auto& ref : shop->ContentObjects()) {
        if (ref->Resource != nullptr && ref->Resource->Id == "shop_coin_pouch" && ref->GetGameObject().ActiveInHierarchy())
          return dynamic_cast<ui::DropShopElement*>(ref.Get());
      }
      Windows().Hide<ui::ShopUI>();
      StepFrames(15);
      engine.wallClock->Advance(std::chrono::hours(25));
      hoursOn += 25;
      StepFrames(5);
    }
    return nullptr;
  }
  // The waiting pop-up's result, once the store has answered; its OK then tapped.
  std::string StoreAnswerShown() {
    ui::WaitingPopUp* wait = Windows().Get<ui::WaitingPopUp>();
    if (wait == nullptr || !Windows().IsActive<ui::WaitingPopUp>()) return "<no waiting pop-up>";
    if (!engine.driver.RunUntil([&] { return !wait->Waiting(); }, 120)) return "<still waiting>";
    StepFrames(20);
    const std::string title = wait->GetParts().ResultTitle->GetText();
    TapOn(*wait->GetParts().OkButton);
    return title;
  }

  engine::test::EngineHarness engine;
  int hoursOn = 0;  // the clocks moved on by this start
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeStore> store;
  testsupport::ShippedGame game{engine};
};

TEST(StoreBootTest, OnAPhoneTheInAppChestShowsAndATapBuysItFromTheStore) {
  const test::TempFolder folder("store-chest");
  auto account = TheStore();
  Start phone(folder, account);
  ASSERT_TRUE(phone.Boot());
  EXPECT_EQ(phone.store->CallCount("QueryProducts"), 1u);
  EXPECT_EQ(phone.store->CallCount("QueryPendingPurchases"), 1u);
  ASSERT_TRUE(client::StorePurchases::Instance(phone.engine.world).IsOnSale(kPouch));

  phone.OnlyTheChestLeft();
  ui::ExternalOfferPopUp* chest = phone.OfferShown();
  ASSERT_NE(chest, nullptr) << "the store sells the chest's entry";
  ASSERT_EQ(*chest->Offer()->Id(), "coin_chest");
  EXPECT_EQ(chest->_actionBtnText->GetText(), "Buy");

  phone.store->ScriptPurchase({sdk::PurchaseResult::Bought, sdk::Latency::Frames(10)});
  const int64_t coins = phone.Coins();
  phone.TapOn(*chest->_actionBtn);
  EXPECT_EQ(phone.store->CallCount("Purchase"), 1u);
  EXPECT_EQ(phone.StoreAnswerShown(), "Purchase complete");
  EXPECT_FALSE(phone.Windows().IsActive<ui::ExternalOfferPopUp>()) << "the chest's purchase closes it";
  // What the chest gives: its sea glass in the mail, and the pouch's coins on the balance.
  EXPECT_EQ(phone.MailsOf("sea_glass", 5), 1);
  EXPECT_EQ(phone.Coins(), coins + 20);
  EXPECT_TRUE(MemberOf<ExternalOfferModuleCmd>(phone.Cmd())->IsOfferClaimed("coin_chest"));
  EXPECT_EQ(phone.Purchases("shop_coin_pouch"), 1);
  EXPECT_TRUE(account->Pending.empty()) << "acknowledged once granted and saved";
  ASSERT_EQ(account->Acknowledged.size(), 1u);
  EXPECT_EQ(phone.game.disagreements, 0);
  EXPECT_TRUE(phone.game.CoresAgree());
}

TEST(StoreBootTest, TheShopsRealMoneyEntryShowsTheStorePriceAndOnlyABoughtAnswerGrantsIt) {
  const test::TempFolder folder("store-shop");
  auto account = TheStore();
  Start phone(folder, account);
  ASSERT_TRUE(phone.Boot());
  ui::DropShopElement* cell = phone.PouchCell();
  ASSERT_NE(cell, nullptr) << "the coins tab lists the pouch";
  EXPECT_EQ(cell->_elemBtn->PriceText(), "0,99 €") << "the price as the store shows it";

  struct Case {
    const char* name;
    sdk::PurchaseResult answer;
    const char* shown;
    int coinsGained;
  };
  const std::vector<Case> cases = {
      {"cancelled", sdk::PurchaseResult::Cancelled, "Purchase cancelled", 0},
      {"failed", sdk::PurchaseResult::Failed, "The purchase did not go through", 0},
      {"bought", sdk::PurchaseResult::Bought, "Purchase complete", 20},
  };
  int bought = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone.store->ScriptPurchase({c.answer, sdk::Latency::Frames(5)});
    const int64_t coins = phone.Coins();
    phone.TapOn(*cell->_elemBtn);
    EXPECT_EQ(phone.StoreAnswerShown(), c.shown);
    EXPECT_EQ(phone.Coins(), coins + c.coinsGained);
    bought += c.coinsGained > 0 ? 1 : 0;
    EXPECT_EQ(phone.Purchases("shop_coin_pouch"), bought);
    EXPECT_TRUE(account->Pending.empty());
    EXPECT_EQ(account->Acknowledged.size(), static_cast<std::size_t>(bought));
  }
  EXPECT_EQ(phone.store->CallCount("Purchase"), 3u);
  EXPECT_EQ(phone.game.disagreements, 0);
  EXPECT_TRUE(phone.game.CoresAgree());
}

TEST(StoreBootTest, ThePremiumWindowsStoreWeekShowsTheStorePriceAndOnlyABoughtAnswerGrantsTheWeek) {
  const test::TempFolder folder("store-premium");
  auto account = TheStore();
  Start phone(folder, account);
  ASSERT_TRUE(phone.Boot());
  phone.TrialOver();
  ui::PremiumWindow* window = phone.PremiumWindowShown();
  ASSERT_NE(window, nullptr);
  ui::PremiumTypeElement& week = *window->_mainPremiumElement;
  ASSERT_EQ(week.Resource()->Id, "premium_week_store") << "the store sells the week";
  EXPECT_EQ(week._button->PriceText(), "2,99 €") << "the price as the store shows it";
  ASSERT_EQ(window->_addPremiumElement->Resource()->Id, "premium_week_coins");

  const int64_t coins = phone.Coins();
  phone.store->ScriptPurchase({sdk::PurchaseResult::Cancelled, sdk::Latency::Frames(5)});
  phone.TapOn(*week._button->Button());
  EXPECT_EQ(phone.StoreAnswerShown(), "Purchase cancelled");
  EXPECT_FALSE(MemberOf<PremiumModuleCmd>(phone.Cmd())->IsActive()) << "a cancelled week grants nothing";
  EXPECT_TRUE(phone.Windows().IsActive<ui::PremiumWindow>());

  phone.store->ScriptPurchase({sdk::PurchaseResult::Bought, sdk::Latency::Frames(5)});
  phone.TapOn(*week._button->Button());
  EXPECT_EQ(phone.StoreAnswerShown(), "Purchase complete");
  EXPECT_EQ(phone.store->CallCount("Purchase"), 2u);
  EXPECT_FALSE(phone.Windows().IsActive<ui::PremiumWindow>()) << "taking premium closes the window";
  // A week of premium, paid with money and not with coins.
  const auto& premium = MemberOf<PremiumModuleCmd>(phone.Cmd());
  ASSERT_TRUE(premium->IsActive());
  EXPECT_LE(premium->GetTimeToDeactivate(), 7 * PremiumModule::kDayMs);
  EXPECT_GT(premium->GetTimeToDeactivate(), 7 * PremiumModule::kDayMs - 60 * 1000);
  EXPECT_EQ(phone.Coins(), coins);
  EXPECT_TRUE(account->Pending.empty());
  EXPECT_EQ(account->Acknowledged.size(), 1u);
  // As the player sees it: the HUD's premium page counts the week down.
  phone.Windows().Hide<ui::PremiumRewardsPopUp>();
  ASSERT_TRUE(phone.engine.driver.RunUntil(
      [&] {
        ui::PremiumBanner* page = phone.PremiumPage();
        return page != nullptr && page->Banner() != nullptr && page->Banner()->Id == "banner_premium_active";
      },
      600));
  phone.StepFrames(2);
  const std::string timer = phone.PremiumPage()->_statusView->_timer->GetText();
  ASSERT_GT(timer.size(), std::string(" left").size());
  EXPECT_EQ(timer.substr(timer.size() - 5), " left") << timer;
  EXPECT_EQ(phone.game.disagreements, 0);
  EXPECT_TRUE(phone.game.CoresAgree());
}

TEST(StoreBootTest, APaymentTheAppNeverHeardOfIsGrantedAtTheNextStartOnce) {
  const test::TempFolder folder("store-pending");
  auto account = TheStore();
  int64_t coinsBefore = 0;
  int hoursOn = 0;
  {
    Start phone(folder, account);
    ASSERT_TRUE(phone.Boot());
    coinsBefore = phone.Coins();
    ui::DropShopElement* cell = phone.PouchCell();
    ASSERT_NE(cell, nullptr);
    // Paid, and the app dies with the store's sheet up.
    phone.store->ScriptPurchase({sdk::PurchaseResult::Bought, sdk::Latency::Frames(5), true});
    phone.TapOn(*cell->_elemBtn);
    phone.StepFrames(30);
    EXPECT_EQ(phone.Coins(), coinsBefore);
    ASSERT_EQ(account->Pending.size(), 1u);
    hoursOn = phone.hoursOn + 1;  // and the frames' own time, well within the hour
  }
  {
    Start phone(folder, account, true, hoursOn);
    ASSERT_TRUE(phone.Boot());
    ASSERT_TRUE(phone.engine.driver.RunUntil([&] { return account->Pending.empty(); }, 600)) << "acknowledged";
    EXPECT_EQ(phone.Coins(), coinsBefore + 20) << "granted once";
    EXPECT_EQ(phone.Purchases("shop_coin_pouch"), 1);
    EXPECT_EQ(account->Acknowledged.size(), 1u);
    EXPECT_EQ(client::StorePurchases::Instance(phone.engine.world).Granted().size(), 1u);
    EXPECT_EQ(phone.game.disagreements, 0);
    EXPECT_TRUE(phone.game.CoresAgree());
  }
  {
    Start phone(folder, account, true, hoursOn + 2);
    ASSERT_TRUE(phone.Boot());
    phone.StepFrames(60);
    EXPECT_EQ(phone.Coins(), coinsBefore + 20) << "nothing granted again";
    EXPECT_EQ(phone.Purchases("shop_coin_pouch"), 1);
    EXPECT_TRUE(client::StorePurchases::Instance(phone.engine.world).Granted().empty());
  }
}

TEST(StoreBootTest, TheDesktopHasNoStoreNoInAppOfferAndTheShopsEntryIsNotAvailable) {
  const test::TempFolder folder("store-desktop");
  Start desktop(folder, nullptr, false);
  ASSERT_TRUE(desktop.Boot());
  std::vector<std::string> reasons;
  auto& bridge = GameCore::Instance(desktop.engine.world)->GameEvents();
  struct Listener {
    std::vector<std::string>* Reasons = nullptr;
    Lifetime lifetime;
    const Lifetime& GetLifetime() const { return lifetime; }
    void OnCheck(const ExternalOfferCheckEvent& e) {
      if (e.OfferId == "coin_chest") Reasons->push_back(e.Reason.value_or(""));
    }
  } listener;
  listener.Reasons = &reasons;
  bridge.SubscribeTo(BindEventHandler<&Listener::OnCheck>(&listener));
  desktop.OnlyTheChestLeft();
  desktop.StepFrames(60);
  EXPECT_FALSE(desktop.Windows().IsActive<ui::ExternalOfferPopUp>());
  EXPECT_EQ(reasons, std::vector<std::string>{"no_store"});

  // Not listed: only the store sells it, and there is none.
  ASSERT_TRUE(ui::OpenShopWithType(desktop.engine.world, Tab::Imperials));
  desktop.StepFrames(15);
  ui::ShopUI* shop = desktop.Windows().Get<ui::ShopUI>();
  ASSERT_NE(shop, nullptr);
  for (const auto& ref : shop->ContentObjects()) EXPECT_NE(ref->GetGameObject().Name(), "shop_coin_pouch");
  EXPECT_FALSE(ui::ShopUiExtensions::BuyFromStore(desktop.engine.world, kPouch)) << "nothing to ask";
  EXPECT_EQ(ui::ShopUiExtensions::GetStorePrice(desktop.engine.world, kPouch), "Not available");
  EXPECT_FALSE(desktop.Windows().IsActive<ui::WaitingPopUp>());
  EXPECT_EQ(desktop.Purchases("shop_coin_pouch"), 0);
  desktop.Windows().Hide<ui::ShopUI>();
  desktop.StepFrames(15);

  // The premium window leads with the week for coins: no store sells the other one here. Its
  // entry, shown all the same, is not available and its tap asks nothing.
  desktop.TrialOver();
  ui::PremiumWindow* window = desktop.PremiumWindowShown();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_mainPremiumElement->Resource()->Id, "premium_week_coins");
  EXPECT_FALSE(window->_addPremiumElement->GetGameObject().ActiveSelf());
  const auto defs = testsupport::BundledGameDefinitions();
  const PremiumShopResource* storeWeek = nullptr;
  ASSERT_TRUE(defs->TryGetValue(std::string_view("premium_week_store"), storeWeek));
  ui::PremiumTypeElement& week = *window->_addPremiumElement;
  week.Setup(storeWeek);
  desktop.StepFrames(5);
  EXPECT_EQ(week._button->PriceText(), "Not available");
  desktop.TapOn(*week._button->Button());
  EXPECT_FALSE(desktop.Windows().IsActive<ui::WaitingPopUp>());
  EXPECT_FALSE(MemberOf<PremiumModuleCmd>(desktop.Cmd())->IsActive());
  EXPECT_TRUE(desktop.game.CoresAgree());
}

TEST(StoreBootTest, EachOutcomeTellsItsOwnMessage) {
  struct Case {
    Outcome outcome;
    std::string_view key;
    bool positive;
  };
  for (const Case& c : {Case{Outcome::Granted, "store_purchase_done_key", true},
                        Case{Outcome::Cancelled, "store_purchase_cancelled_key", false},
                        Case{Outcome::Failed, "store_purchase_failed_key", false},
                        Case{Outcome::NotGranted, "store_purchase_failed_key", false}}) {
    const auto message = client::StorePurchases::MessageOf(c.outcome);
    EXPECT_EQ(message.Key, c.key);
    EXPECT_EQ(message.Positive, c.positive);
  }
}

}  // namespace cairn::store_boot_test
