#pragma once
// The state round trip's table of every module state of the game and its samples. The samples
// of the table's four parts are drawn in four files (state_round_trip_samples_1.cpp to _4.cpp),
// so that no one file builds the values and hashes of every state type.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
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
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"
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
#include "tools/soak/arbitrary.h"

namespace cairn::state_round_trip {

template <class... S>
struct StateTable {};

// The table, in four parts: a new state type joins any of them.
using GameStates1 =
    StateTable<CommandsHistoryData, BuildingModuleState, ExternalOfferModuleState, FirstPurchaseRewardModuleState,
               TradeStateModule, MoneyModuleState, PremiumModuleState, ResourcesTraderModuleState,
               RevivalTraderModuleState, RewardForOnlineModuleState, AllShopElements, ShopRotationElements,
               SpecialOfferObject, UniqueTradeModuleState, BrokenFactoriesState, RecipeCategoriesModuleState>;
using GameStates2 =
    StateTable<RecipesModuleState, WorkBenchesModuleState, ControlledDropProviderState, EquipmentModuleState,
               ItemsCooldownModuleState, MailStorageObject, MissingItemsCheckModuleState, PlayInventoryInfo,
               StoragesModuleState, StoragesNamesModuleState, GlobalMapRegionModuleObj, GlobalMapTravelModuleState,
               LocationObjectsModuleState, LocationsGeneratorModuleState, MotorcycleModuleState,
               SpawnTriggerModuleState, TimeOfDayModuleState>;
using GameStates3 =
    StateTable<PetsModuleState, AchievementsModuleState, AdsNpcModuleState, BannersModuleState,
               CollectableItemsModuleState, DailyQuestsModuleState, DailyRewardsState, DiaryModuleState,
               LoaderTipsModuleState, PhrasesModuleState, PremiumRewardsState, QuestItemModuleState, QuestContainer,
               QuestTraderModuleState, RateUsModuleState, Statistic>;
using GameStates4 =
    StateTable<SystemNewsState, WipeCheckModuleState, WeeklyQuestsModuleState, CustomizationModuleState,
               DeathModuleState, DeathTradeInvitationModuleState, Energy, ExpBoostModuleState, Experience,
               LevelUpModuleState, HungerAndThirstState, PeriodBuffContainerModuleState, PermanentBuffsContainerState,
               PlayerAttackModuleState, PlayerHealthState, PlayerStaminaState, StatTickModuleState>;

// Draws per state type: enough that every member is present (and every union case met) in some.
constexpr uint64_t kDraws = 40;
// The values are made as a command argument's are, which stops filling a few levels down; the
// states start further up so that the records deep inside them (an island's objects, a stack's
// properties) are filled too.
constexpr int kStartDepth = -6;

struct Sample {
  std::string Name;
  ModuleStatePtr State;
  bool Default = false;  // hashes as a default-constructed state of its type
};

// The ids the values name are those of the bundled definitions.
const Definitions& Bundled();

template <class S>
void AddSamples(std::vector<Sample>& out) {
  const int32_t none = DeepHash(S{});
  for (uint64_t seed = 1; seed <= kDraws; ++seed) {
    soak::ArgumentSource source(seed * 7919, Bundled());
    std::shared_ptr<S> state;
    try {
      state = std::make_shared<S>(soak::Arbitrary<S>(source, kStartDepth));
    } catch (const std::exception&) {
      continue;  // a draw the state's own after-read check refuses (two records of one quest, say)
    }
    const bool isDefault = DeepHash(*state) == none;
    out.push_back({std::string(TypeName<S>()) + " #" + std::to_string(seed), std::move(state), isDefault});
  }
}

template <class... S>
std::vector<Sample> SamplesOf(StateTable<S...>) {
  std::vector<Sample> out;
  (AddSamples<S>(out), ...);
  return out;
}

// The samples of GameStates1 to GameStates4.
std::vector<Sample> Samples1();
std::vector<Sample> Samples2();
std::vector<Sample> Samples3();
std::vector<Sample> Samples4();

}  // namespace cairn::state_round_trip
