/*
 * Turns game events into persistent counters and answers conditions about them. An event handler
 * picks an action type, an id and an amount, and StoreStatitic adds them to the shared state and
 * announces the new total. Ids are kept only as hashes, so reads go through the same hashing, and
 * a fixed word used when storing must be repeated exactly when asking. CheckConditionByType
 * answers from these counters or from a live value of another module, depending on the action
 * type. IsValidCondition tells in advance which pairs of types it accepts, so the lists in the
 * helpers and the switch must change together.
 */
#include "logic/progression/statistic_module.h"

#include <cmath>
#include <stdexcept>

#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/hashing/string_hash.h"
#include "logic/building/building_state.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/equipment_events.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storage_events.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/building/building_state.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/items/items_using_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/heard_events.h"

namespace cairn {

namespace {

// The null id has the key 0; any text, the empty one too, its string hash.
int32_t KeyOf(StatisticId id) { return id ? StringHash(*id) : 0; }

// The result is a view into the argument's text, not a copy, so it may be used only while that
// string lives. Callers here hash it within the same expression.
StatisticId IdOf(const Nullable<std::string>& id) {
  return id ? StatisticId(std::string_view(*id)) : std::nullopt;
}

// A value without a name falls back to its number, so the error texts below can be built for an
// out-of-range enum value too.
template <class E>
std::string NameText(E value) {
  const auto name = EnumName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int64_t>(value));
}

// Being noreturn lets the bool functions below end on this call without a return value.
[[noreturn]] void ThrowInvalidCondition(ActionType type) {
  throw NotImplementedError("Condition Type " + NameText(type) + " is not valid!");
}

// EqualityAnswer raises this for a compare type other than Equal or NotEqual, and the
// CurrentIsland condition raises it early, before it asks the travel module.
[[noreturn]] void ThrowInvalidCompare(CompareType compare, ActionType type) {
  throw NotImplementedError("Compare Type " + NameText(compare) + " for Condition Type " + NameText(type) +
                            " is not valid!");
}

// The types whose condition reads their own counter.
bool ReadsCounter(ActionType type) {
  // The test works on the enum's numeric values, so renumbering ActionType silently changes which
  // types read a counter. For example 18 and 19 pass, 20 and 21 do not, and 38 to 40 pass.
  const auto n = static_cast<int32_t>(type);
  return (n >= 1 && n <= 11) || n == 18 || n == 19 || n == 22 || n == 23 || n == 31 || n == 33 || n == 34 ||
         (n >= 38 && n <= 40) || n == 42 || n == 47 || n == 49 || (n >= 56 && n <= 61) || n == 64;
}

// These are the types that CheckConditionByType answers through EqualityAnswer. A type added to
// one place must be added to the other, or IsValidCondition accepts a pair that throws when it is
// asked.
bool IsEqualityOnly(ActionType type) {
  switch (type) {
    case ActionType::ItemEquipped:
    case ActionType::SpecialOfferActive:
    case ActionType::CurrentIsland:
    case ActionType::IsOddId:
    case ActionType::TutorialCompleted:
    case ActionType::TutorialStepCompleted: return true;
    default: return false;
  }
}

// Refusing a type as a condition does not stop it from being counted: EnterGlobalMap,
// ResourcesTraderDeal and ParsingRecipeComplete are stored by handlers below and stay readable
// through GetStatisticCount.
bool IsInvalidCondition(ActionType type) {
  switch (type) {
    case ActionType::None:
    case ActionType::OpenRegion:
    case ActionType::StartRecipeCraft:
    case ActionType::InteractBox:
    case ActionType::KillAddMob:
    case ActionType::TimeAfterIslandEntered:
    case ActionType::WatchQuestAds:
    case ActionType::EnterGlobalMap:
    case ActionType::ResourcesTraderDeal:
    case ActionType::ParsingRecipeComplete: return true;
    // 64 is also the highest number ReadsCounter knows. A new type above it is refused until both
    // places are extended.
    default: return static_cast<int32_t>(type) > 64;
  }
}

// Turns a yes/no fact into an answer: with value true, Equal gives true and NotEqual gives false.
// Ordering compares have no meaning for such a fact and throw.
bool EqualityAnswer(CompareType compare, ActionType type, bool value) {
  if (compare == CompareType::Equal) return value;
  if (compare == CompareType::NotEqual) return !value;
  ThrowInvalidCompare(compare, type);
}

// Bounds the numeric value, so a number from data that is outside 1 to 8 is refused.
// IsValidCondition accepts None before it gets here.
bool IsValidCompare(CompareType compare) {
  const auto n = static_cast<int32_t>(compare);
  return n >= 1 && n <= 8;
}

}  // namespace

