#pragma once
// The game's command facade (logic/commands/command_facade.h has how a member is made). Members
// stand in descending order of their module's type hash, the order in which the core sorts its
// modules; each module's member is added here with the module. Every module of the game that
// has commands has a member (the facade's test checks both rules against the game's library).
// A direct call never changes saved state: it runs on the facade's core only, so the second core
// (or the server) would not see the change.

#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_changes_handler_module.h"
#include "logic/commands/command_facade.h"
#include "logic/building/building_module.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/drop_module.h"
#include "logic/items/drop_module_helper.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/location_resources_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motor_bike_trade_fixer_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/pets/pets_abilities_modifiers_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/pets/pets_module.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/false_random_module.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/progression/system_news_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/survival/driver_modules.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/stamina_and_stat_ticks.h"

namespace cairn {

class Commands final : public CommandFacadeBase {
 public:
  // Defined in commands.cpp: the members' constructors (one per module) are instantiated there
  // once instead of in every file that makes a facade.
  Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor);
  ~Commands() override;

  // CommonModules.StatisticModule, type hash 2126752420: GetTempStats and GetStatisticCount
  // through the arrow.
  CAIRN_FACADE_MEMBER(StatisticModule, StoreStatitic, StoreTempStats);

  // CommonModules.ItemsTradeModule, type hash 2106242340.
  CAIRN_FACADE_MEMBER(ItemsTradeModule, UnRegisterTrade, CompleteTrade, AddItemsFromStorage, RegisterTrade);

  // CommonModules.ResourcesSpendModule, type hash 2088018069: GetCountInPlayerStorages through the
  // arrow; it spends inside other modules' commands only.
  CAIRN_FACADE_MEMBER(ResourcesSpendModule);

  // CommonModules.BannersModule, type hash 1971451063: GetAvailableBanners through the arrow; the
  // flags are set inside other modules' commands.
  CAIRN_FACADE_MEMBER(BannersModule);

  // CommonModules.NoTemporaryStatsResolver, type hash 1914951355: the computed stats, read through
  // the arrow.
  CAIRN_FACADE_MEMBER(NoTemporaryStatsResolver);

  // CommonModules.PlayerAttackModule, type hash 1894063019: the attack records, the summed damage
  // and CanReverseAttack through the arrow. The attack commands draw on and update the saved
  // streaks.
  CAIRN_FACADE_MEMBER(PlayerAttackModule, CreateAttackForAttackInfo, ApplyAfterAttackEffect, CreateAttack,
                      CreateReverseAttack);

  // CommonModules.RevivalTraderModule, type hash 1863872151: the offer's reads through the arrow.
  CAIRN_FACADE_MEMBER(RevivalTraderModule, ProcessShowFirstDialogue, ProcessAdsUse, ProcessUse);

  // CommonModules.SpecialOfferTriggersModule, type hash 1830904016.
  CAIRN_FACADE_MEMBER(SpecialOfferTriggersModule, ProcessTrigger);

  // CommonModules.LocationResourcesModule, type hash 1800043338: GetLocationIdWithResource through
  // the arrow.
  CAIRN_FACADE_MEMBER(LocationResourcesModule);

  // CommonModules.ItemsInitModule, type hash 1778400604: it is called inside other modules'
  // commands only.
  CAIRN_FACADE_MEMBER(ItemsInitModule);

  // CommonModules.CollectableItemsModule, type hash 1777177440: GetCount through the arrow; the
  // island objects count inside their interaction command.
  CAIRN_FACADE_MEMBER(CollectableItemsModule);

  // CommonModules.QuestModule, type hash 1761128276: the quest reads through the arrow.
  CAIRN_FACADE_MEMBER_BEGIN(QuestModule, CheckQuestsTakeRequirements, CollectReward, TakeQuest, SetQuestState,
                            CheckActiveQuestsComplete, RenewQuest, SetCompleted)
  // The module's one list, refilled by every call: a list obtained earlier changes with it. It
  // holds no saved state.
  const std::vector<const QuestConfig*>& GetActiveQuests() const { return MutableModule().GetActiveQuests(); }
  CAIRN_FACADE_MEMBER_END(QuestModule);

