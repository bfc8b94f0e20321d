// The saved states of the daily quests and the daily calendar: the daily quests' keys out of
// declaration order with five empty positions, and the calendar's one-byte day.

#include <gtest/gtest.h>

#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn {
namespace {

using formats_test::CauseOf;
using formats_test::FromHexAs;
using formats_test::HexOf;

TEST(DailyRecords, TheDailyQuestsStateHasTwelvePositionsWithNilAtTheGaps) {
  DailyQuestsModuleState s;
  s.CurrentMarathonPoints = 5;
  s.CurrentQuestResetPoints = 1;
  // Of the twelve positions, 0 and 5 to 8 are the gaps and hold nil (c0). The marathon points
  // stand at 1, the reset points at 2 and the shop flag (c2, false) at 10.
  EXPECT_EQ(HexOf(s), "9c c0 05 01 00 00 c0 c0 c0 c0 00 c2 00");

  s.StartMarathonTimeStamp = 7;
  s.LastRenewTimestamp = 9;
  s.NeedShopQuestAds = true;
  // 300 does not fit in one byte, so a narrower field would lose it on the way back.
  s.LastPremiumPointsTakeReward = 300;
  const auto back = FromHexAs<DailyQuestsModuleState>(HexOf(s));
  EXPECT_EQ(back.StartMarathonTimeStamp, 7);
  EXPECT_EQ(back.LastRenewTimestamp, 9);
  EXPECT_TRUE(back.NeedShopQuestAds);
  EXPECT_EQ(back.LastPremiumPointsTakeReward, 300u);
}

TEST(DailyRecords, TheDailyQuestsStateSkipsWhateverStandsAtItsGapsAndReadsShortArrays) {
  struct Case {
    const char* Hex;
    uint32_t Points;
  };
  // The gap values are nested on purpose. In the last row a map holding a list fills position 0,
  // and the reader must consume all of it before the 07 at position 1 is read as the points.
  const Case cases[] = {
      {"9c 2a 05 01 00 00 c0 c0 c0 c0 00 c2 00", 5},              // an integer at position 0
      {"9c a1 78 06 01 00 00 a1 62 90 80 81 01 02 00 c2 00", 6},  // a string, a list, maps
      {"9c 81 a1 61 93 01 02 03 07 01 00 00 c0 c0 c0 c0 00 c2 00", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(FromHexAs<DailyQuestsModuleState>(c.Hex).CurrentMarathonPoints, c.Points) << c.Hex;

  // 9a announces ten positions, so the last two are absent and keep their defaults.
  const auto shortState = FromHexAs<DailyQuestsModuleState>("9a c0 05 01 00 00 c0 c0 c0 c0 00");
  EXPECT_EQ(shortState.CurrentMarathonPoints, 5u);
  EXPECT_FALSE(shortState.NeedShopQuestAds);
  EXPECT_EQ(shortState.LastPremiumPointsTakeReward, 0u);
  EXPECT_FALSE(CauseOf([] { FromHexAs<DailyQuestsModuleState>("9c c0 ff 01 00 00 c0 c0 c0 c0 00 c2 00"); }).empty())
      << "a negative count is refused";
}

TEST(DailyRecords, TheCalendarDayIsOneByteAndTheChangeFlagIsNotWritten) {
  DailyRewardsState s;
  s.LastRewardDayGetted = 200;
  s.RewardsCircleCount = 2;
  s.IsChanged = true;
  // cc c8 is 200 in one unsigned byte. Four values are written, none of them the change flag.
  EXPECT_EQ(HexOf(s), "94 cc c8 00 00 02");
  const auto back = FromHexAs<DailyRewardsState>(HexOf(s));
  EXPECT_EQ(back.LastRewardDayGetted, 200);
  EXPECT_FALSE(back.IsChanged);
  // cd 01 00 is 256, one above the range, and ff is -1, one below it.
  for (const char* hex : {"94 cd 01 00 00 00 00", "94 ff 00 00 00"})
    EXPECT_FALSE(CauseOf([&] { FromHexAs<DailyRewardsState>(hex); }).empty()) << hex << ": beyond a byte";
}

}  // namespace
}  // namespace cairn