// The modules taken by reference are kept as plain pointers and must outlive this object. The lazy
// ones are only stored here and are asked for their module when a condition or count needs it.
StatisticModule::StatisticModule(std::shared_ptr<Statistic> state, EventManager& events,
                                 const IDefinitions& definitions, CommandsHistoryModule& history, EnergyModule& energy,
                                 EquipmentModule& equipment, PlayerInventoryModule& inventory, RecipesModule& recipes,
                                 WorkBenchesModule& benches, di::LazyDependency<LocationsGeneratorModule> generator,
                                 di::LazyDependency<LocationObjectsModule> objects,
                                 di::LazyDependency<QuestModule> quests,
                                 di::LazyDependency<IExperienceModule> experience,
                                 di::LazyDependency<IBuildingCounts> buildings,
                                 di::LazyDependency<SpecialOfferModule> offers,
                                 di::LazyDependency<ITravelState> travel)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      definitions_(&definitions),
      history_(&history),
      energy_(&energy),
      equipment_(&equipment),
      inventory_(&inventory),
      recipes_(&recipes),
      benches_(&benches),
      generator_(std::move(generator)),
      objects_(std::move(objects)),
      quests_(std::move(quests)),
      experience_(std::move(experience)),
      buildings_(std::move(buildings)),
      offers_(std::move(offers)),
      travel_(std::move(travel)) {
  // Each handler needs its own line here, since a declared handler that is not subscribed counts
  // nothing. The handlers are bound to this object, so it must stay at its address while
  // subscribed.
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnCollect>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnDestroy>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnInHandCraft>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnBenchCraft>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnEquip>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnInteractResource>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnInteractNpc>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnHarvest>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnInteractFactory>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnInteractPrebuild>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnGetItem>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnConsumableUse>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnQuestItemFound>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnSpendEnergy>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnSessionStart>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnExitLocation>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnDeath>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnFactoryRecovery>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnTraderDeal>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnAddEnergyByAd>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnDailyReward>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnMailTake>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnRewardForOnline>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnPurchaseElement>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnPremiumPurchase>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnPremiumActivate>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnBoxContainerInteraction>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnApplyBuild>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnUpgradeBuild>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnRedirectItemUse>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnOfferStart>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnOfferStop>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnOfferPurchase>(this));
  events.SubscribeTo(BindEventHandler<&StatisticModule::OnRateUs>(this));
}

// Creates the type's element and the id's counter on first use, then adds. Storing 3 and then 2
// for one id leaves 5, and the second event carries 5. A negative count lowers the total.
void StatisticModule::StoreStatitic(ActionType type, const Nullable<std::string>& itemId, int32_t count) {
  const int32_t key = KeyOf(IdOf(itemId));
  StatisticElement* element = State().StatisticDictionary.Find(type);
  if (element == nullptr) {
    State().StatisticDictionary.Add(type, StatisticElement{});
    // Looked up again because the pointer must refer to the element held by the dictionary, not to
    // the temporary passed to Add.
    element = State().StatisticDictionary.Find(type);
  }
  // With a counter at 2147483647, adding 1 gives -2147483648 rather than an error.
  if (int32_t* value = element->StaticticItem.Find(key)) {
    // Plain 32-bit sums, wrapping as the counters always have, without undefined behaviour.
    *value = static_cast<int32_t>(static_cast<uint32_t>(*value) + static_cast<uint32_t>(count));
  } else {
    element->StaticticItem.Add(key, count);
  }
  // Pushed after the write, so a listener that reads the counter back sees the new total. A null
  // id is reported as an empty text, so statsId alone does not tell the two apart.
  events_->PushEvent(
      statistic_events::StatsChangedEvent{type, itemId.value_or(std::string()), GetStatisticCount(type, IdOf(itemId))});
}