  // CommonModules.TutorialQuestModule, type hash 1727402770: IsRunningGiantQuestsTaken through the
  // arrow.
  CAIRN_FACADE_MEMBER(TutorialQuestModule);

  // CommonModules.PlayerDamageReceiveModule, type hash 1700403767.
  CAIRN_FACADE_MEMBER(PlayerDamageReceiveModule, ProceedCrystalDamage, ProceedDamage);

  // CommonModules.ItemsUsingModule, type hash 1677341102: CanUse and CanUseConsumables through the
  // arrow.
  CAIRN_FACADE_MEMBER(ItemsUsingModule, UseItem, UseFastUsageSlot, TutorialFastSlotUse);

  // CommonModules.MoneyModule, type hash 1632640426.
  CAIRN_FACADE_MEMBER(MoneyModule, AddMoney, SpendMoney);

  // CommonModules.RecipesModule, type hash 1569505251: the recipe lists and checks through the arrow.
  CAIRN_FACADE_MEMBER(RecipesModule, MarkAsWatched);

  // CommonModules.NotControlledDropProvider, type hash 1555517153.
  CAIRN_FACADE_MEMBER(NotControlledDropProvider);

  // CommonModules.MotorcycleModule, type hash 1544966739: the charge, health and storages through
  // the arrow. TryGetFuelStack changes nothing but is a command: it is numbered and replayed.
  CAIRN_FACADE_MEMBER(MotorcycleModule, TryChargeWithUnitFuel, SpendCharge, SetFullCharge, TrySeparateBagElementStack,
                      TryDischargeWithUnitFuel, SetLowCharge, SetPlayerOnMotorcycleState, ApplyDamage,
                      SetPlayerMotorcycleLocation, CreatePlayerMotorcycle,
                      TryMoveFuelStorageElementToInventoryFirstFreeSlot, MoveFuelStorageElementToBagStorage,
                      MoveFuelStorageElementToInventory, SwapBagStorageElements,
                      TryMoveInventoryElementToBagStorageFirstFreeSlot,
                      TryMoveBagStorageElementToInventoryFirstFreeSlot, SetFullDischarge,
                      MoveInventoryElementToFuelStorage, MoveInventoryElementToBagStorage,
                      MoveBagStorageElementToInventory, SwapFuelStorageElements,
                      TryMoveInventoryElementToFuelStorageFirstFreeSlot, DeleteBagElement,
                      ResetTransportPositionOnGlobalMap, MoveBagStorageElementToFuelStorage, TryGetFuelStack);

  // CommonModules.LocationObjectsModule, type hash 1523184879: the reads of islands and objects
  // through the arrow.
  CAIRN_FACADE_MEMBER_BEGIN(LocationObjectsModule, RemoveDeadMobContainer, CheckProcessDeactivator,
                            ProcessBoxInteraction, ProcessIslandSpawnableInteraction, TryDecreaseObjectAdsCount,
                            ProcessStartBoxInteraction, ProcessDoorInteraction, OpenLocationUnlockable,
                            RemoveIslandObjectsInfo, CheckProcessActivator, ProcessDeathForMob, ProcessPetInteraction,
                            ProcessArmInteraction, CreateIslandInfo)
  // Whether the player could start gathering the resource now. It changes no state; unless
  // silent it also pushes the refusal's message, outside the command path (one core's bus).
  LocationObjectsModule::CanCollectCheckCase CheckCanStartCollectResource(const std::string& islandPrefab,
                                                                          bool silence) const {
    return MutableModule().CheckCanStartCollectResource(islandPrefab, silence);
  }
  // Whether the player has the tool the door asks for; the same kind of check as above.
  bool CanStartDoorInteraction(const std::string& doorName, bool silently) const {
    return MutableModule().CanStartDoorInteraction(doorName, silently);
  }
  CAIRN_FACADE_MEMBER_END(LocationObjectsModule);

