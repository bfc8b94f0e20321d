/*
 * Keeps the saved state of the game's locations in step with their definitions and runs their life
 * cycle: spawn, delayed activation, entering and leaving, timed reset and deactivation.
 * Definitions are indexed by id hash, and a state entry is paired with the definition of the same
 * hash. Entering the global map is the main drive: it settles leaves owed after a death, starts
 * spawns, activates those whose delay has run out, then deactivates what is due. Tick handles
 * deactivation and timed resets in between. The state has to be aligned with the definitions
 * first, since several passes look up a definition for an entry's key and throw without one.
 */
#include "logic/locations/locations_generator_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/death_events.h"

namespace cairn {
namespace {

std::span<const Location* const> AllLocations(const IDefinitions& definitions) { return AllOrNone<Location>(definitions); }

// The one pick of the home location: the first of its type in definitions order.
const Location* FirstHomeLocation(const IDefinitions& definitions) {
  for (const Location* location : AllLocations(definitions))
    if (location->IsHomeLocation()) return location;
  return nullptr;
}

// For callers that cannot go on without a home: throws instead of returning null, so the reference
// is valid.
const Location& RequireHomeLocation(const IDefinitions& definitions) {
  const Location* home = FirstHomeLocation(definitions);
  if (home == nullptr) throw std::logic_error("the definitions hold no Location of type HomeLocation");
  return *home;
}

}  // namespace

// Repairs a state against the definitions, in place: an unresolvable current location becomes the
// home location, stale entries go, missing ones are added. It throws only when a home is needed
// and none is defined. Running it again on an aligned state changes nothing.
void AlignLocationsState(LocationsGeneratorModuleState& state, const IDefinitions& definitions) {
  const Location* current = nullptr;
  if (!definitions.TryGetValue<Location>(state.CurrentLocationId.Value, current))
    state.CurrentLocationId = LocationItemHashName(RequireHomeLocation(definitions).Id);
  if (!state.LocationStates) state.LocationStates.emplace();
  auto& entries = *state.LocationStates;
  // The keys are copied first because the loop below removes entries, which must not happen while
  // iterating over the dictionary itself.
  std::vector<LocationItemHashName> keys;
  for (const auto& [key, data] : entries) keys.push_back(key);
  for (const LocationItemHashName& key : keys) {
    // An entry stays only if both its key and the Id stored inside it resolve to a Location; later
    // code uses either one to find the definition.
    const Location* byKey = nullptr;
    const Location* byData = nullptr;
    if (!definitions.TryGetValue<Location>(key.Value, byKey) ||
        !definitions.TryGetValue<Location>(entries.At(key).Id.Value, byData))
      entries.Remove(key);
  }
  // Runs after the removal, so an entry dropped for a bad inner Id is made anew here if its key is
  // still defined. Entries that survive are skipped and keep their saved IsOpened; the
  // definition's value is only the starting one.
  for (const Location* location : AllLocations(definitions)) {
    const LocationItemHashName id(location->Id);
    if (entries.ContainsKey(id)) continue;
    LocationGenerationData data;
    data.Id = id;
    data.IsOpened = location->IsOpened;
    entries.Add(id, std::move(data));
  }
}

// A new state is an empty one put through the same alignment as a saved one, so both follow the
// same rules for entries and current location.
std::shared_ptr<LocationsGeneratorModuleState> LocationsGeneratorStateBuilder::GetDefaultState() {
  auto state = std::make_shared<LocationsGeneratorModuleState>();
  state->LocationStates.emplace();
  AlignLocationsState(*state, GetDefinitions());
  return state;
}

// Builds the lookup tables once from the definitions. Throws when two records share an id hash or
// when there is no home location. The event subscriptions come after these checks, so a
// constructor that fails them has not handed its address to the event manager.
LocationsGeneratorModule::LocationsGeneratorModule(std::shared_ptr<LocationsGeneratorModuleState> state,
                                                   EventManager& events, SharedLogicTime& time,
                                                   const IDefinitions& definitions,
                                                   di::LazyDependency<EquipmentModule> equipment,
                                                   Logger<LocationsGeneratorModule> logger, StoragesModule& storages,
                                                   di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      definitions_(&definitions),
      equipment_(std::move(equipment)),
      logger_(std::move(logger)),
      storages_(&storages),
      statistics_(services),
      travel_(services),
      questItems_(services) {
  int homes = 0;
  for (const Location* location : AllLocations(definitions)) {
    // The index is keyed by hash, so two different ids with the same hash are refused just like a
    // repeated id.
    if (!locationsByHash_.TryAdd(LocationItemHashName(location->Id), location))
      throw std::logic_error("two Location records have the id " + location->Id);
    // The counter moves only for home locations, and only the first sets home_. With three of
    // them, homes ends at 3, home_ stays the first, and the warning below is logged instead of an
    // error.
    if (location->IsHomeLocation() && ++homes == 1) home_ = location;
    if (location->PushOnSpawnCoolDownComplete) pushOnSpawnCoolDown_.push_back(location);
  }
  if (home_ == nullptr) throw std::logic_error("the definitions hold no Location of type HomeLocation");
  for (const LocationActivationTrigger* t : AllOrNone<LocationActivationTrigger>(definitions))
    activationTriggers_[LocationItemHashName(t->LocationId)].push_back(t);
  for (const LocationDeactivationTrigger* t : AllOrNone<LocationDeactivationTrigger>(definitions))
    deactivationTriggers_[LocationItemHashName(t->LocationId)].push_back(t);
  events_->SubscribeTo(BindEventHandler<&LocationsGeneratorModule::OnGlobalMapEnter>(this));
  events_->SubscribeTo(BindEventHandler<&LocationsGeneratorModule::OnStartTravel>(this));
  events_->SubscribeTo(BindEventHandler<&LocationsGeneratorModule::OnDeathRegistration>(this));
  if (homes > 1) {
    LogWarning(logger_.Get(), std::to_string(homes) + " Location records have locationType HomeLocation; the first, " +
                                  home_->Id + ", is the home location");
  }
}

// The strict lookup: an unknown hash, zero included if no record has it, throws. Methods that must
// put up with unknown ids search locationsByHash_ themselves.
const Location& LocationsGeneratorModule::Def(LocationItemHashName id) const {
  const Location* const* found = locationsByHash_.Find(id);
  if (found == nullptr) throw KeyNotFoundError("no Location has the id hash " + std::to_string(id.Value));
  return **found;
}

// Null covers two cases: the state has no dictionary, or the dictionary has no such entry.
const LocationGenerationData* LocationsGeneratorModule::FindData(LocationItemHashName id) const {
  const auto& entries = State().LocationStates;
  return entries ? entries->Find(id) : nullptr;
}

const LocationGenerationData& LocationsGeneratorModule::GetState(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr) throw KeyNotFoundError("no location data for the id hash " + std::to_string(id.Value));
  return *data;
}

// Turns a hash back into its text. Empty for the zero hash, which stands for no location, and for
// a hash whose text the definitions do not know. Event senders replace an empty result with "", so
// listeners may receive an empty id.
Nullable<std::string> LocationsGeneratorModule::IdText(LocationItemHashName id) const {
  if (id.Value == 0) return std::nullopt;
  std::optional<std::string_view> text;
  if (!definitions_->TryGetStringFromHash(id.Value, text) || !text) return std::nullopt;
  return std::string(*text);
}

// Throws without an entry. The event goes out on each call, even if the location was watched
// before; TryDeactivate clears the mark again.
void LocationsGeneratorModule::SetWatched(LocationItemHashName id) {
  const auto& entries = State().LocationStates;
  LocationGenerationData* data = entries ? State().LocationStates->Find(id) : nullptr;
  if (data == nullptr) throw KeyNotFoundError("no location data for the id hash " + std::to_string(id.Value));
  data->IsWatched = true;
  SeenLocationEvent e;
  e.ID = IdText(id).value_or("");
  events_->PushEvent(e);
}

// An id without an entry is ignored, unlike in SetWatched. The time stored here starts the
// cooldown that CanRefreshLocationShopResource measures.
void LocationsGeneratorModule::UpdateLocationShopResource(LocationItemHashName id, const std::string& shopResource) {
  if (FindData(id) == nullptr) return;
  LocationGenerationData& data = State().LocationStates->At(id);
  data.LastShopResource = shopResource;
  data.ShopResourceLastRefreshTime = time_->GetTimeStamp();
}

const std::string& LocationsGeneratorModule::GetSceneName(const std::string& id) const {
  return GetSceneName(LocationItemHashName(id));
}
const std::string& LocationsGeneratorModule::GetSceneName(LocationItemHashName id) const { return Def(id).SceneName; }

// The forgiving form of GetSceneName: an unknown id clears the output and returns false where the
// other throws.
bool LocationsGeneratorModule::TryGetSceneName(const std::string& id, std::optional<std::string>& sceneName) const {
  const Location* const* found = locationsByHash_.Find(LocationItemHashName(id));
  if (found == nullptr) {
    sceneName.reset();
    return false;
  }
  sceneName = (*found)->SceneName;
  return true;
}

bool LocationsGeneratorModule::IsHomeLocation(const std::string& id) const {
  return Def(LocationItemHashName(id)).IsHomeLocation();
}
bool LocationsGeneratorModule::IsRegular(LocationItemHashName id) const {
  return Def(id).LocationType == LocationType::RegularIsland;
}
bool LocationsGeneratorModule::IsRegularOrSubLocation(LocationItemHashName id) const {
  const LocationType type = Def(id).LocationType;
  return type == LocationType::RegularIsland || type == LocationType::Sublocation;
}

// Null both when no location is current and when the current hash has no definition.
const Location* LocationsGeneratorModule::TryGetCurrentLocationDef() const {
  const LocationItemHashName id = State().CurrentLocationId;
  if (id.Value == 0) return nullptr;
  const Location* const* found = locationsByHash_.Find(id);
  return found == nullptr ? nullptr : *found;
}

// Having no current location is simply false, but a nonzero hash without a definition throws
// through Def.
bool LocationsGeneratorModule::IsOnHomeLocation() const {
  if (State().CurrentLocationId.Value == 0) return false;
  return Def(State().CurrentLocationId).IsHomeLocation();
}

bool LocationsGeneratorModule::IsLocationActive(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  return data != nullptr && data->IsActive;
}

bool LocationsGeneratorModule::IsLocationOpened(const std::string& id) const {
  const LocationGenerationData* data = FindData(LocationItemHashName(id));
  return data != nullptr && data->IsOpened;
}

// Without an entry the answer is the present time, so a caller measuring the time since the last
// visit gets about zero rather than a huge span.
SharedLogicTimeStamp LocationsGeneratorModule::GetLastEntederLocationTimeStamp(const std::string& id) const {
  const LocationGenerationData* data = FindData(LocationItemHashName(id));
  return data != nullptr ? data->LastEnteredTimeStamp : time_->GetTimeStamp();
}

// Collects the unwatched locations flagged ShowOnSpawn, lowest ShowOnSpawnOrder first. The sort is
// stable, so equal orders keep the dictionary's order.
List<const Location*> LocationsGeneratorModule::GetLocationsToWatch() const {
  List<const Location*> out;
  if (!State().LocationStates) return out;
  for (const auto& [key, data] : *State().LocationStates) {
    if (data.IsWatched) continue;
    const Location* const* def = locationsByHash_.Find(key);
    if (def != nullptr && (*def)->ShowOnSpawn) out.push_back(*def);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Location* a, const Location* b) { return a->ShowOnSpawnOrder < b->ShowOnSpawnOrder; });
  return out;
}