// Keeps one value per kind: a new store replaces the last one instead of adding to it. Only the
// hash remains, so the text can be tested but not read back, and no event is pushed.
void StatisticModule::StoreTempStats(cairn::TemporaryStats type, const Nullable<std::string>& information) {
  State().TemporaryStats[type] = KeyOf(IdOf(information));
}

// A kind that was never stored answers false even for a null id, while a kind stored with null
// matches null, since both have the key 0.
bool StatisticModule::GetTempStats(cairn::TemporaryStats type, StatisticId information) const {
  const int32_t* value = State().TemporaryStats.Find(type);
  return value != nullptr && *value == KeyOf(information);
}

// Whether the type has an element decides the source, not whether the id has a counter. Once any
// Buildings id has been stored, another Buildings id without a counter reads 0 and not the live
// count.
int32_t StatisticModule::GetStatisticCount(ActionType type, StatisticId itemId) const {
  if (const StatisticElement* element = State().StatisticDictionary.Find(type)) {
    const int32_t* value = element->StaticticItem.Find(KeyOf(itemId));
    return value == nullptr ? 0 : *value;
  }
  return type == ActionType::Buildings ? BuiltCount(std::string(itemId.value_or(std::string_view()))) : 0;
}

// Shared by GetStatisticCount and the Buildings condition, so both ask with the same two flags.
int32_t StatisticModule::BuiltCount(const std::string& id) const {
  // No building module in the game: nothing is built.
  const IBuildingCounts* buildings = buildings_.Value();
  return buildings == nullptr ? 0 : buildings->GetBuiltCount(id, true, false);
}

// The raw start time. RegisterDate divides it by 1000, while IsOddId tests the parity of the
// undivided value.
int64_t StatisticModule::StartTime() const { return history_->Data().SharedLogicStartTime.Value; }

