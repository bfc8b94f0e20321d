// The external offers in the game as it ships: the game's own content and start-up chain take a
// scripted player home with a remote configuration of a free and a coin offer. The session's
// start (pushed as its opening windows would) brings the free gift on the calm HUD and the
// player takes it; the tutorial's end brings
// the coin bundle, refused while the player is short of coins and bought once they have them;
// the rewards reach the mail. Both cores agree after every command.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/config/remote_config_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/offers/external_offer_system.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/hashed_id.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/mail_storage_module.h"
#include "tests/support/client/external_offer_document.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::external_offers_boot_test {

// The remote configuration a service would deliver, there before the game starts.
class DeliveredRemoteConfig final : public RemoteConfigManager {
 public:
  DeliveredRemoteConfig() = default;
  DeliveredRemoteConfig(const DeliveredRemoteConfig& original) : RemoteConfigManager(original) {}
  std::optional<RemoteConfigValue> GetValue(std::string_view key) const override {
    if (key != "external_offers") return std::nullopt;
    return RemoteConfigValue{std::string(testsupport::kExternalOffersDocument)};
  }
};

class ExternalOffersBootTest : public engine::test::EngineTest {
 protected:
  ExternalOffersBootTest() { world.CreateObject("RemoteConfig").AddComponent<DeliveredRemoteConfig>(); }
  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  void TapOn(const engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(30);
  }
  // The offer's pop-up; the start of play's first-purchase splash, when it comes, is closed.
  ui::ExternalOfferPopUp* OfferShown() {
    const bool shown = engine.driver.RunUntilServed(
        [&] {
          if (Windows().IsActive<ui::FirstPurchaseRewardView>()) Windows().Get<ui::FirstPurchaseRewardView>()->HandleBackButton();
          return Windows().IsActive<ui::ExternalOfferPopUp>();
        },
        std::chrono::seconds(60));
    if (!shown) return nullptr;
    StepFrames(20);
    return Windows().Get<ui::ExternalOfferPopUp>();
  }
  ExternalOfferModuleCmd& Offers() { return MemberOf<ExternalOfferModuleCmd>(*game.cmd); }
  int MailsOf(const std::string& item, int count) {
    int found = 0;
    for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(*game.cmd)->GetAllItems()) {
      for (const MailItem& pair : mail.Items) found += pair.Key == GameItemHashName(item) && pair.Value == count ? 1 : 0;
    }
    return found;
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(ExternalOffersBootTest, AScriptedPlayerTakesTheFreeGiftAndBuysTheCoinBundleOnceTheyHaveTheCoins) {
  ASSERT_TRUE(game.BootToHome());
  client::ExternalOfferSystem& system = client::ExternalOfferSystem::Instance(world);
  ASSERT_TRUE(system.IsConfigApplied());
  ASSERT_EQ(system.Offers().size(), 2u);

  // The session's start, as its opening windows say once they are done (a new game's tutorial
  // holds them back).
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  ui::ExternalOfferPopUp* gift = OfferShown();
  ASSERT_NE(gift, nullptr) << "the session's start brings the gift";
  ASSERT_EQ(*gift->Offer()->Id(), "welcome_gift");
  const int woodMails = MailsOf("wood", 5);
  TapOn(*gift->_actionBtn);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());
  EXPECT_TRUE(Offers()->IsOfferClaimed("welcome_gift"));
  EXPECT_EQ(MailsOf("wood", 5), woodMails + 1);
  EXPECT_EQ(MailsOf("stone", 1) > 0, true);

  // The tutorial's end: the coin bundle, first with ten coins.
  auto& money = MemberOf<MoneyModuleCmd>(*game.cmd);
  ASSERT_TRUE(money.SpendMoney(static_cast<uint32_t>(money->GetMoneyAmount() - 10)));
  GameCore::Instance(world)->GameEvents().PushEvent(TutorialAnalyticsFullCompletedEvent{});
  ui::ExternalOfferPopUp* bundle = OfferShown();
  ASSERT_NE(bundle, nullptr);
  ASSERT_EQ(*bundle->Offer()->Id(), "builder_bundle");
  TapOn(*bundle->_actionBtn);
  EXPECT_TRUE(Windows().IsActive<ui::ExternalOfferPopUp>()) << "short of coins";
  EXPECT_FALSE(Offers()->IsOfferPending("builder_bundle"));
  EXPECT_EQ(money->GetMoneyAmount(), 10);
  money.AddMoney(30);
  TapOn(*bundle->_actionBtn);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());
  EXPECT_TRUE(Offers()->IsOfferClaimed("builder_bundle"));
  EXPECT_EQ(money->GetMoneyAmount(), 0);
  EXPECT_EQ(MailsOf("plank", 10), 1);

  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"MailStorageUI", "NewLocationPopUp"}), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace cairn::external_offers_boot_test
