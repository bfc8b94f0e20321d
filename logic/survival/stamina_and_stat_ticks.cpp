/*
 * Keeps the player's stamina between zero and its computed maximum, refills it for time spent
 * offline, and pays out the gradual effects of consumables. Using a consumable queues entries per
 * stat, and each call of ProcessTicks takes one step from every queued entry and sends it through
 * TemporaryStatsResolver to the stat's owner. The maximum is computed anew at each use, so stored
 * stamina can stand above it after a bonus is lost, until the next change clamps it.
 */
#include "logic/survival/stamina_and_stat_ticks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "logic/locations/global_map_travel_module.h"
#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "core/random/argument_errors.h"
#include "logic/locations/location_defs.h"
#include "logic/survival/buffs_module.h"

namespace cairn {
namespace {

// Turns an absent resolver into a named error; the default state and the module both get the
// maximum through here.
const NoTemporaryStatsResolver& Resolver(const di::LazyDependency<NoTemporaryStatsResolver>& stats) {
  const NoTemporaryStatsResolver* resolver = stats.Value();
  if (resolver == nullptr) throw NullReferenceError("no stat resolver gives the maximum stamina");
  return *resolver;
}

std::string Number(double value) {
  std::ostringstream out;
  // The stream's default of 6 digits would log 1234.56789 as 1234.57.
  out.precision(15);
  out << value;
  return out.str();
}

// The rates as single-precision constants, widened: 1 % of the maximum a minute at home.
constexpr float HomeRate = 0.01f;
// Half the home rate: an empty bar needs about 200 minutes away, against 100 at home.
constexpr float AwayRate = 0.005f;

}  // namespace

std::shared_ptr<PlayerStaminaState> PlayerStaminaStateBuilder::GetDefaultState() {
  auto state = std::make_shared<PlayerStaminaState>();
  // A new player starts full, with the bonuses active at that moment already in the maximum.
  state->Stamina = Resolver(stats_).GetStatValue(Stats::MaxStamina);
  return state;
}

PlayerStaminaModule::PlayerStaminaModule(std::shared_ptr<PlayerStaminaState> state,
                                         di::LazyDependency<NoTemporaryStatsResolver> stats, EventManager& events,
                                         di::LazyDependency<IPlayerHealth> health,
                                         SharedLogicTime& time, const IDefinitions& definitions,
                                         di::LazyDependency<GlobalMapTravelModule> travel,
                                         CommandsHistoryModule& history, Logger<PlayerStaminaModule> logger)
    : SerializableModuleBase(std::move(state)),
      stats_(std::move(stats)),
      events_(&events),
      health_(std::move(health)),
      time_(&time),
      definitions_(&definitions),
      travel_(std::move(travel)),
      history_(&history),
      logger_(std::move(logger)) {
  events.SubscribeTo(BindEventHandler<&PlayerStaminaModule::OnLevelUp>(this));
}

float PlayerStaminaModule::MaxStamina() const { return Resolver(stats_).GetStatValue(Stats::MaxStamina); }

float PlayerStaminaModule::GetNormalizedStamina() const {
  const float max = MaxStamina();
  // Guards the division below; written as a negation so that NaN is caught as well.
  if (!(max > 0.0f)) return 0.0f;
  return State().Stamina / max;
}

void PlayerStaminaModule::ChangeStamina(float amount) {
  const float old = GetNormalizedStamina();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  State().Stamina = std::clamp(State().Stamina + amount, 0.0f, std::max(0.0f, MaxStamina()));
  events_->PushEvent(PlayerStatsStaminaChangedEvent{old, GetNormalizedStamina()});
  // Carries the requested amount, not the gain: at 90 of 100, adding 30 stores 100 but reports 30.
  // The event before it has the real change, 0.9 to 1.
  if (amount > 0) events_->PushEvent(PlayerStaminaAddEvent{amount});
}

void PlayerStaminaModule::Reset() {
  const float old = GetNormalizedStamina();
  State().Stamina = MaxStamina();
  // Both events follow the write, so a handler that reads stamina finds it already full.
  events_->PushEvent(ResetPlayerStatsEvent{});
  events_->PushEvent(PlayerStatsStaminaChangedEvent{old, GetNormalizedStamina()});
}

void PlayerStaminaModule::ProcessOfflineRegenStamina() {
  const float max = MaxStamina();
  // Full or overfull stamina is left as it is. The negated test also returns for 0 / 0, when
  // stamina and maximum are both zero.
  if (!(State().Stamina / max < 1.0f)) return;
  // Milliseconds since the last recorded command, as minutes. If that stamp were already moved to
  // the present, nothing would be regained.
  const double minutes =
      static_cast<double>(time_->GetTimeStamp().Value - history_->Data().LastCommandTimeStamp.Value) / 60000.0;
  const Location* home = nullptr;
  // The first home location in definition order counts. The search runs only when stamina is
  // short, so definitions without a home fail only then.
  for (const std::string_view id : definitions_->GetAllWithIdItemsNames()) {
    const Location* location = nullptr;
    if (definitions_->TryGetValue<Location>(id, location) && location->IsHomeLocation()) {
      home = location;
      break;
    }
  }
  if (home == nullptr) throw DefinitionNotFoundError("the definitions hold no home location");
  const GlobalMapTravelModule* travel = travel_.Value();
  // Without a travel module the player counts as away and gets the lower rate.
  const bool atHome = travel != nullptr && travel->GetToTravel() == home->Id;
  const double rate = static_cast<double>(atHome ? HomeRate : AwayRate);
  // With a maximum of 100, 30 minutes regain about 30 at home and 15 away.
  const double regain = minutes * rate * static_cast<double>(max);
  LogDebug(logger_.Get(), "Regen stamina after offline " + std::string(atHome ? "True" : "False") + " " +
                                    Number(minutes) + " " + Number(regain));
  const double sum = static_cast<double>(State().Stamina) + regain;
  // The limit is tested in double before narrowing, so a long absence stores exactly the maximum.
  // Unlike ChangeStamina and Reset, this path pushes no event.
  State().Stamina = sum > static_cast<double>(max) ? max : static_cast<float>(sum);
}

void PlayerStaminaModule::HandleSessionStart() {
  const IPlayerHealth* health = health_.Value();
  if (health != nullptr && health->GetHealth() <= 0) {
    Reset();
    return;
  }
  ProcessOfflineRegenStamina();
}

float PlayerStaminaModule::Value(Stats stat) const {
  // Reading a foreign stat throws, whereas ChangeStat ignores it silently.
  if (stat != Stats::Stamina)
    throw ArgumentOutOfRangeError(std::string(EnumName(stat).value_or("?")), "stamina owns no such stat");
  return State().Stamina;
}

void PlayerStaminaModule::ChangeStat(Stats stat, float amount) {
  if (stat == Stats::Stamina) ChangeStamina(amount);
}

StatsTickModule::StatsTickModule(std::shared_ptr<StatTickModuleState> state, EventManager& events,
                                 di::LazyDependency<TemporaryStatsResolver> stats, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)), events_(&events), stats_(std::move(stats)), modifiers_(services) {
  events.SubscribeTo(BindEventHandler<&StatsTickModule::OnReset>(this));
  events.SubscribeTo(BindEventHandler<&StatsTickModule::OnDie>(this));
}