// The order matters: None answers false before any module is asked or error thrown, then counter
// types are served, and only the rest reach the switch. A type listed in ReadsCounter therefore
// never uses a case below.
bool StatisticModule::CheckConditionByType(CompareType compareType, const std::string& itemId, int32_t counter,
                                           ActionType actionType) const {
  if (compareType == CompareType::None) return false;
  // The current value is the left operand and the condition's counter the right one. The value is
  // 64 bits wide so that times fit.
  auto compare = [&](int64_t value) { return CompareByType(compareType, value, counter); };
  if (ReadsCounter(actionType)) return compare(GetStatisticCount(actionType, itemId));
  switch (actionType) {
    // The given id is ignored. The word must stay the one OnSessionStart stores under, or the
    // count reads 0.
    case ActionType::SessionCount: return compare(GetStatisticCount(ActionType::SessionCount, "sessions"));
    // Has no counter of its own here: it reads the Travel counter that OnEnterLocation feeds.
    case ActionType::IslandEntered: return compare(GetStatisticCount(ActionType::Travel, itemId));
    case ActionType::PlayerEnergy: return compare(energy_->GetCurrentEnergy());
    // Asks for the live count directly, without the look at stored counters that GetStatisticCount
    // makes first.
    case ActionType::Buildings: return compare(BuiltCount(itemId));
    case ActionType::PlayerLevel: {
      // A game without the experience module plays at a new game's level.
      const IExperienceModule* experience = experience_.Value();
      return compare(experience == nullptr ? 1 : experience->GetLvl());
    }
    case ActionType::EventIslandCounter: return compare(generator_.Value()->GetActiveLocationCount());
    case ActionType::InventorySlotsAvaliable: return compare(inventory_->GetFreeStacksCount());
    case ActionType::MobsLeft: return compare(objects_.Value()->AliveMobsCount(itemId));
    // Integer division drops the remainder, so 1500999 is compared as 1500.
    case ActionType::RegisterDate: return compare(StartTime() / 1000);
    case ActionType::TimeSinceSpecialOfferActivated: {
      const int64_t since = Offers().TimeSinceSpecialOfferActivated(itemId);
      // -1 marks that there is no time to compare. Without this test it would pass as a small
      // number, for example as less than 60.
      return since != -1 && compare(since);
    }
    // The quest and blueprint cases use neither the counter nor the compare type, beyond the None
    // test above. Negation is a separate action type, so NotEqual with QuestCompleted still asks
    // whether the quest is completed.
    case ActionType::QuestCompleted: return quests_.Value()->GetQuestState(QuestParameterType::IsCompleted, itemId);
    case ActionType::QuestNotCompleted:
      return !quests_.Value()->GetQuestState(QuestParameterType::IsCompleted, itemId);
    case ActionType::QuestTaken: return quests_.Value()->GetQuestState(QuestParameterType::IsTaken, itemId);
    case ActionType::QuestNotTaken: return !quests_.Value()->GetQuestState(QuestParameterType::IsTaken, itemId);
    case ActionType::BlueprintOpen: return recipes_->IsRecipeOpened(itemId);
    // The counter is turned into text and compared with the stored marker: counter 1 holds only if
    // the last StoreTempStats for this kind was given "1". With no marker stored, counter 0 is
    // false too.
    case ActionType::IsDeadLastTime: return GetTempStats(cairn::TemporaryStats::IsDeadLastTime, std::to_string(counter));
    case ActionType::TimerBetweenShow: {
      const SpecialOffer* offer = Offers().GetTimerObject(itemId);
      // Without a timer object nothing holds the offer back, so the answer is true. Otherwise the
      // cooldown must have run out: 0 left passes, 1 left does not.
      return offer == nullptr || Offers().GetCooldownTimeLeft(offer->OfferId.Value) < 1;
    }
    // Holds for any compare type but None, whatever the id and counter.
    case ActionType::CurrentTutorialStep: return true;
    case ActionType::ItemEquipped: return EqualityAnswer(compareType, actionType, equipment_->IsEquipped(itemId));
    case ActionType::SpecialOfferActive: {
      return EqualityAnswer(compareType, actionType, Offers().IsOfferActive(itemId));
    }
    case ActionType::CurrentIsland: {
      // Checked ahead of the travel module, so a wrong compare type throws even during travel,
      // where the early return below would otherwise answer false.
      if (compareType != CompareType::Equal && compareType != CompareType::NotEqual) {
        ThrowInvalidCompare(compareType, actionType);
      }
      const ITravelState* travel = travel_.Value();
      // The current place has no sensible default, unlike the level or the built count, so a
      // missing module is an error here.
      if (travel == nullptr) throw std::logic_error("no global map travel module is registered to check a condition");
      // During travel there is no current island, so both Equal and NotEqual are false. Leaving
      // this to EqualityAnswer could make NotEqual true on the way.
      if (travel->GetIsTravel()) return false;
      return EqualityAnswer(compareType, actionType, travel->GetToTravel() == itemId);
    }
    // Tests against 0 rather than 1 because the remainder of a negative odd number is -1. A start
    // time of 1001 is odd, and 1000 is not.
    case ActionType::IsOddId: return EqualityAnswer(compareType, actionType, StartTime() % 2 != 0);
    case ActionType::TutorialCompleted:
    // The tutorial counts as completed: Equal is true and NotEqual is false for any id.
    case ActionType::TutorialStepCompleted: return EqualityAnswer(compareType, actionType, true);
    default: ThrowInvalidCondition(actionType);
  }
}

// Gives the offer conditions one place for the null test, so they can use the result directly.
SpecialOfferModule& StatisticModule::Offers() const {
  SpecialOfferModule* offers = offers_.Value();
  if (offers == nullptr) throw std::logic_error("no special offers module is registered to check a condition");
  return *offers;
}

