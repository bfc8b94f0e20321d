#include "logic/locations/locations_generator_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"

namespace cairn {
namespace {

std::span<const Location* const> AllLocations(const IDefinitions& definitions) {
  try {
    return definitions.GetAll<Location>();
  } catch (const DefinitionNotFoundError&) {
    return {};
  }
}

// The one pick of the home location: the first of its type in definitions order.
const Location* FirstHomeLocation(const IDefinitions& definitions) {
  for (const Location* location : AllLocations(definitions))
    if (location->IsHomeLocation()) return location;
  return nullptr;
}

const Location& RequireHomeLocation(const IDefinitions& definitions) {
  const Location* home = FirstHomeLocation(definitions);
  if (home == nullptr) throw std::logic_error("the definitions hold no Location of type HomeLocation");
  return *home;
}

}  // namespace

void AlignLocationsState(LocationsGeneratorModuleState& state, const IDefinitions& definitions) {
  const Location* current = nullptr;
  if (!definitions.TryGetValue<Location>(state.CurrentLocationId.Value, current))
    state.CurrentLocationId = LocationItemHashName(RequireHomeLocation(definitions).Id);
  if (!state.LocationStates) state.LocationStates.emplace();
  auto& entries = *state.LocationStates;
  std::vector<LocationItemHashName> keys;
  for (const auto& [key, data] : entries) keys.push_back(key);
  for (const LocationItemHashName& key : keys) {
    const Location* byKey = nullptr;
    const Location* byData = nullptr;
    if (!definitions.TryGetValue<Location>(key.Value, byKey) ||
        !definitions.TryGetValue<Location>(entries.At(key).Id.Value, byData))
      entries.Remove(key);
  }
  for (const Location* location : AllLocations(definitions)) {
    const LocationItemHashName id(location->Id);
    if (entries.ContainsKey(id)) continue;
    LocationGenerationData data;
    data.Id = id;
    data.IsOpened = location->IsOpened;
    entries.Add(id, std::move(data));
  }
}

std::shared_ptr<LocationsGeneratorModuleState> LocationsGeneratorStateBuilder::GetDefaultState() {
  auto state = std::make_shared<LocationsGeneratorModuleState>();
  state->LocationStates.emplace();
  AlignLocationsState(*state, GetDefinitions());
  return state;
}

LocationsGeneratorModule::LocationsGeneratorModule(std::shared_ptr<LocationsGeneratorModuleState> state,
                                                   EventManager& events, SharedLogicTime& time,
                                                   const IDefinitions& definitions,
                                                   di::LazyDependency<EquipmentModule> equipment,
                                                   Logger<LocationsGeneratorModule> logger)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      definitions_(&definitions),
      equipment_(std::move(equipment)),
      logger_(std::move(logger)) {
  int homes = 0;
  for (const Location* location : AllLocations(definitions)) {
    if (!locationsByHash_.TryAdd(LocationItemHashName(location->Id), location))
      throw std::logic_error("two Location records have the id " + location->Id);
    if (location->IsHomeLocation() && ++homes == 1) home_ = location;
    if (location->PushOnSpawnCoolDownComplete) pushOnSpawnCoolDown_.push_back(location);
  }
  if (home_ == nullptr) throw std::logic_error("the definitions hold no Location of type HomeLocation");
  if (homes > 1) {
    LogWarning(logger_.Get(), std::to_string(homes) + " Location records have locationType HomeLocation; the first, " +
                                  home_->Id + ", is the home location");
  }
}

const Location& LocationsGeneratorModule::Def(LocationItemHashName id) const {
  const Location* const* found = locationsByHash_.Find(id);
  if (found == nullptr) throw KeyNotFoundError("no Location has the id hash " + std::to_string(id.Value));
  return **found;
}

const LocationGenerationData* LocationsGeneratorModule::FindData(LocationItemHashName id) const {
  const auto& entries = State().LocationStates;
  return entries ? entries->Find(id) : nullptr;
}

const LocationGenerationData& LocationsGeneratorModule::GetState(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr) throw KeyNotFoundError("no location data for the id hash " + std::to_string(id.Value));
  return *data;
}

Nullable<std::string> LocationsGeneratorModule::IdText(LocationItemHashName id) const {
  if (id.Value == 0) return std::nullopt;
  std::optional<std::string_view> text;
  if (!definitions_->TryGetStringFromHash(id.Value, text) || !text) return std::nullopt;
  return std::string(*text);
}

void LocationsGeneratorModule::SetWatched(LocationItemHashName id) {
  const auto& entries = State().LocationStates;
  LocationGenerationData* data = entries ? State().LocationStates->Find(id) : nullptr;
  if (data == nullptr) throw KeyNotFoundError("no location data for the id hash " + std::to_string(id.Value));
  data->IsWatched = true;
  SeenLocationEvent e;
  e.ID = IdText(id).value_or("");
  events_->PushEvent(e);
}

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

const Location* LocationsGeneratorModule::TryGetCurrentLocationDef() const {
  const LocationItemHashName id = State().CurrentLocationId;
  if (id.Value == 0) return nullptr;
  const Location* const* found = locationsByHash_.Find(id);
  return found == nullptr ? nullptr : *found;
}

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

SharedLogicTimeStamp LocationsGeneratorModule::GetLastEntederLocationTimeStamp(const std::string& id) const {
  const LocationGenerationData* data = FindData(LocationItemHashName(id));
  return data != nullptr ? data->LastEnteredTimeStamp : time_->GetTimeStamp();
}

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

LocationItemHashName LocationsGeneratorModule::GetFirstNotWatchedLocation() const {
  if (State().LocationStates) {
    for (const auto& [key, data] : *State().LocationStates)
      if (!data.IsWatched) return key;
  }
  return LocationItemHashName{};
}

bool LocationsGeneratorModule::CanRefreshLocationShopResource(LocationItemHashName id) const {
  const LocationGenerationData* data = FindData(id);
  if (data == nullptr) return false;
  int64_t end = 0;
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

}  // namespace cairn
