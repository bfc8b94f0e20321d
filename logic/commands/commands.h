#pragma once
// The game's command facade (logic/commands/command_facade.h has how a member is made). Members
// stand in descending order of their module's type hash, the order in which the core sorts its
// modules; each module's member is added here with the module. Every module of the game that
// has commands has a member (the facade's test checks both rules against the game's library).
// A direct call never changes saved state: it runs on the facade's core only, so the second core
// (or the server) would not see the change.

#include "logic/commands/command_facade.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/add_mob_module_cmd.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/after_attack_process_module_cmd.h"
#include "logic/commands/members/attack_post_process_module_cmd.h"
#include "logic/commands/members/attack_pre_process_module_cmd.h"
#include "logic/commands/members/banners_module_cmd.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/collectable_items_module_cmd.h"
#include "logic/commands/members/commands_history_module_cmd.h"
#include "logic/commands/members/controlled_drop_provider_cmd.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/damage_post_processor_module_cmd.h"
#include "logic/commands/members/damage_pre_processor_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_buff_handler_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/default_stats_module_cmd.h"
#include "logic/commands/members/definitions_changes_handler_module_cmd.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/drop_module_helper_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/fake_interaction_module_cmd.h"
#include "logic/commands/members/false_random_module_cmd.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/global_map_region_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/history_data_provider_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/island_maps_module_cmd.h"
#include "logic/commands/members/island_objects_interaction_resolver_module_cmd.h"
#include "logic/commands/members/items_abilities_handler_cmd.h"
#include "logic/commands/members/items_abilities_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/items_init_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/loader_tips_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/location_resources_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/motor_bike_trade_fixer_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/no_temporary_stats_resolver_cmd.h"
#include "logic/commands/members/not_controlled_drop_provider_cmd.h"
#include "logic/commands/members/period_buff_container_cmd.h"
#include "logic/commands/members/permanent_buffs_container_cmd.h"
#include "logic/commands/members/pets_abilities_modifiers_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/phrases_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_permanent_buffs_stats_tracker_module_cmd.h"
#include "logic/commands/members/player_stamina_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/premium_rewards_module_cmd.h"
#include "logic/commands/members/quest_items_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/recipe_categories_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/reward_collect_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/shop_rotation_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/special_offer_triggers_module_cmd.h"
#include "logic/commands/members/stat_bonus_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/stats_tick_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/commands/members/storages_sorting_module_cmd.h"
#include "logic/commands/members/system_news_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/commands/members/trigger_check_module_cmd.h"
#include "logic/commands/members/tutorial_quest_module_cmd.h"
#include "logic/commands/members/unique_trade_module_cmd.h"
#include "logic/commands/members/weekly_quests_module_cmd.h"
#include "logic/commands/members/wipe_check_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"

namespace cairn {

class Commands final : public CommandFacadeBase {
 public:
  // Defined in commands.cpp: the members' constructors (one per module) are instantiated there
  // once instead of in every file that makes a facade.
  Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor);
  ~Commands() override;

  // CommonModules.StatisticModule, type hash 2126752420: GetTempStats and GetStatisticCount
  // through the arrow.
  CAIRN_FACADE_HOLD(StatisticModule);

  // CommonModules.ItemsTradeModule, type hash 2106242340.
  CAIRN_FACADE_HOLD(ItemsTradeModule);

  // CommonModules.ResourcesSpendModule, type hash 2088018069: GetCountInPlayerStorages through the
  // arrow; it spends inside other modules' commands only.
  CAIRN_FACADE_HOLD(ResourcesSpendModule);

  // CommonModules.BannersModule, type hash 1971451063: GetAvailableBanners through the arrow; the
  // flags are set inside other modules' commands.
  CAIRN_FACADE_HOLD(BannersModule);

  // CommonModules.NoTemporaryStatsResolver, type hash 1914951355: the computed stats, read through
  // the arrow.
  CAIRN_FACADE_HOLD(NoTemporaryStatsResolver);

