#pragma once
// Part 1 of the state round trip's table of every module state of the game (the others are in
// state_round_trip_states_1.h to _4.h): a new state type joins any of them.

#include "core/logic/commands_history_module.h"
#include "logic/building/building_state.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "tests/logic/state_round_trip_samples.h"

namespace cairn::state_round_trip {

using GameStates1 =
    StateTable<CommandsHistoryData, BuildingModuleState, ExternalOfferModuleState, FirstPurchaseRewardModuleState,
               TradeStateModule, MoneyModuleState, PremiumModuleState, ResourcesTraderModuleState,
               RevivalTraderModuleState, RewardForOnlineModuleState, AllShopElements, ShopRotationElements,
               SpecialOfferObject, UniqueTradeModuleState, BrokenFactoriesState, RecipeCategoriesModuleState>;

}  // namespace cairn::state_round_trip