// Takes the first unwatched entry in dictionary order, without the ShowOnSpawn filter that
// GetLocationsToWatch applies. The zero hash means there is none.
LocationItemHashName LocationsGeneratorModule::GetFirstNotWatchedLocation() const {
  if (State().LocationStates) {
    for (const auto& [key, data] : *State().LocationStates)
      if (!data.IsWatched) return key;
  }
  return LocationItemHashName{};
}

// True only once the cooldown lies strictly in the past: refreshed at 1000 with an OfferCooldown
// of 500, it is false at 1500 and true at 1501.
bool LocationsGeneratorModule::CanRefreshLocationShopResource(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr) return false;
  int64_t end = 0;
  // A sum too large for 64 bits is an end that cannot be reached, so it counts as still cooling
  // down instead of wrapping to a past time.
  if (__builtin_add_overflow(data->ShopResourceLastRefreshTime.Value, Def(id).OfferCooldown, &end)) return false;
  return end < time_->GetTimeStamp().Value;
}

Nullable<std::string> LocationsGeneratorModule::GetLastLocationShopResource(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr) return std::nullopt;
  return data->LastShopResource;
}

int32_t LocationsGeneratorModule::GetRecommendedGearScore(const std::string& id) const {
  return Def(LocationItemHashName(id)).RecommendedGearScore;
}

