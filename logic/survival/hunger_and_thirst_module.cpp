/*
 * Runs the player's hunger and thirst down over time and deals damage when they call for it. Tick
 * treats the two stats alike: it lowers one when its own timer has run out, otherwise it checks
 * whether that stat deals damage. Both stats share one damage stamp, while each has its own
 * reduction stamp. ChangeStat and Reset set the values from outside the timers and need the stat
 * resolver for the upper limits.
 */
#include "logic/survival/hunger_and_thirst_module.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/events/event_errors.h"
#include "core/logging/logger.h"
#include "core/random/argument_errors.h"

namespace cairn {

HungerAndThirstModule::HungerAndThirstModule(std::shared_ptr<HungerAndThirstState> state, SharedLogicTime& time,
                                             const IDefinitions& definitions, EventManager& events,
                                             Logger<HungerAndThirstModule> logger,
                                             di::LazyDependency<NoTemporaryStatsResolver> stats,
                                             di::LazyDependency<IPlayerHealth> damage,
                                             di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      time_(&time),
      definitions_(&definitions),
      events_(&events),
      logger_(std::move(logger)),
      stats_(std::move(stats)),
      damage_(std::move(damage)),
      modifiers_(services) {}

// Stamps count milliseconds and the definition's timers seconds: a difference of 1500 gives 1.5.
double HungerAndThirstModule::Elapsed(SharedLogicTimeStamp since) const {
  return static_cast<double>(time_->GetTimeStamp().Value - since.Value) / 1000.0;
}

// The modifiers add seconds to the base timer: 60 with a modifier of 15 waits until more than 75
// seconds have passed. A value below 1 is not reduced further.
bool HungerAndThirstModule::NeedReduceHunger() const {
  float timer = 0;
  for (const auto& modifier : modifiers_.Get()) timer += modifier->HungerTimeModifier();
  timer += static_cast<float>(Def().HungerTimerSeconds);
  return State().Hunger >= 1 && Elapsed(State().LastHungerTick) > static_cast<double>(timer);
}

bool HungerAndThirstModule::NeedReduceThirst() const {
  float timer = 0;
  for (const auto& modifier : modifiers_.Get()) timer += modifier->ThirstTimeModifier();
  timer += static_cast<float>(Def().ThirstTimerSeconds);
  return State().Thirst >= 1 && Elapsed(State().LastThirstTick) > static_cast<double>(timer);
}

bool HungerAndThirstModule::DamageTimeOver() const {
  return Elapsed(State().LastDamageTick) >= static_cast<double>(Def().DamageTimerSeconds);
}

// These are the conditions Tick branches on, so a Tick while this is false changes nothing.
bool HungerAndThirstModule::NeedTick() const {
  return NeedDamageHunger() || NeedDamageThirst() || NeedReduceHunger() || NeedReduceThirst();
}

// The event carries the full damage, but health receives it without its fraction: 2.7 is announced
// and 2 is dealt. Without a health service only the event is pushed. The caller must stamp
// LastDamageTick.
void HungerAndThirstModule::Hit(float damage, const char* reason) {
  events_->PushEvent(DamageReceiveByThirstOrHunger{damage});
  if (IPlayerHealth* health = damage_.Value())
    health->ProceedCrystalDamage(std::trunc(damage), reason);
}

void HungerAndThirstModule::Tick() {
  HungerAndThirstState& s = State();
  const HungerAndThirstDefinition& def = Def();
  const int64_t now = time_->GetTimeStamp().Value;
  bool hit = false;
  if (NeedReduceHunger()) {
    const float old = s.NormalizedHunger();
    s.Hunger -= def.HungerReducePerTick;
    // The wait restarts from now, not from when it ran out, so a long gap costs one step: 200
    // seconds on a 60-second timer reduce hunger once and the rest is dropped.
    s.LastHungerTick = now;
    events_->PushEvent(HungerChangeEvent{s.NormalizedHunger(), old});
  } else if (NeedDamageHunger()) {
    LogDebug(logger_.Get(), "Damage by hunger");
    Hit(def.HungerDamage, HungerReason);
    hit = true;
  }
  if (NeedReduceThirst()) {
    const float old = s.NormalizedThirst();
    s.Thirst -= def.ThirstReducePerTick;
    s.LastThirstTick = now;
    events_->PushEvent(ThirstChangeEvent{s.NormalizedThirst(), old});
  } else if (NeedDamageThirst()) {
    LogDebug(logger_.Get(), "Damage by thirst");
    Hit(def.ThirstDamage, ThirstReason);
    hit = true;
  }
  // Stamped only after both stats were checked. Stamping in the hunger branch would restart the
  // wait that DamageTimeOver measures before thirst had its turn.
  if (hit) s.LastDamageTick = now;
}

// The bounds are inclusive and tested from the lowest up, so they must ascend or a lower one hides
// the next. With bounds 0, 10 and 25, an x of 10 is VeryCritical and 11 is Critical.
HungerAndThirstModule::StatState HungerAndThirstModule::GetState(float x) const {
  const HungerAndThirstDefinition& def = Def();
  if (x <= def.OverCriticalValue) return StatState::OverCritical;
  if (x <= def.VeryCriticalValue) return StatState::VeryCritical;
  if (x <= def.CriticalValue) return StatState::Critical;
  return StatState::Normal;
}

float HungerAndThirstModule::MaxOf(Stats stat) const {
  const NoTemporaryStatsResolver* stats = stats_.Value();
  if (stats == nullptr) throw NullReferenceError("no stat resolver gives the maximum of hunger and thirst");
  return stats->GetStatValue(stat);
}

float HungerAndThirstModule::Value(Stats stat) const {
  if (stat == Stats::Hunger) return static_cast<float>(State().Hunger);
  if (stat == Stats::Thirst) return static_cast<float>(State().Thirst);
  throw ArgumentOutOfRangeError(std::string(EnumName(stat).value_or("?")), "hunger and thirst own no such stat");
}

// Clamps to the range from 0 to the maximum, then cuts the fraction: 40 plus 0.9 stays 40, while
// 40 minus 0.5 becomes 39. The event is pushed even when the value stays the same, and the
// reduction timers run on.
void HungerAndThirstModule::ChangeStat(Stats stat, float amount) {
  HungerAndThirstState& s = State();
  if (stat == Stats::Thirst) {
    const float old = s.NormalizedThirst();
    s.Thirst = static_cast<int32_t>(std::clamp(static_cast<float>(s.Thirst) + amount, 0.0f, MaxOf(Stats::MaxThirst)));
    events_->PushEvent(ThirstChangeEvent{s.NormalizedThirst(), old});
    return;
  }
  if (stat == Stats::Hunger) {
    const float old = s.NormalizedHunger();
    s.Hunger = static_cast<int32_t>(std::clamp(static_cast<float>(s.Hunger) + amount, 0.0f, MaxOf(Stats::MaxHunger)));
    events_->PushEvent(HungerChangeEvent{s.NormalizedHunger(), old});
    return;
  }
  throw ArgumentOutOfRangeError(std::string(EnumName(stat).value_or("?")), "hunger and thirst own no such stat");
}

// Without a resolver the first MaxOf throws before either value is written. One reset event stands
// for both changes, and the tick stamps keep their old times.
void HungerAndThirstModule::Reset() {
  HungerAndThirstState& s = State();
  s.Hunger = static_cast<int32_t>(MaxOf(Stats::MaxHunger));
  s.Thirst = static_cast<int32_t>(MaxOf(Stats::MaxThirst));
  events_->PushEvent(ResetPlayerStatsEvent{});
}

CAIRN_STATE_TYPE_ENTRY(HungerAndThirstState);

}  // namespace cairn
