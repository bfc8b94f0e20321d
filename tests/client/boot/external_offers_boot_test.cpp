// The external offers in the game as it ships: the game's own content and start-up chain take a
// scripted player home, and the remote configuration answers with the offers the game bundles
// (data/RemoteConfig/external_offers.json): a free gift, a coin bundle and an in-app chest. Once
// the tutorial is over and the player past the first level, a session's start (pushed as its opening windows would) brings the free
// gift on the calm HUD and the player takes it; the next session's start brings the coin bundle,
// refused while the player is short of coins and bought once they have them; the rewards reach
// the mail. The in-app chest is registered with its shop entry, and never shown, since the
// desktop has no store (store_boot_test.cpp buys it on a phone). Both cores agree after every
// command.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/offers/external_offer_config.h"
#include "client/offers/external_offer_system.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/hashed_id.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/offer_pop_up_shown.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::external_offers_boot_test {

class ExternalOffersBootTest : public engine::test::EngineTest {
 protected:
  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  void TapOn(const engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(30);
  }
  ui::ExternalOfferPopUp* OfferShown() { return testsupport::ExternalOfferShown(world, engine.driver); }
  static std::string TextOf(const engine::Text& text) { return text.GetText(); }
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

TEST_F(ExternalOffersBootTest, AfterTheTutorialAPlayerTakesTheBundledGiftAndBuysTheCoinBundleOnceTheyHaveTheCoins) {
  ASSERT_TRUE(game.BootToHome());
  client::ExternalOfferSystem& system = client::ExternalOfferSystem::Instance(world);
  ASSERT_TRUE(system.IsConfigApplied()) << "the bundled document is read";
  std::vector<std::string> ids;
  for (const ExternalOfferModel* offer : system.Offers()) ids.push_back(offer->Id().value_or(""));
  EXPECT_EQ(ids, (std::vector<std::string>{"castaway_gift", "builder_bundle", "coin_chest"}));

  // A new game's session start offers nothing: the tutorial is not over, and a player of the
  // first level is offered nothing even after it.
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());
  GameCore::Instance(world)->GameEvents().PushEvent(TutorialAnalyticsFullCompletedEvent{});
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());

  // A few levels up, the next session's start, as its opening windows say once they are done.
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(80, ExperienceModule::XPReason::Quest);
  ASSERT_GE(MemberOf<ExperienceModuleCmd>(*game.cmd)->GetLvl(), 2);
  StepFrames(2);
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  ui::ExternalOfferPopUp* gift = OfferShown();
  ASSERT_NE(gift, nullptr) << "the session's start brings the gift";
  ASSERT_EQ(*gift->Offer()->Id(), "castaway_gift");
  EXPECT_EQ(TextOf(*gift->_titleText.Get()), "A castaway's gift");
  EXPECT_EQ(TextOf(*gift->_actionBtnText.Get()), "Take it");
  EXPECT_GT(engine::test::PixelsDrawnBy(world, gift->GetGameObject()), 50000) << "the gift's pop-up is drawn";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, gift->_actionBtn->GetGameObject()), 2000) << "and its button";
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "shipped_external_offer_gift.png");
  const int woodMails = MailsOf("wood", 10);
  TapOn(*gift->_actionBtn);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());
  EXPECT_TRUE(Offers()->IsOfferClaimed("castaway_gift"));
  EXPECT_EQ(MailsOf("wood", 10), woodMails + 1);
  EXPECT_EQ(MailsOf("rope", 2), 1);

  // The next session's start: the coin bundle, first with ten coins.
  auto& money = MemberOf<MoneyModuleCmd>(*game.cmd);
  ASSERT_TRUE(money.SpendMoney(static_cast<uint32_t>(money->GetMoneyAmount() - 10)));
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  ui::ExternalOfferPopUp* bundle = OfferShown();
  ASSERT_NE(bundle, nullptr);
  ASSERT_EQ(*bundle->Offer()->Id(), "builder_bundle");
  EXPECT_EQ(TextOf(*bundle->_actionBtnText.Get()), "40");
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

  // A third session's start: only the in-app chest is left, and no store sells it on the desktop.
  GameCore::Instance(world)->GameEvents().PushEvent(SessionStartEvent{});
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<ui::ExternalOfferPopUp>());
  EXPECT_FALSE(Offers()->IsOfferClaimed("coin_chest"));

  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"MailStorageUI", "NewLocationPopUp"}), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace cairn::external_offers_boot_test
