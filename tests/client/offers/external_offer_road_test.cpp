// An offer of the remote configuration on its way into the logic: loaded through the
// configuration loader, its shop entry registered through the facade, bought in the store and
// claimed, on the double executor with both cores agreeing after every command.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/offers/external_offer_config.h"
#include "engine/engine_log.h"
#include "fake_remote_config.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/double_game.h"  // the commands tests' double executor, in tests/
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commerce/shop_core.h"  // the shop tests' core, in tests/

namespace cairn {
namespace {

using commerce_test::DoubleGame;

constexpr std::string_view kDocument = R"({"Offers":[
  {"Id":"starter","Price":{"Type":"InApp","Data":{"shopResourceId":"coin_pack"}},"Triggers":["on_level_up"]},
  {"Id":"gift","Price":{"Type":"Free"},"Triggers":["on_level_up"]},
  {"Id":"old","Enabled":false}]})";

TEST(ExternalOfferRoad, AConfiguredOfferIsRegisteredBoughtInTheStoreAndClaimedOnBothCores) {
  FakeRemoteConfig remote;
  remote.Values["external_offers"] = std::string(kDocument);
  CapturingEngineLog log;
  const auto loaded = ExternalOfferConfigLoader::Load(&remote, log);
  ASSERT_TRUE(loaded.IsCompletedSuccessfully());
  ASSERT_NE(loaded.Result(), nullptr);

  shop_test::ShopCore core;
  DoubleGame game(core.c);
  MemberOf<SessionStartSystemModuleCmd>(game.Facade).RegisterSessionStart();
  auto& offers = MemberOf<ExternalOfferModuleCmd>(game.Facade);

  // Applying the configuration: the map anew, one entry per offer paid in the store.
  offers.ClearOfferShopResources();
  std::vector<std::string> enabled;
  for (const ExternalOfferConfig& config : *loaded.Result()->Offers) {
    if (!config.Enabled) continue;
    const ExternalOfferModel model(config);
    enabled.push_back(*model.Id());
    if (const auto* inApp = dynamic_cast<const ExternalOfferInAppPrice*>(model.Price().get())) {
      offers.RegisterOfferShopResource(*model.Id(), inApp->ShopResourceId());
    }
  }
  EXPECT_EQ(enabled, (std::vector<std::string>{"starter", "gift"}));

  EXPECT_TRUE(game.Exec.ProcessPurchase("com.coins", core.c.time));
  EXPECT_TRUE(offers->IsOfferPending("starter")) << "the store's purchase of the offer's entry";
  offers.MarkPurchased("gift");  // a free offer is marked when it is taken

  // Claiming while walking the live list: from its end.
  const List<std::string>& pending = offers->GetPendingOfferIds();
  EXPECT_EQ(pending, (List<std::string>{"starter", "gift"}));
  for (size_t i = pending.size(); i-- > 0;) offers.ClaimOffer(pending[i]);
  EXPECT_TRUE(pending.empty());

  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    const auto module = c->Get<ExternalOfferModule>();
    EXPECT_TRUE(module->IsOfferClaimed("starter"));
    EXPECT_TRUE(module->IsOfferClaimed("gift"));
    EXPECT_FALSE(module->IsOfferPending("starter"));
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