// The equipment module is optional here; without it the player's gear score is taken as 0 in the
// comparison with the recommended one.
int32_t LocationsGeneratorModule::GetDifficultLvl(LocationItemHashName id) const {
  const EquipmentModule* equipment = equipment_.Value();
  const int32_t gearScore = equipment != nullptr ? equipment->GetEquipmentGearScore() : 0;
  return definitions_->Get<GlobalMapConstantsDef>().GetLocationDifficult(gearScore, Def(id).RecommendedGearScore);
}

int32_t LocationsGeneratorModule::GetActiveLocationCount() const {
  int32_t count = 0;
  if (State().LocationStates) {
    for (const auto& [key, data] : *State().LocationStates)
      if (data.IsActive) ++count;
  }
  return count;
}

// The life cycle.

namespace {
// Worked through the integer division below: 86399999 / 86400000 is 0, giving 86400000, while
// 86400000 itself gives 172800000. An exact midnight thus belongs to the day it begins.
constexpr int64_t kDayMs = 86400000;
// The next midnight UTC strictly after t.
int64_t NextDayBoundary(int64_t t) { return (t / kDayMs + 1) * kDayMs; }
}  // namespace

// The writable counterpart of GetState, with the same throw when the entry is missing.
LocationGenerationData& LocationsGeneratorModule::Data(LocationItemHashName id) {
  LocationGenerationData* data = State().LocationStates ? State().LocationStates->Find(id) : nullptr;
  if (data == nullptr) throw KeyNotFoundError("no location data for the id hash " + std::to_string(id.Value));
  return *data;
}

// A snapshot for loops that push events or change entries as they go. As a key may have lost its
// entry by the time it is reached, those loops look it up again and test for null.
std::vector<LocationItemHashName> LocationsGeneratorModule::Keys() const {
  std::vector<LocationItemHashName> keys;
  if (State().LocationStates)
    for (const auto& [key, data] : *State().LocationStates) keys.push_back(key);
  return keys;
}

