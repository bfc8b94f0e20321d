/*
 * Keeps the record of spawn trigger firings, waves and surviving enemies, and answers from it
 * whether a trigger may fire or send its next wave. Trigger creates or renews a trigger's record,
 * then SpawnEnemies uses up its waves one by one and adds their enemies to the location's counts,
 * which EnemyDied lowers. The Can... checks only read, and the commands do not call them, so the
 * caller has to ask first. Re-creating an island drops its enemy counts and makes earlier firings
 * stale, because their time is compared with the island's re-creation time. TriggerCheckModule is
 * separate: it holds no record and combines conditions answered by the statistics.
 */
#include "logic/locations/spawn_trigger_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn {

bool SpawnTrigger::CanTrackOnVariant(const std::string& variantId) const {
  return ResourcesVariants.empty() ||
         std::find(ResourcesVariants.begin(), ResourcesVariants.end(), variantId) != ResourcesVariants.end();
}

std::shared_ptr<SpawnTriggerModuleState> SpawnTriggerModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<SpawnTriggerModuleState>();
  state->TriggersData.emplace();
  state->RemainingEnemies.emplace();
  return state;
}

SpawnTriggerModule::SpawnTriggerModule(std::shared_ptr<SpawnTriggerModuleState> state, SharedLogicTime& time,
                                       const IDefinitions& definitions, EventManager& events,
                                       Logger<SpawnTriggerModule> logger, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      time_(&time),
      definitions_(&definitions),
      logger_(std::move(logger)),
      locationObjects_(services) {
  // The methods below dereference both maps without a check, so a state that arrives with either
  // one null gets an empty map here, before the handlers are subscribed.
  if (!State().TriggersData) State().TriggersData.emplace();
  if (!State().RemainingEnemies) State().RemainingEnemies.emplace();
  events.SubscribeTo(BindEventHandler<&SpawnTriggerModule::RemoveRemainingEnemies>(this));
  events.SubscribeTo(BindEventHandler<&SpawnTriggerModule::EnterLocationHandler>(this));
}

const SpawnTrigger& SpawnTriggerModule::Def(const std::string& triggerId) const {
  const SpawnTrigger* trigger = nullptr;
  if (!definitions_->TryGetValue(triggerId, trigger)) throw KeyNotFoundError("no SpawnTrigger has the id " + triggerId);
  return *trigger;
}

const SpawnTriggerData* SpawnTriggerModule::Find(const std::string& triggerId) const {
  return State().TriggersData->Find(triggerId);
}

// Throws where Find returns null. A record is created only by Trigger, so callers of this method
// need an earlier firing.
SpawnTriggerData& SpawnTriggerModule::Data(const std::string& triggerId) const {
  SpawnTriggerData* data = State().TriggersData->Find(triggerId);
  if (data == nullptr) throw KeyNotFoundError("the spawn trigger " + triggerId + " has not fired");
  return *data;
}

// Gives 0 when there is no location objects module. No firing time is below 0, so firings then
// never become stale.
int64_t SpawnTriggerModule::RecreatedAt(const SpawnTrigger& trigger) const {
  const LocationObjectsModule* objects = locationObjects_.Value();
  return objects != nullptr ? objects->GetLastRecreatedIslandTimeStamp(trigger.LocationId).Value : 0;
}

void SpawnTriggerModule::Trigger(const std::string& triggerId) {
  const SpawnTrigger& def = Def(triggerId);
  SpawnTriggerData* data = State().TriggersData->Find(triggerId);
  // The first firing leaves LastWaveTime at its default, which makes the first wave due at once. A
  // later firing keeps the old LastWaveTime, so the interval still runs from the last wave sent.
  if (data == nullptr) {
    SpawnTriggerData fresh;
    fresh.LastTriggerTime = SharedLogicTimeStamp{Now()};
    fresh.RemainingWaves = static_cast<int32_t>(def.SpawnWaves.size());
    fresh.TriggerCount = 1;
    State().TriggersData->Add(triggerId, fresh);
    return;
  }
  data->LastTriggerTime = SharedLogicTimeStamp{Now()};
  data->RemainingWaves = static_cast<int32_t>(def.SpawnWaves.size());
  data->TriggerCount += 1;
}

// Both definitions and the record are looked up before anything is written, so an unknown id or a
// trigger that has not fired throws with the state unchanged.
void SpawnTriggerModule::SpawnEnemies(const std::string& triggerId, const std::string& waveId) {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerWave* wave = nullptr;
  if (!definitions_->TryGetValue(waveId, wave)) throw KeyNotFoundError("no SpawnTriggerWave has the id " + waveId);
  SpawnTriggerData& data = Data(triggerId);
  data.LastWaveTime = SharedLogicTimeStamp{Now()};
  data.RemainingWaves -= 1;
  AddEnemiesToRemaining(wave->EnemiesList, def.LocationId);
}

void SpawnTriggerModule::AddEnemiesToRemaining(const Dictionary<std::string, int32_t>& enemies,
                                               const std::string& locationId) {
  Dictionary<std::string, int32_t>& counts = (*State().RemainingEnemies)[locationId];
  // Adds to the survivors of earlier waves instead of replacing them: 2 alive and a wave of 3 give
  // 5.
  for (const auto& [enemy, count] : enemies) counts[enemy] += count;
}

void SpawnTriggerModule::EnemyDied(const std::string& locationId, const std::string& enemyId) {
  Dictionary<std::string, int32_t>* counts = State().RemainingEnemies->Find(locationId);
  // A location without counts is ignored, for example when a death is reported after the island's
  // re-creation removed them. An unknown enemy on a location that has counts throws.
  if (counts == nullptr) return;
  int32_t* count = counts->Find(enemyId);
  if (count == nullptr) throw KeyNotFoundError("no enemy " + enemyId + " is counted on " + locationId);
  *count -= 1;
}

Dictionary<std::string, int32_t> SpawnTriggerModule::GetRemainingEnemies(const std::string& locationId) const {
  const Dictionary<std::string, int32_t>* counts = State().RemainingEnemies->Find(locationId);
  return counts != nullptr ? *counts : Dictionary<std::string, int32_t>{};
}

// The trigger records stay, with only their count set to 0. Their old LastTriggerTime is what lets
// the checks recognise the firing as older than the island.
void SpawnTriggerModule::RemoveRemainingEnemies(const RecreateIslandEvent& e) {
  State().RemainingEnemies->Remove(e.LocationId);
  for (const SpawnTrigger* trigger : AllOrNone<SpawnTrigger>(*definitions_)) {
    if (trigger->LocationId != e.LocationId) continue;
    if (SpawnTriggerData* data = State().TriggersData->Find(trigger->Id)) data->TriggerCount = 0;
  }
}

// Runs as a command and also whenever a location is entered. With 25 of 30 seconds gone, the wait
// starts again at the full 30. Triggers with no waves left keep their time.
void SpawnTriggerModule::ResetLastWaveTime(const std::string& locationId) {
  for (const SpawnTrigger* trigger : AllOrNone<SpawnTrigger>(*definitions_)) {
    if (!trigger->ResetLastWaveTimeOnPause || trigger->LocationId != locationId) continue;
    SpawnTriggerData* data = State().TriggersData->Find(trigger->Id);
    if (data != nullptr && data->RemainingWaves > 0) data->LastWaveTime = SharedLogicTimeStamp{Now()};
  }
}

bool SpawnTriggerModule::CanProcessTriggerByCount(const std::string& triggerId) const {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerData* data = Find(triggerId);
  // The limit applies per island re-creation, since that resets the count. With a limit of 2,
  // counts 0 and 1 pass and 2 is refused. A trigger without a record passes whatever its limit.
  if (data == nullptr || def.MaxTriggerCount == -1) return true;
  LogInformation(logger_.Get(), "trigger " + triggerId + " fired " + std::to_string(data->TriggerCount) + " times");
  return data->TriggerCount < def.MaxTriggerCount;
}

bool SpawnTriggerModule::CanProcessTriggerByCd(const std::string& triggerId) const {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerData* data = Find(triggerId);
  if (data == nullptr || data->LastTriggerTime.Value < RecreatedAt(def)) return true;
  // Times and CoolDown are both in milliseconds, and the comparison is strict: fired at 10000 with
  // a cooldown of 5000, the trigger passes from 15001. A firing older than the island has already
  // passed above.
  return data->LastTriggerTime.Value + def.CoolDown < Now();
}

// Looks only at whether the current island has seen a firing; the count limit and the cooldown
// have their own checks.
bool SpawnTriggerModule::CanTrigger(const std::string& triggerId) const {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerData* data = Find(triggerId);
  return data == nullptr || data->LastTriggerTime.Value < RecreatedAt(def);
}

// Unlike CanTrigger, this also holds for a trigger that has fired on the current island while it
// still has waves to send.
bool SpawnTriggerModule::TriggerAvailable(const std::string& triggerId) const {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerData* data = Find(triggerId);
  const int64_t recreated = RecreatedAt(def);
  if (data == nullptr || data->LastTriggerTime.Value < recreated) return true;
  return recreated < data->LastTriggerTime.Value && data->RemainingWaves > 0;
}

bool SpawnTriggerModule::CanSpawnNextWave(const std::string& triggerId) const {
  const SpawnTrigger& def = Def(triggerId);
  const SpawnTriggerData& data = Data(triggerId);
  // The record exists at this point, so CanTrigger being true means the firing predates the
  // island's re-creation, and its leftover waves must not be sent.
  if (CanTrigger(triggerId) || data.RemainingWaves < 1) return false;
  // Interval is in seconds and the stamps in milliseconds: 30 becomes 30000, so a wave sent at
  // 100000 allows the next from 130000. The cast comes first so that the product is computed in 64
  // bits.
  return Now() - data.LastWaveTime.Value >= static_cast<int64_t>(def.Interval) * 1000;
}

// The number of waves already sent is the index of the next one: 3 waves with 2 remaining give 1.
// With none remaining the result is 3, one past the end of SpawnWaves, so check CanSpawnNextWave
// before using it. Throws if the trigger has not fired.
int32_t SpawnTriggerModule::GetNextWaveIndex(const std::string& triggerId) const {
  return static_cast<int32_t>(Def(triggerId).SpawnWaves.size()) - Data(triggerId).RemainingWaves;
}

bool TriggerCheckModule::IsTriggerActive(const BaseTrigger& trigger) const {
  StatisticModule* statistics = statistics_.Value();
  if (statistics == nullptr) throw std::logic_error("the game has no statistics to check a trigger against");
  return statistics->CheckConditionByType(trigger.CompareType, trigger.ItemId, trigger.Counter, trigger.Action);
}

// True for an empty list, while IsAnyTriggersActive is false for one.
bool TriggerCheckModule::IsAllTriggersActive(std::span<const BaseTrigger* const> triggers) const {
  for (const BaseTrigger* trigger : triggers)
    if (!IsTriggerActive(*trigger)) return false;
  return true;
}

bool TriggerCheckModule::IsAnyTriggersActive(std::span<const BaseTrigger* const> triggers) const {
  for (const BaseTrigger* trigger : triggers)
    if (IsTriggerActive(*trigger)) return true;
  return false;
}

// A trigger without a joining value counts as And, because an empty optional never equals Or. For
// example, And true, Or false, Or true gives true; And true, Or false gives false. An empty list
// gives true.
bool TriggerCheckModule::IsTriggersActive(std::span<const CheckedTrigger> triggers) const {
  bool anyOr = false;
  bool orHeld = false;
  for (const CheckedTrigger& checked : triggers) {
    const bool active = IsTriggerActive(*checked.Trigger);
    if (checked.AndOrOr == ComparerType::Or) {
      anyOr = true;
      orHeld = orHeld || active;
    } else if (!active) {
      // One failed And decides the result, whatever the Or triggers say. A true Or cannot end the
      // loop early, since a later And may still fail.
      return false;
    }
  }
  return !anyOr || orHeld;
}

CAIRN_STATE_TYPE_ENTRY(SpawnTriggerModuleState);

}  // namespace cairn