  // CommonModules.WeeklyQuestsModule, type hash 1509997826: the renew times through the arrow.
  CAIRN_FACADE_MEMBER(WeeklyQuestsModule, ValidateTemporaryQuests);

  // CommonModules.PlayerHealthModule, type hash 1486993091: GetHealth and GetNormalizedHealth
  // through the arrow.
  CAIRN_FACADE_MEMBER(PlayerHealthModule);

  // CommonModules.PlayerStatModule, type hash 1434764145: the player's stats through the arrow.
  CAIRN_FACADE_MEMBER(PlayerStatModule);

  // CommonModules.IslandObjectsInteractionResolverModule, type hash 1381412371.
  CAIRN_FACADE_MEMBER(IslandObjectsInteractionResolverModule, ProcessInteractWithNpc, ProcessInteractWithFactory);

  // CommonModules.StoragesSortingModule, type hash 1378357180.
  CAIRN_FACADE_MEMBER(StoragesSortingModule, Sort);

  // CommonModules.GlobalMapRegionModule, type hash 1352784399: IsRegionActive through the arrow (it
  // raises KeyNotFoundError for a name no region has).
  CAIRN_FACADE_MEMBER(GlobalMapRegionModule, ActivateDeactivateRegion, SetRegion);

  // CommonModules.StatBonusModule, type hash 1321726627: GetTotalBonus through the arrow.
  CAIRN_FACADE_MEMBER(StatBonusModule);

  // CommonModules.ResourcesTraderModule, type hash 1311597661: the traders' states, prices, purchase
  // checks and reputation through the arrow. CanReceive pushes its event outside the command path.
  CAIRN_FACADE_MEMBER(ResourcesTraderModule, SwapFromStorage, Swap, MoveToStorage, Separate, ProcessPurchase,
                      TryRefreshTrader, SetTutorialComplete);

  // CommonModules.DropModule, type hash 1208910837: GetAllPossibleDrop and
  // GetAllPossibleDropWithLimitChecks through the arrow (the first fills the module's cache of
  // possible drops, which is no saved state).
  CAIRN_FACADE_MEMBER(DropModule, GetDrop);

  // CommonModules.ShopRotationModule, type hash 972896260: CanShowItem through the arrow.
  CAIRN_FACADE_MEMBER(ShopRotationModule, UpdateRotations);

  // CommonModules.ExpBoostModule, type hash 944170492: GetCurrentBoostId, GetStackCount,
  // IsActive, GetNormalizedTimeToEnd, TimeToEnd and Duration through the arrow.
  CAIRN_FACADE_MEMBER(ExpBoostModule, InitCurrentState, ResetExpBoostData, Activate, TickLogic, SetCurrentBoost,
                      OnDefsChanged);

  // CommonModules.UniqueTradeModule, type hash 891173865: IsCompleted through the arrow.
  CAIRN_FACADE_MEMBER(UniqueTradeModule);

  // CommonModules.IslandMapsModule, type hash 846704944: GetPointDef through the arrow.
  CAIRN_FACADE_MEMBER(IslandMapsModule);

  // CommonModules.TickModulesAggregator, type hash 755948335.
  CAIRN_FACADE_MEMBER_BEGIN(TickModulesAggregator, Tick)
  // Which tickables want a tick now, as the list Tick takes; changes no saved state (the list is
  // the module's own, overwritten by the next call).
  const List<int32_t>& NeedTick(const std::function<bool(cairn::TickMode)>& modeChecker,
                                const std::function<bool()>& isPlayerAliveOnScene) const {
    return MutableModule().NeedTick(modeChecker, isPlayerAliveOnScene);
  }
  CAIRN_FACADE_MEMBER_END(TickModulesAggregator);

  // CommonModules.PlayerStaminaModule, type hash 727742884: GetNormalizedStamina through the arrow.
  CAIRN_FACADE_MEMBER(PlayerStaminaModule);

  // CommonModules.DefaultStatsModule, type hash 717363290: GetDefaultValue through the arrow.
  CAIRN_FACADE_MEMBER(DefaultStatsModule);

