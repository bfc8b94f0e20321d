// Speeding a work bench's craft up with coins or an advert: prices, fuel accounting and the
// daily advert limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "crafting_core.h"
#include "logic/commerce/money_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/storages_module.h"
#include "tests/logic/items/items_core.h"

namespace cairn::crafting_test {
namespace {

constexpr std::string_view kBenches = "CommonModules.WorkBenchesModule";
// 2027-01-15 00:00:00 UTC, a day boundary of the advert limit.
constexpr int64_t kMidnight = 1'799'971'200'000;
// One hour past midnight leaves room for all of a test's adverts, seconds apart, to fall on the
// same UTC day.
const int64_t T0 = kMidnight + 3'600'000;

struct SpeedUps {
  // The handler is bound to this object's address, so a SpeedUps must not be moved or copied while
  // subscribed. Tests declare it after the core, so it is destroyed first.
  explicit SpeedUps(EventManager& events) { events.SubscribeTo(BindEventHandler<&SpeedUps::On>(this)); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  void On(const WorkBenchesModule::SpeedUpCraftEvent& e) {
    // Gives one line per event, such as "ok 103 oven": outcome, total price, factory.
    Heard.push_back((e.IsSuccess ? "ok " : "refused ") + std::to_string(e.Price) + " " + e.FactoryId);
  }
  std::vector<std::string> Heard;
  Lifetime lifetime_;
};

// Gives writable access to the state, past the commands, so a test can plant values such as
// EndFuelTime.
WorkBenchState& Bench(ItemsCore& c, int32_t id) {
  return static_cast<WorkBenchesModuleState&>(c.Get<WorkBenchesModule>()->ModuleState()).BenchStates.At(id);
}

template <class R = TVoid, class... A>
CommandResult<R> DoAt(ItemsCore& c, int64_t at, std::string_view method, const A&... args) {
  // Run moves the clock on by 1000 ms before it executes the command, so starting 1000 ms early
  // makes the command run exactly at the given time. The timer is set too, for code that reads the
  // time outside a command.
  c.time = at - 1000;
  c.Timer->Now = at;
  return c.Run<R>(kBenches, method, args...);
}

int32_t Register(ItemsCore& c, const std::string& factory) {
  // Moves the timer to the time the next command will get, but never backwards.
  c.Timer->Now = std::max(c.Timer->Now, c.time + 1000);
  return c.Run<int32_t>(kBenches, "RegisterWorkBench", factory).Result;
}

void Put(ItemsCore& c, int32_t bench, int32_t slot, const std::string& item, int32_t count, int64_t at) {
  // Empties the slot first, because an earlier swap may have left something there and the swap
  // below takes whatever slot 0 holds.
  c.Storages().RemoveAt(0, 0, true);
  ASSERT_EQ(c.Storages().Add(0, item, count, 0, 1.0f), count);
  ASSERT_EQ(DoAt(c, at, "SwapFromStorage", 0, 0, bench, slot).ResultCode, CommandResultCode::Success);
}

// Above 30 s the price is the seconds divided by the modifier, rounded up: 31 / 10 gives 4 and 50
// / 0.5 gives 100. Exactly 30 s is still free.
TEST(WorkBenchSpeedUp, TheTimePriceIsFreeUpToHalfAMinuteThenRoundedUp) {
  struct Case {
    double Seconds;
    float Modifier;
    uint32_t Price;
  };
  for (const Case k : {Case{30, 10, 0}, Case{31, 10, 4}, Case{0, 10, 0}, Case{50, 0.5f, 100}}) {
    EXPECT_EQ(WorkBenchesModule::GetSpeedUpPrice(k.Seconds, k.Modifier), k.Price) << k.Seconds;
  }
}

TEST(WorkBenchSpeedUp, CoinsFinishTheCraftAtOnce) {
  ItemsCore c = CraftingCore();
  SpeedUps heard(c.Events());
  const int32_t bench = Register(c, "bench_1");
  Put(c, bench, 0, "wood", 5, T0);
  ASSERT_EQ(DoAt(c, T0 + 40'000, "SpeedUpByCoins", bench).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard, std::vector<std::string>{"ok 0 bench_1"}) << "20 s left cost nothing";
  EXPECT_EQ(Bench(c, bench).CraftResult.Count("plank"), 1);
  // A refused speed-up is still a successful command; only the event tells the two apart, so the
  // tests look at both.
  ASSERT_EQ(DoAt(c, T0 + 41'000, "SpeedUpByCoins", bench).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard.back(), "refused 0 bench_1") << "nothing left to speed up";
}

TEST(WorkBenchSpeedUp, FuelInTheSlotIsUsedFirstAndTheRestIsBoughtAsDefaultFuel) {
  ItemsCore c = CraftingCore();
  auto& benches = *c.Get<WorkBenchesModule>();
  const int32_t oven = Register(c, "oven");
  benches.AddToStorage(oven, 2, "kindling", 2);
  // Plants 50 s of burning fuel, so the 200 s craft is covered partly by this, partly by the
  // kindling in the slot and partly by bought coal.
  Bench(c, oven).EndFuelTime = T0 + 50'000;
  const WorkBenchesModule::SpeedUpData data = benches.GetSpeedUpData(200'000, *benches.GetInfo(oven), T0);
  EXPECT_EQ(data.SpendFuelFromWorkbenchCount, 2u) << "50 s left and 2 x 30 s make 110 s";
  EXPECT_EQ(data.SpendDefaultFuelCount, 1u) << "ceil(90 s / 100 s of coal)";
  EXPECT_EQ(data.FuelPrice, 3u);
  // The time price covers the whole craft, whatever the fuel: 200 s / 0.5 = 400. Fuel is priced
  // separately.
  EXPECT_EQ(data.SpeedUpPrice, 400u);
}

TEST(WorkBenchSpeedUp, BoughtFuelLeftAfterTheCraftIsNotKept) {
  ItemsCore c = CraftingCore();
  SpeedUps heard(c.Events());
  const int32_t oven = Register(c, "oven");
  // The kindling goes in before the stone, so the craft can start at T0 and light it there; at +10
  // s, 20 of its 30 s remain.
  Put(c, oven, 2, "kindling", 1, T0 - 5'000);
  Put(c, oven, 0, "stone", 2, T0);
  const int64_t coins = c.Get<MoneyModule>()->GetMoneyAmount();
  // 50 s of the craft left, 20 s of fuel: one unit of coal (3 coins) and 100 coins of time.
  ASSERT_EQ(DoAt(c, T0 + 10'000, "SpeedUpByCoins", oven).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard, std::vector<std::string>{"ok 103 oven"});
  EXPECT_EQ(c.Get<MoneyModule>()->GetMoneyAmount(), coins - 103);
  EXPECT_EQ(Bench(c, oven).CraftResult.Count("flint"), 1);
  EXPECT_EQ(Bench(c, oven).StartFuelTime, T0 + 10'000);
  // Fuel end equals fuel start, so nothing is burning any more. The surplus of 20 + 100 - 50 = 70
  // s is dropped.
  EXPECT_EQ(Bench(c, oven).EndFuelTime, T0 + 10'000);
}

TEST(WorkBenchSpeedUp, AdvertsAreRefusedOnceTheDaysLimitIsReachedUntilMidnight) {
  ItemsCore c = CraftingCore();
  SpeedUps heard(c.Events());
  auto& benches = *c.Get<WorkBenchesModule>();
  const int32_t bench = Register(c, "bench_1");
  // 35 wood is enough for seven crafts of five, so a craft is in process at each of the five
  // adverts and at the refused sixth.
  Put(c, bench, 0, "wood", 35, T0);
  // Each advert skips 600 s, which finishes the 60 s craft; the limit is 5 a day.
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(benches.HasReachAdsDailyLimit());
    ASSERT_EQ(DoAt(c, T0 + 10'000 + i * 1'000, "SpeedUpByAds", bench).ResultCode, CommandResultCode::Success);
  }
  EXPECT_TRUE(benches.HasReachAdsDailyLimit());
  // This is a copy, not a reference, so it keeps the values from before the refused command.
  const WorkBenchState before = Bench(c, bench);
  ASSERT_EQ(DoAt(c, T0 + 20'000, "SpeedUpByAds", bench).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard.back(), "refused 0 bench_1");
  EXPECT_EQ(Bench(c, bench).CraftResult.Count("plank"), 5) << "the sixth advert skipped nothing";
  EXPECT_EQ(Bench(c, bench).StartTime, before.StartTime);
  EXPECT_EQ(Bench(c, bench).TimeToEnd, before.TimeToEnd);
  // A refused advert is not counted, so the counter stays at the limit.
  EXPECT_EQ(static_cast<WorkBenchesModuleState&>(benches.ModuleState()).SpeedUpByAdClicksCount, 5);

  // The next day: the crafts left are caught up with, then a new one starts.
  Put(c, bench, 1, "stone", 1, kMidnight + 86'400'000 + 1'000);
  Put(c, bench, 0, "wood", 5, kMidnight + 86'400'000 + 2'000);
  ASSERT_EQ(DoAt(c, kMidnight + 86'400'000 + 3'000, "SpeedUpByAds", bench).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard.back(), "ok 0 bench_1") << "a new UTC day starts the count again";
  // The count restarts at the first advert of the new day, which is itself counted: 1, not 6.
  EXPECT_EQ(static_cast<WorkBenchesModuleState&>(benches.ModuleState()).SpeedUpByAdClicksCount, 1);
}

TEST(WorkBenchSpeedUp, AnAdvertIsRefusedForARecipeThatDoesNotAllowIt) {
  ItemsCore c = CraftingCore();
  SpeedUps heard(c.Events());
  const int32_t bench = Register(c, "bench_1");
  Put(c, bench, 0, "stone", 1, T0);
  // The second ingredient completes the recipe, so a craft is in process when the advert is
  // refused and the refusal comes from the recipe, not from an idle bench.
  Put(c, bench, 1, "fiber", 2, T0 + 1'000);
  ASSERT_EQ(DoAt(c, T0 + 2'000, "SpeedUpByAds", bench).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(heard.Heard, std::vector<std::string>{"refused 0 bench_1"});
  EXPECT_EQ(Bench(c, bench).CraftResult.Count("rope"), 0);
}

}  // namespace
}  // namespace cairn::crafting_test
