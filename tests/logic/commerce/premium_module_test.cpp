// Premium: activations adding up, the coin purchase, the end of a period processed once, the
// banners and the auto-move bonus following the status, the window's single-precision cooldown,
// and the state's bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/survival/abs_pct_modificator.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/stats.h"
#include "shop_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::shop_test {
namespace {

using Names = std::vector<std::string>;
constexpr std::string_view kPremium = "CommonModules.PremiumModule";
constexpr int64_t kDay = 86'400'000;

TEST(Premium, ActivationsStartOrExtendThePeriod) {
  ShopCore core;
  core.Money().AddMoney(100);
  core.Events.Names.clear();
  core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_coins"));
  const int64_t start = core.Now();
  EXPECT_EQ(core.Money().GetMoneyAmount(), 150 + 100 - 30);
  EXPECT_EQ(core.Events.Names, (Names{"PremiumPurchase premium_coins", "PremiumActivate month changed"}));
  EXPECT_TRUE(core.Premium().IsActive());
  EXPECT_EQ(core.Premium().GetEndTimeStamp(), start + 30 * kDay);
  EXPECT_EQ(core.Premium().GetStartTimeStamp(), start);

  // 20 days later 10 remain: another 30 end 40 days from now, the start unchanged.
  core.Pass(20 * kDay);
  core.Events.Names.clear();
  core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_coins"));
  EXPECT_EQ(core.Premium().GetEndTimeStamp(), start + 60 * kDay);
  EXPECT_EQ(core.Premium().GetTimeToDeactivate(), start + 60 * kDay - core.Now());
  EXPECT_EQ(core.Premium().GetStartTimeStamp(), start);
  EXPECT_EQ(core.Events.Names, (Names{"PremiumPurchase premium_coins", "PremiumActivate month extended"}));
}

TEST(Premium, ACoinPurchaseThatCannotBeMadeChangesNothing) {
  const std::string ids[] = {"", "nothing", "premium_store" /* not sold for coins */, "crate" /* a shop entry */,
                             "premium_coins" /* 30 coins, 10 held */};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    ShopCore core;
    static_cast<MoneyModuleState&>(core.Money().ModuleState()).AmountOfMoney = 10;
    core.Events.Names.clear();
    const auto result = core.Run<bool>(kPremium, "PurchaseInternal", id);
    ASSERT_EQ(result.ResultCode, CommandResultCode::Success);
    EXPECT_FALSE(result.Result);
    EXPECT_EQ(core.Money().GetMoneyAmount(), 10);
    EXPECT_FALSE(core.Premium().WasActive());
    EXPECT_EQ(core.PremiumState().EndTimeStamp, 0);
    const Names expected = id == "premium_coins" ? Names{"SpendMoneyFalse 20"} : Names{};
    EXPECT_EQ(core.Events.Names, expected);
  }
}

// The free trial is given once per player: a player who never had premium takes it; after it,
// after a premium bought for coins, or in a save whose (long ended) period is recorded, the
// command answers false and changes nothing.
TEST(Premium, TheFreeTrialIsGrantedOncePerPlayer) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // coin or free purchases first
    bool fromOldSave;                 // the state read from a save's bytes: a period from 5 to 300
    bool granted;
  };
  const Case cases[] = {
      {"a new player", {}, false, true},
      {"the trial taken", {"premium_trial"}, false, false},
      {"a premium bought for coins", {"premium_coins"}, false, false},
      {"a save whose period ended long ago", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopCore core;
    core.Money().AddMoney(100);
    for (const std::string& id : c.before) ASSERT_TRUE(core.Run<bool>(kPremium, "PurchaseInternal", id).Result);
    if (c.fromOldSave) {
      static_cast<PremiumModuleState&>(core.Premium().ModuleState()) =
          formats_test::FromHexAs<PremiumModuleState>("94 cd 01 2c 05 c3 00");
    }
    const PremiumShopResource* trial = nullptr;
    ASSERT_TRUE(SharedDefs()->TryGetValue("premium_trial", trial));
    EXPECT_EQ(core.Premium().IsOfferable(*trial), c.granted);
    const int64_t end = core.PremiumState().EndTimeStamp;
    const int64_t coins = core.Money().GetMoneyAmount();
    core.Events.Names.clear();
    const auto result = core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_trial"));
    ASSERT_EQ(result.ResultCode, CommandResultCode::Success);
    EXPECT_EQ(result.Result, c.granted);
    EXPECT_EQ(core.Money().GetMoneyAmount(), coins);
    if (c.granted) {
      EXPECT_EQ(core.PremiumState().EndTimeStamp, core.Now() + 3 * kDay);
      EXPECT_EQ(core.Events.Names, (Names{"PremiumPurchase premium_trial", "PremiumActivate trial changed"}));
    } else {
      EXPECT_EQ(core.PremiumState().EndTimeStamp, end);
      EXPECT_EQ(core.Events.Names, Names{});
    }
  }
}