  // SharedLogic.CommandsHistoryModule, type hash 691995873.
  CAIRN_FACADE_MEMBER_BEGIN(CommandsHistoryModule)
  // The definitions version the saved state was last adapted to; no command runs.
  int32_t GetDefinitionsVersion() const { return Get().GetDefinitionsVersion(); }
  CAIRN_FACADE_MEMBER_END(CommandsHistoryModule);

  // CommonModules.PremiumRewardsModule.PremiumRewardsModule, type hash 682425610: no command, no
  // direct call; it pays inside the premium commands and the tick.
  CAIRN_FACADE_MEMBER(PremiumRewardsModule);

  // CommonModules.BuildingModule, type hash 646388390: the placement rules, limits and counts through the
  // arrow.
  CAIRN_FACADE_MEMBER(BuildingModule, OpenRegion, SpendAndApplyBuildOnSubAnchor, SpendAndApplyOnFoundationBuild,
                      MoveToFoundationAnchor, ChangeSubAnchor, SpendForUpgrade, ProcessBoxContainerInteraction,
                      MoveToSubAnchor, RemoveBuild, SetRotation, Upgrade);
  // CommonModules.MissingItemsCheckModule, type hash 643085466: HasNewAddedItems and
  // GetLastGetItems through the arrow.
  CAIRN_FACADE_MEMBER(MissingItemsCheckModule, ProcessSeenChanges);
  // CommonModules.WipeCheckModule, type hash 589838185: wraps nothing.
  CAIRN_FACADE_MEMBER(WipeCheckModule);

  // CommonModules.ExternalOfferModule, type hash 513623161: IsOfferClaimed, IsOfferPending and
  // GetPendingOfferIds through the arrow.
  CAIRN_FACADE_MEMBER(ExternalOfferModule, MarkPurchased, RegisterOfferShopResource, ClaimOffer,
                      ClearOfferShopResources);

  // CommonModules.DailyQuestsModule, type hash 417144380: the marathon, the active quests and the
  // 3-point slot through the arrow.
  CAIRN_FACADE_MEMBER(DailyQuestsModule, ClearAdsMark, CompleteQuest, ResetSkipPoints, Validate, TryTakeRewards,
                      TryResetQuest, FullReset);

  // CommonModules.StoragesNamesModule, type hash 416634684. Its session-start sweep changes saved
  // state, so it is no direct call: it runs inside SessionStartSystemModule's RegisterSessionStart.
  CAIRN_FACADE_MEMBER(StoragesNamesModule, SetNameToStorage);

  // CommonModules.RewardForOnlineModule, type hash 381501159: the current set and the renew time
  // through the arrow.
  CAIRN_FACADE_MEMBER(RewardForOnlineModule, SaveOnlineTime, TryTakeRewards);

  // CommonModules.MailStorageModule, type hash 371276838.
  CAIRN_FACADE_MEMBER(MailStorageModule, CheckAllItems, SetAsSeen, AddItem, RemoveMailItem, TakeMailItem, SetIsSeen,
                      AddItemForceNewStack);

  // CommonModules.StatsTickModule, type hash 350548736: NeedTick through the arrow.
  CAIRN_FACADE_MEMBER(StatsTickModule, ProcessTicks);

  // CommonModules.DailyRewardsModule, type hash 323229865: the calendar's reads and triggers through
  // the arrow.
  CAIRN_FACADE_MEMBER(DailyRewardsModule, ApplyRewardForCurrentDay);

  // CommonModules.TemporaryStatsResolver, type hash 316760734.
  CAIRN_FACADE_MEMBER(TemporaryStatsResolver, ChangeTemporaryStat);

  // CommonModules.AfterAttackProcessModule, type hash 296897491.
  CAIRN_FACADE_MEMBER(AfterAttackProcessModule);

  // CommonModules.PlayerInventoryModule, type hash 291388465.
  CAIRN_FACADE_MEMBER(PlayerInventoryModule, Remove);