StatValueTick StatsTickModule::GetHealthTick(const Consumables& consumable) const {
  const AbsPctModificator m = SumByTags(modifiers_.Get(), &IConsumablesModifier::HealthValueModifiers, consumable);
  const float scaled = (1.0f + m.Pct) * static_cast<float>(consumable.Health());
  // The result is rounded down per tick and the remainder is lost: Health 50 with Pct 0.1, Abs 0
  // and 4 ticks gives 55 / 4 = 13.75, so 13 a tick and 52 in all. HealthTicks must be above zero,
  // which ProcessConsumableUse checks first.
  const float perTick = std::floor((m.Abs + scaled) / static_cast<float>(consumable.HealthTicks));
  return StatValueTick{consumable.HealthTicks, static_cast<float>(static_cast<int32_t>(perTick))};
}

// Entries are not merged: a consumable used twice has two entries, and both pay in the same round.
void StatsTickModule::AddTick(StatValueTick tick, Stats stat) { State().Ticks[stat].push_back(tick); }

void StatsTickModule::ProcessConsumableUse(const Consumables& consumable) {
  // Only health passes through the modifiers, fixed at the time of use; the other stats take their
  // tick values straight from the consumable.
  if (consumable.HealthTicks > 0) AddTick(GetHealthTick(consumable), Stats::Health);
  if (consumable.StaminaTicks > 0)
    AddTick({consumable.StaminaTicks, static_cast<float>(consumable.StaminaTickValue)}, Stats::Stamina);
  if (consumable.ThirstTicks > 0)
    AddTick({consumable.ThirstTicks, static_cast<float>(consumable.ThirstTickValue)}, Stats::Thirst);
  if (consumable.HungerTicks > 0)
    AddTick({consumable.HungerTicks, static_cast<float>(consumable.HungerTickValue)}, Stats::Hunger);
}

bool StatsTickModule::NeedTick() const {
  // Finished stats can leave an empty list in the map, so the presence of a key does not mean that
  // work is left.
  for (const auto& entry : State().Ticks)
    if (!entry.Value.empty()) return true;
  return false;
}

void StatsTickModule::ProcessTicks() {
  TemporaryStatsResolver* stats = stats_.Value();
  if (stats == nullptr) throw NullReferenceError("no temporary stat routing takes the consumable ticks");
  // The keys are copied because a change below may alter the map while it is being walked. A stat
  // first queued during this call waits for the next one.
  std::vector<Stats> snapshot;
  for (const auto& entry : State().Ticks) snapshot.push_back(entry.Key);
  for (Stats stat : snapshot) {
    // Looked up again at every step: a step may reset a stat, which empties the whole map.
    for (size_t i = 0;; ++i) {
      List<StatValueTick>* ticks = State().Ticks.Find(stat);
      if (ticks == nullptr || i >= ticks->size()) break;
      StatValueTick& tick = (*ticks)[i];
      if (tick.Ticks <= 0) continue;
      // The delta is copied and the count lowered before the change is sent, since that call may
      // empty the map and leave tick dangling.
      const float delta = tick.ValueDelta;
      tick.Ticks -= 1;
      stats->ChangeTemporaryStat(stat, delta);
    }
    // Spent entries go only after the loop, so the indices above stay in step; the list is looked
    // up again because the last change may have removed it.
    if (List<StatValueTick>* ticks = State().Ticks.Find(stat))
      ticks->erase(std::remove_if(ticks->begin(), ticks->end(), [](const StatValueTick& t) { return t.IsEmpty(); }),
                   ticks->end());
  }
}

CAIRN_STATE_TYPE_ENTRY(PlayerStaminaState);
CAIRN_STATE_TYPE_ENTRY(StatTickModuleState);

}  // namespace cairn
