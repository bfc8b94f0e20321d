/*
 * Records when the player died and keeps at most one corpse, whose items lie in a storage
 * registered for it. RegisterDeath moves the pockets and the equipment into that storage and then
 * resets stats, travel and the motorcycle. The corpse ends when a new one replaces it, when its
 * location goes or when its last stack is given back, and each of these paths runs through
 * UnregisterDeadPlayer. The state holds only the storage id, so queries also ask the storages
 * module whether that storage still exists and holds anything.
 */
#include "logic/survival/death_module.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/items/item_types.h"
#include "logic/locations/location_defs.h"

namespace cairn {
namespace {

// Non-empty stacks within the storage's capacity: the ones a move out of it walks.
int32_t BusyStacks(const StoragesModule& storages, int32_t storage) {
  const IStorage* found = storages.GetById(storage);
  if (found == nullptr) return 0;
  const List<GameItemsStack>& slots = found->GetAllElements();
  // A negative capacity is raised to 0 before the cast, since as size_t it would become a huge
  // number and let every slot count.
  const size_t walked = std::min(slots.size(), static_cast<size_t>(std::max(found->GetMaxCapacity(), 0)));
  int32_t busy = 0;
  for (size_t i = 0; i < walked; ++i)
    if (!slots[i].IsEmpty()) ++busy;
  return busy;
}

}  // namespace

std::shared_ptr<DeathModuleState> DeathModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<DeathModuleState>();
  // Starting from the game's start makes the first death's LastGameDuration the time played so
  // far.
  state->LastDeathTimeStamp = history_->Data().SharedLogicStartTime;
  return state;
}

DeathModule::DeathModule(std::shared_ptr<DeathModuleState> state, EventManager& events,
                         LocationsGeneratorModule& generator, EquipmentModule& equipment,
                         GlobalMapTravelModule& travel, TemporaryStatsResolver& stats, SharedLogicTime& time,
                         StoragesModule& storages, Logger<DeathModule> logger, const IDefinitions& definitions,
                         CustomizationModule& customization, StoragesSortingModule& sorting,
                         MotorcycleModule& motorcycle)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      generator_(&generator),
      equipment_(&equipment),
      travel_(&travel),
      stats_(&stats),
      time_(&time),
      storages_(&storages),
      logger_(std::move(logger)),
      definitions_(&definitions),
      customization_(&customization),
      sorting_(&sorting),
      motorcycle_(&motorcycle) {
  events.SubscribeTo(BindEventHandler<&DeathModule::OnDie>(this));
  events.SubscribeTo(BindEventHandler<&DeathModule::OnLocationReset>(this));
  events.SubscribeTo(BindEventHandler<&DeathModule::OnLocationDeactivate>(this));
}

void DeathModule::OnDie(const PlayerStatsDieEvent&) {
  const SharedLogicTimeStamp now = time_->GetTimeStamp();
  // The duration has to be taken before the stamp is overwritten: a last death at 1000 and one now
  // at 1600 give 600, while the other order would give 0.
  State().LastGameDuration = SharedLogicTimeStamp{now.Value - State().LastDeathTimeStamp.Value};
  State().LastDeathTimeStamp = now;
}

void DeathModule::RegisterDeath(std::string deathCauseKey, SharedVector3 position) {
  events_->PushEvent(
      OnDeathRegistrationEvent{std::move(deathCauseKey), generator_->GetCurrentLocationId().value_or("")});
  // This may return without leaving a corpse; the resets below run either way.
  RegisterCorpse(position);
  stats_->ResetAll();
  travel_->Reset();
  motorcycle_->ResetTransportPositionOnGlobalMap();
}