  // CommonModules.DamagePostProcessorModule, type hash 231224833.
  CAIRN_FACADE_MEMBER(DamagePostProcessorModule);

  // CommonModules.DecorAbilitiesModuleBuffHandler, type hash 149095514: its modifiers are read by the
  // energy, the hunger and thirst and the building limits.
  CAIRN_FACADE_MEMBER(DecorAbilitiesModuleBuffHandler);

  // CommonModules.TimeOfDayModule, type hash 96433492: GetTime and GetTimeOfDay through the arrow.
  CAIRN_FACADE_MEMBER(TimeOfDayModule);
  // CommonModules.LootBoxModuleSystem, type hash -51106736.
  CAIRN_FACADE_MEMBER(LootBoxModuleSystem, OpenFromMail, OpenFromStorage);
  // CommonModules.SystemNewsModule, type hash -58762720: GetActiveSortedNews, GetActiveNews,
  // HasAnyNewsToShow and IsRead through the arrow.
  CAIRN_FACADE_MEMBER(SystemNewsModule, Read, ReadAll);

  // CommonModules.PetsAbilitiesModifiersModule, type hash -58828728: the active pet abilities as
  // the modifiers their readers apply.
  CAIRN_FACADE_MEMBER(PetsAbilitiesModifiersModule);

  // CommonModules.LoaderTipsModule, type hash -153440401.
  CAIRN_FACADE_MEMBER(LoaderTipsModule, GetRandomTip);

  // CommonModules.BuffsModule, type hash -180942560: NeedTick, GetActiveBuffs and the bots' reads
  // through the arrow. The bots' calls change the bots' in-memory buffs only: they are neither
  // recorded nor replayed, and nothing of them is saved.
  CAIRN_FACADE_MEMBER_BEGIN(BuffsModule, AddBuffForPlayer, RemoveBuffForPlayer, Tick)
  int32_t CreateContainerForBot() const { return MutableModule().CreateContainerForBot(); }
  void RemoveContainerForBot(int32_t containerId) const { MutableModule().RemoveContainerForBot(containerId); }
  bool AddBuffForBot(WithIdItemHashName buffId, int32_t containerId) const {
    return MutableModule().AddBuffForBot(buffId, containerId);
  }
  void RemoveBuffForBot(WithIdItemHashName buffId, int32_t containerId) const {
    MutableModule().RemoveBuffForBot(buffId, containerId);
  }
  void TickBot() const { MutableModule().TickBot(); }
  CAIRN_FACADE_MEMBER_END(BuffsModule);

  // CommonModules.StoragesModule, type hash -252434952.
  CAIRN_FACADE_MEMBER(StoragesModule, Remove, TakeAllFromConcreteStackToPlayerInventory, Resize,
                      TakeAllFromToPlayerInventory, RemoveOneAt, RemoveAt, TakeAllFromStorageToStorage, Swap, AddFrom,
                      Add, UnRegisterStorage, Separate, PutAllFromPlayerInventory, GetAllElementsWithTutorialItem,
                      RegisterStorage);

  // CommonModules.RateUsModule, type hash -279703852: the triggers, requirements and times
  // through the arrow.
  CAIRN_FACADE_MEMBER(RateUsModule, DontShowAgain, Reward, ShowLater, Rate, RegisterShow);

  // CommonModules.DropModuleHelper, type hash -365798649.
  CAIRN_FACADE_MEMBER(DropModuleHelper);

  // CommonModules.HistoryDataProviderModule, type hash -598445209: GetData through the arrow.
  CAIRN_FACADE_MEMBER(HistoryDataProviderModule);

  // CommonModules.TriggerCheckModule, type hash -618383210: used by other modules only.
  CAIRN_FACADE_MEMBER(TriggerCheckModule);

  // CommonModules.ControlledDropProvider, type hash -702908768: its counts change only inside
  // DropModule's GetDrop and the session start.
  CAIRN_FACADE_MEMBER(ControlledDropProvider);

  // CommonModules.InHandCraftModule, type hash -725284322.
  CAIRN_FACADE_MEMBER(InHandCraftModule, Craft);

