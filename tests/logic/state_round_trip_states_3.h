#pragma once
// Part 3 of the state round trip's table of every module state of the game (the others are in
// state_round_trip_states_1.h to _4.h): a new state type joins any of them.

#include "logic/pets/pets_state.h"
#include "logic/progression/achievement_state.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/logic/state_round_trip_samples.h"

namespace cairn::state_round_trip {

using GameStates3 =
    StateTable<PetsModuleState, AchievementsModuleState, AdsNpcModuleState, BannersModuleState,
               CollectableItemsModuleState, DailyQuestsModuleState, DailyRewardsState, DiaryModuleState,
               LoaderTipsModuleState, PhrasesModuleState, PremiumRewardsState, QuestItemModuleState, QuestContainer,
               QuestTraderModuleState, RateUsModuleState, Statistic>;

}  // namespace cairn::state_round_trip
