// The shop entry an island advertises on the global map: drawn by weight among the entries that
// may be shown now, with the same choice from the same generator state, remembered in the logic
// on both cores; an island whose entries are all unavailable (or unknown) remembers none.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/core/game_core.h"
#include "client/ui/shop/location_shop_extensions.h"
#include "core/defs/definitions.h"
#include "core/random/shared_logic_random.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/locations/location_defs.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class LocationOfferTest : public testsupport::UiTest {
 protected:
  LocationOfferTest() { MemberOf<ShopModuleCmd>(game.Facade()).RefreshElementsActive(); }
  const Location& Isle() { return *game.Root().GetDefinitions()->Get<Location>(std::string_view("driftwood_isle")); }
};

TEST_F(LocationOfferTest, TheSameGeneratorStateGivesTheSameChoiceByWeightAndItIsRemembered) {
  std::map<std::string, int> picks;
  for (int seed = 0; seed < 200; ++seed) {
    SharedLogicRandom first;
    SharedLogicRandom second;
    first.ResetBySeed(seed);
    second.ResetBySeed(seed);
    const std::string a = LocationShopExtensions::PickRandomResource(world, Isle(), first);
    EXPECT_EQ(a, LocationShopExtensions::PickRandomResource(world, Isle(), second)) << seed;
    ++picks[a];
  }
  // Weights 3 (fuel) to 1 (axe): both drawn, fuel far more often.
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_GT(picks["shop_fuel_can"], 2 * picks["shop_stone_axe"]);

  LocationShopExtensions::RefreshShopResource(world, Isle(), LocationShopExtensions::CoreRandom(game.Facade()));
  const ShopResource* remembered = LocationShopExtensions::GetLastShopResource(world, Isle());
  ASSERT_NE(remembered, nullptr);
  EXPECT_TRUE(remembered->Id == "shop_fuel_can" || remembered->Id == "shop_stone_axe") << remembered->Id;
  EXPECT_TRUE(LocationShopExtensions::CanShowLastShopResource(world, Isle()));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(LocationOfferTest, AnIslandWhoseEntriesAreAllUnavailableOrUnknownRemembersNone) {
  Location isle = Isle();
  isle.ShopResourceID.Clear();
  isle.ShopResourceID.Add("shop_free_fiber", 1);  // once a day
  isle.ShopResourceID.Add("no_such_entry", 5);
  ASSERT_TRUE(MemberOf<ShopModuleCmd>(game.Facade()).PurchaseFree("shop_free_fiber"));
  SharedLogicRandom rnd;
  rnd.ResetBySeed(7);
  EXPECT_EQ(LocationShopExtensions::PickRandomResource(world, isle, rnd), "");
  LocationShopExtensions::RefreshShopResource(world, isle, rnd);
  EXPECT_EQ(LocationShopExtensions::GetLastShopResource(world, isle), nullptr);
  EXPECT_FALSE(LocationShopExtensions::CanShowLastShopResource(world, isle));
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
