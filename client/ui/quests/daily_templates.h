#pragma once
// The templates of the daily windows, built in code and registered with their window types: the
// login-reward calendar ("UI/DailyRewardView": the day cells on a strip, the take and close
// buttons, the countdown), the daily quests ("UI/DailyQuestUI": the quest family's tab bar, the
// quest rows, the advert blocks, the reset timer and the marathon bar with its chests) and the
// reward for time online ("UI/RewardForOnlineUI": the tab bar, the bar with its markers, the
// take button and the two time labels).
//
//   InstallDailyWindows(world);   // once per app, from the game's content installer

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

void InstallDailyWindows(engine::World& world);

}  // namespace cairn::ui
