// The event catalogue: its integrity, its marks against the counts the game's design gives, and
// the event types declared so far against their rows.

#include "core/events/event_catalogue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <type_traits>

#include "core/events/client_events.h"
#include "core/events/event.h"
#include "core/events/logic_events.h"

namespace cairn {
namespace {

// A row without a namespace gives its bare name, such as ShowRaidUI, with no leading dot. The name
// itself may hold a dot for a type nested in a class, as in
// CommonModules.InHandCraftModule.CraftCompleteEvent.
std::string FullName(const EventCatalogueRow& row) {
  return row.Namespace.empty() ? std::string(row.Name) : std::string(row.Namespace) + "." + std::string(row.Name);
}

// The conditional binds looser than &&, so a row adds one when both the side and the mark match.
// Passing kNoMarks leaves only the side to filter by.
std::size_t Count(EventSide side, EventMark mark) {
  std::size_t n = 0;
  for (const EventCatalogueRow& row : EventCatalogue) {
    n += row.Side == side && row.Has(mark) ? 1 : 0;
  }
  return n;
}

TEST(EventCatalogueTest, HoldsEveryEventTypeOnceUnderItsSide) {
  // The listed types and the drop's not-added event of the interaction resolver, which no one
  // subscribes to.
  EXPECT_EQ(std::size(EventCatalogue), 375u);
  std::set<std::string> names;
  for (const EventCatalogueRow& row : EventCatalogue) {
    EXPECT_FALSE(row.Name.empty());
    EXPECT_TRUE(names.insert(FullName(row)).second) << FullName(row);
    // A logic event lives in the shared logic's namespaces; everything else is the client's.
    const bool logicNamespace = row.Namespace.starts_with("CommonModules") || row.Namespace.starts_with("SharedLogic");
    EXPECT_EQ(row.Side == EventSide::Logic, logicNamespace) << FullName(row);
  }
  // 221 and 154 add up to the 375 rows above, so a row added to the catalogue changes two of these
  // three numbers.
  EXPECT_EQ(Count(EventSide::Logic, kNoMarks), 221u);  // with the resolver's not-added event
  EXPECT_EQ(Count(EventSide::Client, kNoMarks), 154u);
  EXPECT_NE(FindEventCatalogueRow("CommonModules", "InHandCraftModule.CraftCompleteEvent"),
            FindEventCatalogueRow("CommonModules", "WorkBenchesModule.CraftCompleteEvent"));
  EXPECT_NE(FindEventCatalogueRow("", "ShowRaidUI"), nullptr);
  // Lookup compares the exact spelling held in the catalogue: UpgrageBuildEvent is a key, and the
  // other spelling yields null instead of a near match.
  EXPECT_NE(FindEventCatalogueRow("CommonModules", "UpgrageBuildEvent"), nullptr);
  EXPECT_EQ(FindEventCatalogueRow("CommonModules", "UpgradeBuildEvent"), nullptr);
}

TEST(EventCatalogueTest, MarksAddUpToTheDesignCounts) {
  // One mark with the number of rows that carry it on each side. A row can carry several marks, so
  // the columns do not add up to a side's size.
  struct Case {
    EventMark mark;
    std::size_t logic;
    std::size_t client;
  };
  const Case cases[] = {
      {kSubscribed, 196, 144},   {kUnsubscribed, 135, 62}, {kBridged, 177, 144},
      {kBridgeUnsubscribed, 129, 62}, {kBridgeQueried, 1, 0}, {kPushedWithoutData, 10, 0},
      {kObject, 3, 2},           {kNoData, 52, 42},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.mark));
    EXPECT_EQ(Count(EventSide::Logic, test.mark), test.logic);
    EXPECT_EQ(Count(EventSide::Client, test.mark), test.client);
  }
  std::size_t pushOnly = 0;
  std::size_t coreOnly = 0;
  for (const EventCatalogueRow& row : EventCatalogue) {
    const std::string name = FullName(row);
    // A check of the form !p || q reads as p implies q: a row marked kUnsubscribed must also be
    // kSubscribed, while a row without the mark passes.
    EXPECT_TRUE(!row.Has(kUnsubscribed) || row.Has(kSubscribed)) << name;
    EXPECT_TRUE(!row.Has(kBridged) || row.Has(kSubscribed)) << name;
    EXPECT_TRUE(!row.Has(kBridgeUnsubscribed) || (row.Has(kUnsubscribed) && row.Has(kBridged))) << name;
    EXPECT_TRUE(!row.Has(kPushedWithoutData) || row.Has(kNoData)) << name;
    // Follows from the table: 221 - 196 = 25 logic rows and 154 - 144 = 10 client rows are not
    // subscribed, 35 in all.
    pushOnly += row.Has(kSubscribed) ? 0 : 1;
    // Subscribed but not bridged: 196 - 177 = 19 logic rows and 144 - 144 = 0 client rows.
    // Subtracting works because a bridged row must also be subscribed.
    coreOnly += row.Has(kSubscribed) && !row.Has(kBridged) ? 1 : 0;
  }
  EXPECT_EQ(pushOnly, 35u);  // with the resolver's not-added event
  EXPECT_EQ(coreOnly, 19u);
  EXPECT_TRUE(FindEventCatalogueRow("CommonModules", "BugChangeEvent")->Has(kBridgeQueried));
  EXPECT_TRUE(FindEventCatalogueRow("Core.CairnEnemy", "ProjectileController.SpawnProjectileEvent")->Has(kObject));
}