// An empty id means no location is current and is stored as the zero hash. The state changes
// before the event is pushed, so listeners that read the state already see the new location; the
// old one is carried in the event.
void LocationsGeneratorModule::SetCurrentLocation(const Nullable<std::string>& id) {
  const LocationItemHashName before = State().CurrentLocationId;
  State().CurrentLocationId = id ? LocationItemHashName(*id) : LocationItemHashName{};
  events_->PushEvent(OnSetCurrentIslandId{before, State().CurrentLocationId});
}

// The entry is fetched first, so an unknown id throws before anything has changed.
void LocationsGeneratorModule::EnterLocation(const std::string& id) {
  const LocationItemHashName hash(id);
  LocationGenerationData& data = Data(hash);
  State().LastEnteredLocationId = hash;
  SetCurrentLocation(id);
  // Counted after SetCurrentLocation has pushed its event, so listeners to that one still see the
  // old count and time, and listeners to OnEnterLocationEvent see the new ones. A count above zero
  // is what moves GetLocationRequirements on to the later requirements.
  data.EntersCount += 1;
  data.LastEnteredTimeStamp = time_->GetTimeStamp();
  OnEnterLocationEvent e;
  e.ID = id;
  // Without an equipment module, or with an empty weapon slot, the matching event fields keep
  // their defaults.
  if (const EquipmentModule* equipment = equipment_.Value()) {
    if (const Weapon* main = equipment->GetCurrentWeapon()) e.MainWeaponId = main->Id;
    if (const Weapon* off = equipment->GetOffhandWeapon()) e.OffHandWeaponId = off->Id;
    e.GearScore = equipment->GetEquipmentGearScore();
  }
  events_->PushEvent(e);
}

// Both lookups come before the first write, so an id lacking a definition or an entry throws with
// the state untouched. LastExitedLocationId is what EnterGlobalMap compares to see whether an exit
// is still owed.
void LocationsGeneratorModule::ExitLocation(const std::string& id) {
  const LocationItemHashName hash(id);
  const Location& def = Def(hash);
  LocationGenerationData& data = Data(hash);
  State().LastExitedLocationId = hash;
  State().FirstIslandExited = true;
  SetCurrentLocation(std::nullopt);
  // Only the Exit condition closes the location here; with another one it stays open until
  // CloseLocation or a reset.
  if (def.CloseCondition == LocationCloseCondition::Exit) data.IsOpened = false;
  events_->PushEvent(OnExitLocationEvent{id});
}

void LocationsGeneratorModule::ExitCurrentLocation() {
  const Nullable<std::string> current = GetCurrentLocationId();
  if (!current) throw std::logic_error("no location is current: there is none to exit");
  ExitLocation(*current);
}

// Exits the last entered location if it differs from the last exited one, then announces the map.
// Both ids are read beforehand: with A exited earlier and B entered since, B is exited and the
// event carries B and A, although the state now names B as last exited.
void LocationsGeneratorModule::EnterGlobalMap() {
  const Nullable<std::string> lastEntered = GetLastEnteredLocationId();
  const Nullable<std::string> lastExited = GetLastExitedLocationId();
  if (lastEntered && !lastEntered->empty() && lastEntered != lastExited) ExitLocation(*lastEntered);
  events_->PushEvent(OnGlobalMapEnterEvent{lastEntered, lastExited});
}

// Sets the flag without checking or taking any requirement; SpendOpenLocation is the way that
// charges for it.
void LocationsGeneratorModule::OpenLocation(const std::string& id) { Data(LocationItemHashName(id)).IsOpened = true; }
void LocationsGeneratorModule::CloseLocation(const std::string& id) {
  Data(LocationItemHashName(id)).IsOpened = false;
}

// The order matters. Leaves put off by a death come first, so their resets and deactivations are
// done before spawning is considered. Deactivation comes last, so a location switched off there is
// not looked at for a new spawn until the next pass.
void LocationsGeneratorModule::OnGlobalMapEnter(const OnGlobalMapEnterEvent&) {
  for (const LocationItemHashName& key : Keys()) {
    LocationGenerationData* data = State().LocationStates->Find(key);
    if (data == nullptr || !data->ProceedLocationLeaveAfterDeath) continue;
    ProcessLeaveLocation(key);
    // Looked up again because ProcessLeaveLocation pushes events, whose listeners may have changed
    // the entries. The flag is cleared only after the leave went through, so a throw in between
    // leaves it set.
    if ((data = State().LocationStates->Find(key)) != nullptr) data->ProceedLocationLeaveAfterDeath = false;
  }
  // SpawnCheck skips locations already waiting; the ActivationPass after it is what activates
  // those whose delay has run out since.
  SpawnCheck();
  ActivationPass();
  for (const LocationItemHashName& key : Keys()) TryDeactivate(key);
}

// Conditions are checked against the statistics module, which is looked up on use. Its absence
// throws, as either answer would be a guess.
bool LocationsGeneratorModule::Holds(const BaseTrigger& trigger) const {
  StatisticModule* statistics = statistics_.Value();
  if (statistics == nullptr) throw std::logic_error("no statistics module is registered to check a condition");
  return statistics->CheckConditionByType(trigger.CompareType, trigger.ItemId, trigger.Counter, trigger.Action);
}

