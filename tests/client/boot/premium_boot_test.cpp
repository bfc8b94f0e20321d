// The premium screens, the first-purchase gift and the death invitations in the game as it
// ships: the game's own content and start-up chain take a scripted player home; entering the
// global map offers premium once the map's screen is in front and calm, with the free entry,
// which the player takes (its welcome reward's pop-up follows on the map). At home the HUD's
// premium banner counts premium's time down; buying a week for coins pays the welcome reward
// again, whose pop-up waits while a mob stands 3.9 units away and shows once it is 4 away. A
// store purchase then makes the first-purchase gift claimable: its view opens by itself and the
// player claims it. After two deaths by mobs the global map's load shows the shop invitation,
// after starving the stash invitation, whose gift the player takes. Both cores agree after
// every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/banners.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/shop/death_trade_invitation_pop_up.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/world/population/island_map_tool.h"
#include "core/time/shared_logic_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/banners_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn {
namespace {

// A mob standing where the test puts it.
class StandingMob final : public engine::Behaviour, public IMob {
 public:
  StandingMob() = default;
  StandingMob(const StandingMob& original) : engine::Behaviour(original) {}
  bool IsDead() const override { return dead; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
  bool dead = false;
};

class PremiumBootTest : public engine::test::EngineTest {
 protected:
  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  void TapOn(const engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(15);
  }
  bool RunUntil(const std::function<bool()>& condition) {
    return engine.driver.RunUntilServed(condition, std::chrono::seconds(60));
  }
  void LoadHome() {
    const engine::Ref<IslandMapTool> before(IslandMapTool::Get(world));
    SceneLoader::LoadScene(world, std::string(SceneNames::HomeScene), false);
    ASSERT_TRUE(RunUntil([&] {
      IslandMapTool* tool = IslandMapTool::Get(world);
      return before.Get() == nullptr && tool != nullptr && tool->IsLoaded() && game.Player() != nullptr;
    })) << SceneLoader::LoadingStatusText(world);
    StepFrames(20);
  }
  // The home's reload shows the customization first (another part's), the map's the invitation.
  void LoadMap() {
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    ASSERT_TRUE(RunUntil([&] { return SceneNames::Of(world).IsOnGlobalMap(); })) << SceneLoader::LoadingStatusText(world);
  }
  // The errors the game logged, less the asks for windows other parts build.
  std::vector<std::string> Errors() { return testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"MailStorageUI", "NewLocationPopUp"}); }

  testsupport::ShippedGame game{engine};
};