template <class... Events>
struct EventList {};

// Every event type declared so far. A module that declares its event types adds them here.
using DeclaredEvents = EventList<
    AchievementsUpdateEvent, AddEnergyByAd, AnySpecialOfferSeenEvent, ArmorChangeEvent,
    BannersRefreshEvent, BannersUpdateEvent, CanMoveOnTransportOnGlobalMapEvent,
    ChangeCurrentEnergyEvent, ChangeSatietyIncreaseBlocked, CrowdingOutBuffEvent,
    DailyQuestRemoveMarkEvent, DailyQuestTakenEvent, DiaryStateUpdateEvent,
    EnclosureExhaustionEvent, EquipmentChangeEvent, FastUsageSlotChangeEvent,
    FinishDailyQuestsMarathonEvent, FirstPurchaseRewardNowCanGetEvent, FoodSupplyChanged,
    GetDailyRewardEvent, ItemsAbilitiesChanged, LevelUpModuleUpdateEvent,
    MailStorageChangesSeenEvent, MailStorageTakeEvent, MailStorageUpdatedEvent,
    MotorcycleChargeChangedEvent, NeedFuelEvent, NotEnoughPlaceInInventoryEvent, OnDidavuOpenEvent,
    OnProcessRevivalTraderInteraction, PetStorageChanged, PetsAbilitiesChanged,
    PlayerStorageChangedEvent, PremiumDeactivateEvent, RegionUpdateEvent, RegisterSessionStartEvent,
    RemoveBuffWithConsumableEvent, RenewDailyQuestsModuleEvent, RenewRewardsForOnlineEvent,
    ResetPlayerStatsEvent, ResourcesTraderModuleUpdate, ReturnPlayerMotorcycleOnHomeEvent,
    TakeDailyQuestMarathonRewardEvent, TryUseConsumableWhenFullSatiety, WaterSupplyChanged,
    WorkBenchModuleUpdateEvent, TutorialAnalyticsFullCompletedEvent, TutorialsLaunchEvent,
    OnProcessCommandEnd, OnProcessCommandStart, PurchaseProcessComplete,
    MotorcycleGetOutButtonClickEvent, TermsOfServiceAcceptedEvent, TermsOfServiceDeclineEvent,
    DeleteUserEvent, GameCoreDestroyEvent, GameCoreInitializeEvent, ActivateBuildMode,
    DeactivateBuildMode, OnTapFreePlaceBuildingEvent, RemovePrebuildEvent, TapOnRegionCellEvent,
    NoResourcesToCollectEvent, UnlockableObjectUnlock, ResetOnMotorcycleAnimationEvent,
    EndLongUseEvent, EndUseEvent, StopUseEvent, EndLoaderEvent, StartLoaderEvent,
    MotoCantGetOutHighSpeed, MotoCantGetOutObstacle, MotoNoFuelEvent, MotoNoFuelGetInEvent,
    TryMoveWithNoCharge, CanNotShowRevivalTraderAdsEvent, CustomizationViewOpen,
    LongShowingWaitView, SessionStartEvent, SpecialOffersAtSessionStartFinishedEvent,
    ClickGlobalMapLocationOfferButtonEvent, ShowSpendMoneyFalseDialogueEvent, ContinueOfflineEvent,
    OnSoundControllerInitializedEvent>;