// The types whose counters may be summed over several ids. Live values such as Buildings or
// PlayerEnergy are left out. Kill, Smelt and UseKey are in the list but no handler here stores
// them, so they grow only through direct StoreStatitic calls.
bool StatisticModule::IsCountedType(ActionType type) {
  switch (type) {
    case ActionType::Interact:
    case ActionType::Use:
    case ActionType::Harvest:
    case ActionType::Get:
    case ActionType::Build:
    case ActionType::Travel:
    case ActionType::Kill:
    case ActionType::Craft:
    case ActionType::Equip:
    case ActionType::SpendEnergy:
    case ActionType::OfferShow:
    case ActionType::SessionCount:
    case ActionType::ItemBought:
    case ActionType::Smelt:
    case ActionType::PrebuildRecovery:
    case ActionType::RateUs:
    case ActionType::SpecialOfferBought:
    case ActionType::CompleteQuestNTimes:
    case ActionType::SpecialOfferActivatedCount:
    case ActionType::ExitLocation:
    case ActionType::InteractFactoryWithId:
    case ActionType::InteractPrebuildWithId:
    case ActionType::QuestItemFound:
    case ActionType::CollectLocationObject:
    case ActionType::UseKey:
    case ActionType::Death:
    case ActionType::PremiumActivation:
    case ActionType::DestroyLocationObject:
    case ActionType::UpgradeBuildTo:
    case ActionType::TakeAnyItemWithSource:
    case ActionType::DisposableOfferDiscard: return true;
    default: return false;
  }
}

// Compares the total once, not each id: counters 2 and 3 satisfy Equal with 5. An empty list gives
// 0, and an id listed twice is added twice. SessionCount has no special case here, so the list
// itself must hold "sessions".
bool StatisticModule::CheckConditionByType(CompareType compareType, const std::vector<std::string>& itemIds,
                                           int32_t counter, ActionType actionType) const {
  if (compareType == CompareType::None) return false;
  if (!IsCountedType(actionType)) ThrowInvalidCondition(actionType);
  // 64 bits keep the total exact where 32 would not: two counters of 2000000000 give 4000000000.
  int64_t sum = 0;
  for (const std::string& id : itemIds) sum += GetStatisticCount(actionType, id);
  return CompareByType(compareType, sum, counter);
}

// Needs no module or state, so it can run while definitions load. It speaks for the single-id
// condition; the form with several ids accepts only what IsCountedType lists.
bool StatisticModule::IsValidCondition(ActionType actionType, CompareType compareType) {
  // Valid with any action type, because CheckConditionByType answers None with false before it
  // could throw.
  if (compareType == CompareType::None) return true;
  if (IsInvalidCondition(actionType)) return false;
  if (IsEqualityOnly(actionType)) return compareType == CompareType::Equal || compareType == CompareType::NotEqual;
  return IsValidCompare(compareType);
}