TEST_F(PremiumBootTest, AScriptedPlayerTakesPremiumSeesItsRewardsClaimsTheGiftAndMeetsBothInvitations) {
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  MemberOf<ExperienceModuleCmd>(cmd).AddExp(10, ExperienceModule::XPReason::Quest);
  ASSERT_TRUE(MemberOf<PremiumModuleCmd>(cmd)->CanShowWindow());

  // The global map: the offer waits for the map's screen, then shows the free entry.
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  const ui::WindowType map = ui::WindowTypes::Of(world).Find(ui::window_keys::kGlobalMapUI);
  // The start of play shows the first-purchase splash first; the offer waits until it closes.
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::FirstPurchaseRewardView>(); }))
      << SceneLoader::LoadingStatusText(world);
  StepFrames(15);
  Windows().Get<ui::FirstPurchaseRewardView>()->HandleBackButton();
  // The islands new on the map are announced first; the player closes each.
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::PremiumWindow>(); })) << SceneLoader::LoadingStatusText(world);
  EXPECT_TRUE(SceneNames::Of(world).IsOnGlobalMap());
  ASSERT_TRUE(map.IsWindow());
  ui::PremiumWindow& window = *Windows().Get<ui::PremiumWindow>();
  EXPECT_EQ(window.Parameters().Source, "Regular");
  ASSERT_EQ(window._mainPremiumElement->Resource()->Id, "premium_trial_free");
  const int64_t coinsAtTrial = MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount();
  TapOn(*window._mainPremiumElement->_button->Button());
  EXPECT_TRUE(MemberOf<PremiumModuleCmd>(cmd)->IsActive());
  EXPECT_FALSE(Windows().IsActive<ui::PremiumWindow>());
  // The trial's three days, for nothing.
  const int64_t trialLeft = MemberOf<PremiumModuleCmd>(cmd)->GetTimeToDeactivate();
  EXPECT_GT(trialLeft, 3 * PremiumModule::kDayMs - 60'000);
  EXPECT_LE(trialLeft, 3 * PremiumModule::kDayMs);
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount(), coinsAtTrial);
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::PremiumRewardsPopUp>(); }));
  StepFrames(15);  // slid in
  ui::PremiumRewardsPopUp& popUp = *Windows().Get<ui::PremiumRewardsPopUp>();
  TapOn(*popUp._crossButton);
  StepFrames(15);
  EXPECT_FALSE(Windows().IsActive<ui::PremiumRewardsPopUp>());

  // Home again; the premium banner's line counts premium's time down while the carousel runs.
  LoadHome();
  ui::HUDView* hud = Windows().Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::BannersController* carousel = hud->GetComponentInChildren<ui::BannersController>(true);
  ASSERT_NE(carousel, nullptr);
  auto premiumPage = [carousel]() -> ui::PremiumBanner* {
    for (ui::IBannerView* page : carousel->Pages())
      if (auto* premium = dynamic_cast<ui::PremiumBanner*>(page)) return premium;
    return nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return carousel->IsRunning() && premiumPage() != nullptr; })) << [&] {
    std::string s = std::to_string(carousel->BannersCount()) + (carousel->IsRunning() ? " running" : " stopped");
    s += MemberOf<PremiumModuleCmd>(cmd)->IsActive() ? " premium" : " no premium";
    s += carousel->IsLocked() ? " locked" : " unlocked";
    s += carousel->GetGameObject().ActiveInHierarchy() ? " active" : " inactive";
    for (const BannerDef* def : MemberOf<BannersModuleCmd>(cmd)->GetAvailableBanners()) s += " logic:" + def->Id;
    for (ui::IBannerView* page : carousel->Pages()) s += " " + (page->Banner() ? page->Banner()->Id : std::string("free"));
    return s;
  }();
  StepFrames(2);
  const std::string timer = premiumPage()->_statusView->_timer->GetText();
  EXPECT_EQ(premiumPage()->Banner()->Id, "banner_premium_active");
  ASSERT_GT(timer.size(), std::string(" left").size());
  EXPECT_EQ(timer.substr(timer.size() - 5), " left") << timer;

  // A mob 3.9 units from the player.
  engine::GameObject& mobObject = world.CreateObject("StandingCrab");
  StandingMob& mob = mobObject.AddComponent<StandingMob>();
  mobObject.AddComponent<AimingTarget>();
  const engine::Vector3 at = game.Player()->GetTransform().Position();
  mobObject.GetTransform().SetPosition(at + engine::Vector3{3.9f, 0, 0});
  client::PremiumController& controller = client::PremiumController::Instance(world);
  EXPECT_TRUE(controller.IsDangerous());

  // The trial was taken: the shop lists it no more, and the logic refuses it again.
  ASSERT_TRUE(ui::OpenShopWithType(world, ui::Shop::ShopType::Imperials));
  StepFrames(2);
  std::vector<std::string> listed;
  for (const auto& ref : Windows().Get<ui::ShopUI>()->ContentObjects()) {
    if (ref->Resource != nullptr && ref->GetGameObject().ActiveSelf()) listed.push_back(ref->Resource->Id);
  }
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "premium_trial_free"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "premium_week_coins"), 1);
  Windows().Hide<ui::ShopUI>();
  StepFrames(2);
  const int64_t endAfterTrial = MemberOf<PremiumModuleCmd>(cmd)->GetEndTimeStamp();
  EXPECT_FALSE(MemberOf<PremiumModuleCmd>(cmd).PurchaseInternal("premium_trial_free"));
  EXPECT_EQ(MemberOf<PremiumModuleCmd>(cmd)->GetEndTimeStamp(), endAfterTrial);

  // A week for coins, from the premium button's way in: the window leads with it (the store's
  // week is not offered: this build has no store), and the welcome reward is paid again.
  const int64_t coins = MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount();
  MemberOf<MoneyModuleCmd>(cmd).AddMoney(200);
  ASSERT_TRUE(controller.TryShowPremiumWindow("button"));
  StepFrames(15);
  ASSERT_EQ(window._mainPremiumElement->Resource()->Id, "premium_week_coins");
  EXPECT_FALSE(window._addPremiumElement->GetGameObject().ActiveSelf()) << "the store's week is not offered";
  TapOn(*window._mainPremiumElement->_button->Button());
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount(), coins);
  EXPECT_EQ(MemberOf<PremiumModuleCmd>(cmd)->GetEndTimeStamp(), endAfterTrial + 7 * PremiumModule::kDayMs);
  EXPECT_FALSE(Windows().IsActive<ui::PremiumWindow>());
  ASSERT_TRUE(controller.IsWaiting());
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<ui::PremiumRewardsPopUp>()) << "a mob 3.9 away is near";
  mob.dead = true;
  EXPECT_FALSE(controller.IsDangerous()) << "a dead mob never counts";
  mob.dead = false;
  mobObject.GetTransform().SetPosition(game.Player()->GetTransform().Position() + engine::Vector3{4.0f, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::PremiumRewardsPopUp>(); }));
  StepFrames(15);  // slid in
  TapOn(*popUp._crossButton);
  StepFrames(15);

  // The first real purchase: the gift's view opens by itself, claimable, and the player claims.
  const int64_t now = FacadeBase(cmd).Core().GetRequiredService<SharedLogicTime>()->GetTimeStamp();
  ASSERT_NE(Windows().Get<ui::FirstPurchaseRewardView>(), nullptr) << "made early, so that it listens";
  ASSERT_TRUE(FacadeBase(cmd).ProcessPurchase("cairn.coins.small", now));
  ASSERT_TRUE(MemberOf<FirstPurchaseRewardModuleCmd>(cmd)->CanGetReward());

  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::FirstPurchaseRewardView>(); }));
  StepFrames(2);
  ui::FirstPurchaseRewardView& gift = *Windows().Get<ui::FirstPurchaseRewardView>();
  EXPECT_EQ(gift._buttonText->GetText(), "Claim");
  TapOn(*gift._button);
  EXPECT_TRUE(MemberOf<FirstPurchaseRewardModuleCmd>(cmd)->RewardClaimed());
  EXPECT_FALSE(Windows().IsActive<ui::FirstPurchaseRewardView>());
  mobObject.SetActive(false);

  // Two deaths by mobs: the map's load invites to the shop.
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("crab_key", SharedVector3{});
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("crab_key", SharedVector3{});
  ASSERT_TRUE(MemberOf<DeathTradeInvitationModuleCmd>(cmd)->CanShowInvitation());
  LoadMap();
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::DeathTradeInvitationPopUp>(); }));
  StepFrames(15);
  ui::DeathTradeInvitationPopUp& invitation = *Windows().Get<ui::DeathTradeInvitationPopUp>();
  EXPECT_EQ(invitation.Data().WindowId, "mob_rematch");
  TapOn(*invitation._closeButton);
  StepFrames(15);
  EXPECT_FALSE(Windows().IsActive<ui::DeathTradeInvitationPopUp>());

  // Starved: the stash's gift, taken.
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("HUNGER", SharedVector3{});
  LoadMap();
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<ui::DeathTradeInvitationPopUp>(); }));
  StepFrames(15);
  EXPECT_EQ(invitation.Data().WindowId, "starved");
  TapOn(*invitation._takeButton);
  StepFrames(15);
  EXPECT_FALSE(Windows().IsActive<ui::DeathTradeInvitationPopUp>());
  EXPECT_FALSE(MemberOf<DeathTradeInvitationModuleCmd>(cmd)->CanShowInvitation());

  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