  // CommonModules.ItemsAbilitiesHandler, type hash -744600212: its modifiers are read by the
  // modules that apply them.
  CAIRN_FACADE_MEMBER(ItemsAbilitiesHandler);

  // CommonModules.LevelUpModule, type hash -771071309: NeedSeeLvlUp and GetLastLvlUpSeenLvl through
  // the arrow.
  CAIRN_FACADE_MEMBER(LevelUpModule, ProcessLvlUpSeen);

  // CommonModules.PetsModule, type hash -838299096: the pets, storages, levels and enclosure
  // through the arrow.
  CAIRN_FACADE_MEMBER(PetsModule, CreatePet, RemovePet, RaisePetStage, ChangePetName, FeedPets, WaterPets,
                      SetItemForProvision, SwapProvision, SwapPetsElements, TryTransferPetElement, SpeedUpPetGrowth,
                      MarkPetAbilitiesAsSeen);

  // CommonModules.PermanentBuffsContainer, type hash -844147917: driven by the buffs module only.
  CAIRN_FACADE_MEMBER(PermanentBuffsContainer);

  // CommonModules.ItemsCooldownModule, type hash -875423081: GetLeftTime through the arrow.
  CAIRN_FACADE_MEMBER(ItemsCooldownModule, StoreTimeStamp);

  // CommonModules.AttackPreProcessModule, type hash -917456544.
  CAIRN_FACADE_MEMBER(AttackPreProcessModule);

  // CommonModules.QuestTraderModule, type hash -920863104: the trader's state, quests and spawn
  // points through the arrow.
  CAIRN_FACADE_MEMBER(QuestTraderModule, TryTakeQuest, ProcessSeenLeaveLocationNotification, CheckTraderReset,
                      SetTraderPosition);

  // CommonModules.RecipeCategoriesModule, type hash -952229524: levels, boosts and drop chances
  // through the arrow.
  CAIRN_FACADE_MEMBER(RecipeCategoriesModule, TryChangeCategory);

  // CommonModules.HungerAndThirstModule, type hash -1023193034: the values and alerts through the
  // arrow; they change in the tick and through the temporary stats.
  CAIRN_FACADE_MEMBER(HungerAndThirstModule);

  // CommonModules.LocationsGeneratorModule, type hash -1056086083: the reads of location data,
  // definitions and the shop offer through the arrow.
  CAIRN_FACADE_MEMBER(LocationsGeneratorModule, ExitLocation, ExitCurrentLocation, SpawnDelayedLocations, SetWatched,
                      CloseLocation, SetCurrentLocation, EnterGlobalMap, EnterLocation, UpdateLocationShopResource,
                      OpenLocation);

  // CommonModules.PeriodBuffContainer, type hash -1141920017: driven by the buffs module only.
  CAIRN_FACADE_MEMBER(PeriodBuffContainer);

  // CommonModules.SpawnTriggerModule, type hash -1160314909: the firing and wave checks and the
  // surviving enemies through the arrow.
  CAIRN_FACADE_MEMBER(SpawnTriggerModule, EnemyDied, Trigger, SpawnEnemies, ResetLastWaveTime);

  // CommonModules.RewardCollectModule, type hash -1190646891: CanCollect through the arrow.
  CAIRN_FACADE_MEMBER(RewardCollectModule);

  // CommonModules.FakeInteractionModule, type hash -1196143789.
  CAIRN_FACADE_MEMBER(FakeInteractionModule, ProcessFakeInteraction);

  // CommonModules.EnergyModule, type hash -1243629062: the energy and its timers through the
  // arrow (they compute the regained energy and store nothing).
  CAIRN_FACADE_MEMBER(EnergyModule, TryRecoverToMaximum, SpendEnergy, AddEnergy, CheckAndRefreshAdRecoveryPoints,
                      AddEnergyByAd);

  // CommonModules.AchievementModule, type hash -1253249473: GetData through the arrow.
  CAIRN_FACADE_MEMBER(AchievementModule, CompleteCurrent, GetReward);