  // CommonModules.PlayerAttackModule, type hash 1894063019: the attack records, the summed damage
  // and CanReverseAttack through the arrow. The attack commands draw on and update the saved
  // streaks.
  CAIRN_FACADE_HOLD(PlayerAttackModule);

  // CommonModules.RevivalTraderModule, type hash 1863872151: the offer's reads through the arrow.
  CAIRN_FACADE_HOLD(RevivalTraderModule);

  // CommonModules.SpecialOfferTriggersModule, type hash 1830904016.
  CAIRN_FACADE_HOLD(SpecialOfferTriggersModule);

  // CommonModules.LocationResourcesModule, type hash 1800043338: GetLocationIdWithResource through
  // the arrow.
  CAIRN_FACADE_HOLD(LocationResourcesModule);

  // CommonModules.ItemsInitModule, type hash 1778400604: it is called inside other modules'
  // commands only.
  CAIRN_FACADE_HOLD(ItemsInitModule);

  // CommonModules.CollectableItemsModule, type hash 1777177440: GetCount through the arrow; the
  // island objects count inside their interaction command.
  CAIRN_FACADE_HOLD(CollectableItemsModule);

  // CommonModules.QuestModule, type hash 1761128276: the quest reads through the arrow.
  CAIRN_FACADE_HOLD(QuestModule);

  // CommonModules.TutorialQuestModule, type hash 1727402770: IsRunningGiantQuestsTaken through the
  // arrow.
  CAIRN_FACADE_HOLD(TutorialQuestModule);

  // CommonModules.PlayerDamageReceiveModule, type hash 1700403767.
  CAIRN_FACADE_HOLD(PlayerDamageReceiveModule);

  // CommonModules.ItemsUsingModule, type hash 1677341102: CanUse and CanUseConsumables through the
  // arrow.
  CAIRN_FACADE_HOLD(ItemsUsingModule);

  // CommonModules.MoneyModule, type hash 1632640426.
  CAIRN_FACADE_HOLD(MoneyModule);

  // CommonModules.RecipesModule, type hash 1569505251: the recipe lists and checks through the arrow.
  CAIRN_FACADE_HOLD(RecipesModule);

  // CommonModules.NotControlledDropProvider, type hash 1555517153.
  CAIRN_FACADE_HOLD(NotControlledDropProvider);

  // CommonModules.MotorcycleModule, type hash 1544966739: the charge, health and storages through
  // the arrow. TryGetFuelStack changes nothing but is a command: it is numbered and replayed.
  CAIRN_FACADE_HOLD(MotorcycleModule);

  // CommonModules.LocationObjectsModule, type hash 1523184879: the reads of islands and objects
  // through the arrow.
  CAIRN_FACADE_HOLD(LocationObjectsModule);

  // CommonModules.WeeklyQuestsModule, type hash 1509997826: the renew times through the arrow.
  CAIRN_FACADE_HOLD(WeeklyQuestsModule);

  // CommonModules.PlayerHealthModule, type hash 1486993091: GetHealth and GetNormalizedHealth
  // through the arrow.
  CAIRN_FACADE_HOLD(PlayerHealthModule);

  // CommonModules.PlayerStatModule, type hash 1434764145: the player's stats through the arrow.
  CAIRN_FACADE_HOLD(PlayerStatModule);

  // CommonModules.IslandObjectsInteractionResolverModule, type hash 1381412371.
  CAIRN_FACADE_HOLD(IslandObjectsInteractionResolverModule);

  // CommonModules.StoragesSortingModule, type hash 1378357180.
  CAIRN_FACADE_HOLD(StoragesSortingModule);

  // CommonModules.GlobalMapRegionModule, type hash 1352784399: IsRegionActive through the arrow (it
  // raises KeyNotFoundError for a name no region has).
  CAIRN_FACADE_HOLD(GlobalMapRegionModule);

  // CommonModules.StatBonusModule, type hash 1321726627: GetTotalBonus through the arrow.
  CAIRN_FACADE_HOLD(StatBonusModule);

