// The shop: the purchase paths and their refusals, the limits and timers every paying path
// checks, the grant's counting (an entry stored in the mail counted once), the rewards' delivery
// (coins, mail, inventory, cumulative boxes), display conditions, the daily renew at 01:00 UTC,
// the store's purchase grant through the core's purchase processor, and the records' bytes.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/defs/hashed_id.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/hashed_ids.h"
#include "serialization/json/json_save_file_utility.h"
#include "shop_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::shop_test {
namespace {

using Names = std::vector<std::string>;
constexpr std::string_view kShop = "CommonModules.ShopModule";
// Milliseconds, like core.Now() and the stored timestamps: a day is 24 * 3,600,000.
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kHour = 3'600'000;

// A core after its first session start: every entry's conditions checked, the shop day begun.
struct Started : ShopCore {
  // The events of the session start are dropped last, so a test can compare the whole event list
  // with what its own actions raised.
  Started() {
    StartSession();
    Events.Names.clear();
  }
  // A refused purchase is still a command that ran: the result code is Success and the refusal is
  // the false in Result. Tests therefore read the returned bool, while a command that fails to run
  // is reported here.
  bool Buy(const char* method, const std::string& id) {
    const auto result = Run<bool>(kShop, method, id);
    EXPECT_EQ(result.ResultCode, CommandResultCode::Success);
    return result.Result;
  }
};

TEST(ShopPurchases, EachPathGrantsOnlyWhatItSells) {
  struct Case {
    const char* method;
    std::string id;
    bool granted;
    const char* log;  // the refusal's log line, or nullptr
  };
  const Case cases[] = {
      {"PurchaseForInternal", "crate", true, nullptr},
      {"PurchaseForInternal", "free_box", true, nullptr},  // a spend of 0 succeeds
      {"PurchaseForInternal", "ad_box", false, "resource -ad_box- not internal!"},
      {"PurchaseForInternal", "nothing", false, "resource -nothing- not exist in defs"},
      {"PurchaseForAds", "ad_box", true, nullptr},
      {"PurchaseForAds", "crate", false, "resource -crate- not ads!"},
      {"PurchaseForAds", "nothing", false, "resource -nothing- not exist in defs"},
      {"PurchaseFree", "free_box", true, nullptr},
      {"PurchaseFree", "crate", false, "resource -crate- not free!"},
      {"PurchaseFree", "nothing", false, "resource -nothing- not exist in defs"},
  };
  // Each case gets a new core, so no purchase, timer or log line of one case can decide the next.
  // This matters for free_box, which is bought by two paths.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.id);
    Started core;
    EXPECT_EQ(core.Buy(c.method, c.id), c.granted);
    const ShopElement* record = core.Shop().GetShopResourceData(c.id);
    // An id without an entry may have no record, so the count is compared only when one is found.
    if (record != nullptr) {
      EXPECT_EQ(record->PurchaseTimes, c.granted ? 1 : 0);
    }
    if (c.log != nullptr) {
      EXPECT_TRUE(core.Logged(c.log));
    }
    // The list was emptied by Started, so a purchase event at its end can come only from this
    // purchase. A refusal must leave none.
    const bool element = !core.Events.Names.empty() && core.Events.Names.back().starts_with("PurchaseElement");
    EXPECT_EQ(element, c.granted);
  }
}

TEST(ShopPurchases, ACoinPriceTheBalanceCannotCoverChangesNoRecord) {
  Started core;
  // The balance is written straight into the state, which raises no event. The crate costs 50 (150
  // coins at the start, 100 after buying it), so with 40 the purchase is 10 short, and that 10 is
  // the number in the expected SpendMoneyFalse event.
  static_cast<MoneyModuleState&>(core.Money().ModuleState()).AmountOfMoney = 40;
  EXPECT_FALSE(core.Buy("PurchaseForInternal", "crate"));
  EXPECT_EQ(core.Events.Names, (Names{"SpendMoneyFalse 10"}));
  EXPECT_EQ(core.Record("crate").PurchaseTimes, 0);
  EXPECT_EQ(core.Money().GetMoneyAmount(), 40);
}

