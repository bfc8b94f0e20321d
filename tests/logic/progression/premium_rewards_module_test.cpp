// Premium rewards: immediate ones on every activation, regular ones per whole period from the
// start day's midnight while premium runs, the level range, the payment at the end of premium
// and the definitions change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_core.h"  // the shop tests' core, in tests/
#include "logic/items/mail_storage_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::premium_rewards_test {
namespace {

// Drives the premium and premium rewards modules together on a clock that the tests set by hand.
// Activating premium fixes the start day and pays the immediate rewards; later ticks compare the
// whole periods since that midnight with the count kept for each regular reward and pay the
// difference. Results are read from three places: the counts in the state, the items in mail
// storage and the events gathered in Taken. Time moves only when a test calls At, so the clock has
// to be set before the activation or tick that should see it.
constexpr int64_t kDay = PremiumRewardsModule::kDay;
constexpr int64_t kMidnight = 1'798'761'600'000;  // 2027-01-01 00:00 UTC

// The id and drop are JSON strings that contain quotes of their own, so daily is written as
// "\"daily\"". The timer is the period in days: 1 pays at each midnight, 2 at every second one.
std::string Reward(const std::string& id, const std::string& drop, int timer, bool immediately, int minLvl = 0,
                   int maxLvl = 100, int count = 1) {
  return "{\"id\":\"\\\"" + id + "\\\"\",\"dropId\":\"\\\"" + drop + "\\\"\",\"timer\":" + std::to_string(timer) +
         ",\"rewardImmediately\":" + (immediately ? "true" : "false") + ",\"stashTime\":-1,\"count\":" +
         std::to_string(count) + ",\"minLvl\":" + std::to_string(minLvl) + ",\"maxLvl\":" + std::to_string(maxLvl) +
         "}";
}

std::shared_ptr<Definitions> Defs(const std::vector<std::string>& rewards, int32_t version = 1) {
  // The catalogue is built on the first call and shared by all later ones, while each call makes
  // its own definitions.
  static const DefinitionCatalogue catalogue = commerce_test::MakeCatalogue();
  std::string doc = shop_test::Document();
  // Removes the array's closing bracket so that the rewards collection can be appended as one more
  // element; the text added below closes the array again.
  doc.pop_back();
  std::string list;
  for (size_t i = 0; i < rewards.size(); ++i) list += (i ? "," : "") + rewards[i];
  doc += ",{\"TypeName\":\"CommonModules.PremiumReward\",\"Data\":[" + list + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, version));
}

const std::vector<std::string> kRewards = {
    Reward("welcome", "stone", 0, true, 0, 100, 2),
    Reward("daily", "rope", 1, false),
    Reward("every_two", "sand", 2, false),
    Reward("veteran", "fiber", 1, false, 50, 60),  // out of the test player's level range
};