void StatisticModule::OnCollect(const CollectLocationResourceEvent& e) {
  StoreStatitic(ActionType::CollectLocationObject, e.Id, 1);
}
void StatisticModule::OnDestroy(const DestroyIslandSpawnableEvent& e) {
  StoreStatitic(ActionType::DestroyLocationObject, e.Id, 1);
}
void StatisticModule::OnInHandCraft(const in_hand_craft_events::CraftCompleteEvent& e) {
  const auto* recipe = definitions_->Get<RecipeDef>(std::string_view(e.RecipeId));
  // Counts products, not crafts: a recipe giving 2 of one item and 1 of another makes two stores
  // and two events.
  for (const auto& [product, count] : recipe->Products) StoreStatitic(ActionType::Craft, product, count);
}
void StatisticModule::OnBenchCraft(const work_bench_events::CraftCompleteEvent& e) {
  // A completion without a recipe has nothing to look up and is not counted.
  if (e.Recipe == nullptr) return;
  const auto* recipe = definitions_->Get<RecipeDef>(std::string_view(e.Recipe->Id));
  for (const auto& [product, count] : recipe->Products) StoreStatitic(ActionType::Craft, product, count);
  // Such a recipe is counted twice over: its products under Craft, then the recipe itself under
  // its own id, by 1 however many products it gives.
  if (dynamic_cast<const ParsingRecipe*>(recipe) != nullptr) {
    StoreStatitic(ActionType::ParsingRecipeComplete, recipe->Id, 1);
  }
}
void StatisticModule::OnEquip(const EquipEvent& e) { StoreStatitic(ActionType::Equip, e.Id, 1); }
// Resources, NPCs and box containers all feed Interact, so a condition on it needs only the id and
// not the kind of object.
void StatisticModule::OnInteractResource(const InteractResourceEvent& e) {
  StoreStatitic(ActionType::Interact, e.ResourceId, 1);
}
void StatisticModule::OnInteractNpc(const InteractNpcEvent& e) { StoreStatitic(ActionType::Interact, e.NpcId, 1); }
// Adds the harvested amount, so one event with a count of 4 raises the counter by 4. OnGetItem
// does the same.
void StatisticModule::OnHarvest(const HarvestItemEvent& e) { StoreStatitic(ActionType::Harvest, e.ConfigId, e.Count); }
void StatisticModule::OnInteractFactory(const InteractWithFactoryEvent& e) {
  StoreStatitic(ActionType::InteractFactoryWithId, e.ConfigId, 1);
}
void StatisticModule::OnInteractPrebuild(const InteractWithPrebuildEvent& e) {
  StoreStatitic(ActionType::InteractPrebuildWithId, e.ConfigId, 1);
}
void StatisticModule::OnGetItem(const OnGetItemEvent& e) { StoreStatitic(ActionType::Get, e.ItemId, e.Count); }
// Shares the Use counters with OnRedirectItemUse, so both ways of using an item add up under its
// id.
void StatisticModule::OnConsumableUse(const ConsumableUseEvent& e) {
  StoreStatitic(ActionType::Use, e.ConsumableId, 1);
}
void StatisticModule::OnQuestItemFound(const quest_item_events::QuestItemFound& e) {
  StoreStatitic(ActionType::QuestItemFound, e.ItemId, 1);
}
void StatisticModule::OnSpendEnergy(const SpendEnergyEvent& e) {
  // The fraction is dropped per event and not carried over: two spends of 1.5 add 2, not 3. A
  // spend of 0.5 adds 0 but still pushes the event.
  StoreStatitic(ActionType::SpendEnergy, "energy", static_cast<int32_t>(std::trunc(e.Amount)));
}
void StatisticModule::OnSessionStart(const RegisterSessionStartEvent&) {
  StoreStatitic(ActionType::SessionCount, "sessions", 1);
}
// Also the source for the IslandEntered condition, so changing the type or id stored here changes
// that answer.
void StatisticModule::OnEnterLocation(const OnEnterLocationEvent& e) { StoreStatitic(ActionType::Travel, e.ID, 1); }
void StatisticModule::OnExitLocation(const OnExitLocationEvent& e) {
  StoreStatitic(ActionType::ExitLocation, e.ID, 1);
}
void StatisticModule::OnGlobalMapEnter(const OnGlobalMapEnterEvent&) {
  // The event is counted without an id, so a fixed word serves as the key.
  StoreStatitic(ActionType::EnterGlobalMap, "global map", 1);
}
void StatisticModule::OnDeath(const OnDeathRegistrationEvent&) { StoreStatitic(ActionType::Death, "death", 1); }
void StatisticModule::OnFactoryRecovery(const FactoryRecoveryEvent& e) {
  // The event names one bench, while the counter is kept under the id of its definition. Two
  // recovered benches of the same definition therefore share a counter. An unknown bench, or one
  // without a definition, is not counted.
  const WorkBenchStateWrapper* bench = benches_->GetInfo(e.FabriqueID);
  if (bench == nullptr || bench->Def() == nullptr) return;
  StoreStatitic(ActionType::PrebuildRecovery, bench->Def()->Id, 1);
}
// Uses the same word as OnSpendEnergy, but the action type keeps the counters apart. This one
// counts the events, not the energy gained.
void StatisticModule::OnAddEnergyByAd(const AddEnergyByAd&) { StoreStatitic(ActionType::AddEnergyByAd, "energy", 1); }
void StatisticModule::OnDailyReward(const GetDailyRewardEvent&) {
  // TakeAnyItemWithSource uses the source as the id: this word, "mail" and "reward_for_online"
  // each have a counter, and a condition can sum them by listing all three.
  StoreStatitic(ActionType::TakeAnyItemWithSource, "daily_reward", 1);
}
void StatisticModule::OnMailTake(const MailStorageTakeEvent&) {
  StoreStatitic(ActionType::TakeAnyItemWithSource, "mail", 1);
}
void StatisticModule::OnTraderDeal(const ResourcesTraderDealSuccessEvent& e) {
  // Two counters in one type: the amount received per resource, and the number of deals under
  // "deals". Two deals for 50 of one resource leave 100 and 2, and each deal pushes two events.
  StoreStatitic(ActionType::ResourcesTraderDeal, e.RewardResourceID, e.RewardResourceCount);
  StoreStatitic(ActionType::ResourcesTraderDeal, "deals", 1);
}
void StatisticModule::OnRewardForOnline(const TakeRewardForOnlineEvent&) {
  StoreStatitic(ActionType::TakeAnyItemWithSource, "reward_for_online", 1);
}
void StatisticModule::OnPurchaseElement(const PurchaseElementEvent& e) {
  // Shop elements and premium purchases both count as ItemBought, by 1 per purchase and under the
  // id of what was bought.
  StoreStatitic(ActionType::ItemBought, e.Resource.Id, 1);
}
void StatisticModule::OnPremiumPurchase(const PremiumPurchaseEvent& e) {
  StoreStatitic(ActionType::ItemBought, e.PremiumResource.Id, 1);
}
void StatisticModule::OnPremiumActivate(const PremiumActivateEvent& e) {
  StoreStatitic(ActionType::PremiumActivation, e.PremiumTypeId, 1);
}
void StatisticModule::OnBoxContainerInteraction(const OnBoxContainerInteractionEvent& e) {
  StoreStatitic(ActionType::Interact, e.ConfigId, 1);
}
void StatisticModule::OnApplyBuild(const ApplyBuildEvent& e) { StoreStatitic(ActionType::Build, e.ItemID, 1); }
void StatisticModule::OnUpgradeBuild(const UpgradeBuildEvent& e) {
  StoreStatitic(ActionType::UpgradeBuildTo, e.ItemID, 1);
}
void StatisticModule::OnRedirectItemUse(const RedirectItemUseEvent& e) { StoreStatitic(ActionType::Use, e.Id, 1); }
void StatisticModule::OnOfferStart(const SpecialOfferStartEvent& e) {
  StoreStatitic(ActionType::SpecialOfferActivatedCount, e.Id, 1);
}
// Only a one-time offer that stops counts as discarded.
void StatisticModule::OnOfferStop(const SpecialOfferStopEvent& e) {
  const SpecialOfferConfig* config = nullptr;
  // The lookup must come first: config is filled only when the id is found, and an offer without a
  // definition is not counted.
  if (definitions_->TryGetValue(std::string_view(e.Id), config) && config->IsDisposable) {
    StoreStatitic(ActionType::DisposableOfferDiscard, e.Id, 1);
  }
}
void StatisticModule::OnOfferPurchase(const SpecialOfferPurchaseEvent& e) {
  StoreStatitic(ActionType::SpecialOfferBought, e.Id, 1);
}

// The rating itself becomes the id, so a value of 5 raises the counter "5" by 1. A condition for
// several ratings lists them as texts, such as "4" and "5".
void StatisticModule::OnRateUs(const RateUsEvent& e) { StoreStatitic(ActionType::RateUs, std::to_string(e.Value), 1); }

// Pairs with the extern entry in the header and belongs in this one source file.
CAIRN_STATE_TYPE_ENTRY(Statistic);

}  // namespace cairn