// Each And trigger must hold, and if there are Or triggers at least one of those must hold too,
// wherever they stand in the list. And true, Or false, Or true gives true; And true, Or false
// gives false. A set of And triggers alone needs no Or, and an unknown comparer throws when
// reached.
bool LocationsGeneratorModule::EvaluateSet(const std::vector<const BaseLocationTrigger*>& set) const {
  bool hasOr = false;
  bool anyOr = false;
  for (const BaseLocationTrigger* trigger : set) {
    const bool holds = Holds(*trigger);
    if (trigger->AndOrOr == ComparerType::And) {
      if (!holds) return false;
    } else if (trigger->AndOrOr == ComparerType::Or) {
      hasOr = true;
      anyOr = anyOr || holds;
    } else {
      throw std::out_of_range("andOrOr: " + std::to_string(static_cast<int32_t>(trigger->AndOrOr)));
    }
  }
  return !hasOr || anyOr;
}

// Having no triggers means opposite things for the two kinds: nothing holds back an activation, so
// this returns true.
bool LocationsGeneratorModule::IsActivationTrigger(LocationItemHashName id) const {
  const auto* set = activationTriggers_.Find(id);
  return set == nullptr || set->empty() || EvaluateSet(*set);
}
// With no triggers there is no reason to deactivate, so this returns false; EvaluateSet alone
// would return true for an empty set.
bool LocationsGeneratorModule::IsDeactivationTrigger(LocationItemHashName id) const {
  const auto* set = deactivationTriggers_.Find(id);
  return set != nullptr && !set->empty() && EvaluateSet(*set);
}

// Waiting means inactive with a spawn started after the last activation. With a trigger time of
// 5000 and an activation time of 0 it waits; activated at 8000 and later switched off, it does
// not, until SpawnCheck sets a newer trigger time.
bool LocationsGeneratorModule::IsWaiting(const LocationGenerationData& data) const {
  return !data.IsActive && data.ActivationTime.Value < data.ActivationTriggerTime.Value;
}
// FirstActivationDelay limits the delay to the first spawn: with an ActivationDelay of 3000 the
// first waits 3000 and later ones 0. Without that flag each spawn waits 3000.
int64_t LocationsGeneratorModule::ActivationDelayOf(const LocationGenerationData& data) const {
  const Location& def = Def(data.Id);
  return def.FirstActivationDelay && data.IsAlreadySpawned ? 0 : def.ActivationDelay;
}
bool LocationsGeneratorModule::DelayRunOut(const LocationGenerationData& data) const {
  return time_->GetTimeStamp().Value >= data.ActivationTriggerTime.Value + ActivationDelayOf(data);
}

// Completes a waiting spawn if its delay is over and no deactivation trigger holds; otherwise
// nothing changes and the location goes on waiting, to be tried again by a later pass.
bool LocationsGeneratorModule::TryActivateLocation(LocationGenerationData& data) {
  if (!IsWaiting(data) || !DelayRunOut(data) || IsDeactivationTrigger(data.Id)) return false;
  data.IsActive = true;
  // This ends the waiting state, and both the life time and the spawn cooldown are counted from
  // it.
  data.ActivationTime = time_->GetTimeStamp();
  // Must follow the DelayRunOut test above, since the flag can turn the delay into 0.
  data.IsAlreadySpawned = true;
  const std::string id = IdText(data.Id).value_or("");
  events_->PushEvent(LocationSpawnEvent{id});
  LogInformation(logger_.Get(), "activate location " + id);
  return true;
}

void LocationsGeneratorModule::ActivationPass() {
  for (const LocationItemHashName& key : Keys()) {
    LocationGenerationData* data = State().LocationStates->Find(key);
    if (data != nullptr && TryActivateLocation(*data))
      LogDebug(logger_.Get(), "Activating location " + std::to_string(key.Value));
  }
}

void LocationsGeneratorModule::SpawnDelayedLocations() { ActivationPass(); }

// Starts a spawn for each location that is neither active nor waiting, is past its cooldown and
// meets its activation triggers. Starting it means setting the trigger time; activation follows at
// once if there is no delay to wait for.
void LocationsGeneratorModule::SpawnCheck() {
  const int64_t now = time_->GetTimeStamp().Value;
  for (const LocationItemHashName& key : Keys()) {
    LocationGenerationData* data = State().LocationStates->Find(key);
    if (data == nullptr || data->IsActive || IsWaiting(*data)) continue;
    const Location& def = Def(key);
    // The cooldown runs from the last activation, not from the deactivation: activated at 10000
    // with a SpawnCoolDown of 60000, the location can spawn again from 70000 on.
    if (now < data->ActivationTime.Value + def.SpawnCoolDown) continue;
    if (!IsActivationTrigger(key)) continue;
    bool announce = true;
    // When only the first spawn is delayed, only a location that was never active announces a
    // timer. One with an activation time but no IsAlreadySpawned mark gets the mark now, before
    // TryActivateLocation, so that its delay counts as 0.
    if (def.FirstActivationDelay) {
      announce = !data->IsAlreadySpawned && data->ActivationTime.Value == 0;
      if (data->ActivationTime.Value != 0 && !data->IsAlreadySpawned) data->IsAlreadySpawned = true;
    }
    data->ActivationTriggerTime = SharedLogicTimeStamp(now);
    // The timer event is for a spawn that really has to wait: not activated just now, with a
    // delay, and worth announcing.
    if (!TryActivateLocation(*data) && def.ActivationDelay != 0 && announce)
      events_->PushEvent(StartDelayedLocationTimerEvent{IdText(key).value_or("")});
  }
}