  // CommonModules.ResourcesTraderModule, type hash 1311597661: the traders' states, prices, purchase
  // checks and reputation through the arrow. CanReceive pushes its event outside the command path.
  CAIRN_FACADE_HOLD(ResourcesTraderModule);

  // CommonModules.DropModule, type hash 1208910837: GetAllPossibleDrop and
  // GetAllPossibleDropWithLimitChecks through the arrow (the first fills the module's cache of
  // possible drops, which is no saved state).
  CAIRN_FACADE_HOLD(DropModule);

  // CommonModules.ShopRotationModule, type hash 972896260: CanShowItem through the arrow.
  CAIRN_FACADE_HOLD(ShopRotationModule);

  // CommonModules.ExpBoostModule, type hash 944170492: GetCurrentBoostId, GetStackCount,
  // IsActive, GetNormalizedTimeToEnd, TimeToEnd and Duration through the arrow.
  CAIRN_FACADE_HOLD(ExpBoostModule);

  // CommonModules.UniqueTradeModule, type hash 891173865: IsCompleted through the arrow.
  CAIRN_FACADE_HOLD(UniqueTradeModule);

  // CommonModules.IslandMapsModule, type hash 846704944: GetPointDef through the arrow.
  CAIRN_FACADE_HOLD(IslandMapsModule);

  // CommonModules.TickModulesAggregator, type hash 755948335.
  CAIRN_FACADE_HOLD(TickModulesAggregator);

  // CommonModules.PlayerStaminaModule, type hash 727742884: GetNormalizedStamina through the arrow.
  CAIRN_FACADE_HOLD(PlayerStaminaModule);

  // CommonModules.DefaultStatsModule, type hash 717363290: GetDefaultValue through the arrow.
  CAIRN_FACADE_HOLD(DefaultStatsModule);

  // SharedLogic.CommandsHistoryModule, type hash 691995873.
  CAIRN_FACADE_HOLD(CommandsHistoryModule);

  // CommonModules.PremiumRewardsModule.PremiumRewardsModule, type hash 682425610: no command, no
  // direct call; it pays inside the premium commands and the tick.
  CAIRN_FACADE_HOLD(PremiumRewardsModule);

  // CommonModules.BuildingModule, type hash 646388390: the placement rules, limits and counts through the
  // arrow.
  CAIRN_FACADE_HOLD(BuildingModule);
  // CommonModules.MissingItemsCheckModule, type hash 643085466: HasNewAddedItems and
  // GetLastGetItems through the arrow.
  CAIRN_FACADE_HOLD(MissingItemsCheckModule);
  // CommonModules.WipeCheckModule, type hash 589838185: wraps nothing.
  CAIRN_FACADE_HOLD(WipeCheckModule);

  // CommonModules.ExternalOfferModule, type hash 513623161: IsOfferClaimed, IsOfferPending and
  // GetPendingOfferIds through the arrow.
  CAIRN_FACADE_HOLD(ExternalOfferModule);

  // CommonModules.DailyQuestsModule, type hash 417144380: the marathon, the active quests and the
  // 3-point slot through the arrow.
  CAIRN_FACADE_HOLD(DailyQuestsModule);

  // CommonModules.StoragesNamesModule, type hash 416634684. Its session-start sweep changes saved
  // state, so it is no direct call: it runs inside SessionStartSystemModule's RegisterSessionStart.
  CAIRN_FACADE_HOLD(StoragesNamesModule);

  // CommonModules.RewardForOnlineModule, type hash 381501159: the current set and the renew time
  // through the arrow.
  CAIRN_FACADE_HOLD(RewardForOnlineModule);

  // CommonModules.MailStorageModule, type hash 371276838.
  CAIRN_FACADE_HOLD(MailStorageModule);

  // CommonModules.StatsTickModule, type hash 350548736: NeedTick through the arrow.
  CAIRN_FACADE_HOLD(StatsTickModule);

