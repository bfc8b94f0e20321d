// Rewards for online time: the daily roll per slot, claiming by online time, refused online
// times, renewal by session start, tick and claim, and the state's bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "logic/commerce/reward_for_online_module.h"
#include "logic/survival/driver_modules.h"
#include "tests/core/formats/format_test_util.h"
#include "trader_core.h"

namespace cairn::commerce_test {
namespace {

// Online seconds are handed to the reward module by command and unlock rewards, while the core's
// clock decides when a new set is due. A session start rolls the first set, claims mark rewards
// taken and mail them, and a due renewal waits until the whole set is taken. The results therefore
// depend on the order of session start, claim and clock move.
constexpr std::string_view kOnline = "CommonModules.RewardForOnlineModule";
constexpr int64_t kDay = 86'400'000;

RewardForOnlineModule& Online(const TraderCore& core) { return *core.c.Get<RewardForOnlineModule>(); }
RewardForOnlineModuleState& StateOf(const TraderCore& core) {
  return static_cast<RewardForOnlineModuleState&>(Online(core).ModuleState());
}

std::vector<std::string> Current(const TraderCore& core) {
  std::vector<std::string> ids;
  for (const RewardForOnline* reward : Online(core).GetCurrentRewards())
    ids.push_back(reward->Id + (Online(core).IsRewardTaken(reward->Id) ? " taken" : ""));
  return ids;
}

// Both clocks have to move together: c.time is for the next command, and Timer->Now is what direct
// reads such as NeedTick see.
void Later(TraderCore& core, int64_t ms) {
  core.c.time += ms;
  core.c.Timer->Now += ms;
}

TEST(RewardForOnline, TheFirstSessionStartRollsOneRewardPerSlot) {
  TraderCore core;
  EXPECT_TRUE(Online(core).HadTakenAll()) << "an empty set counts as all taken";
  Online(core).HandleSessionStart();
  EXPECT_EQ(Current(core), (std::vector<std::string>{"online_a", "online_b", "online_c", "online_d"}))
      << "a condition that fails keeps a reward out of the roll; a slot whose rewards all fail takes its first";
  EXPECT_NE(StateOf(core).LastRenewTimeStamp.Value, 0);
  EXPECT_EQ(StateOf(core).StartMarathonTimeStamp, StateOf(core).LastRenewTimeStamp);
  EXPECT_GT(Online(core).GetRemainingTimeToUpdate(), 0);
  EXPECT_EQ(Online(core).GetRewardsBySlots().at(3).size(), 2u);
  // The fallback reward looks like any other in the rolled set, so the log line is what shows that
  // no condition in slot 4 held.
  bool loggedSlot4 = false;
  for (const std::string& line : *core.c.Log)
    loggedSlot4 |= line.find("can not roll reward for slot 4 cause all reward conditions false") != std::string::npos;
  EXPECT_TRUE(loggedSlot4);
}

TEST(RewardForOnline, AClaimTakesEveryUnlockedRewardInSlotOrder) {
  TraderCore core;
  Online(core).HandleSessionStart();
  EXPECT_FALSE(Online(core).HasAnyNotTakenAvailableReward(59));
  // The bound is inclusive: the earliest reward is available at 60 seconds, not only after them.
  EXPECT_TRUE(Online(core).HasAnyNotTakenAvailableReward(60));
  // 300 seconds unlock online_a and online_b in one claim. The other two need more and follow with
  // the 5000 at the end.
  core.c.Run(kOnline, "TryTakeRewards", 300.0f);
  EXPECT_EQ(Current(core),
            (std::vector<std::string>{"online_a taken", "online_b taken", "online_c", "online_d"}));
  EXPECT_EQ(Mails(core), (std::vector<std::string>{"stone 2", "rope 1", "sword 1", "sword 1"}))
      << "a unit item comes as one mail per unit";
  EXPECT_FLOAT_EQ(Online(core).GetOnlineTime(), 300.0f);
  EXPECT_FALSE(Online(core).HasAnyNotTakenAvailableReward(300));
  core.c.Run(kOnline, "TryTakeRewards", 300.0f);
  EXPECT_EQ(Mails(core).size(), 4u) << "taken rewards are not mailed again";
  core.c.Run(kOnline, "SaveOnlineTime", 450.5f);
  EXPECT_FLOAT_EQ(Online(core).GetOnlineTime(), 450.5f);
  core.c.Run(kOnline, "TryTakeRewards", 5000.0f);
  EXPECT_TRUE(Online(core).HadTakenAll());
}

TEST(RewardForOnline, AnOnlineTimeThatIsNoCountOfSecondsIsRefusedWithoutChange) {
  // NaN compares false with every number, so a plain check for values below 0 would let it
  // through, and positive infinity as well.
  const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -1.0f};
  for (const float bad : cases) {
    for (const char* command : {"SaveOnlineTime", "TryTakeRewards"}) {
      TraderCore core;
      Online(core).HandleSessionStart();
      // A known 30 is stored first, so that a refused value that was saved anyway, or a reset to
      // 0, would show.
      core.c.Run(kOnline, "SaveOnlineTime", 30.0f);
      EXPECT_NE(core.c.Run(kOnline, command, bad).ResultCode, CommandResultCode::Success) << command << " " << bad;
      EXPECT_FLOAT_EQ(Online(core).GetOnlineTime(), 30.0f) << command << " " << bad;
      EXPECT_TRUE(Mails(core).empty()) << command << " " << bad;
    }
  }
}

TEST(RewardForOnline, ADueRenewalWaitsForEveryRewardAndAClaimThenUsesItUp) {
  TraderCore core;
  Online(core).HandleSessionStart();
  const int64_t firstRenew = StateOf(core).LastRenewTimeStamp.Value;
  Later(core, 2 * kDay);
  EXPECT_FALSE(Online(core).NeedTick()) << "due, but rewards are untaken";
  // The renewal has been due since the clock moved two days. This claim completes the set and
  // moves the stamp on, so no tick is wanted until the clock passes the next renew moment.
  core.c.Run(kOnline, "TryTakeRewards", 5000.0f);
  EXPECT_TRUE(Online(core).HadTakenAll());
  EXPECT_GT(StateOf(core).LastRenewTimeStamp.Value, firstRenew) << "the claim used the renew moment up";
  EXPECT_EQ(Current(core).size(), 4u);
  EXPECT_TRUE(Online(core).HadTakenAll()) << "the taken set stays until the following renew moment";
  EXPECT_FALSE(Online(core).NeedTick());
  Later(core, kDay + 1);
  EXPECT_TRUE(Online(core).NeedTick());
  // Both callbacks answer yes, so they hold no module back. The returned ids go straight into the
  // Tick command, and the fresh set below shows that the online module was ticked.
  const List<int32_t> due =
      core.c.Get<TickModulesAggregator>()->NeedTick([](TickMode) { return true; }, [] { return true; });
  core.c.Run("CommonModules.TickModulesAggregator", "Tick", due);
  EXPECT_FALSE(Online(core).HadTakenAll()) << "a fresh set";
  EXPECT_FLOAT_EQ(Online(core).GetOnlineTime(), 0.0f);
}

TEST(RewardForOnlineRecords, TheOnlineTimeIsAFloat32AtPositionThree) {
  RewardForOnlineModuleState state;
  state.OnlineTime = 1.5f;
  // 1.5 is exact in binary, and its four bytes after ca are 3f c0 00 00, high byte first. A double
  // would take eight bytes and change the saved form.
  EXPECT_EQ(formats_test::HexOf(state), "94 00 00 80 ca 3f c0 00 00");
}


}  // namespace
}  // namespace cairn::commerce_test