// Strict comparison: activated at 1000 with a LifeTime of 500, the location is still within its
// time at 1500 and past it at 1501.
bool LocationsGeneratorModule::IsLocationTimeEnds(const LocationGenerationData& data) const {
  const Location& def = Def(data.Id);
  return def.HasLifeTime && data.ActivationTime.Value + def.LifeTime < time_->GetTimeStamp().Value;
}

// Without a travel module the player counts as being on no location, so nothing is held back on
// their account.
bool LocationsGeneratorModule::PlayerOn(LocationItemHashName id) const {
  const GlobalMapTravelModule* travel = travel_.Value();
  return travel != nullptr && travel->IsOnLocation(id);
}

// A location with the player on it is kept, even if its time is up or a trigger holds; a later
// pass picks it up once they are gone.
bool LocationsGeneratorModule::CanDeactivate(const LocationGenerationData& data) const {
  if (!data.IsActive || PlayerOn(data.Id)) return false;
  return IsLocationTimeEnds(data) || IsDeactivationTrigger(data.Id);
}
bool LocationsGeneratorModule::CanDeactivate(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  return data != nullptr && CanDeactivate(*data);
}

// Clearing IsWatched lets the next spawn be shown as new. ActivationTime is left alone because
// SpawnCheck still measures the cooldown from it.
bool LocationsGeneratorModule::TryDeactivate(LocationItemHashName id) {
  LocationGenerationData* data = State().LocationStates ? State().LocationStates->Find(id) : nullptr;
  if (data == nullptr || !CanDeactivate(*data)) return false;
  data->IsActive = false;
  data->IsWatched = false;
  const std::string text = IdText(id).value_or("");
  events_->PushEvent(LocationDeactivateEvent{text});
  LogInformation(logger_.Get(), "deactivate location " + text + " " + std::to_string(State().CurrentLocationId.Value) +
                                    " " + (PlayerOn(id) ? "True" : "False"));
  return true;
}

// A read-only test for whether some location is due for deactivation or a timed reset.
// NeedResetByTimer throws for a key without a definition, so the entries must be aligned.
bool LocationsGeneratorModule::NeedTick() const {
  if (!State().LocationStates) return false;
  for (const auto& [key, data] : *State().LocationStates)
    if (CanDeactivate(data) || NeedResetByTimer(key)) return true;
  return false;
}

void LocationsGeneratorModule::Tick() {
  std::vector<LocationItemHashName> keys = Keys();
  // Sorting by hash makes the order of resets and events independent of the dictionary's own
  // order.
  std::stable_sort(keys.begin(), keys.end(), [](auto a, auto b) { return a.Value < b.Value; });
  for (const LocationItemHashName& key : keys) {
    // At most one of the two happens to a location per tick. If it was just deactivated, a due
    // reset waits for the next tick; with the player on it, the reset waits until they have left.
    if (!TryDeactivate(key) && NeedResetByTimer(key) && !PlayerOn(key)) ResetLocation(key);
  }
}

// Announces the leave, then resets, then tries to deactivate. The reset does not touch IsActive,
// so the deactivation is a separate step with its own conditions. The zero hash and unknown ids
// are ignored.
void LocationsGeneratorModule::ProcessLeaveLocation(LocationItemHashName id) {
  if (id.Value == 0) return;
  const Location* const* found = locationsByHash_.Find(id);
  if (found == nullptr) return;
  events_->PushEvent(OnLeaveLocationEvent{*found});
  const std::string text = (*found)->Id;
  LogInformation(logger_.Get(), "process leave location " + text);
  if ((*found)->ResetOnLeave || NeedResetByTimer(id)) {
    ResetLocation(id);
    LogInformation(logger_.Get(), "reset location on leave " + text);
  }
  if (TryDeactivate(id)) LogInformation(logger_.Get(), "deactivate location on leave " + text);
}

void LocationsGeneratorModule::OnDeathRegistration(const OnDeathRegistrationEvent& e) { OnDeathOnLocation(e.LocationID); }

// Only marks the location; the leave itself is processed when the global map is next entered. A
// death on a sub-location marks its parent instead: if B is a sub-location of A, dying on B marks
// A.
void LocationsGeneratorModule::OnDeathOnLocation(const std::string& locationId) {
  const Location* def = nullptr;
  if (!definitions_->TryGetValue<Location>(locationId, def) || def == nullptr) return;
  const std::string& target = def->SubLocationOf && !def->SubLocationOf->empty() ? *def->SubLocationOf : locationId;
  LocationGenerationData* data =
      State().LocationStates ? State().LocationStates->Find(LocationItemHashName(target)) : nullptr;
  if (data != nullptr) data->ProceedLocationLeaveAfterDeath = true;
}