  // CommonModules.DailyRewardsModule, type hash 323229865: the calendar's reads and triggers through
  // the arrow.
  CAIRN_FACADE_HOLD(DailyRewardsModule);

  // CommonModules.TemporaryStatsResolver, type hash 316760734.
  CAIRN_FACADE_HOLD(TemporaryStatsResolver);

  // CommonModules.AfterAttackProcessModule, type hash 296897491.
  CAIRN_FACADE_HOLD(AfterAttackProcessModule);

  // CommonModules.PlayerInventoryModule, type hash 291388465.
  CAIRN_FACADE_HOLD(PlayerInventoryModule);

  // CommonModules.DamagePostProcessorModule, type hash 231224833.
  CAIRN_FACADE_HOLD(DamagePostProcessorModule);

  // CommonModules.DecorAbilitiesModuleBuffHandler, type hash 149095514: its modifiers are read by the
  // energy, the hunger and thirst and the building limits.
  CAIRN_FACADE_HOLD(DecorAbilitiesModuleBuffHandler);

  // CommonModules.TimeOfDayModule, type hash 96433492: GetTime and GetTimeOfDay through the arrow.
  CAIRN_FACADE_HOLD(TimeOfDayModule);
  // CommonModules.LootBoxModuleSystem, type hash -51106736.
  CAIRN_FACADE_HOLD(LootBoxModuleSystem);
  // CommonModules.SystemNewsModule, type hash -58762720: GetActiveSortedNews, GetActiveNews,
  // HasAnyNewsToShow and IsRead through the arrow.
  CAIRN_FACADE_HOLD(SystemNewsModule);

  // CommonModules.PetsAbilitiesModifiersModule, type hash -58828728: the active pet abilities as
  // the modifiers their readers apply.
  CAIRN_FACADE_HOLD(PetsAbilitiesModifiersModule);

  // CommonModules.LoaderTipsModule, type hash -153440401.
  CAIRN_FACADE_HOLD(LoaderTipsModule);

  // CommonModules.BuffsModule, type hash -180942560: NeedTick, GetActiveBuffs and the bots' reads
  // through the arrow. The bots' calls change the bots' in-memory buffs only: they are neither
  // recorded nor replayed, and nothing of them is saved.
  CAIRN_FACADE_HOLD(BuffsModule);

  // CommonModules.StoragesModule, type hash -252434952.
  CAIRN_FACADE_HOLD(StoragesModule);

  // CommonModules.RateUsModule, type hash -279703852: the triggers, requirements and times
  // through the arrow.
  CAIRN_FACADE_HOLD(RateUsModule);

  // CommonModules.DropModuleHelper, type hash -365798649.
  CAIRN_FACADE_HOLD(DropModuleHelper);

  // CommonModules.HistoryDataProviderModule, type hash -598445209: GetData through the arrow.
  CAIRN_FACADE_HOLD(HistoryDataProviderModule);

  // CommonModules.TriggerCheckModule, type hash -618383210: used by other modules only.
  CAIRN_FACADE_HOLD(TriggerCheckModule);

  // CommonModules.ControlledDropProvider, type hash -702908768: its counts change only inside
  // DropModule's GetDrop and the session start.
  CAIRN_FACADE_HOLD(ControlledDropProvider);

  // CommonModules.InHandCraftModule, type hash -725284322.
  CAIRN_FACADE_HOLD(InHandCraftModule);

  // CommonModules.ItemsAbilitiesHandler, type hash -744600212: its modifiers are read by the
  // modules that apply them.
  CAIRN_FACADE_HOLD(ItemsAbilitiesHandler);

  // CommonModules.LevelUpModule, type hash -771071309: NeedSeeLvlUp and GetLastLvlUpSeenLvl through
  // the arrow.
  CAIRN_FACADE_HOLD(LevelUpModule);

  // CommonModules.PetsModule, type hash -838299096: the pets, storages, levels and enclosure
  // through the arrow.
  CAIRN_FACADE_HOLD(PetsModule);