// ASSERT_NE returns from the function it stands in, so this one returns void and hands the names
// back through seen. A missing row ends the check of that type before row is dereferenced.
template <class T>
void ExpectAgreesWithItsRow(std::set<std::string>& seen) {
  static_assert(AgreesWithEventCatalogue<T>());
  const EventCatalogueRow* row = FindEventCatalogueRow(T::EventNamespace, T::EventName);
  ASSERT_NE(row, nullptr) << T::EventName;
  // Fails in both directions: when a type marked kNoData gains a field, and when an empty type's
  // row lacks the mark.
  EXPECT_EQ(row->Has(kNoData), std::is_empty_v<T>) << T::EventName;
  EXPECT_TRUE(seen.insert(FullName(*row)).second) << T::EventName;
}

// The empty EventList argument serves only to deduce the pack. The comma fold runs the check for
// each type in list order, and a type that fails at run time does not stop those after it.
template <class... Events>
std::set<std::string> CheckAll(EventList<Events...>) {
  std::set<std::string> seen;
  (ExpectAgreesWithItsRow<Events>(seen), ...);
  return seen;
}

TEST(EventCatalogueTest, DeclaredEventTypesAgreeWithTheirRows) {
  const std::set<std::string> declared = CheckAll(DeclaredEvents{});
  // Every data-less event type not nested in a class is declared with the bus; the nested ones
  // come with their classes.
  for (const EventCatalogueRow& row : EventCatalogue) {
    // A dot in Name marks a type nested in a class, which may be absent from DeclaredEvents
    // without failing here.
    if (row.Has(kNoData) && row.Name.find('.') == std::string_view::npos) {
      EXPECT_TRUE(declared.contains(FullName(row))) << FullName(row);
    }
  }
  EXPECT_EQ(declared.size(), 84u);
}

// Event types that name another type, or a row that has fields, do not pass the bus's check.
struct MisnamedEvent {
  // Claims the name of ArmorChangeEvent, which has a row, so finding a row is not enough to pass
  // the check.
  CAIRN_EVENT(ArmorChangeEvent, "CommonModules");
};
// Spelled out without the macro. Its name has a row and EventSelf is the type itself, which leaves
// the int32_t field as the reason for refusal.
struct FieldsWhereTheRowHasNone {
  int32_t Unexpected = 0;
  using EventMarker = IEvent;
  using EventSelf = FieldsWhereTheRowHasNone;
  static constexpr std::string_view EventNamespace = "CommonModules";
  static constexpr std::string_view EventName = "ArmorChangeEvent";
};
static_assert(!AgreesWithEventCatalogue<MisnamedEvent>());
static_assert(!AgreesWithEventCatalogue<FieldsWhereTheRowHasNone>());
// Guards the two refusals above: a check that rejected everything would satisfy them but not this.
static_assert(AgreesWithEventCatalogue<ArmorChangeEvent>());

}  // namespace
}  // namespace cairn