TEST(ShopPurchases, AGrantCountsRollsAndAnnounces) {
  Started core;
  EXPECT_TRUE(core.Buy("PurchaseForInternal", "crate"));
  // The number after the id follows the paying path in the events expected here: 0 for
  // PurchaseFree, 1 for PurchaseForInternal, 2 for a store purchase. The rewards come after it,
  // each with its count.
  EXPECT_EQ(core.Events.Names, (Names{"PurchaseElement crate 1 stonex4 ropex2"}));
  EXPECT_EQ(core.Money().GetMoneyAmount(), 100);
  EXPECT_EQ(core.Record("crate").PurchaseTimes, 1);
  EXPECT_EQ(core.Record("crate").DayPurchaseTimes, 1);
  EXPECT_EQ(core.Record("crate").StartRefresh, 0) << "no refresh timer";
  EXPECT_EQ(core.c.Core->Get<MailStorageModule>()->GetAllItems().size(), 2u) << "the rewards go to the mail";
}

// The limits and timers hold on every paying path: a purchase the screens would not offer is
// refused with a log line and changes nothing.
TEST(ShopLimits, EveryPayingPathChecksTheLimitsAndTimers) {
  struct Case {
    const char* method;
    std::string id;
  };
  const Case cases[] = {{"PurchaseForInternal", "limited"}, {"PurchaseFree", "limited"}, {"PurchaseForAds", "ad_box"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.id);
    Started core;
    EXPECT_TRUE(core.Buy(c.method, c.id));
    // Taken after the granted purchase, so the comparison below shows that the refused one cost
    // nothing.
    const int64_t coins = core.Money().GetMoneyAmount();
    core.Events.Names.clear();
    EXPECT_FALSE(core.Buy(c.method, c.id)) << "the day's one purchase, or the refresh timer";
    EXPECT_TRUE(core.Events.Names.empty());
    EXPECT_EQ(core.Record(c.id).PurchaseTimes, 1);
    EXPECT_EQ(core.Money().GetMoneyAmount(), coins);
    // The view compares the text; comparing the bare pointers would not. The log line is checked
    // for the other two paths only, while the PurchaseFree case rests on the unchanged record,
    // coins and events.
    if (std::string_view(c.method) != "PurchaseFree") {
      EXPECT_TRUE(core.Logged("resource -" + c.id + "- not available now"));
    }
  }
}

TEST(ShopLimits, AnEntryOfNoDailyCountIsNeverAvailable) {
  Started core;
  // A limit of -1 means that no count holds the entry back, not that it can be bought. Here the
  // time left, which runs to the next daily renew, makes it unavailable, so callers have to ask
  // IsAvailable and not the limit alone.
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("daily_zero"), -1);
  EXPECT_EQ(core.Shop().GetTimeLeft("daily_zero"), core.Shop().GetDailyBuyRemainingTime());
  EXPECT_FALSE(core.Shop().IsAvailable("daily_zero"));
  EXPECT_FALSE(core.Buy("PurchaseForInternal", "daily_zero"));
}

