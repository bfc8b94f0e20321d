/*
 * Computes energy on demand from a stored amount and the time of its last write, and keeps a
 * separate timed stock of advert recovery points. Spending, adding and ticking all end in
 * ChangeCurrentEnergyValue, which stores a new amount and restarts the count, so the regenerated
 * energy must be read before it is called. The advert stock does not regenerate on read:
 * CheckAndRefreshAdRecoveryPoints has to run to credit elapsed periods.
 */
#include "logic/survival/energy_module.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace cairn {

std::shared_ptr<Energy> EnergyStateBuilder::GetDefaultState() {
  const auto& settings = GetDefinitions().Get<EnergyModuleSettings>();
  auto state = std::make_shared<Energy>();
  state->CurrentEnergy = settings.MaxEnergy;
  state->AvailableAdRecoveryPoints = settings.DefaultAdRecoveryPointsCount;
  return state;
}

// settings_ is declared before _adRecoveryPointRefreshTimer, and members initialize in declaration
// order, so the timer can read it here.
EnergyModule::EnergyModule(std::shared_ptr<Energy> state, EventManager& events, SharedLogicTime& time,
                           Globals& globals, MoneyModule& money, const IDefinitions& definitions,
                           di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      globals_(&globals),
      money_(&money),
      settings_(&definitions.Get<EnergyModuleSettings>()),
      modifiers_(services),
      _adRecoveryPointRefreshTimer(settings_->AdRecoveryPointRefreshTimer) {}

// A premium change applies to the whole time since the last write: with periods of 1000 and 500
// ms, 3000 ms count as 3 points or 6.
int64_t EnergyModule::Period() const {
  return globals_->IsPremium() ? settings_->EnergyRefreshTimerPremium : settings_->EnergyRefreshTimer;
}

uint32_t EnergyModule::GetMaxEnergy() const {
  uint32_t max = settings_->MaxEnergy;
  // A negative modifier lowers the maximum through unsigned wraparound: 10 plus -3 gives 7.
  for (const auto& modifier : modifiers_.Get()) max += static_cast<uint32_t>(modifier->MaxEnergyModifier());
  return max;
}

uint32_t EnergyModule::GetCurrentEnergy() const {
  const uint32_t stored = State().CurrentEnergy;
  const uint32_t max = GetMaxEnergy();
  // Stored energy can exceed the maximum when a bonus goes away; reads then give the maximum, and
  // NeedTick sees the difference.
  if (stored >= max) return max;
  const int64_t start = State().StartEnergyRefreshTime.Value;
  const int64_t period = Period();
  const int64_t now = Now();
  if (now < start + period) return stored;
  // Whole periods since the last write, counted one by one and capped a step above what can
  // be missing, so a period of 0 reads as the maximum.
  uint64_t k = 0;
  // Example: stored 3, maximum 10, period 1000 and 2500 ms elapsed stop at k = 2, giving 5.
  const uint64_t cap = static_cast<uint64_t>(max) + 1;
  while (k < cap && start + static_cast<int64_t>(k + 1) * period <= now) ++k;
  return static_cast<uint32_t>(std::min<uint64_t>(stored + k, max));
}

void EnergyModule::ChangeCurrentEnergyValue(uint32_t value) {
  State().StartEnergyRefreshTime = Now();
  State().CurrentEnergy = value;
  events_->PushEvent(ChangeCurrentEnergyEvent{});
}

bool EnergyModule::SpendEnergy(uint32_t energy) {
  if (energy == 0) return true;
  // Banks the regenerated energy first, so the check and the subtraction below can work on the
  // stored value.
  ChangeCurrentEnergyValue(GetCurrentEnergy());
  if (State().CurrentEnergy < energy) return false;
  events_->PushEvent(SpendEnergyEvent{static_cast<float>(energy)});
  ChangeCurrentEnergyValue(State().CurrentEnergy - energy);
  return true;
}

void EnergyModule::AddEnergy(uint32_t amount) {
  const uint32_t current = GetCurrentEnergy();
  // Compares against the remaining room because the sum itself could already have wrapped.
  const uint32_t sum = amount > std::numeric_limits<uint32_t>::max() - current ? std::numeric_limits<uint32_t>::max()
                                                                               : amount + current;
  ChangeCurrentEnergyValue(std::min(sum, GetMaxEnergy()));
}

bool EnergyModule::CanSpendForFullRecovery() const {
  return money_->GetMoneyAmount() >= static_cast<int64_t>(settings_->FullEnergyRecoveryCost);
}

bool EnergyModule::TryRecoverToMaximum() {
  const uint32_t cost = settings_->FullEnergyRecoveryCost;
  if (!money_->SpendMoney(cost)) return false;
  // Adding a whole maximum fills up from any level, as AddEnergy trims the excess.
  AddEnergy(GetMaxEnergy());
  events_->PushEvent(EnergyRecoveryByImperialsEvent{cost});
  return true;
}

bool EnergyModule::MaxAdRecoveryPoints() const {
  // At least, not equal, so a stock above a lowered setting also counts as full.
  return State().AvailableAdRecoveryPoints >= settings_->DefaultAdRecoveryPointsCount;
}

void EnergyModule::AddEnergyByAd() {
  Energy& s = State();
  if (s.AvailableAdRecoveryPoints < 1) return;
  const bool wasFull = s.AvailableAdRecoveryPoints == settings_->DefaultAdRecoveryPointsCount;
  AddEnergy(settings_->AdRewardEnergyAmount);
  s.AvailableAdRecoveryPoints -= 1;
  // Only the first point taken from a full stock starts the timer; later uses leave the running
  // one alone.
  if (wasFull) s.LastAddAdRecoveryPoint = Now();
  // Qualified because inside this method the plain name means the method, not the event.
  events_->PushEvent(cairn::AddEnergyByAd{});
}

SharedLogicTimeStamp EnergyModule::GetRefreshTimeForAdRecoveryPoint() const {
  return State().LastAddAdRecoveryPoint.Value + _adRecoveryPointRefreshTimer;
}

SharedLogicTimeStamp EnergyModule::GetTimeToRefreshAdRecoveryPoint() const {
  return GetRefreshTimeForAdRecoveryPoint().Value - Now();
}

void EnergyModule::CheckAndRefreshAdRecoveryPoints() {
  Energy& s = State();
  while (!MaxAdRecoveryPoints() && Now() >= GetRefreshTimeForAdRecoveryPoint().Value) {
    s.AvailableAdRecoveryPoints += 1;
    // Moves on by one period instead of to now, so the remainder counts: start 0, period 100 and
    // now 250 give two points and leave the start at 200.
    s.LastAddAdRecoveryPoint = s.LastAddAdRecoveryPoint.Value + _adRecoveryPointRefreshTimer;
  }
}

SharedLogicTimeStamp EnergyModule::GetTimeTillNextEnergy() const {
  const int64_t period = Period();
  if (period == 0) return 0;
  return period - (Now() - State().StartEnergyRefreshTime.Value) % period;
}

SharedLogicTimeStamp EnergyModule::GetTimeToRefreshAllEnergy() const {
  const int64_t period = Period();
  if (period == 0) return 0;
  const int64_t missing = static_cast<int64_t>(GetMaxEnergy()) - static_cast<int64_t>(GetCurrentEnergy());
  // The missing points already exclude the regenerated ones, so only the part of the running
  // period is subtracted: 5 missing, period 1000, 2500 elapsed gives 4500.
  return period * missing - (Now() - State().StartEnergyRefreshTime.Value) % period;
}

CAIRN_STATE_TYPE_ENTRY(Energy);

}  // namespace cairn