// A free entry of a kind of 0 days: start and end are now, premium is not active and no end is
// ever processed for it.
TEST(Premium, AFreeEntryOfNoDaysActivatesWithoutSpendingAndNeverEnds) {
  ShopCore core;
  core.Events.Names.clear();
  core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_free"));
  EXPECT_EQ(core.Money().GetMoneyAmount(), 150);
  EXPECT_EQ(core.Events.Names, (Names{"PremiumPurchase premium_free", "PremiumActivate zero_days changed"}));
  EXPECT_EQ(core.Premium().GetStartTimeStamp(), core.Now());
  EXPECT_EQ(core.Premium().GetEndTimeStamp(), core.Now());
  EXPECT_FALSE(core.Premium().IsActive());
  EXPECT_FALSE(core.Premium().WasActive());
  EXPECT_FALSE(core.Premium().NeedTick());
}

TEST(Premium, TheEndIsProcessedOnceAndTheBannersAndBonusFollowTheStatus) {
  ShopCore core;
  core.StartSession();
  EXPECT_EQ(core.Banners(), (Names{"banner_on off", "banner_off on"}));
  core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_coins"));
  EXPECT_EQ(core.Banners(), (Names{"banner_on on", "banner_off off"}));
  const AbsPctModificator& bonus = core.Premium().Bonuses().At(Stats::AutoMoveSpeed);
  EXPECT_EQ(bonus.Abs, 0.0f);
  EXPECT_EQ(bonus.Pct, 0.25f);
  EXPECT_EQ(core.Premium().Bonuses().At(Stats::Health).Pct, 0.0f) << "no other stat";
  EXPECT_EQ(core.c.Core->Get<StatBonusModule>()->GetTotalBonus(Stats::AutoMoveSpeed).Pct, 0.25f);

  core.Pass(30 * kDay);
  EXPECT_FALSE(core.Premium().IsActive());
  EXPECT_TRUE(core.Premium().WasActive());
  EXPECT_TRUE(core.Premium().NeedTick());
  core.Events.Names.clear();
  core.Tick();
  EXPECT_EQ(core.Events.Names, (Names{"PremiumDeactivate"}));
  EXPECT_EQ(core.Banners(), (Names{"banner_on off", "banner_off on"}));
  EXPECT_EQ(core.Premium().Bonuses().At(Stats::AutoMoveSpeed).Pct, 0.0f);
  EXPECT_FALSE(core.Premium().NeedTick());
  EXPECT_TRUE(core.Premium().WasActive()) << "until a new activation";
  EXPECT_EQ(core.Premium().GetTimeToDeactivate(), 0);

  // A new activation after the end starts a new period.
  core.Pass(kDay);
  core.Run<bool>(kPremium, "PurchaseInternal", std::string("premium_coins"));
  EXPECT_EQ(core.Premium().GetStartTimeStamp(), core.Now());
  EXPECT_FALSE(core.PremiumState().DeactivationPassed);
}

// The sum and the comparison are in single precision: at present-day time stamps a float moves
// in steps of 131,072 ms, so the 10-minute cooldown reads as passed a little early or late.
TEST(Premium, TheWindowCooldownComparesInSinglePrecision) {
  ShopCore core;
  core.c.time = 1'766'000'000'000 - 1000;  // December 2025
  core.Run(kPremium, "RegisterShow");
  const int64_t shown = core.Now();
  EXPECT_FALSE(core.Premium().CanShowWindow());
  const float shownF = static_cast<float>(shown);
  const float due = shownF + 600000.0f;
  // The first whole millisecond whose float reaches the float sum.
  int64_t firstTrue = shown;
  while (static_cast<float>(firstTrue) < due) firstTrue += 1;
  core.c.Timer->Now = firstTrue - 1;
  EXPECT_FALSE(core.Premium().CanShowWindow());
  core.c.Timer->Now = firstTrue;
  EXPECT_TRUE(core.Premium().CanShowWindow());
  EXPECT_NE(firstTrue - shown, 600000) << "the float steps move the moment";
}

TEST(Premium, AKindThatNamesNoRecordFailsTheCommand) {
  ShopCore core;
  EXPECT_THROW(core.Premium().Activate("no_such_kind"), std::invalid_argument);
  EXPECT_EQ(core.PremiumState().EndTimeStamp, 0) << "nothing changed before the throw";
}

TEST(PremiumRecords, TheStateIsAnArrayOfFour) {
  PremiumModuleState state;
  state.EndTimeStamp = 300;
  state.LastStartTimeStamp = 5;
  state.DeactivationPassed = true;
  EXPECT_EQ(formats_test::HexOf(state), "94 cd 01 2c 05 c3 00");
  const auto read = formats_test::FromHexAs<PremiumModuleState>("94 cd 01 2c 05 c3 00");
  EXPECT_EQ(read.EndTimeStamp, 300);
  EXPECT_TRUE(read.DeactivationPassed);
}

TEST(PremiumRecords, AKindWithoutAnIconNameTakesItsId) {
  PremiumTypeItem kind;
  kind.Id = "month";
  EXPECT_EQ(kind.GetIconName(), "month_icon");
  kind.IconName = "crown";
  EXPECT_EQ(kind.GetIconName(), "crown");
  EXPECT_EQ(kind.StackSize, 32767);
}

}  // namespace
}  // namespace cairn::shop_test