  // CommonModules.AddMobModule, type hash -1294555975.
  CAIRN_FACADE_MEMBER(AddMobModule, OnKillAddMob);

  // CommonModules.ShopModule, type hash -1318970650: the limits, availability, time left and
  // cumulative boxes through the arrow.
  CAIRN_FACADE_MEMBER(ShopModule, PurchaseForInternal, PurchaseFree, PurchaseForAds, RefreshElementsActive,
                      ProcessShopResourceFromMail, ProcessShowCumulativePopUp);

  // CommonModules.AdsNpcModule, type hash -1353251397: CanWatch and GetAvailableWatches through
  // the arrow.
  CAIRN_FACADE_MEMBER(AdsNpcModule, ProcessDidavuOpen, ProceedAdsWatched);

  // CommonModules.FirstPurchaseRewardModule, type hash -1475448308: RewardClaimed, CanGetReward and
  // CanShowUiSplashScreen through the arrow.
  CAIRN_FACADE_MEMBER(FirstPurchaseRewardModule, ProcessShowOnStart, ClaimReward);

  // CommonModules.DeathTradeInvitationModule, type hash -1477144577: CanShowInvitation,
  // GetAvailableWindow and GetShopResource through the arrow.
  CAIRN_FACADE_MEMBER(DeathTradeInvitationModule, TakeGifts, ProcessWindow);

  // CommonModules.PhrasesModule, type hash -1479887388: IsRequirementCorrect and IsPhraseSeen
  // through the arrow.
  CAIRN_FACADE_MEMBER(PhrasesModule, SetPhraseSeen);

  // CommonModules.SessionStartSystemModule, type hash -1530729685.
  CAIRN_FACADE_MEMBER(SessionStartSystemModule, RegisterSessionStart);

  // CommonModules.ItemsAbilitiesModule, type hash -1569871632: GetPossibleAbilitiesCount through
  // the arrow.
  CAIRN_FACADE_MEMBER(ItemsAbilitiesModule);

  // CommonModules.PremiumModule, type hash -1570354449: IsActive, WasActive, CanShowWindow and
  // GetTimeToDeactivate through the arrow.
  CAIRN_FACADE_MEMBER(PremiumModule, RegisterShow, PurchaseInternal);

  // CommonModules.WorkBenchesModule, type hash -1574036831: GetInfo, the speed-up prices and the
  // advert limit through the arrow. GetFabriqueId is a command: it is numbered and replayed.
  CAIRN_FACADE_MEMBER(WorkBenchesModule, TakeCraftResultToStorageStack, RegisterWorkBench, TakeCraftResult,
                      SwapInWorkbench, SpeedUpByCoins, SwapFromStorage, GetFabriqueId, SwapToStorage, SpeedUpByAds);

  // CommonModules.DiaryModule, type hash -1629891345: the progress, availability and waiting
  // rewards through the arrow.
  CAIRN_FACADE_MEMBER(DiaryModule, RegisterChapterShow, TakeAvailableRewards, RegisterChapterUnlockShow);

  // CommonModules.Modules.FalseRandomModule, type hash -1633728515.
  CAIRN_FACADE_MEMBER_BEGIN(FalseRandomModule)
  // One roll of the named random. It draws from the logic random generator and changes the
  // module's memory, neither of which is saved, hashed or replayed; the processor reseeds the
  // generator at every command, so nothing a later command computes changes.
  bool GetRandomTemporary(const std::string& randomId, float startValue) const {
    return MutableModule().GetRandomTemporary(randomId, startValue);
  }
  CAIRN_FACADE_MEMBER_END(FalseRandomModule);

  // CommonModules.ExperienceModule, type hash -1674569010: the level and experience reads through
  // the arrow (XpForLevel raises ArgumentOutOfRangeError for a level the table lacks).
  CAIRN_FACADE_MEMBER(ExperienceModule, AddExp);