TEST(ShopLimits, TheLimitTimeLeftAndAvailabilityOfAnEntry) {
  Started core;
  // Total 3, daily 1: after one purchase today the limit is 0 until the renew.
  EXPECT_TRUE(core.Buy("PurchaseForInternal", "limited"));
  // The smaller remainder wins: 3 - 1 = 2 are left in total, but 1 - 1 = 0 today. BuyCounterLeft
  // looks at the total alone and still says 2, so it cannot tell whether the entry may be bought
  // now.
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("limited"), 0);
  EXPECT_FALSE(core.Shop().CanBuyCounter("limited"));
  EXPECT_EQ(core.Shop().BuyCounterLeft("limited"), 2);
  EXPECT_EQ(core.Shop().GetTimeLeft("limited"), core.Shop().GetRenewTime() - core.Now());
  // Time moves exactly to the renew, which is already due at that millisecond, and the tick
  // carries it out. The day's count is then 0 again and the limit is the smaller of 2 and 1.
  core.Pass(core.Shop().GetRenewTime() - core.Now());
  core.Tick();
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("limited"), 1);
  EXPECT_TRUE(core.Shop().IsAvailable("limited"));

  // An advert entry's refresh of 600 s: 5 minutes in, 300,000 ms left; shown, not available.
  EXPECT_TRUE(core.Buy("PurchaseForAds", "ad_box"));
  core.Pass(300'000);
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("ad_box"), -1);
  EXPECT_EQ(core.Shop().GetTimeLeft("ad_box"), 300'000);
  EXPECT_FALSE(core.Shop().IsAvailable("ad_box"));
  EXPECT_TRUE(core.Shop().IsAvailableToShow("ad_box"));
  EXPECT_EQ(core.Shop().GetAvailableAdsCount(), 0);
  // At exactly 600,000 ms the refresh is over. No tick is needed, since availability follows from
  // the clock and the start stored in the record.
  core.Pass(300'000);
  EXPECT_TRUE(core.Shop().IsAvailable("ad_box"));
  EXPECT_EQ(core.Shop().GetAvailableAdsCount(), 1);
}

TEST(ShopLimits, TheLimitRule) {
  struct Case {
    int32_t total, daily, purchases, today, limit;
  };
  // Only totals and daily counts above 0 limit anything; the smaller remainder is the result,
  // never below 0, and -1 stands for no limit. So {3, 1, 2, 1} gives min(3 - 2, 1 - 1) = 0, {3,
  // -1, 5, 0} gives 0 although 3 - 5 is -2, and {0, 0, 3, 3} gives -1.
  const Case cases[] = {
      {3, 1, 2, 1, 0}, {3, 2, 1, 0, 2}, {3, -1, 5, 0, 0}, {-1, 2, 9, 1, 1}, {-1, -1, 9, 9, -1}, {0, 0, 3, 3, -1},
  };
  for (const Case& c : cases) {
    ShopResource entry;
    entry.PossibleBuyCounter = c.total;
    entry.DailyPossibleBuyCounter = c.daily;
    EXPECT_EQ(ShopModule::GetShopResourceBuyCounter(entry, c.purchases, c.today), c.limit)
        << c.total << " " << c.daily << " " << c.purchases << " " << c.today;
  }
}

// An entry stored in the mail to open later is one purchase, not two: a limit of 2 allows two.
TEST(ShopMail, AnEntryStoredInTheMailCountsOncePerPurchaseAndOpensLater) {
  Started core;
  EXPECT_TRUE(core.Buy("PurchaseFree", "pair"));
  // The announced reward is the entry itself, once. What it contains is handed out when the mail
  // is opened.
  EXPECT_EQ(core.Events.Names, (Names{"PurchaseElement pair 0 pairx1"}));
  EXPECT_EQ(core.Record("pair").PurchaseTimes, 1);
  EXPECT_EQ(core.Shop().BuyCounterLeft("pair"), 1);
  EXPECT_TRUE(core.Buy("PurchaseFree", "pair"));
  EXPECT_EQ(core.Shop().BuyCounterLeft("pair"), 0);
  EXPECT_FALSE(core.Buy("PurchaseFree", "pair")) << "the limit of 2 is used up";
  // Both purchases share one mail item whose count is 2, so the number of items does not tell the
  // number of purchases.
  ASSERT_EQ(core.Mail().GetAllItems().size(), 1u);
  EXPECT_EQ(core.Mail().Count(GameItemHashName("pair")), 2);

  core.Events.Names.clear();
  // The argument is a position in the mail list, not an id. Opening takes one from the stack,
  // leaving 1 of 2, and returns the contents without touching the purchase counts or raising an
  // event.
  const auto opened = core.Run<ShopRewards>(kShop, "ProcessShopResourceFromMail", 0);
  ASSERT_EQ(opened.ResultCode, CommandResultCode::Success);
  ASSERT_EQ(opened.Result.size(), 2u);
  EXPECT_EQ(opened.Result[0].Key, "stone");
  EXPECT_EQ(opened.Result[1].Key, "rope");
  EXPECT_EQ(core.Mail().Count(GameItemHashName("pair")), 1);
  EXPECT_EQ(core.Record("pair").PurchaseTimes, 2) << "opening counts nothing";
  EXPECT_TRUE(core.Events.Names.empty());

  // A mail that holds no shop entry gives nothing.
  const size_t stone = core.Mail().GetAllItems().size() - 1;
  // The last position is used because one pair is still stored, and opening that would give
  // rewards again.
  const auto other = core.Run<ShopRewards>(kShop, "ProcessShopResourceFromMail", static_cast<int32_t>(stone));
  EXPECT_TRUE(other.Result.empty());
}

TEST(ShopRewards, CoinsAreCreditedOrMailedAndTheInventoryTakesFirst) {
  {
    Started core;
    core.Buy("PurchaseFree", "coin_mail");
    // 150 is the opening balance, so nothing was credited; the 100 coins wait in the mail instead.
    // The store purchase in the next block does credit its coins: 150 + 100 = 250.
    EXPECT_EQ(core.Money().GetMoneyAmount(), 150) << "with SendDropToMail the coins are an item";
    EXPECT_EQ(core.Mail().Count(GameItemHashName("coins")), 100);
  }
  {
    Started core;
    EXPECT_TRUE(core.c.Core->ProcessPurchase("com.coins", core.Now()));
    EXPECT_EQ(core.Money().GetMoneyAmount(), 250);
    EXPECT_EQ(core.Events.Names, (Names{"Purchase com.coins", "PurchaseElement coin_pack 2 coinsx100"}));
  }
  {
    Started core;
    core.Buy("PurchaseFree", "to_bag");
    EXPECT_TRUE(core.Mail().GetAllItems().empty()) << "everything fitted the inventory";
  }
}

TEST(ShopRewards, ACumulativeEntryGivesTheStepsItsExperienceReached) {
  Started core;
  // The document lists the steps as stone 100, rope 50, sand 200, and the slots keep that order.
  // 160 reaches the first two but not the third. The rope step also lists 9 fiber, yet a slot
  // shows and the purchase announces just its first pair, 2 rope.
  core.Shop().OnExperienceGained(160);
  const auto slots = core.Shop().GetCumulativeBoxSlots("cumulative");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_TRUE(slots[0].second);
  EXPECT_TRUE(slots[1].second);
  EXPECT_FALSE(slots[2].second);
  EXPECT_EQ(slots[1].first->ItemId, "rope") << "the first pair of the map";
  EXPECT_EQ(slots[1].first->Count, 2);
  core.Buy("PurchaseFree", "cumulative");
  EXPECT_EQ(core.Events.Names, (Names{"PurchaseElement cumulative 0 stonex1 ropex2"}));
  EXPECT_EQ(core.Shop().GetAccumulatedExp("cumulative"), 160.0f) << "not reset by the purchase";
  core.Run(kShop, "ProcessShowCumulativePopUp", std::string("cumulative"));
  EXPECT_EQ(core.Record("cumulative").LastShowedAccumulatedExp, 160.0f);
}

// Before its first step (100) is reached a cumulative box would give nothing: every path refuses
// it, takes nothing and counts nothing; at 100 the first step is given, to the mail.
TEST(ShopRewards, ACumulativeEntryWithNoStepReachedIsRefused) {
  // 99 lies just below the first step and 100 exactly on it, so the bound is inclusive. At 99 the
  // rope step is not reached either, although its own number is 50: the stone step listed before
  // it needs 100. A step's number alone therefore does not decide.
  for (const float gained : {0.0f, 99.0f, 100.0f}) {
    SCOPED_TRACE(gained);
    Started core;
    core.Shop().OnExperienceGained(gained);
    const bool reached = gained >= 100.0f;
    EXPECT_EQ(core.Shop().HasReachedBoxStep("cumulative"), reached);
    EXPECT_TRUE(core.Shop().HasReachedBoxStep("crate")) << "not a box";
    EXPECT_EQ(core.Buy("PurchaseFree", "cumulative"), reached);
    EXPECT_EQ(core.Record("cumulative").PurchaseTimes, reached ? 1 : 0);
    EXPECT_EQ(core.Mail().Count(GameItemHashName("stone")), reached ? 1 : 0);
    EXPECT_EQ(core.Logged("resource -cumulative- no box step reached"), !reached);
    if (!reached) {
      EXPECT_EQ(core.Events.Names, Names{});
    }
  }
}

// The entry's one condition asks the statistics for an interaction with stone.
TEST(ShopConditions, AnInactiveEntryIsNotAvailableAndAccumulatesNothing) {
  ShopCore core;
  core.StartSession();
  EXPECT_FALSE(core.Record("conditional").IsActive);
  EXPECT_TRUE(core.Record("crate").IsActive) << "no conditions";
  EXPECT_FALSE(core.Shop().IsAvailable("conditional"));
  core.Shop().OnExperienceGained(10);
  EXPECT_EQ(core.Shop().GetAccumulatedExp("conditional"), 0.0f);
  EXPECT_EQ(core.Shop().GetAccumulatedExp("crate"), 10.0f);

  core.Run("CommonModules.StatisticModule", "StoreStatitic", ActionType::Interact, std::string("stone"), int32_t{1});
  // The stored interaction fulfils the condition, and this command checks the conditions again and
  // makes the entry active. It has to run before the next gain, or the 5 would be lost to the
  // entry as the 10 were.
  core.Run(kShop, "RefreshElementsActive");
  core.Shop().OnExperienceGained(5);
  EXPECT_EQ(core.Shop().GetAccumulatedExp("conditional"), 5.0f) << "restarted from 0";
  EXPECT_TRUE(core.Shop().IsAvailable("conditional"));
}

TEST(ShopDay, TheFirstRenewAlignsTheShopDayTo0100Utc) {
  struct Case {
    int64_t timeOfDay;  // of the first session
    int64_t dayStart;   // the first shop day's start, relative to that day's midnight
    int64_t renewed;    // the current shop day's start, likewise
  };
  // At exactly 01:00 the first day starts the day before and is over at once.
  const Case cases[] = {
      {kHour / 2, kHour - kDay, kHour - kDay}, {13 * kHour, kHour, kHour}, {kHour, kHour - kDay, kHour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeOfDay);
    ShopCore core;
    const int64_t midnight = 20'000 * kDay;
    // Starting the session moves the clock on by a second, so it is set 1000 ms early. Without
    // this the exact 01:00 case would run at 00:59:59 and miss the boundary.
    core.c.time = midnight + c.timeOfDay - 1000;
    core.StartSession();
    EXPECT_EQ(core.ShopState().StartDayTimeStamp, midnight + c.dayStart);
    EXPECT_EQ(core.ShopState().LastRenewTimestamp, midnight + c.renewed);
    core.c.Timer->Now = midnight + c.renewed + kDay - 1;
    EXPECT_FALSE(core.Shop().NeedRenew());
    core.c.Timer->Now = midnight + c.renewed + kDay;
    EXPECT_TRUE(core.Shop().NeedRenew()) << "at exactly 01:00:00.000";
  }
}

TEST(ShopDay, AfterDaysAwayOneRenewLandsOnTheLatestBoundary) {
  Started core;
  EXPECT_TRUE(core.Buy("PurchaseForInternal", "limited"));
  const int64_t start = core.ShopState().StartDayTimeStamp;
  core.Pass(3 * kDay + 5 * kHour);
  core.Tick();
  // The start stays fixed as the anchor, and renews land whole days after it. After 3 days and 5
  // hours one tick must jump to the latest boundary not past now, instead of moving one day per
  // tick; the final NeedTick check shows that nothing is left to catch up.
  EXPECT_EQ(core.ShopState().StartDayTimeStamp, start);
  EXPECT_EQ((core.ShopState().LastRenewTimestamp - start) % kDay, 0);
  EXPECT_LE(core.ShopState().LastRenewTimestamp, core.Now());
  EXPECT_GT(core.ShopState().LastRenewTimestamp + kDay, core.Now());
  EXPECT_EQ(core.Record("limited").DayPurchaseTimes, 0);
  EXPECT_EQ(core.Record("limited").PurchaseTimes, 1);
  EXPECT_FALSE(core.Shop().NeedTick());
}

// Before the first renew the next one is decades past: the time left is the int32 floor, not the
// low 32 bits of the difference.
TEST(ShopDay, TheDailyTimeLeftIsComputedIn64Bits) {
  ShopCore core;
  core.c.Timer->Now = 1'766'000'000'000;
  // The true difference is near -1.77 * 10^12 ms, far below the int32 minimum of -2,147,483,648,
  // so it is held at that minimum. Once a session has begun the time left is at most 86,400,000
  // and fits.
  EXPECT_EQ(core.Shop().GetDailyBuyRemainingTime(), std::numeric_limits<int32_t>::min());
  core.StartSession();
  EXPECT_EQ(core.Shop().GetDailyBuyRemainingTime(), core.Shop().GetRenewTime() - core.Now());
}

TEST(PurchaseGrant, AStoreProductIsGrantedByItsEntryPremiumFirst) {
  struct Case {
    std::string product;
    bool granted;
    Names events;
  };
  const Case cases[] = {
      {"com.premium", true, {"Purchase com.premium", "PremiumPurchase premium_store", "PremiumActivate month changed"}},
      {"com.shared", true, {"Purchase com.shared", "PremiumPurchase premium_shared", "PremiumActivate month changed"}},
      {"com.none", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    Started core;
    EXPECT_EQ(core.c.Core->ProcessPurchase(c.product, core.Now()), c.granted);
    // The whole list is compared, so a PurchaseElement event next to the premium ones would fail
    // the case: a product is granted once, by the premium entry.
    EXPECT_EQ(core.Events.Names, c.events);
    if (!c.granted) {
      EXPECT_TRUE(core.Logged("InApp -com.none- not exist in defs"));
    }
  }
}

// The store was paid: its purchase is granted even past the entry's limits.
TEST(PurchaseGrant, AStorePurchaseIsNeverRefusedByTheLimits) {
  Started core;
  // A null purchase is answered with false.
  EXPECT_FALSE(core.Shop().ProcessPurchase(nullptr));
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("coin_pack"), 1);
  EXPECT_TRUE(core.c.Core->ProcessPurchase("com.coins", core.Now()));
  EXPECT_TRUE(core.c.Core->ProcessPurchase("com.coins", core.Now()));
  EXPECT_EQ(core.Record("coin_pack").PurchaseTimes, 2);
}

TEST(ShopRecords, APurchaseRecordAndTheStateAreArrays) {
  ShopElement record;
  record.PurchaseTimes = 2;
  record.Id = 300;
  record.DayPurchaseTimes = 1;
  record.IsActive = true;
  const char* hex = "97 00 02 cd 01 2c 01 c3 ca 00 00 00 00 ca 00 00 00 00";
  EXPECT_EQ(formats_test::HexOf(record), hex);
  const auto read = formats_test::FromHexAs<ShopElement>(hex);
  EXPECT_EQ(read.Id, 300);
  EXPECT_TRUE(read.IsActive);
  // A record that ends after its fifth field still reads, and both experience fields become 0.
  // Fields are found by position, so a new one belongs at the end; moving one would change what
  // stored records mean.
  const auto five = formats_test::FromHexAs<ShopElement>("95 00 02 cd 01 2c 01 c3");
  EXPECT_EQ(five.AccumulatedExp, 0.0f);
  EXPECT_EQ(five.LastShowedAccumulatedExp, 0.0f);
  AllShopElements state;
  state.AllElements.push_back(record);
  state.LastRenewTimestamp = 5;
  EXPECT_EQ(formats_test::HexOf(state), std::string("93 91 ") + hex + " 00 05");
}

TEST(ShopRecords, ANewGameHoldsOneInactiveRecordPerEntry) {
  ShopCore core;
  const auto& records = core.ShopState().AllElements;
  // No session has started on this core, so no conditions have been checked and even entries
  // without conditions, such as the crate, are still inactive. Records follow the order of the
  // definitions, with the crate first.
  ASSERT_EQ(records.size(), AllOrNone<ShopResource>(*SharedDefs()).size());
  EXPECT_EQ(records.front().Id, ShopResourceItemHashName("crate"));
  for (const ShopElement& r : records) EXPECT_FALSE(r.IsActive || r.PurchaseTimes || r.DayPurchaseTimes);
}

TEST(ShopRecords, TheEntriesQueries) {
  ShopResource entry;
  entry.IsInternal = true;
  EXPECT_TRUE(entry.IsFree());
  entry.InternalPrice = 1;
  EXPECT_FALSE(entry.IsFree());
  EXPECT_FALSE(entry.IsVariantOf("")) << "no variants";
  entry.Variant3 = "big";
  EXPECT_TRUE(entry.IsVariantOf("big"));
  entry.Id = "crate";
  EXPECT_EQ(entry.MultiPackDescription(), "crate_multipackwindow_description");
  EXPECT_EQ(entry.StackSize, 32767);
}

int32_t ModulesHash(const ShopCore& core) {
  auto tracker = core.c.Core->Get<IModulesChangesTracker>();
  // The hash has to be computed before it is read, or it would not cover the latest changes.
  tracker->CheckChangesAndComputeHash();
  return tracker->ModulesHash();
}

TEST(ShopSave, PurchasesPremiumAndOffersComeBackFromBothSaveForms) {
  Started first;
  first.Buy("PurchaseForInternal", "limited");
  first.Run("CommonModules.PremiumModule", "PurchaseInternal", std::string("premium_coins"));
  first.Run("CommonModules.SpecialOfferTriggersModule", "ProcessTrigger", std::string("on_enter"));
  // One copy is loaded from the binary state and one from JSON written from the same core. Neither
  // starts a session, which could change the state before the hashes are compared.
  ShopCore fromBinary(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  ShopCore fromJson(json::JsonSaveFileUtility::ReadModuleStates(
      json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates())));
  for (const ShopCore* loaded : {&fromBinary, &fromJson}) {
    EXPECT_EQ(ModulesHash(*loaded), ModulesHash(first));
    EXPECT_EQ(loaded->Record("limited").PurchaseTimes, 1);
    EXPECT_EQ(loaded->Premium().GetEndTimeStamp(), first.Premium().GetEndTimeStamp());
    EXPECT_TRUE(loaded->Offers().IsOfferActive("offer"));
  }
}

}  // namespace
}  // namespace cairn::shop_test
