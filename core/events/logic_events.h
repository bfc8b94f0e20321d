/*
 * Declares one distinct struct without fields for each logic event, so the type itself is the
 * whole message. The event bus keys its lists by exact type: two structs here never share a list,
 * however close their names, and a handler interested in several needs a subscription for each.
 * Each struct passes its own name and its group's name to the event macro, so renaming or
 * regrouping one means changing those arguments too.
 */
#pragma once
// The logic events that carry no data. Events with fields are declared beside the module that
// pushes them; events nested in a class (`EquipmentModule.EndUsing`) with that class.

#include "core/events/event.h"

namespace cairn {

// CommonModules
struct AchievementsUpdateEvent {
  // Pushing, subscribing to or unsubscribing from an event type asserts at compile time that it
  // agrees with its event catalogue row, so a mismatch stops the build at those calls.
  CAIRN_EVENT(AchievementsUpdateEvent, "CommonModules");
};
struct AddEnergyByAd {
  CAIRN_EVENT(AddEnergyByAd, "CommonModules");
};
struct AnySpecialOfferSeenEvent {
  CAIRN_EVENT(AnySpecialOfferSeenEvent, "CommonModules");
};
struct ArmorChangeEvent {
  CAIRN_EVENT(ArmorChangeEvent, "CommonModules");
};
struct BannersRefreshEvent {
  CAIRN_EVENT(BannersRefreshEvent, "CommonModules");
};
// Separate from BannersRefreshEvent: a push of one does not reach subscribers of the other.
struct BannersUpdateEvent {
  CAIRN_EVENT(BannersUpdateEvent, "CommonModules");
};
struct CanMoveOnTransportOnGlobalMapEvent {
  CAIRN_EVENT(CanMoveOnTransportOnGlobalMapEvent, "CommonModules");
};
// Carries neither the old nor the new value. Handlers run before the push returns, so the pusher
// has to update any state they read before pushing.
struct ChangeCurrentEnergyEvent {
  CAIRN_EVENT(ChangeCurrentEnergyEvent, "CommonModules");
};
struct ChangeSatietyIncreaseBlocked {
  CAIRN_EVENT(ChangeSatietyIncreaseBlocked, "CommonModules");
};
struct CrowdingOutBuffEvent {
  CAIRN_EVENT(CrowdingOutBuffEvent, "CommonModules");
};
struct DailyQuestRemoveMarkEvent {
  CAIRN_EVENT(DailyQuestRemoveMarkEvent, "CommonModules");
};
struct DailyQuestTakenEvent {
  CAIRN_EVENT(DailyQuestTakenEvent, "CommonModules");
};
struct DiaryStateUpdateEvent {
  CAIRN_EVENT(DiaryStateUpdateEvent, "CommonModules");
};
struct EnclosureExhaustionEvent {
  CAIRN_EVENT(EnclosureExhaustionEvent, "CommonModules");
};
struct EquipmentChangeEvent {
  CAIRN_EVENT(EquipmentChangeEvent, "CommonModules");
};
struct FastUsageSlotChangeEvent {
  CAIRN_EVENT(FastUsageSlotChangeEvent, "CommonModules");
};
struct FinishDailyQuestsMarathonEvent {
  CAIRN_EVENT(FinishDailyQuestsMarathonEvent, "CommonModules");
};
struct FirstPurchaseRewardNowCanGetEvent {
  CAIRN_EVENT(FirstPurchaseRewardNowCanGetEvent, "CommonModules");
};
struct FoodSupplyChanged {
  CAIRN_EVENT(FoodSupplyChanged, "CommonModules");
};
struct GetDailyRewardEvent {
  CAIRN_EVENT(GetDailyRewardEvent, "CommonModules");
};
struct ItemsAbilitiesChanged {
  CAIRN_EVENT(ItemsAbilitiesChanged, "CommonModules");
};
struct LevelUpModuleUpdateEvent {
  CAIRN_EVENT(LevelUpModuleUpdateEvent, "CommonModules");
};
// This type and the two mail storage events below have three separate lists; hearing one says
// nothing about the others.
struct MailStorageChangesSeenEvent {
  CAIRN_EVENT(MailStorageChangesSeenEvent, "CommonModules");
};
struct MailStorageTakeEvent {
  CAIRN_EVENT(MailStorageTakeEvent, "CommonModules");
};
struct MailStorageUpdatedEvent {
  CAIRN_EVENT(MailStorageUpdatedEvent, "CommonModules");
};
struct MotorcycleChargeChangedEvent {
  CAIRN_EVENT(MotorcycleChargeChangedEvent, "CommonModules");
};
struct NeedFuelEvent {
  CAIRN_EVENT(NeedFuelEvent, "CommonModules");
};
struct NotEnoughPlaceInInventoryEvent {
  CAIRN_EVENT(NotEnoughPlaceInInventoryEvent, "CommonModules");
};
struct OnDidavuOpenEvent {
  CAIRN_EVENT(OnDidavuOpenEvent, "CommonModules");
};
struct OnProcessRevivalTraderInteraction {
  CAIRN_EVENT(OnProcessRevivalTraderInteraction, "CommonModules");
};
struct PetStorageChanged {
  CAIRN_EVENT(PetStorageChanged, "CommonModules");
};
struct PetsAbilitiesChanged {
  CAIRN_EVENT(PetsAbilitiesChanged, "CommonModules");
};
struct PlayerStorageChangedEvent {
  CAIRN_EVENT(PlayerStorageChangedEvent, "CommonModules");
};
struct PremiumDeactivateEvent {
  CAIRN_EVENT(PremiumDeactivateEvent, "CommonModules");
};
struct RegionUpdateEvent {
  CAIRN_EVENT(RegionUpdateEvent, "CommonModules");
};
struct RegisterSessionStartEvent {
  CAIRN_EVENT(RegisterSessionStartEvent, "CommonModules");
};
struct RemoveBuffWithConsumableEvent {
  // The third argument is spelled differently from the struct ("Whith"). It is a separate stored
  // name, so correcting its spelling or renaming the struct must not be treated as one change.
  CAIRN_EVENT_STORED_AS(RemoveBuffWithConsumableEvent, "CommonModules",
                        "RemoveBuffWhithConsumableEvent");
};
struct RenewDailyQuestsModuleEvent {
  CAIRN_EVENT(RenewDailyQuestsModuleEvent, "CommonModules");
};
struct RenewRewardsForOnlineEvent {
  CAIRN_EVENT(RenewRewardsForOnlineEvent, "CommonModules");
};
struct ResetPlayerStatsEvent {
  CAIRN_EVENT(ResetPlayerStatsEvent, "CommonModules");
};
struct ResourcesTraderModuleUpdate {
  CAIRN_EVENT(ResourcesTraderModuleUpdate, "CommonModules");
};
struct ReturnPlayerMotorcycleOnHomeEvent {
  CAIRN_EVENT(ReturnPlayerMotorcycleOnHomeEvent, "CommonModules");
};
struct TakeDailyQuestMarathonRewardEvent {
  CAIRN_EVENT(TakeDailyQuestMarathonRewardEvent, "CommonModules");
};
struct TryUseConsumableWhenFullSatiety {
  CAIRN_EVENT(TryUseConsumableWhenFullSatiety, "CommonModules");
};
struct WaterSupplyChanged {
  CAIRN_EVENT(WaterSupplyChanged, "CommonModules");
};
// PushEvent<WorkBenchModuleUpdateEvent>() builds one local constant and passes handlers a
// reference to it. The object is gone once the push returns, so a handler must not keep that
// reference.
struct WorkBenchModuleUpdateEvent {
  CAIRN_EVENT(WorkBenchModuleUpdateEvent, "CommonModules");
};

// CommonModules.TutorialLogic
struct TutorialAnalyticsFullCompletedEvent {
  // Not to be confused with TutorialAnalyticsCompletedEvent, which carries a tutorial id and a
  // completion type and is declared elsewhere.
  CAIRN_EVENT(TutorialAnalyticsFullCompletedEvent, "CommonModules.TutorialLogic");
};
struct TutorialsLaunchEvent {
  CAIRN_EVENT(TutorialsLaunchEvent, "CommonModules.TutorialLogic");
};

// SharedLogic.Core.Commands
struct OnProcessCommandEnd {
  // The bus does not pair this with OnProcessCommandStart; they are independent types, and any
  // ordering between them comes from whoever pushes them.
  CAIRN_EVENT(OnProcessCommandEnd, "SharedLogic.Core.Commands");
};
struct OnProcessCommandStart {
  CAIRN_EVENT(OnProcessCommandStart, "SharedLogic.Core.Commands");
};

// SharedLogic.Purchasing
struct PurchaseProcessComplete {
  // Holds no purchase id or result, so a handler cannot tell from the event alone which purchase
  // it concerns.
  CAIRN_EVENT(PurchaseProcessComplete, "SharedLogic.Purchasing");
};

}  // namespace cairn