// The load refuses sub-location links that run in a circle, so the walk down ends.
void LocationsGeneratorModule::ResetLocation(LocationItemHashName id) {
  // With the enter count back at 0, GetLocationRequirements asks for the first-entry requirements
  // again, and the new renew time restarts the reset timer. IsActive and ActivationTime stay, so a
  // reset neither ends nor prolongs the location's life time.
  LocationGenerationData& data = Data(id);
  data.EntersCount = 0;
  data.IsOpened = false;
  data.LastRenewTimeStamp = time_->GetTimeStamp();
  events_->PushEvent(LocationResetEvent{IdText(id).value_or("")});
  // Sub-locations are reset with their parent, to any depth, by a scan of the definitions at each
  // level. A sub-location without a state entry makes Data throw.
  for (const Location* location : AllLocations(*definitions_)) {
    if (location->SubLocationOf && LocationItemHashName(*location->SubLocationOf) == id)
      ResetLocation(LocationItemHashName(location->Id));
  }
}

// Two kinds of timer. GTM is due at the first UTC midnight after the last renewal: renewed at
// 90000000, due from 172800000. The other is due once RefreshTimer has passed, the exact moment
// included: renewed at 1000 with a timer of 500, due from 1500.
bool LocationsGeneratorModule::NeedResetByTimer(LocationItemHashName id) const {
  const Location& def = Def(id);
  if (!def.IsRenewable) return false;
  const int64_t last = GetState(id).LastRenewTimeStamp.Value;
  const int64_t now = time_->GetTimeStamp().Value;
  if (def.ResetAt == ResetTimerType::GTM) return now >= NextDayBoundary(last);
  return now - last >= def.RefreshTimer;
}

// Returns -1 for an unknown or non-renewable location. An overdue reset also gives a negative
// value: base 1000, RefreshTimer 500 and now 1700 make -200.
SharedLogicTimeStamp LocationsGeneratorModule::GetResetRemainingTime(LocationItemHashName id) const {
  const Location* const* found = locationsByHash_.Find(id);
  if (found == nullptr || !(*found)->IsRenewable) return SharedLogicTimeStamp(-1);
  const LocationGenerationData& data = GetState(id);
  // A location never renewed has no renew time to count from, so its activation time is used.
  const int64_t base = data.LastRenewTimeStamp.Value != 0 ? data.LastRenewTimeStamp.Value : data.ActivationTime.Value;
  const int64_t now = time_->GetTimeStamp().Value;
  if ((*found)->ResetAt == ResetTimerType::GTM) return SharedLogicTimeStamp(NextDayBoundary(base) - now);
  return SharedLogicTimeStamp(base + (*found)->RefreshTimer - now);
}

// Only the first location flagged PushOnRefresh, in definitions order, is considered. 0 means that
// none is flagged.
SharedLogicTimeStamp LocationsGeneratorModule::RefreshTimeForLocationWithPush() const {
  for (const Location* location : AllLocations(*definitions_))
    if (location->PushOnRefresh) return GetResetRemainingTime(LocationItemHashName(location->Id));
  return SharedLogicTimeStamp(0);
}

// Tells whether entering the location should count as a fresh start. Only regular islands and
// sub-locations can; for other types the answer is false before their state is looked at.
bool LocationsGeneratorModule::NeedResetLocation(const std::string& id, LocationItemHashName previous) const {
  const LocationItemHashName hash(id);
  const Location& def = Def(hash);
  if (def.LocationType != LocationType::RegularIsland && def.LocationType != LocationType::Sublocation) return false;
  const Location* const* before = locationsByHash_.Find(previous);
  // Coming back from one of its own sub-locations continues the same visit, so neither a new spawn
  // nor the timer matters.
  if (before != nullptr && (*before)->SubLocationOf && *(*before)->SubLocationOf == id) return false;
  const LocationGenerationData& data = GetState(hash);
  // The location has spawned since its last renewal, so what it holds from before is out of date:
  // renewed at 2000 and activated at 5000, it needs a reset.
  if (data.LastRenewTimeStamp.Value < data.ActivationTime.Value) return true;
  return NeedResetByTimer(hash);
}

// The first-entry list applies when the location has not been entered since its last reset, or
// when a reset is due; otherwise the later list does. The last entered location serves as the
// previous one for the sub-location rule.
const Dictionary<std::string, int32_t>& LocationsGeneratorModule::GetLocationRequirements(const std::string& id) const {
  const LocationItemHashName hash(id);
  const Location& def = Def(hash);
  if (GetState(hash).EntersCount == 0 || NeedResetLocation(id, State().LastEnteredLocationId))
    return def.FirstEnterRequirements;
  return def.NextEnterRequirements;
}

// For a quest item only having found it matters and the count is not used. Anything else is
// counted in storage 0, and without that storage the requirement is not met.
bool LocationsGeneratorModule::RequirementMet(const std::string& itemId, int32_t count) const {
  if (definitions_->Get<QuestItemDef>(itemId) != nullptr) {
    QuestItemsModule* quests = questItems_.Value();
    if (quests == nullptr) throw std::logic_error("no quest items module is registered to check " + itemId);
    return quests->ItemFound(itemId);
  }
  const IStorage* inventory = storages_->GetById(0);
  return inventory != nullptr && inventory->Count(itemId) >= count;
}

