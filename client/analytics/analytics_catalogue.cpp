#include "client/analytics/analytics_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client/ads/advertisement_events.h"
#include "client/analytics/analytics_manager.h"
#include "client/boot/config.h"
#include "client/boot/game_version_info.h"
#include "client/boot/startup_events.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/shell_links.h"
#include "core/commands/command_data.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "core/records/enum.h"
#include "logic/commands/commands.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/progression/action_types.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_manager.h"

namespace cairn {
namespace {

template <std::size_t N>
struct Lit {
  char Text[N];
  constexpr Lit(const char (&text)[N]) { std::copy_n(text, N, Text); }  // NOLINT: a literal's form
  constexpr std::string_view View() const { return {Text, N - 1}; }
};

std::optional<std::string> Text(std::int64_t n) { return std::to_string(n); }
std::optional<std::string> Flag(bool b) { return std::string(b ? "True" : "False"); }
std::string YesNo(bool b) { return b ? "yes" : "no"; }
template <class E>
std::optional<std::string> Name(E value) {
  if constexpr (DeclaredEnum<E>) {
    if (const auto name = EnumName(value)) return std::string(*name);
  }
  return std::to_string(static_cast<std::int64_t>(value));
}
std::optional<std::string> Name(auth::SocialType type) { return auth::SocialTypeName(type); }
std::optional<std::string> Name(ui::Shop::ShopType type) {
  using T = ui::Shop::ShopType;
  switch (type) {
    case T::Equip: return "Equip";
    case T::Resources: return "Resources";
    case T::Imperials: return "Imperials";
    case T::Special: return "Special";
    case T::MailStorage: return "MailStorage";
    case T::SpecialOffer: return "SpecialOffer";
    case T::Exp: return "Exp";
    case T::Transport: return "Transport";
    case T::Free: return "Free";
    case T::Pets: return "Pets";
  }
  return std::to_string(static_cast<std::int64_t>(type));
}
std::optional<std::string> Name(ui::SettingsController::SettingsType type) {
  using T = ui::SettingsController::SettingsType;
  switch (type) {
    case T::GraphicSettings: return "GraphicSettings";
    case T::Sensetivity: return "Sensetivity";
    case T::SoundLevel: return "SoundLevel";
    case T::LanguageNumber: return "LanguageNumber";
    case T::Postprocessing: return "Postprocessing";
    case T::FpsLock: return "FpsLock";
    case T::Music: return "Music";
    case T::Logging: return "Logging";
  }
  return std::to_string(static_cast<std::int64_t>(type));
}
// The shortest text that reads back as the same float, with a point whatever the locale.
std::optional<std::string> FloatText(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return std::nullopt;
  return std::string(buffer, end);
}

std::optional<std::string> CurrentLocation(const AnalyticsManager& m) {
  if (Commands* facade = m.Facade()) {
    const Nullable<std::string> id = facade->LocationsGeneratorModuleCommands->GetCurrentLocationId();
    if (id) return *id;
  }
  return std::nullopt;
}

std::optional<std::string> Category(const AnalyticsManager& m, const RecipeDef* recipe) {
  if (recipe == nullptr || dynamic_cast<const ParsingRecipe*>(recipe) == nullptr) return std::string("0");
  const Definitions* defs = m.Defs();
  if (defs == nullptr) return std::nullopt;
  for (const RecipeCategory* category : defs->GetAll<RecipeCategory>()) {
    if (std::find(category->Items.begin(), category->Items.end(), recipe->Id) != category->Items.end()) return category->Id;
  }
  return std::nullopt;
}

// The definition id of a work bench, null without a facade or a bench of that id.
std::optional<std::string> WorkBenchDefId(const AnalyticsManager& m, int32_t factoryId) {
  Commands* facade = m.Facade();
  if (facade == nullptr) return std::nullopt;
  const WorkBenchStateWrapper* bench = facade->WorkBenchesModuleCommands->GetInfo(factoryId);
  if (bench == nullptr || bench->Def() == nullptr) return std::nullopt;
  return bench->Def()->Id;
}

// A pet's state, null without a facade or a pet of that id.
const PetState* Pet(const AnalyticsManager& m, int32_t petId) {
  Commands* facade = m.Facade();
  return facade != nullptr ? facade->PetsModuleCommands->GetPetState(petId) : nullptr;
}
std::optional<std::string> PetSex(const AnalyticsManager& m, int32_t petId) {
  const PetState* pet = Pet(m, petId);
  return pet != nullptr ? Name(pet->Gender) : std::nullopt;
}

std::optional<std::string> RecipeId(const RecipeDef* recipe) {
  return recipe != nullptr ? std::optional<std::string>(recipe->Id) : std::nullopt;
}

template <class Drop>
void DropPairs(const Drop& drop, AnalyticsParams& p) {
  for (const auto& item : drop) p.emplace_back(item.ID, std::to_string(item.Count));
}

template <class Items>
std::string RewardText(const Items& items) {
  std::string text;
  for (const auto& [id, count] : items) {
    if (!text.empty()) text += ":";
    text += id + ":" + std::to_string(count);
  }
  return text;
}

// One row: Build(manager, event, pairs) fills the event's pairs and answers whether to send; the
// row's list and name do the rest.
template <class E, AnalyticsList List, Lit Name, class Build>
struct SendRow {
  void operator()(AnalyticsManager& m, const E& e) const {
    AnalyticsParams pairs;
    if (!Build{}(m, e, pairs)) return;
    const std::string name(Name.View());
    switch (List) {
      case AnalyticsList::L: {
        AnalyticsParams& list = m.GetDefaultWithLvlParamList();
        list.insert(list.end(), pairs.begin(), pairs.end());
        m.Provider().PushEvent(name, list);
        break;
      }
      case AnalyticsList::F: m.Provider().PushEvent(name, pairs); break;
      case AnalyticsList::E: m.Provider().PushEvent(name, AnalyticsManager::EmptyParams); break;
      case AnalyticsList::Calls: break;
    }
  }
};

template <class E, class Handle>
void SubscribeRow(AnalyticsManager& manager, InGameEventManager& events) {
  events.SubscribeTo(BindEventHandler<&AnalyticsManager::Hear<E, Handle>>(&manager));
}

template <class E, AnalyticsList List, Lit Name, class Build>
AnalyticsCatalogueRow Row(Build) {
  return {E::EventNamespace, E::EventName, List, Name.View(), &SubscribeRow<E, SendRow<E, List, Name, Build>>};
}
template <class E, Lit What, class Handle>
AnalyticsCatalogueRow CallsRow(Handle) {
  return {E::EventNamespace, E::EventName, AnalyticsList::Calls, What.View(), &SubscribeRow<E, Handle>};
}

#define CAIRN_ROW(E, LIST, NAME, ...)                                                        \
  Row<E, AnalyticsList::LIST, NAME>([](AnalyticsManager& m, const E& e, AnalyticsParams& p) { \
    static_cast<void>(m);                                                                  \
    static_cast<void>(e);                                                                  \
    static_cast<void>(p);                                                                  \
    __VA_ARGS__ return true;                                                               \
  })
#define CAIRN_CALLS(E, WHAT, ...)                                 \
  CallsRow<E, WHAT>([](AnalyticsManager& m, const E& e) {         \
    static_cast<void>(m);                                          \
    static_cast<void>(e);                                          \
    __VA_ARGS__                                                    \
  })
#define CAIRN_LOCATION_ROW(E, FIELD, NAME) CAIRN_ROW(E, L, NAME, p.emplace_back("LocationID", e.FIELD);)
#define CAIRN_ID_ROW(E, KEY, FIELD, NAME) CAIRN_ROW(E, L, NAME, p.emplace_back(KEY, e.FIELD);)

const std::vector<AnalyticsCatalogueRow>& Rows() {
  using namespace start_scene_ui_events;
  using auth::ChangeNickNameEvent;
  using auth::SocialAuthCanceledEvent;
  using auth::SocialAuthEvent;
  using auth::SocialAuthFailEvent;
  using auth::SocialAuthPartialEvent;
  using auth::SocialSignOutEvent;
  static const std::vector<AnalyticsCatalogueRow> rows{
      // Only a location id.
      CAIRN_LOCATION_ROW(NewLocationPopUpShowEvent, LocationId, "LOCATION_SHOW_WINDOW"),
      CAIRN_LOCATION_ROW(SeenLocationEvent, ID, "LOCATION_IS_WATCHED"),
      CAIRN_LOCATION_ROW(ShowRaidUI, LocationId, "CLICK_ON_CHIP"),
      CAIRN_LOCATION_ROW(LocationSpawnEvent, LocationId, "LOCATION_SPAWN"),
      CAIRN_LOCATION_ROW(StartDelayedLocationTimerEvent, LocationId, "DELAYED_LOCATION"),
      CAIRN_LOCATION_ROW(AllResourcesCollectedEvent, LocationId, "RESOURCES_COLLECTED"),
      CAIRN_LOCATION_ROW(AllMobsDeadEvent, LocationId, "KILLED_ALL_MOBS"),
      CAIRN_LOCATION_ROW(FastTravelStarted, TravelToLocationId, "MOVEMENT_ACCELERATION"),
      CAIRN_LOCATION_ROW(DeactivateEmptyLocationEvent, LocationId, "LOCATION_REMOVED"),
      CAIRN_ROW(auto_harvest_ui_events::AutoHarvestEnabledEvent, L, "GAMEPLAY_AUTOPLAY_START",
                p.emplace_back("LocationID", CurrentLocation(m));),
      // One id.
      CAIRN_ID_ROW(inventory_view_abstract_events::DeleteFromInventoryViewEvent, "ItemID", ItemId, "ITEM_DELETE"),
      CAIRN_ID_ROW(SomethingBrokenEvent, "ItemID", ID, "ITEM_BROKEN"),
      CAIRN_ID_ROW(ConsumableUseEvent, "ItemID", ConsumableId, "CONSUMABLE_USE"),
      CAIRN_ID_ROW(BoostExpAddEvent, "ItemID", BoostItemId, "EXP_BOOST_USE"),
      CAIRN_ID_ROW(ApplyBuildEvent, "BuildID", ItemID, "BUILDING_BUILD"),
      CAIRN_ID_ROW(UpgrageBuildEvent, "BuildID", ItemID, "BUILDING_UPGRADE"),
      CAIRN_ID_ROW(RemoveBuildEvent, "BuildID", ItemID, "BUILDING_REMOVE"),
      CAIRN_ID_ROW(OnCraftInBuildModeEvent, "BuildID", ProductId, "CRAFT_CONSTRUCTION_MODE"),
      CAIRN_ID_ROW(OnRecipeOpenEvent, "RecipeID", Id, "RECIPE_OPEN"),
      CAIRN_ID_ROW(InHandCraftModule::CraftCompleteEvent, "RecipeID", RecipeId, "CRAFT_HAND"),
      CAIRN_ID_ROW(OnAddMobKilledEvent, "EnemyID", Id, "ENEMY_DEAD"),
      CAIRN_ROW(OnMobDeathRegistrationEvent, L, "ENEMY_DEAD",
                p.emplace_back("EnemyID", e.Config != nullptr ? std::optional<std::string>(e.Config->Id) : std::nullopt);),
      CAIRN_ID_ROW(OnUseSingleFurniture, "FurnitureID", ConfigId, "OPEN_SINGLE_FURNITURE"),
      CAIRN_ID_ROW(fake_interaction_events::InteractionWithFakeMechanicEvent, "mechanics", InteractionName,
                   "INTERACTION_WITH_FAKE_MECHANICS"),
      CAIRN_ID_ROW(OnExitLocationEvent, "SceneName", ID, "LOCATION_EXIT"),
      CAIRN_ROW(ViewPremiumWindowEvent, L, "VIEW_PREMIUM_WINDOW",
                p.emplace_back("PremiumShopItemID", e.PremiumShopResId); p.emplace_back("Source", e.Source);),
      CAIRN_ROW(PremiumBoughtFromWindow, L, "PREMIUM_PURCHASE",
                p.emplace_back("PremiumShopItemID", e.PremiumShopResId); p.emplace_back("Source", e.Source);),
      // No pairs of their own.
      CAIRN_ROW(FinishDailyQuestsMarathonEvent, L, "QUEST_MARATHON_FINISH", ),
      CAIRN_ROW(write_developers_pop_up_events::EmailToDevelopersSendEvent, L, "RATE_HATE", ),
      CAIRN_ROW(CustomizationViewOpen, L, "WINDOW_CUSTOMIZATION_SHOWN", ),
      CAIRN_ROW(ActivateBuildMode, L, "CONSTRUCTION_MODE", ),
      CAIRN_ROW(StartLoaderEvent, L, "LOADING_START", ),
      CAIRN_ROW(EndLoaderEvent, L, "LOADING_END", ),
      CAIRN_ROW(ShowSpendMoneyFalseDialogueEvent, L, "GO_TO_SHOP_WINDOW", ),
      CAIRN_ROW(TutorialAnalyticsFullCompletedEvent, L, "TUTORIAL_FULL_COMPLETE", ),
      CAIRN_CALLS(AddEnergyByAd, "ADS_GOT_ENERDGY",
                  m.Provider().PushEvent("ADS_GOT_ENERDGY", m.GetDefaultWithLvlParamList());
                  m.Provider().AdWatched();),
      CAIRN_CALLS(GameCorePauseEvent, "HIDE_APP / OPEN_APP",
                  m.Provider().PushEvent(e.IsPause ? "HIDE_APP" : "OPEN_APP", m.GetDefaultWithLvlParamList());),
      // The empty list.
      CAIRN_ROW(LongShowingWaitView, E, "WAITVIEW_NR", ),
      CAIRN_ROW(AuthSuccessEvent, E, "AuthSuccessEvent", ),
      CAIRN_ROW(terms_of_service_accept_window_events::TermsOfServiceAcceptWindowShowEvent, E,
                "System_License_Agreement_Shown", ),
      // Others.
      CAIRN_ROW(OnUseTargetWithProgressBar, L, "RESOURCE_PROGRESSBAR_USING",
                p.emplace_back("BoxID", e.BoxId); p.emplace_back("LocationID", e.LocationId);),
      CAIRN_ROW(OnUseBox, L, "OPEN_CHEST", p.emplace_back("BoxID", e.BoxId); p.emplace_back("LocationID", e.LocationId);),
      CAIRN_ROW(OnUseFactory, L, "OPEN_FACTORY", p.emplace_back("FactoryID", e.ConfigId); p.emplace_back("IsBroken", YesNo(e.IsBroken));),
      CAIRN_ROW(ResourcesTraderDealSuccessEvent, L, "RESOURCES_TRADER_DEAL_SUCCESS",
                p.emplace_back("ResourcesTraderID", e.ResourcesTraderID);
                p.emplace_back("RewardResourceID", e.RewardResourceID);
                p.emplace_back("RewardResourceCount", Text(e.RewardResourceCount));
                p.emplace_back("RewardResourceNumber", Text(e.RewardResourceNumber));
                p.emplace_back("ReputationLevel", Text(e.ReputationLevel));
                nlohmann::json pay = nlohmann::json::object();
                for (const auto& [id, count] : e.PayResources) pay[id] = count;
                p.emplace_back("PayResources", pay.dump());),
      CAIRN_ROW(InitializeProgressEvent, F, "InitializeProgress", p.emplace_back("Step", e.Step);),
      CAIRN_ROW(SendConnectionInfoEvent, F, "ConnectionInfo", p.emplace_back("Info", e.ConnectionInfo);),
      CAIRN_CALLS(ShowAdsCompleteEvent, "af_watched, AdWatched",
                  m.Provider().PushEvent("af_watched", AnalyticsManager::EmptyParams);
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  list.emplace_back("Source", e.Source);
                  list.emplace_back("Result", std::string(e.ShowResult ? "1" : "0"));
                  m.Provider().PushEvent("AdWatched", list);),
      CAIRN_ROW(TakeRewardForOnlineEvent, L, "REWARD_FOR_ONLINE_TAKEN",
                p.emplace_back("RewardNumber", e.Reward != nullptr ? Text(e.Reward->SlotOrder) : std::nullopt);),
      CAIRN_ROW(CategoryRerollEvent, L, "CATEGORY_REROLL",
                p.emplace_back("CategoryID", e.RerolledCategory); p.emplace_back("Cost", Text(e.Cost));),
      CAIRN_ROW(RecipeItemCategoryLevelUp, L, "CATEGORY_LVL_UP",
                p.emplace_back("CategoryID", e.RecipeCategory != nullptr ? std::optional<std::string>(e.RecipeCategory->Id) : std::nullopt);
                p.emplace_back("CategoryLVL", Text(e.NewLevel));),
      CAIRN_ROW(RegisterSessionStartEvent, F, "PlayerHistoryData",
                Commands* facade = m.Facade();
                if (facade == nullptr) {
                  p.emplace_back("IsOddId", std::nullopt);
                  p.emplace_back("StartTime", std::nullopt);
                } else {
                  const std::int64_t start = facade->HistoryDataProviderModuleCommands->GetData().SharedLogicStartTime;
                  p.emplace_back("IsOddId", Flag(start % 2 != 0));
                  p.emplace_back("StartTime", Text(start));
                }),
      CAIRN_ROW(CrossLocationTriggerEvent, L, "COLLIDER_CROSSED", if (!e.SendAnalytics) return false;
                p.emplace_back("ColliderID", e.TriggerId); p.emplace_back("LocationID", e.LocationId);),
      CAIRN_ROW(AchievementRewardTakeEvent, L, "ACHIEVMENT_REWARD_TAKE",
                p.emplace_back("AchievementId", e.AchievementId); p.emplace_back("StageId", Text(e.StageId));),
      CAIRN_ROW(AchievementCompleteEvent, L, "ACHIEVEMENT_COMPLETE",
                p.emplace_back("AchievementId", e.AchievementId); p.emplace_back("StageId", Text(e.StageId));),
      CAIRN_ROW(NewLocationPopUpClosedEvent, L, "LOCATION_SHOW_WINDOW_DECISION",
                p.emplace_back("LocationID", e.LocationId); p.emplace_back("Decision", std::string(e.IsAgree ? "show" : "close"));),
      CAIRN_ROW(PushesOnPopUpShow, L, "PUSH_ON_WINDOW",
                p.emplace_back("Count", Text(e.ShownCount));
                p.emplace_back("Event_ID", Name(e.TriggerId));
                p.emplace_back("ItemId", e.ItemId);),
      CAIRN_ROW(PushesOnPopUpClose, L, "PUSH_ON_DECISION",
                p.emplace_back("Count", Text(e.ShownCount));
                p.emplace_back("Decision", std::string(e.IsAgree ? "argee" : "disagree"));
                p.emplace_back("Event_ID", Name(e.TriggerId));
                p.emplace_back("ItemId", e.ItemId);),
      CAIRN_ROW(UpdateAppPopUpShowEvent, L, "UPDATE_GAME_WINDOW",
                p.emplace_back("CanBeClosed", std::string(e.IsForceUpdate ? "no" : "yes"));
                p.emplace_back("Version", e.LastAvailableGameVersion);),
      CAIRN_ROW(UpdateAppPopUpCloseEvent, L, "UPDATE_GAME_DECISION",
                p.emplace_back("CanBeClosed", std::string(e.IsForceUpdate ? "no" : "yes"));
                p.emplace_back("Version", e.LastAvailableGameVersion);
                p.emplace_back("Decision", std::string(e.IsAgree ? "argee" : "disargee"));),
      CAIRN_ROW(DailyQuestMarathonRewardTakeEvent, L, "QUEST_MARATHON_REWARD_TAKE",
                if (e.DailyQuestsReward == nullptr) return false;
                p.emplace_back("Rewards", RewardText(e.DailyQuestsReward->Reward));
                p.emplace_back("RewardLvl", Text(e.DailyQuestsReward->MarathonProgressPoints));),
      CAIRN_ROW(DailyQuestMarathonRewardAchievedEvent, L, "QUEST_MARATHON_REWARD_GET",
                if (e.DailyQuestsReward == nullptr) return false;
                p.emplace_back("Rewards", RewardText(e.DailyQuestsReward->Reward));
                p.emplace_back("RewardLvl", Text(e.DailyQuestsReward->MarathonProgressPoints));),
      CAIRN_ROW(SetDailyMarathonPointsEvent, L, "QUEST_MARATHON_POINTS",
                p.emplace_back("Premium", std::string(e.IsPremium ? "Premium" : "Normal"));
                p.emplace_back("PointsGet", Text(e.PointsGet));
                p.emplace_back("QuestID", e.QuestID);
                p.emplace_back("PointsAll", Text(e.PointsAll));),
      CAIRN_ROW(HowCompleteQuestBtnClickedEvent, L, "QUEST_HOW_TO",
                p.emplace_back("QuestID", e.QuestId); p.emplace_back("QuestType", e.QuestType);),
      CAIRN_ROW(ResetDailyQuestEvent, L, "QUEST_RESET", if (e.QuestConfig == nullptr) return false;
                p.emplace_back("QuestID", e.QuestConfig->Id); p.emplace_back("QuestType", Name(e.QuestConfig->QuestType));),
      CAIRN_ROW(CollectQuestRewardEvent, L, "QUEST_TAKEN_REWARD",
                p.emplace_back("QuestID", e.QuestId);
                p.emplace_back("Result", Flag(e.IsSuccess));
                p.emplace_back("ErrorType", Name(e.ErrorType));
                p.emplace_back("QuestType", Name(e.QuestType));),
      CAIRN_CALLS(ParameterQuestUpdatedEvent, "QUEST_COMPLETE / QUEST_TAKEN",
                  if (!e.StateValue) return;
                  const char* name = e.QuestParameterType == QuestParameterType::IsCompleted ? "QUEST_COMPLETE"
                                     : e.QuestParameterType == QuestParameterType::IsTaken   ? "QUEST_TAKEN"
                                                                                             : nullptr;
                  if (name == nullptr) return;
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  list.emplace_back("QuestID", e.QuestID);
                  list.emplace_back("QuestType", Name(e.QuestType));
                  m.Provider().PushEvent(name, list);),
      CAIRN_ROW(global_map_ui_helper_events::FailTravelWithTransportEvent, L, "NOT_ENOUGH_TRANSPORT",
                p.emplace_back("FromLocationID", e.FromLocationId); p.emplace_back("ToLocationID", e.ToLocationId);),
      CAIRN_ROW(GameCoreErrorEvent, L, "GAME_LOGIC_ERROR", p.emplace_back("ErrorType", Name(e.ResultCode));),
      CAIRN_ROW(auto_harvest_ui_events::AutoHarvestDisableEvent, L, "GAMEPLAY_AUTOPLAY_FINISH",
                p.emplace_back("LocationID", CurrentLocation(m)); p.emplace_back("Source", Name(e.Reason));),
      CAIRN_ROW(RateUsEvent, L, "RATE_US", p.emplace_back("action", e.Action); p.emplace_back("rating", Text(e.Value));),
      CAIRN_ROW(AuthFailEvent, F, "AuthFailEvent", p.emplace_back("Reason", Name(e.ReasonOfFail));),
      CAIRN_ROW(ClickAuthEvent, F, "AuthStartEvent", p.emplace_back("IsAuto", Flag(e.IsAuto));),
      CAIRN_ROW(FirstTimeAuth, F, "System_Сonnection_Social_Networks", p.emplace_back("social", Name(e.SocialType));),
      CAIRN_ROW(TermsOfServiceDeclineEvent, F, "System_License_Agreement", p.emplace_back("decision", std::string("0"));),
      CAIRN_CALLS(TermsOfServiceAcceptedEvent, "System_License_Agreement, System_Сonnection_Social_Networks_Shown",
                  m.Provider().PushEvent("System_License_Agreement", AnalyticsParams{{"decision", std::string("1")}});
                  m.Provider().PushEvent("System_Сonnection_Social_Networks_Shown", AnalyticsManager::EmptyParams);),
      CAIRN_ROW(ViewShopItemEvent, L, "VIEW_SHOP_ITEM", p.emplace_back("ShopItemID", e.ShopItemID); p.emplace_back("IsOffer", Flag(e.IsByOffer));),
      CAIRN_ROW(CustomizationViewClosed, L, "WINDOW_CUSTOMIZATION_CLOSED", p.emplace_back("IsSaved", Flag(e.IsSaved));),
      CAIRN_ROW(EnergyRecoveryByImperialsEvent, L, "ENERGY_BUY_IMPERIALS",
                Commands* facade = m.Facade();
                const GlobalMapTravelModule* travel = facade != nullptr ? facade->GlobalMapTravelModuleCommands.operator->() : nullptr;
                p.emplace_back("IsTravel", travel ? Flag(travel->GetIsTravel()) : std::nullopt);
                p.emplace_back("FromLocationID", travel ? std::optional<std::string>(travel->GetFromTravel()) : std::nullopt);
                p.emplace_back("ToLocationID", travel ? std::optional<std::string>(travel->GetToTravel()) : std::nullopt);
                p.emplace_back("Cost", Text(e.Cost));),
      CAIRN_ROW(WorkBenchesModule::SpeedUpCraftEvent, L, "CRAFT_SPEED_UP",
                p.emplace_back("RecipeID", RecipeId(e.Recipe));
                p.emplace_back("FactoryID", e.FactoryId);
                p.emplace_back("Price", Text(e.Price));
                p.emplace_back("PriceType", std::string("GOLD"));
                p.emplace_back("Result", std::string(e.IsSuccess ? "1" : "0"));
                p.emplace_back("CategoryID", Category(m, e.Recipe));),
      CAIRN_ROW(WorkBenchesModule::CraftStartEvent, L, "CRAFT_WORK_BENCH_START",
                p.emplace_back("RecipeID", RecipeId(e.Recipe));
                p.emplace_back("FactoryID", e.FactoryName);
                p.emplace_back("CategoryID", Category(m, e.Recipe));),
      CAIRN_ROW(WorkBenchesModule::CraftCompleteEvent, L, "CRAFT_COMPLETE",
                p.emplace_back("RecipeID", RecipeId(e.Recipe));
                p.emplace_back("FactoryID", e.FactoryId);
                p.emplace_back("CategoryID", Category(m, e.Recipe));),
      CAIRN_ROW(AdvertiserInteractionEvent, L, "ADS_DIDAVU_WINDOW_SHOWN",
                p.emplace_back("DidavuIsSleeping", std::string(e.IsAdsAvailable ? "no" : "yes"));),
      CAIRN_ROW(FinishInteractEvent, L, "TAKE_RESOURCE",
                p.emplace_back("SourceId", e.ID);
                p.emplace_back("LocationID", e.LocationID);
                p.emplace_back("VariantId", e.VariantId);
                DropPairs(e.Drop, p);),
      CAIRN_CALLS(AdsNpcWatchedEvent, "ADS_NPC_USED, AdWatched",
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  DropPairs(e.Drop, list);
                  m.Provider().PushEvent("ADS_NPC_USED", list);
                  m.Provider().AdWatched();),
      CAIRN_ROW(ShowNotEnoughEnergyDialogueEvent, L, "NOT_ENOUGH_ENERGY",
                p.emplace_back("FromLocationID", e.FromLocationID);
                p.emplace_back("ToLocationID", e.ToLocationID);
                p.emplace_back("EnergyPlayer", Text(e.EnergyPlayer));
                p.emplace_back("EnergyNeed", Text(e.EnergyNeed));),
      CAIRN_ROW(StartTravelEvent, L, "MOVEMENT_FROM_TO",
                p.emplace_back("FromLocationID", e.From);
                p.emplace_back("ToLocationID", e.To);
                p.emplace_back("IsFastTravel", YesNo(e.IsRun()));),
      CAIRN_ROW(SpecialOfferShownEvent, L, "OFFER_SHOWN", p.emplace_back("OfferID", e.OfferId); p.emplace_back("inAppId", e.InappId);),
      CAIRN_ROW(ExternalOfferCheckEvent, L, "EXTERNAL_OFFER_CHECK",
                p.emplace_back("OfferId", e.OfferId);
                p.emplace_back("Result", std::string(e.Result ? "1" : "0"));
                p.emplace_back("Reason", e.Reason.value_or(std::string()));),
      CAIRN_ROW(ExternalOfferShownEvent, L, "EXTERNAL_OFFER_SHOWN",
                p.emplace_back("OfferId", e.OfferId); p.emplace_back("PriceType", e.PriceType);),
      CAIRN_ROW(ExternalOfferClaimClickEvent, L, "EXTERNAL_OFFER_CLAIM_CLICK",
                p.emplace_back("OfferId", e.OfferId); p.emplace_back("PriceType", e.PriceType);),
      CAIRN_ROW(ExternalOfferReceivedEvent, L, "EXTERNAL_OFFER_RECEIVED",
                p.emplace_back("OfferId", e.OfferId); p.emplace_back("Rewards", e.Rewards);),
      CAIRN_ROW(OpenShopEvent, L, "STORE_OPEN", p.emplace_back("ShopType", Name(e.ShopType));),
      CAIRN_ROW(ClickGlobalMapLocationOfferButtonEvent, L, "STORE_OPEN", p.emplace_back("ShopType", std::string("GlobalMapLocationOffer"));),
      CAIRN_ROW(FinishInteractWithPetEvent, L, "GET_PET_FROM_LOCATION",
                p.emplace_back("result", std::string(e.IsSuccessful ? "success" : "fail"));
                p.emplace_back("location", e.LocationId);
                p.emplace_back("template", e.PetTemplateId);),
      CAIRN_ROW(NewPetEvent, L, "PET_TRY_USE", p.emplace_back("result", std::string("success"));),
      CAIRN_ROW(TakePetFailEvent, L, "PET_TRY_USE", p.emplace_back("result", std::string("fail"));),
      CAIRN_ROW(PetStageChanged, L, "PET_GROW_UP", p.emplace_back("sex", PetSex(m, e.PetId));),
      CAIRN_ROW(PetLevelChangeEvent, L, "PET_LVL_UP", const PetState* pet = Pet(m, e.PetId);
                if (pet == nullptr || pet->Level == 0) return false;
                p.emplace_back("pet_lvl", Text(pet->Level)); p.emplace_back("sex", Name(pet->Gender));),
      CAIRN_ROW(ReleasePetEvent, L, "PET_DELETE", p.emplace_back("pet_lvl", Text(e.Level)); p.emplace_back("sex", Name(e.Sex));),
      CAIRN_ROW(PetStorageElementsMoveEvent, L, "PET_MOVE_FROM_TO",
                p.emplace_back("sex", PetSex(m, e.PetId)); p.emplace_back("from", Name(e.From)); p.emplace_back("to", Name(e.To));),
      CAIRN_ROW(PetGrowthSpeedUpEvent, L, "PET_GROWTH_SPEED_UP", p.emplace_back("result", std::string(e.Result ? "success" : "fail"));),
      CAIRN_ROW(quest_item_events::QuestItemFound, L, "QUEST_ITEM_RECEIVED",
                p.emplace_back("ItemID", e.ItemId); p.emplace_back("LocationID", CurrentLocation(m));),
      CAIRN_ROW(ShowRewardedEnergy, L, "VIEWING_ADS_ENERGY",
                p.emplace_back("IsTravel", YesNo(e.IsTravel));
                p.emplace_back("FromLocationID", e.FromLocationID);
                p.emplace_back("ToLocationID", e.ToLocationID);),
      CAIRN_ROW(OnPhraseCompleted, L, "DIALOGUE_PHRASE", p.emplace_back("PhraseID", e.PhraseId); p.emplace_back("Skipped", YesNo(e.IsSkipped));),
      CAIRN_CALLS(PurchaseElementEvent, "BUY_RESOURCE_RESULT, ProcessInAppPurchase",
                  AnalyticsParams pairs{{"resource_id", e.Resource.Id}};
                  for (const auto& [id, count] : e.Items) pairs.emplace_back(id, std::to_string(count));
                  m.Provider().PushEvent("BUY_RESOURCE_RESULT", pairs);
                  m.Provider().ProcessInAppPurchase(e.Resource, e.Type, m.Level());),
      CAIRN_CALLS(PremiumPurchaseEvent, "BUY_RESOURCE_RESULT, ProcessInAppPurchase",
                  m.Provider().PushEvent("BUY_RESOURCE_RESULT", AnalyticsParams{{"resource_id", e.PremiumResource.Id}});
                  m.Provider().ProcessInAppPurchase(e.PremiumResource, e.PremiumResource.IsFree() ? PurchaseType::Free : PurchaseType::Real,
                                                    m.Level());),
      CAIRN_ROW(ItemsTradeChangeEvent, L, "PREBUILD_CHANGE", Commands* facade = m.Facade();
                if (facade == nullptr || !facade->BrokenFactoriesModuleCommands->TradeExist(e.TradeID)) return false;
                p.emplace_back("prebuildID", WorkBenchDefId(m, facade->BrokenFactoriesModuleCommands->GetFabriqueIdBytTradeId(e.TradeID)));
                std::string info;
                if (const TradeNeeds* needs = facade->ItemsTradeModuleCommands->GetInfo(e.TradeID)) {
                  for (const auto& need : *needs) {
                    std::optional<std::string_view> id;
                    if (m.Defs() == nullptr || !m.Defs()->TryGetStringFromHash(need.Key.Value, id)) id.reset();
                    if (!info.empty()) info += ",";
                    // An id the definitions lack is written as nothing, as a null is formatted.
                    info += std::string(id.value_or(std::string_view())) + " (" + std::to_string(need.Value.Added) + "/" +
                            std::to_string(need.Value.Needed) + ")";
                  }
                }
                p.emplace_back("info", info);),
      CAIRN_ROW(FactoryRecoveryEvent, L, "PREBUILD_COMPLETE", p.emplace_back("prebuildID", WorkBenchDefId(m, e.FabriqueID));),
      CAIRN_ROW(ui::SettingsController::SettingsChangeEvent, L, "SETTINGS_CHANGE",
                p.emplace_back("SettingName", Name(e.Type));
                p.emplace_back("Before", FloatText(e.Before));
                p.emplace_back("After", FloatText(e.After));),
      CAIRN_ROW(OnDeathRegistrationEvent, L, "PLAYER_DEATH", p.emplace_back("reason", e.DeathReason); p.emplace_back("LocationID", e.LocationID);),
      CAIRN_ROW(SocialSignOutEvent, F, "AUTH_EXIT", p.emplace_back("SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthFailEvent, F, "AUTH_ENTER_FAIL", p.emplace_back("SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthCanceledEvent, F, "AUTH_ENTER_CANCELED", p.emplace_back("SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthPartialEvent, F, "AUTH_ENTER_PARTIAL", p.emplace_back("SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthEvent, F, "AUTH_ENTER",
                p.emplace_back("SocialType", e.SocialClient ? Name(e.SocialClient->SocialNetworkName()) : std::nullopt);),
      CAIRN_ROW(TutorialAnalyticsCompletedEvent, L, "TUTORIAL_COMPLETE",
                p.emplace_back("TutorialID", e.TutorialId); p.emplace_back("CompleteType", Name(e.TutorialCompletedType));),
      CAIRN_ROW(OnEnterLocationEvent, L, "LOCATION_ENTER",
                p.emplace_back("SceneName", e.ID);
                p.emplace_back("MainWeapon", e.MainWeaponId);
                p.emplace_back("SecondWeapon ", e.OffHandWeaponId);
                p.emplace_back("GearScore ", Text(e.GearScore));),
      CAIRN_ROW(PushNotificationOpenEvent, L, "PUSH_OPENED", p.emplace_back("PushID", e.Id); p.emplace_back("Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationSendEvent, L, "PUSH_SENT", p.emplace_back("PushID", e.Id); p.emplace_back("Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationWorksEvent, L, "PUSH_WORKS", p.emplace_back("PushID", e.Id); p.emplace_back("Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationShownEvent, L, "PUSH_SHOWN", p.emplace_back("PushID", e.Id); p.emplace_back("Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationDisableEvent, L, "PUSH_DISABLE", p.emplace_back("PushID", e.Id); p.emplace_back("Push_time", e.PushTime);),
      CAIRN_ROW(OnLootItemEvent, L, "TAKE_ITEM",
                p.emplace_back("ItemId", e.ItemId);
                p.emplace_back("SourceType", Name(e.SourceType));
                p.emplace_back("SourceId", e.SourceId);
                p.emplace_back("Count", Text(e.Count));),
      // Calls other than an event.
      CAIRN_CALLS(LevelUpEvent, "LevelUp, LVL_UP_3 / LVL_UP_6 / LVL_UP_10",
                  m.Provider().LevelUp(e.Level);
                  if (e.Level == 3 || e.Level == 6 || e.Level == 10)
                      m.Provider().PushEvent("LVL_UP_" + std::to_string(e.Level), AnalyticsManager::EmptyParams);),
      CAIRN_CALLS(DeleteUserEvent, "ProcessDeleteUser", m.Provider().ProcessDeleteUser(m.Level());),
      CAIRN_CALLS(GameCoreDestroyEvent, "OnSessionEnd", m.Provider().OnSessionEnd();),
      CAIRN_CALLS(ChangeNickNameEvent, "SetParam NickName", m.Provider().SetParam("NickName", e.NewNickName);),
      CAIRN_CALLS(GameCoreInitializeEvent, "System_Start_Game, ConfigsLoaded",
                  m.SetGameCorrect(true);
                  m.Provider().PushEvent("System_Start_Game", AnalyticsManager::EmptyParams);
                  AnalyticsParams loaded;
                  const auto& info = m.GetConfig() ? m.GetConfig()->GameVersionInfo() : nullptr;
                  loaded.emplace_back("DefinitionVersion", info ? Text(info->DefinitionsVersion) : std::nullopt);
                  loaded.emplace_back("BundlesVersion", info ? info->BundleManifest : std::nullopt);
                  m.Provider().PushEvent("ConfigsLoaded", loaded);),
      CAIRN_CALLS(contract::GameIncompatibleWithServerEvent, "SetGameCorrect(false)",
                  if (e.Error == contract::GameIncompatibleReason::BrokenClient) m.SetGameCorrect(false);),
  };
  return rows;
}

}  // namespace

std::span<const AnalyticsCatalogueRow> AnalyticsCatalogue() { return Rows(); }

}  // namespace cairn