// A game core with its clock at kMidnight and a log of the reward events. Passing a saved state
// loads it instead of starting a new game. The clock is set and the log subscribed after the inner
// core is built, so neither affects what happens while it loads.
struct Core {
  explicit Core(std::shared_ptr<Definitions> defs = Defs(kRewards), std::optional<ModuleStateList> save = std::nullopt)
      : c(shop_test::Library(), std::move(defs), std::move(save)) {
    c.Timer->Now = kMidnight;
    c.Events().SubscribeTo(BindEventHandler<&Core::OnTaken>(this));
  }
  PremiumRewardsModule& Module() const { return *c.Get<PremiumRewardsModule>(); }
  PremiumRewardsState& State() const { return static_cast<PremiumRewardsState&>(Module().ModuleState()); }
  PremiumModule& Premium() const { return *c.Get<PremiumModule>(); }
  int32_t Mailed(const std::string& id) const { return c.Get<MailStorageModule>()->Count(GameItemHashName(id)); }
  void At(int64_t time) { c.Timer->Now = time; }
  // The counts follow the order of the state's entries, which for kRewards is daily, every_two,
  // veteran.
  std::vector<int32_t> Paid() const {
    std::vector<int32_t> paid;
    for (const auto& r : State().Rewards) paid.push_back(r.Value);
    return paid;
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

  // Each event becomes one line with its rewards in order, such as "Taken", a hashed id, "x" and
  // the count. Two payments in one event can thus be told from two events.
  void OnTaken(const PremiumRewardsTakenEvent& e) {
    std::string line = "Taken";
    for (const auto& r : e.Rewards) line += " " + std::to_string(r.Key.Value) + "x" + std::to_string(r.Value);
    Taken.push_back(line);
  }
  static std::string Of(const std::string& id, int count) {
    return std::to_string(WithIdItemHashName(id).Value) + "x" + std::to_string(count);
  }

  // Declared first, so it is destroyed last: the lifetime and the log that the subscription uses
  // go before the core does.
  items_test::ItemsCore c;
  std::vector<std::string> Taken;
  Lifetime lifetime_;
};

TEST(PremiumRewards, ANewGameCountsEveryRegularRewardFromZero) {
  Core core;
  EXPECT_EQ(core.State().StartTimeStamp.Value, 0);
  ASSERT_EQ(core.State().Rewards.size(), 3u) << "the immediate reward has no entry";
  // Entries follow the order of the definitions. The veteran reward has one too, although the
  // player is outside its level range.
  EXPECT_EQ(core.State().Rewards[0].Key, WithIdItemHashName("daily"));
  EXPECT_EQ(core.Paid(), (std::vector<int32_t>{0, 0, 0}));
  PremiumRewardsState state;
  state.StartTimeStamp = SharedLogicTimeStamp{1};
  state.Rewards.push_back({WithIdItemHashName(2), 3});
  // An array of two members (92): the time stamp 01, then a list of one entry (91) holding the
  // pair of id 2 and count 3 (92 02 03).
  EXPECT_EQ(formats_test::HexOf(state), "92 01 91 92 02 03");
}

TEST(PremiumRewards, TheStartDayIsMidnightUtc) {
  EXPECT_EQ(PremiumRewardsModule::GetRewardStartTimeStamp(SharedLogicTimeStamp{kMidnight + kDay - 60'000}).Value,
            kMidnight);
  EXPECT_EQ(PremiumRewardsModule::GetRewardStartTimeStamp(SharedLogicTimeStamp{kMidnight}).Value, kMidnight);
  // Rounding goes down, not toward zero: one millisecond before the epoch belongs to the day that
  // starts at -kDay, whereas plain integer division would give 0.
  EXPECT_EQ(PremiumRewardsModule::GetRewardStartTimeStamp(SharedLogicTimeStamp{-1}).Value, -kDay);
}

TEST(PremiumRewards, AnActivationPaysTheImmediateRewardsAndAnExtensionPaysThemAgain) {
  Core core;
  // Activated at 05:00, yet the start goes back to that day's midnight, so the first period ends
  // 19 hours later.
  core.At(kMidnight + 5 * 3'600'000);
  core.Premium().Activate("month");
  EXPECT_EQ(core.State().StartTimeStamp.Value, kMidnight);
  EXPECT_EQ(core.Mailed("stone"), 2);
  EXPECT_EQ(core.Taken, (std::vector<std::string>{"Taken " + Core::Of("welcome", 2)}));
  core.At(kMidnight + kDay + 1);
  core.Module().Tick();
  core.At(kMidnight + kDay + 7);
  core.Premium().Activate("month");  // an extension: the counting goes on
  // A restart would have moved the start to the second day's midnight and cleared the counts; both
  // stay, and only the immediate reward is paid again, 2 + 2 stones.
  EXPECT_EQ(core.State().StartTimeStamp.Value, kMidnight);
  EXPECT_EQ(core.Paid(), (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(core.Mailed("stone"), 4);
}

// The tick is wanted exactly from the end of a period on, to the millisecond, at a time of
// today's size where single precision would be minutes off.
TEST(PremiumRewards, ThePeriodEndsToTheMillisecondAndTheTickAlwaysPays) {
  Core core;
  core.At(kMidnight + kDay - 60'000);  // 23:59 UTC: the first period ends a minute later
  core.Premium().Activate("month");
  EXPECT_EQ(core.State().StartTimeStamp.Value, kMidnight);
  struct Step {
    int64_t At;
    bool NeedTick;
    std::vector<int32_t> PaidAfterTick;
  };
  // The steps run on one core, so each builds on the counts of the one before. The last jumps from
  // the end of day 2 to day 3 and one tick catches up: daily goes from 1 to 3, and every_two
  // reaches 3 / 2 = 1. Near this time a 32-bit float moves in steps of 131072 ms, so the first two
  // steps would look the same to it.
  const std::vector<Step> steps = {
      {kMidnight + kDay - 1, false, {0, 0, 0}},
      {kMidnight + kDay, true, {1, 0, 1}},
      {kMidnight + kDay + 1, false, {1, 0, 1}},
      {kMidnight + 2 * kDay - 1, false, {1, 0, 1}},
      {kMidnight + 3 * kDay, true, {3, 1, 3}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.At - kMidnight);
    core.At(step.At);
    EXPECT_EQ(core.Module().NeedTick(), step.NeedTick);
    // Drops what the activation or the previous step logged, so the check below sees this tick
    // alone.
    core.Taken.clear();
    core.Module().Tick();
    EXPECT_EQ(core.Paid(), step.PaidAfterTick);
    EXPECT_EQ(core.Taken.empty(), !step.NeedTick) << "a tick with nothing due pushes nothing";
    EXPECT_FALSE(core.Module().NeedTick());
  }
  EXPECT_EQ(core.Mailed("rope"), 3);
  EXPECT_EQ(core.Mailed("sand"), 1);
  EXPECT_EQ(core.Mailed("fiber"), 0) << "counted as paid, never mailed: outside the level range";
}

TEST(PremiumRewards, TheEndOfPremiumPaysThePeriodsCompletedBeforeIt) {
  Core core;
  core.Premium().Activate("month");  // at midnight: 30 days
  core.At(kMidnight + 3 * kDay + 5);
  core.Module().Tick();
  EXPECT_EQ(core.Paid(), (std::vector<int32_t>{3, 1, 3}));
  core.At(kMidnight + 40 * kDay);
  // Ten days past the end there are unpaid periods, but the rewards module asks for no tick; the
  // payment comes from the premium module's own tick below.
  EXPECT_FALSE(core.Module().NeedTick()) << "premium has run out";
  core.Taken.clear();
  core.Premium().Tick();  // processes the end
  // Counting stops at the end of day 30, not at the current day 40: 30 daily periods and 30 / 2 =
  // 15 of two days.
  EXPECT_EQ(core.Paid(), (std::vector<int32_t>{30, 15, 30}));
  // The event carries only what is newly paid, 30 - 3 = 27 and 15 - 1 = 14. The veteran count
  // rises as well but is left out, since nothing was given for it.
  EXPECT_EQ(core.Taken, (std::vector<std::string>{"Taken " + Core::Of("daily", 27) + " " + Core::Of("every_two", 14)}));
  EXPECT_EQ(core.Mailed("rope"), 30);
}

TEST(PremiumRewards, ADefinitionsChangeKeepsOneEntryPerRegularReward) {
  Core first;
  first.Premium().Activate("month");
  first.At(kMidnight + kDay);
  first.Module().Tick();
  // A timer of 0 takes every_two out of the regular rewards even though it is not immediate.
  // Veteran is gone from the list and weekly is new, so the load has to drop two entries, keep one
  // and add one.
  Core loaded(Defs({Reward("welcome", "stone", 0, true), Reward("daily", "rope", 1, false),
                    Reward("every_two", "sand", 0, false) /* no longer regular */, Reward("weekly", "rope", 7, false)},
                   2),
              first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  ASSERT_EQ(loaded.State().Rewards.size(), 2u);
  EXPECT_EQ(loaded.State().Rewards[0].Key, WithIdItemHashName("daily"));
  // The saved count survives the change; starting again from 0 would pay the first day twice.
  EXPECT_EQ(loaded.State().Rewards[0].Value, 1);
  EXPECT_EQ(loaded.State().Rewards[1].Key, WithIdItemHashName("weekly"));
  EXPECT_EQ(loaded.State().Rewards[1].Value, 0);
}

}  // namespace
}  // namespace cairn::premium_rewards_test
