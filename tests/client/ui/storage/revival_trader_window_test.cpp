// The revival trader's pop-up as the game builds it (its template over the bundled ferryman: one
// free use, three advert uses), on the UI fixture: the items lost at a death on an island shown
// with their durability, the button set by the uses left, the free buy-back, then the coins one
// with the price appended to its caption, and the advert button that, without a ready advert,
// keeps the pop-up and says so. Both cores agree after every command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/revival_trader_window.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/scripted_adverts.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

struct AdvertRefusals {
  void On(const CanNotShowRevivalTraderAdsEvent&) { ++Heard; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Heard = 0;
  Lifetime lifetime;
};

class RevivalTraderWindowTest : public testsupport::UiTest {
 protected:
  RevivalTraderWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"revival_trader_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    loot_box::InstallLootBoxWindow(world);
    InstallRevivalTraderWindow(world);
  }

  Commands& Cmd() { return game.Facade(); }
  RevivalTraderModuleCmd& Revival() { return MemberOf<RevivalTraderModuleCmd>(Cmd()); }
  // Carries the items to the reef and dies there; back home the ferryman has them.
  void DieOnTheReef(const std::vector<std::pair<std::string, float>>& items) {
    for (const auto& [id, durability] : items) MemberOf<StoragesModuleCmd>(Cmd()).Add(0, id, 1, 0, durability);
    MemberOf<LocationsGeneratorModuleCmd>(Cmd()).SetCurrentLocation(std::string("reef_isle"));
    MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("crab_key", SharedVector3{4, 0, 1});
    MemberOf<LocationsGeneratorModuleCmd>(Cmd()).SetCurrentLocation(std::string("home_location"));
    ASSERT_TRUE(game.CoresAgree());
  }
  RevivalTraderWindow& Open() {
    EXPECT_NE(ShowWindowByKey(world, window_keys::kRevivalTraderUI, "the test"), nullptr);
    StepFrames(2);
    engine.driver.RunFor(0.6f);  // the pop-up's way in
    return *dynamic_cast<RevivalTraderWindow*>(Windows().Get<RevivalTraderUI>());
  }
  static bool Shown(const engine::Ref<engine::Button>& button) { return button->GetGameObject().ActiveSelf(); }
  int ShownTiles(RevivalTraderWindow& window) {
    int shown = 0;
    for (const auto& tile : window.Elements()) shown += tile->GetGameObject().ActiveSelf() ? 1 : 0;
    return shown;
  }
  std::size_t Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(2);
    engine.driver.RunFor(0.6f);
    const std::size_t sent = game.CommandsRun().size() - before;
    EXPECT_TRUE(game.CoresAgree());
    EXPECT_TRUE(game.Failures().empty());
    return sent;
  }
};

TEST_F(RevivalTraderWindowTest, TheFreeBuyBackThenTheCoinsOneAndAnAdvertThatIsNotReady) {
  DieOnTheReef({{"stone_axe", 0.25f}, {"wood", 1.0f}});
  const List<KeyValuePair<std::string, int32_t>> lost = Revival()->GetItems();
  ASSERT_GE(lost.size(), 2u);
  RevivalTraderWindow& window = Open();
  ASSERT_TRUE(Windows().IsActive<RevivalTraderUI>());
  // With a free use left only the free button shows, whatever the advert state.
  EXPECT_TRUE(Shown(window._freeButton));
  EXPECT_FALSE(Shown(window._adsButton));
  EXPECT_FALSE(Shown(window._coinsButton));
  EXPECT_EQ(ShownTiles(window), static_cast<int>(lost.size()));
  // The axe's bar stands at the durability it died with.
  for (std::size_t i = 0; i < lost.size(); ++i) {
    if (lost[i].Key != "stone_axe") continue;
    loot_box::RewardElement& tile = *window.Elements()[i];
    ASSERT_TRUE(tile._durabilityGo->ActiveSelf());
    EXPECT_NEAR(tile._duranilityImage->GetFillAmount(), 0.25f, 1e-4f);
  }
  SavePicture("revival_trader_free");

  // Free: one command, the items go to the mail, the pop-up hides.
  const std::size_t mailBefore = MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems().size();
  EXPECT_EQ(Sent([&] { TapOn(*window._freeButton->GetComponent<engine::RectTransform>()); }), 1u);
  EXPECT_FALSE(Windows().IsActive<RevivalTraderUI>());
  EXPECT_GT(MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems().size(), mailBefore);
  EXPECT_TRUE(Revival()->GetItems().empty());

  // A second death: no free use is left; the advert and coins buttons show, the caption the
  // localised text with the price appended; the tiles made before are reused.
  DieOnTheReef({{"wood", 1.0f}});
  const int64_t price = Revival()->GetCoinsUsePrice();
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(price + 5);
  RevivalTraderWindow& again = Open();
  EXPECT_FALSE(Shown(again._freeButton));
  EXPECT_TRUE(Shown(again._adsButton));
  EXPECT_TRUE(Shown(again._coinsButton));
  EXPECT_EQ(again._coinsButtonText->GetText(),
            GameLocalization::Of(world).Localize("revival_trader_coins_btn_key") + std::to_string(price));
  EXPECT_EQ(ShownTiles(again), static_cast<int>(Revival()->GetItems().size()));
  EXPECT_GE(again.Elements().size(), lost.size()) << "the tiles made before are kept";
  SavePicture("revival_trader");

  // No advert ready: the pop-up stays and says so.
  AdvertRefusals refusals;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&AdvertRefusals::On>(&refusals));
  EXPECT_EQ(Sent([&] { TapOn(*again._adsButton->GetComponent<engine::RectTransform>()); }), 0u);
  EXPECT_EQ(refusals.Heard, 1);
  EXPECT_TRUE(Windows().IsActive<RevivalTraderUI>());

  // Coins: the price is charged, the items mailed, the pop-up hides.
  const int64_t coins = MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount();
  EXPECT_EQ(Sent([&] { TapOn(*again._coinsButton->GetComponent<engine::RectTransform>()); }), 1u);
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(), coins - price);
  EXPECT_TRUE(Revival()->GetItems().empty());
  EXPECT_FALSE(Windows().IsActive<RevivalTraderUI>());
}

// A ready advert, watched to its end: the advert manager's revival reward returns one lost item.
TEST_F(RevivalTraderWindowTest, AWatchedAdvertReturnsOneLostItemThroughTheAdvertsReward) {
  testsupport::ScriptedAdverts adverts;
  ASSERT_TRUE(adverts.Start(world, engine.driver));
  adverts.SetAllLoaded(true);
  DieOnTheReef({{"wood", 1.0f}});
  ASSERT_TRUE(Revival().ProcessUse()) << "the free use spent";
  DieOnTheReef({{"wood", 1.0f}, {"stone", 1.0f}});
  const std::size_t lost = Revival()->GetItems().size();
  ASSERT_GE(lost, 2u);
  RevivalTraderWindow& window = Open();
  ASSERT_TRUE(Shown(window._adsButton));
  // The advert manager asks the back end by the reward's own placement.
  adverts.behaviour->Answer("RevivalTraderNpc", ads::AdsResult::Finished, 0.2);
  TapOn(*window._adsButton->GetComponent<engine::RectTransform>());
  EXPECT_TRUE(RunUntil([&] { return !Windows().IsActive<RevivalTraderUI>(); }, 120)) << "the pop-up hides for the advert";
  ASSERT_TRUE(RunUntil([&] { return Revival()->GetItems().size() == lost - 1; }, 240));
  StepFrames(3);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn::ui