void DeathModule::RegisterCorpse(const SharedVector3& position) {
  const Location* location = generator_->TryGetCurrentLocationDef();
  if (location == nullptr) {
    LogInformation(logger_.Get(), "can not create new corpse : no current location");
    return;
  }
  if (!location->DropLootAfterDeath) {
    LogInformation(logger_.Get(), "can not create new corpse : location not saves loot");
    return;
  }
  // The two checks above leave an older corpse in place. From here on it is gone, even if the
  // player carries nothing and no new one follows.
  UnregisterDeadPlayer();
  // Counted before anything moves, because it becomes the size of the new storage: 7 pocket stacks
  // and 3 worn items need 10 slots.
  const int32_t n = BusyStacks(*storages_, StoragesModule::PlayerInventoryId) +
                    BusyStacks(*storages_, StoragesModule::EquipmentId);
  if (n == 0) {
    LogInformation(logger_.Get(), "can not create new corpse : equip and pocket empty");
    return;
  }
  const int32_t storage = storages_->RegisterStorage(n);
  // Every storage id taken: the player keeps what they carry rather than lose it.
  if (storage == -1) {
    LogError(logger_.Get(), "can not create new corpse : no storage id is free");
    return;
  }
  // The record is written only once a storage exists, so a failed registration leaves the cleared
  // state and not a corpse without items.
  DeathModuleState& s = State();
  s.Position = position;
  s.DeathPlace = LocationItemHashName(std::string_view(location->Id));
  s.Customization = customization_->GetCustomizationState();
  List<GameItemHashName> armour;
  const List<GameItemsStack>& slots = storages_->GetAllElements(StoragesModule::EquipmentId);
  // The slot index is the EquipType. Only armour is noted for the corpse's looks, but the other
  // equipped items move to the storage as well. This must run before the equipment is emptied
  // below.
  for (size_t slot = 0; slot < slots.size(); ++slot)
    if (!slots[slot].IsEmpty() && EquipTypeExtensions::IsArmor(static_cast<EquipType>(slot)))
      armour.push_back(slots[slot].ItemHash);
  s.EquippedItems = std::move(armour);
  s.Storage = storage;
  storages_->PutAllFromPlayerInventory(storage);
  equipment_->UnEquipAllToStorage(storage);
}

void DeathModule::UnregisterDeadPlayer() {
  DeathModuleState& s = State();
  // Storage 0 means no corpse, and the Contains check covers an id whose storage has already been
  // removed.
  if (s.Storage != 0 && storages_->Contains(s.Storage)) storages_->UnRegisterStorage(s.Storage);
  // Copied before the reset so that the event can still name the place.
  const LocationItemHashName place = s.DeathPlace;
  s.Storage = 0;
  s.DeathPlace = LocationItemHashName();
  s.EquippedItems.reset();
  s.Customization.reset();
  s.Position.reset();
  // Pushed after the state is cleared, and also when there was no corpse, in which case the place
  // is the empty hash.
  events_->PushEvent(UnregisterDeadPlayerEvent{place});
}

void DeathModule::OnLocationGone(const std::string& locationId) {
  // Only the corpse's own location matters; another one going away changes nothing.
  if (State().DeathPlace == 0 || LocationItemHashName(locationId) != State().DeathPlace) return;
  UnregisterDeadPlayer();
}

// A corpse whose storage has been emptied no longer counts, even while its record remains.
bool DeathModule::IsDeathOnLocation(LocationItemHashName location) const {
  const DeathModuleState& s = State();
  return location == s.DeathPlace && s.Storage != 0 && storages_->Contains(s.Storage) &&
         !storages_->IsStorageEmpty(s.Storage);
}

// Also false when the location or the death place is absent from the generator's current
// definitions.
bool DeathModule::IsDeadPlayerOnLocation(LocationItemHashName locationId) const {
  const auto& locations = generator_->GetLocationsDef();
  return locations.Find(locationId) != nullptr && locations.Find(State().DeathPlace) != nullptr &&
         IsDeathOnLocation(locationId);
}

bool DeathModule::IsDeadPlayerOnLocationOrSubLocation(LocationItemHashName locationId) const {
  if (IsDeadPlayerOnLocation(locationId)) return true;
  const auto& locations = generator_->GetLocationsDef();
  const Location* const* location = locations.Find(locationId);
  if (location == nullptr) return false;
  // Looks one level down only: a corpse in a sub-location of a sub-location is not found from the
  // top one.
  for (const auto& [hash, sub] : locations)
    if (sub->SubLocationOf && *sub->SubLocationOf == (*location)->Id && IsDeadPlayerOnLocation(hash)) return true;
  return false;
}

void DeathModule::TryRemoveItem(const std::pair<std::string, int32_t>& item) {
  if (State().DeathPlace == 0 || !IsDeathOnLocation(State().DeathPlace)) return;
  const int32_t storage = State().Storage;
  const GameItemHashName id(item.first);
  const List<GameItemsStack>& slots = storages_->GetAllElements(storage);
  int32_t index = -1;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Item and count must both match: a request for 3 does not take from a stack of 5. Of several
    // equal stacks the first goes, and without a match nothing changes.
    if (!slots[i].IsEmpty() && slots[i].ItemHash == id && slots[i].Count == item.second) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  if (index == -1) return;
  storages_->RemoveAt(storage, index, false);
  const int32_t busy = BusyStacks(*storages_, storage);
  if (busy == 0) {
    UnregisterDeadPlayer();
    return;
  }
  // The removal leaves a gap, so the sort has to come before the shrink. With 4 stacks and slot 1
  // removed, busy is 3, and a stack still in slot 3 would lie beyond the new capacity.
  sorting_->Sort(storage);
  storages_->Resize(storage, busy);
}

CAIRN_STATE_TYPE_ENTRY(DeathModuleState);

}  // namespace cairn
