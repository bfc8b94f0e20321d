// The special offers in the game as it ships: the game's own content and start-up chain take a
// scripted player home. The reef's entry offer is held back while a living mob stands 9.9
// units away and fires at 10; its pop-up waits for the calm HUD and shows the offer's entry. The
// cannibal isle's leave-to-map offer is disposable: the player declines it. The starter offer is
// then taken from the shop's special tab, its finds reaching the mail. Both cores agree after
// every command.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/resources/scene_loader.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/special_offer_controller.h"
#include "client/ui/shop/special_offer_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/commerce/special_offer_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::special_offers_boot_test {

// A mob standing where the test puts it.
class StandingMob final : public engine::Behaviour, public IMob {
 public:
  StandingMob() = default;
  StandingMob(const StandingMob& original) : engine::Behaviour(original) {}
  bool IsDead() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
};

class SpecialOffersBootTest : public engine::test::EngineTest {
 protected:
  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  void TapOn(const engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(15);
  }
  bool RunUntil(const std::function<bool()>& condition) {
    return engine.driver.RunUntilServed(condition, std::chrono::seconds(60));
  }
  // The offer's pop-up; the start of play's first-purchase splash, when it comes, is closed.
  bool OfferShown() {
    return RunUntil([&] {
      if (Windows().IsActive<ui::FirstPurchaseRewardView>()) Windows().Get<ui::FirstPurchaseRewardView>()->HandleBackButton();
      return Windows().IsActive<ui::SpecialOfferPopUp>();
    });
  }
  bool Active(const std::string& offer) { return MemberOf<SpecialOfferModuleCmd>(*game.cmd)->IsOfferActive(offer); }
  std::vector<std::string> Errors() { return testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"MailStorageUI", "NewLocationPopUp"}); }

  testsupport::ShippedGame game{engine};
};

TEST_F(SpecialOffersBootTest, AScriptedPlayerGetsTheReefsOfferOnceNoMobIsNearAndDeclinesTheDisposableOne) {
  ASSERT_TRUE(game.BootToHome());
  client::SpecialOfferController& controller = client::SpecialOfferController::Instance(world);

  engine::GameObject& mobObject = world.CreateObject("StandingCrab");
  mobObject.AddComponent<StandingMob>();
  mobObject.AddComponent<AimingTarget>();
  const engine::Vector3 at = game.Player()->GetTransform().Position();
  mobObject.GetTransform().SetPosition(at + engine::Vector3{9.9f, 0, 0});
  controller.Check(SpecialOfferTriggers::EnterToLocation, "reef_isle");
  EXPECT_FALSE(Active("starter_offer")) << "a mob 9.9 units away holds the offer back";
  EXPECT_FALSE(controller.IsWaiting());

  mobObject.GetTransform().SetPosition(game.Player()->GetTransform().Position() + engine::Vector3{10.0f, 0, 0});
  controller.Check(SpecialOfferTriggers::EnterToLocation, "reef_isle");
  EXPECT_TRUE(Active("starter_offer"));
  ASSERT_TRUE(OfferShown());
  StepFrames(20);
  ui::SpecialOfferPopUp& popUp = *Windows().Get<ui::SpecialOfferPopUp>();
  EXPECT_EQ(popUp.Config()->Id, "starter_offer");
  EXPECT_EQ(popUp._shopElementBase->Resource()->Id, "shop_starter_offer");
  EXPECT_TRUE(MemberOf<SpecialOfferModuleCmd>(*game.cmd)->IsOfferShowed("starter_offer"));
  TapOn(*popUp._closeBtn);
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<ui::SpecialOfferPopUp>());
  EXPECT_TRUE(Active("starter_offer")) << "a plain offer keeps running";

  // Leaving the cannibal isle for the map: the disposable offer, declined.
  controller.Check(SpecialOfferTriggers::ExitFromLocationToGM, "cannibal_isle");
  ASSERT_TRUE(OfferShown());
  StepFrames(20);
  ui::SpecialOfferPopUp& disposable = *Windows().Get<ui::SpecialOfferPopUp>();
  EXPECT_EQ(disposable.Config()->Id, "castaway_offer");
  TapOn(*disposable._closeBtn);
  ASSERT_TRUE(RunUntil([&] { return ui::YesNoDialog::Instance(world) != nullptr; }));
  StepFrames(15);
  TapOn(*ui::YesNoDialog::Instance(world)->GetParts().YesButton);
  StepFrames(40);
  EXPECT_FALSE(Windows().IsActive<ui::SpecialOfferPopUp>());
  EXPECT_FALSE(Active("castaway_offer"));

  // The running starter offer, taken from the shop's special tab: its chest's finds reach the
  // mail, and the offer, sold once, is used up.
  ASSERT_TRUE(ui::OpenShopWithType(world, ui::Shop::ShopType::Special));
  StepFrames(2);
  ui::BaseShopElement* starter = nullptr;
  for (const auto& ref : Windows().Get<ui::ShopUI>()->ContentObjects()) {
    if (ref->Resource != nullptr && ref->Resource->Id == "shop_starter_offer" && ref->GetGameObject().ActiveSelf()) starter = ref.Get();
  }
  ASSERT_NE(starter, nullptr) << "the shop lists the running offer";
  auto& mail = MemberOf<MailStorageModuleCmd>(*game.cmd);
  auto mailTotal = [&mail] {
    int total = 0;
    for (const MailObject& held : mail->GetAllItems())
      for (const auto& pair : held.Items) total += pair.Value;
    return total;
  };
  const int mailBefore = mailTotal();
  starter->ClickButton()->Press();
  StepFrames(15);
  EXPECT_EQ(MemberOf<ShopModuleCmd>(*game.cmd)->GetShopResourceData("shop_starter_offer")->PurchaseTimes, 1);
  EXPECT_GT(mailTotal(), mailBefore) << "the chest's finds reached the mail";
  EXPECT_FALSE(Active("starter_offer")) << "sold once, the offer ended";
  Windows().Hide<ui::ShopUI>();
  StepFrames(2);

  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace cairn::special_offers_boot_test