  // CommonModules.PermanentBuffsContainer, type hash -844147917: driven by the buffs module only.
  CAIRN_FACADE_HOLD(PermanentBuffsContainer);

  // CommonModules.ItemsCooldownModule, type hash -875423081: GetLeftTime through the arrow.
  CAIRN_FACADE_HOLD(ItemsCooldownModule);

  // CommonModules.AttackPreProcessModule, type hash -917456544.
  CAIRN_FACADE_HOLD(AttackPreProcessModule);

  // CommonModules.QuestTraderModule, type hash -920863104: the trader's state, quests and spawn
  // points through the arrow.
  CAIRN_FACADE_HOLD(QuestTraderModule);

  // CommonModules.RecipeCategoriesModule, type hash -952229524: levels, boosts and drop chances
  // through the arrow.
  CAIRN_FACADE_HOLD(RecipeCategoriesModule);

  // CommonModules.HungerAndThirstModule, type hash -1023193034: the values and alerts through the
  // arrow; they change in the tick and through the temporary stats.
  CAIRN_FACADE_HOLD(HungerAndThirstModule);

  // CommonModules.LocationsGeneratorModule, type hash -1056086083: the reads of location data,
  // definitions and the shop offer through the arrow.
  CAIRN_FACADE_HOLD(LocationsGeneratorModule);

  // CommonModules.PeriodBuffContainer, type hash -1141920017: driven by the buffs module only.
  CAIRN_FACADE_HOLD(PeriodBuffContainer);

  // CommonModules.SpawnTriggerModule, type hash -1160314909: the firing and wave checks and the
  // surviving enemies through the arrow.
  CAIRN_FACADE_HOLD(SpawnTriggerModule);

  // CommonModules.RewardCollectModule, type hash -1190646891: CanCollect through the arrow.
  CAIRN_FACADE_HOLD(RewardCollectModule);

  // CommonModules.FakeInteractionModule, type hash -1196143789.
  CAIRN_FACADE_HOLD(FakeInteractionModule);

  // CommonModules.EnergyModule, type hash -1243629062: the energy and its timers through the
  // arrow (they compute the regained energy and store nothing).
  CAIRN_FACADE_HOLD(EnergyModule);

  // CommonModules.AchievementModule, type hash -1253249473: GetData through the arrow.
  CAIRN_FACADE_HOLD(AchievementModule);

  // CommonModules.AddMobModule, type hash -1294555975.
  CAIRN_FACADE_HOLD(AddMobModule);

  // CommonModules.ShopModule, type hash -1318970650: the limits, availability, time left and
  // cumulative boxes through the arrow.
  CAIRN_FACADE_HOLD(ShopModule);

  // CommonModules.AdsNpcModule, type hash -1353251397: CanWatch and GetAvailableWatches through
  // the arrow.
  CAIRN_FACADE_HOLD(AdsNpcModule);

  // CommonModules.FirstPurchaseRewardModule, type hash -1475448308: RewardClaimed, CanGetReward and
  // CanShowUiSplashScreen through the arrow.
  CAIRN_FACADE_HOLD(FirstPurchaseRewardModule);

  // CommonModules.DeathTradeInvitationModule, type hash -1477144577: CanShowInvitation,
  // GetAvailableWindow and GetShopResource through the arrow.
  CAIRN_FACADE_HOLD(DeathTradeInvitationModule);

  // CommonModules.PhrasesModule, type hash -1479887388: IsRequirementCorrect and IsPhraseSeen
  // through the arrow.
  CAIRN_FACADE_HOLD(PhrasesModule);

  // CommonModules.SessionStartSystemModule, type hash -1530729685.
  CAIRN_FACADE_HOLD(SessionStartSystemModule);

  // CommonModules.ItemsAbilitiesModule, type hash -1569871632: GetPossibleAbilitiesCount through
  // the arrow.
  CAIRN_FACADE_HOLD(ItemsAbilitiesModule);