bool LocationsGeneratorModule::IsEnoughResourcesForOpen(const std::string& id) const {
  return GetResourceNeededForOpen(id).empty();
}

// Names the first unmet requirement, in dictionary order. An empty string means none is lacking,
// which is what IsEnoughResourcesForOpen tests.
std::string LocationsGeneratorModule::GetResourceNeededForOpen(const std::string& id) const {
  for (const auto& [item, count] : GetLocationRequirements(id))
    if (!RequirementMet(item, count)) return item;
  return std::string();
}

// Checks the requirements before removing anything, so a refusal costs the player nothing.
bool LocationsGeneratorModule::SpendOpenLocation(const std::string& id) {
  if (!IsEnoughResourcesForOpen(id)) return false;
  const Dictionary<std::string, int32_t> requirements = GetLocationRequirements(id);
  IStorage* inventory = storages_->GetById(0);
  for (const auto& [item, count] : requirements) {
    // Only items with a GameItemDef are taken. A quest item without one is required above but not
    // used up.
    if (definitions_->Get<GameItemDef>(item) != nullptr && inventory != nullptr) inventory->Remove(item, count);
  }
  Data(LocationItemHashName(id)).IsOpened = true;
  return true;
}

// Time left of the activation delay: triggered at 10000 with a delay of 5000, 3000 is left at
// 12000. 0 stands for a delay already over as well as for a location that is not waiting.
SharedLogicTimeStamp LocationsGeneratorModule::GetRemainingTimeBeforeSpawn(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr || !IsWaiting(*data)) return SharedLogicTimeStamp(0);
  const int64_t left = data->ActivationTriggerTime.Value + ActivationDelayOf(*data) - time_->GetTimeStamp().Value;
  return SharedLogicTimeStamp(left > 0 ? left : 0);
}

// Lists those still inside their delay; once it has run out they drop off this list and count for
// CanSpawnAnyDelayedLocation instead.
List<std::string> LocationsGeneratorModule::GetAllDelayedLocations() const {
  List<std::string> out;
  if (!State().LocationStates) return out;
  for (const auto& [key, data] : *State().LocationStates)
    if (IsWaiting(data) && !DelayRunOut(data)) out.push_back(IdText(key).value_or(""));
  return out;
}

// Looks at the delay alone; TryActivateLocation also asks the deactivation triggers.
bool LocationsGeneratorModule::CanSpawnAnyDelayedLocation() const {
  if (!State().LocationStates) return false;
  for (const auto& [key, data] : *State().LocationStates)
    if (IsWaiting(data) && DelayRunOut(data)) return true;
  return false;
}

// The return value tells whether there is a life time at all; without one, or without an entry,
// remaining is set to -1. With one, remaining can itself fall below zero after the end, so the
// sign alone does not tell the cases apart.
bool LocationsGeneratorModule::LocationHasLifeTime(LocationItemHashName id, SharedLogicTimeStamp& remaining) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr || !Def(id).HasLifeTime) {
    remaining = SharedLogicTimeStamp(-1);
    return false;
  }
  remaining = SharedLogicTimeStamp(data->ActivationTime.Value + Def(id).LifeTime - time_->GetTimeStamp().Value);
  return true;
}

SharedLogicTimeStamp LocationsGeneratorModule::GetLocationTimeLeft(LocationItemHashName id) const {
  SharedLogicTimeStamp remaining;
  LocationHasLifeTime(id, remaining);
  return remaining;
}

// The shortest cooldown still running among the locations flagged for this push, as a span from
// now and not a point in time. Remaining spans of 4000, 0 and 2500 give 2500, as the finished one
// is skipped; 0 means there is nothing to wait for.
SharedLogicTimeStamp LocationsGeneratorModule::PushOnSpawnCoolDownCompleteTimeStamp() const {
  int64_t best = 0;
  bool found = false;
  for (const Location* location : pushOnSpawnCoolDown_) {
    const LocationItemHashName id(location->Id);
    const LocationGenerationData* data = FindData(id);
    // Never activated means no cooldown is running, and the location the player is on needs no
    // push.
    if (data == nullptr || data->ActivationTime.Value == 0 || State().CurrentLocationId == id) continue;
    const int64_t remaining = data->ActivationTime.Value + location->SpawnCoolDown - time_->GetTimeStamp().Value;
    if (remaining < 1) continue;
    // Uses the triggers as they stand now: a location that could not spawn at this moment is left
    // out, even if its cooldown ends first.
    if (!IsActivationTrigger(id) || IsDeactivationTrigger(id)) continue;
    if (!found || remaining < best) best = remaining;
    found = true;
  }
  return SharedLogicTimeStamp(found ? best : 0);
}

CAIRN_STATE_TYPE_ENTRY(LocationsGeneratorModuleState);

}  // namespace cairn