  // CommonModules.GlobalMapTravelModule, type hash -1681069161: the position, prices, times and
  // checks through the arrow; those that read the logic time answer for the timer's time
  // between commands.
  CAIRN_FACADE_MEMBER(GlobalMapTravelModule, EndTravel, StartTravelTo, ContinueTravelWithRun);
  // CommonModules.CustomizationModule, type hash -1689440371: the looks, the options (GetAll is
  // the module's own catalogue), the gender flags and the visibility under armour through the
  // arrow.
  CAIRN_FACADE_MEMBER(CustomizationModule, SetAsSeenGenderForOld, SetAsSeenOnStart, SetDefault, SetCustomization,
                      ChangeGender);

  // CommonModules.QuestItemsModule, type hash -1703785052: ItemFound through the arrow.
  CAIRN_FACADE_MEMBER(QuestItemsModule);

  // CommonModules.EquipmentModule, type hash -1723142438.
  CAIRN_FACADE_MEMBER_BEGIN(EquipmentModule, ProceedInteract, SwitchWeapon, EquipArmor, TryEquipArmorFromPlayerStorage,
                            EquipAllFromInventory, DeleteSlotItem, EquipBag, EquipMainWeaponOnUse, EquipWeapon,
                            ProccedAttack, EquipOffHandWeapon, UnEquipSlot, EquipFirstCompatibleFastUsageSlot,
                            EquipFastUsageSlot, SwapFastUsageSlot, SwitchWeaponSlot)
  // The armour in each slot: the module's own map, cleared and refilled at each call, so an
  // earlier result changes with every later call; no saved state changes.
  const Dictionary<EquipType, const ArmorDef*>& GetAllEquipped() const { return MutableModule().GetAllEquipped(); }
  CAIRN_FACADE_MEMBER_END(EquipmentModule);

  // CommonModules.DialogueModule, type hash -1752286744: GetChain through the arrow (it raises
  // KeyNotFoundError for a chain no line has).
  CAIRN_FACADE_MEMBER(DialogueModule);

  // CommonModules.DamagePreProcessorModule, type hash -1765344392.
  CAIRN_FACADE_MEMBER(DamagePreProcessorModule);

  // CommonModules.BrokenFactoriesModule, type hash -1769155715: the repair contracts through the arrow.
  CAIRN_FACADE_MEMBER(BrokenFactoriesModule);

  // CommonModules.AttackPostProcessModule, type hash -1800861709.
  CAIRN_FACADE_MEMBER(AttackPostProcessModule);

  // CommonModules.DecorAbilitiesModule, type hash -1819757365: GetAllAbilities (the live set) through the
  // arrow.
  CAIRN_FACADE_MEMBER(DecorAbilitiesModule);

  // SharedLogic.Core.Modules.DefinitionsChangesHandlerModule, type hash -1999830320: does all its
  // work when the core creates it; the member only holds it.
  CAIRN_FACADE_MEMBER(DefinitionsChangesHandlerModule);

  // CommonModules.PlayerPermanentBuffsStatsTrackerModule, type hash -2023890794: a stat bonus
  // source, read by the stats.
  CAIRN_FACADE_MEMBER(PlayerPermanentBuffsStatsTrackerModule);

  // CommonModules.SpecialOfferModule, type hash -2027823763: the offers' records, timers and seen
  // marks through the arrow.
  CAIRN_FACADE_MEMBER(SpecialOfferModule, StartOffer, CheckOffersEnd, FirstShowOffer, ProcessNonDisposableOffersAsSeen,
                      ProcessAllNonDisposableOffersAsSeen, StopOffer, BuyOffer);

  // CommonModules.DeathModule, type hash -2048812644: GetState (the module's own state),
  // IsDeadPlayerOnLocation, IsDeadPlayerOnLocationOrSubLocation and GetGameDuration through the
  // arrow.
  CAIRN_FACADE_MEMBER(DeathModule, UnregisterDeadPlayer, RegisterDeath);

  // CommonModules.MotorBikeTradeFixerModule, type hash -2094350536: works only when the definitions change.
  CAIRN_FACADE_MEMBER(MotorBikeTradeFixerModule);
};

}  // namespace cairn