  // CommonModules.PremiumModule, type hash -1570354449: IsActive, WasActive, CanShowWindow and
  // GetTimeToDeactivate through the arrow.
  CAIRN_FACADE_HOLD(PremiumModule);

  // CommonModules.WorkBenchesModule, type hash -1574036831: GetInfo, the speed-up prices and the
  // advert limit through the arrow. GetFabriqueId is a command: it is numbered and replayed.
  CAIRN_FACADE_HOLD(WorkBenchesModule);

  // CommonModules.DiaryModule, type hash -1629891345: the progress, availability and waiting
  // rewards through the arrow.
  CAIRN_FACADE_HOLD(DiaryModule);

  // CommonModules.Modules.FalseRandomModule, type hash -1633728515.
  CAIRN_FACADE_HOLD(FalseRandomModule);

  // CommonModules.ExperienceModule, type hash -1674569010: the level and experience reads through
  // the arrow (XpForLevel raises ArgumentOutOfRangeError for a level the table lacks).
  CAIRN_FACADE_HOLD(ExperienceModule);

  // CommonModules.GlobalMapTravelModule, type hash -1681069161: the position, prices, times and
  // checks through the arrow; those that read the logic time answer for the timer's time
  // between commands.
  CAIRN_FACADE_HOLD(GlobalMapTravelModule);
  // CommonModules.CustomizationModule, type hash -1689440371: the looks, the options (GetAll is
  // the module's own catalogue), the gender flags and the visibility under armour through the
  // arrow.
  CAIRN_FACADE_HOLD(CustomizationModule);

  // CommonModules.QuestItemsModule, type hash -1703785052: ItemFound through the arrow.
  CAIRN_FACADE_HOLD(QuestItemsModule);

  // CommonModules.EquipmentModule, type hash -1723142438.
  CAIRN_FACADE_HOLD(EquipmentModule);

  // CommonModules.DialogueModule, type hash -1752286744: GetChain through the arrow (it raises
  // KeyNotFoundError for a chain no line has).
  CAIRN_FACADE_HOLD(DialogueModule);

  // CommonModules.DamagePreProcessorModule, type hash -1765344392.
  CAIRN_FACADE_HOLD(DamagePreProcessorModule);

  // CommonModules.BrokenFactoriesModule, type hash -1769155715: the repair contracts through the arrow.
  CAIRN_FACADE_HOLD(BrokenFactoriesModule);

  // CommonModules.AttackPostProcessModule, type hash -1800861709.
  CAIRN_FACADE_HOLD(AttackPostProcessModule);

  // CommonModules.DecorAbilitiesModule, type hash -1819757365: GetAllAbilities (the live set) through the
  // arrow.
  CAIRN_FACADE_HOLD(DecorAbilitiesModule);

  // SharedLogic.Core.Modules.DefinitionsChangesHandlerModule, type hash -1999830320: does all its
  // work when the core creates it; the member only holds it.
  CAIRN_FACADE_HOLD(DefinitionsChangesHandlerModule);

  // CommonModules.PlayerPermanentBuffsStatsTrackerModule, type hash -2023890794: a stat bonus
  // source, read by the stats.
  CAIRN_FACADE_HOLD(PlayerPermanentBuffsStatsTrackerModule);

  // CommonModules.SpecialOfferModule, type hash -2027823763: the offers' records, timers and seen
  // marks through the arrow.
  CAIRN_FACADE_HOLD(SpecialOfferModule);

  // CommonModules.DeathModule, type hash -2048812644: GetState (the module's own state),
  // IsDeadPlayerOnLocation, IsDeadPlayerOnLocationOrSubLocation and GetGameDuration through the
  // arrow.
  CAIRN_FACADE_HOLD(DeathModule);

  // CommonModules.MotorBikeTradeFixerModule, type hash -2094350536: works only when the definitions change.
  CAIRN_FACADE_HOLD(MotorBikeTradeFixerModule);
};

}  // namespace cairn
