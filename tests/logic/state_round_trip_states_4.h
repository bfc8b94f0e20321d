#pragma once
// Part 4 of the state round trip's table of every module state of the game (the others are in
// state_round_trip_states_1.h to _4.h): a new state type joins any of them.

#include "logic/progression/system_news_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stamina_and_stat_ticks.h"
#include "tests/logic/state_round_trip_samples.h"

namespace cairn::state_round_trip {

using GameStates4 =
    StateTable<SystemNewsState, WipeCheckModuleState, WeeklyQuestsModuleState, CustomizationModuleState,
               DeathModuleState, DeathTradeInvitationModuleState, Energy, ExpBoostModuleState, Experience,
               LevelUpModuleState, HungerAndThirstState, PeriodBuffContainerModuleState, PermanentBuffsContainerState,
               PlayerAttackModuleState, PlayerHealthState, PlayerStaminaState, StatTickModuleState>;

}  // namespace cairn::state_round_trip
