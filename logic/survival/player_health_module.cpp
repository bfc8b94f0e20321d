/*
 * Changes the player's health and raises the events that go with it. Healing and the tick clamp
 * the value and go through ChangeCurrentHealthValue, which raises the changed event.
 * PlayerDamageReceiveModule writes through SetHealth, which does neither, so it raises the event
 * and checks for death itself. Two maxima are in use: stats_ gives the one for clamping and
 * fractions, computed_ the one for a new game, a refill and regeneration at home.
 */
#include "logic/survival/player_health_module.h"

#include "core/di/service_collection_extensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "core/logic/commands_history_module.h"
#include "core/random/argument_errors.h"
#include "logic/survival/experience_module.h"

namespace cairn {
namespace {

// The shortest text that reads back as the same double takes at most 24 characters, so the buffer
// cannot run out.
std::string Shortest(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

[[noreturn]] void NotHealth(Stats stat) {
  const auto name = EnumName(stat);
  // A value without a name is shown as its number.
  const std::string text = name ? std::string(*name) : std::to_string(static_cast<unsigned>(stat));
  throw ArgumentOutOfRangeError(text, "the health module owns only the stat Health");
}

// Below min gives min, else above max gives max: a maximum under 0 still gives 0 or less.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

std::shared_ptr<PlayerHealthState> PlayerHealthStateBuilder::GetDefaultState() {
  auto state = std::make_shared<PlayerHealthState>();
  // Left at the field's default of 0, a new player would count as dead.
  state->Health = stats_->GetStatValue(Stats::MaxHealth);
  return state;
}

PlayerHealthModule::PlayerHealthModule(std::shared_ptr<PlayerHealthState> state, PlayerStatModule& stats,
                                       EventManager& events, NoTemporaryStatsResolver& computed,
                                       di::LazyDependency<ITravelState> travel,
                                       Logger<PlayerHealthModule> logger, CommandsHistoryModule& history,
                                       SharedLogicTime& time, di::LazyDependency<IDecorAbilities> decor)
    : SerializableModuleBase(std::move(state)),
      stats_(&stats),
      events_(&events),
      computed_(&computed),
      travel_(std::move(travel)),
      logger_(std::move(logger)),
      history_(&history),
      time_(&time),
      decor_(std::move(decor)) {
  // Not saved, so it starts from the present maximum; otherwise the first NeedTick would see a
  // change from 0.
  _lastMaxHealth = MaxHealth();
  events_->SubscribeTo(BindEventHandler<&PlayerHealthModule::OnLevelUp>(this));
}

float PlayerHealthModule::MaxHealth() const { return stats_->GetStatValue(Stats::MaxHealth); }

float PlayerHealthModule::GetNormalizedHealth() const { return State().Health / MaxHealth(); }

void PlayerHealthModule::ChangeCurrentHealthValue(float value) {
  // Measured against the maximum of the last change, before both values are overwritten. With
  // health 50 and a maximum that went from 100 to 200, the event reports 0.5 to 0.25.
  const float old = State().Health / _lastMaxHealth;
  State().Health = value;
  _lastMaxHealth = MaxHealth();
  events_->PushEvent(PlayerStatsHealthChangedEvent{old, GetNormalizedHealth()});
}

void PlayerHealthModule::ChangeHealth(float amount) {
  // Health already above the maximum is brought down to it here, even by a heal.
  ChangeCurrentHealthValue(Clamp(State().Health + amount, 0.0f, MaxHealth()));
  // At 95 of 100, a heal of 10 restores 5, but the event says 10.
  if (amount > 0) events_->PushEvent(PlayerHealEvent{amount});
}

void PlayerHealthModule::Reset() {
  const float old = GetNormalizedHealth();
  State().Health = computed_->GetStatValue(Stats::MaxHealth);
  // The new fraction is given as 1 because the health was just set to the computed maximum; it is
  // not measured against MaxHealth().
  events_->PushEvent(PlayerStatsHealthChangedEvent{old, 1.0f});
  events_->PushEvent(ResetPlayerStatsEvent{});
}

float PlayerHealthModule::Value(Stats stat) const {
  if (stat != Stats::Health) NotHealth(stat);
  return State().Health;
}

void PlayerHealthModule::ChangeStat(Stats stat, float amount) {
  if (stat != Stats::Health) NotHealth(stat);
  ChangeHealth(amount);
}

bool PlayerHealthModule::NeedTick() const {
  const float max = MaxHealth();
  // The last test also fires when the health is in range, so that listeners learn the new
  // fraction. Changes of up to 0.1 are ignored but add up, as _lastMaxHealth stays put until the
  // next change goes through.
  return State().Health < 0 || State().Health > max || std::fabs(_lastMaxHealth - max) > 0.1f;
}

// The health is not scaled with the maximum: 80 of 100 becomes 80 of 110. Storing the new maximum
// is what makes NeedTick false again.
void PlayerHealthModule::Tick() { ChangeCurrentHealthValue(Clamp(State().Health, 0.0f, MaxHealth())); }

void PlayerHealthModule::HandleSessionStart() {
  if (State().Health <= 0) {
    Reset();
    return;
  }
  IDecorAbilities* decor = decor_.Value();
  if (decor == nullptr) return;
  // Runs for any living player once decorations are available, before the checks on the effect and
  // the location.
  decor->FullRegen();
  if (!decor->HasActiveEffect(RegenerationHomeType)) return;
  const float max = computed_->GetStatValue(Stats::MaxHealth);
  // Also protects health above the maximum, which the std::min below would otherwise cut down.
  if (State().Health / max >= 1.0f) return;
  // Time stamps are in milliseconds; 60000 of them make a minute.
  const double minutes =
      static_cast<double>(time_->GetTimeStamp().Value - history_->Data().LastCommandTimeStamp.Value) / 60000.0;
  const ITravelState* travel = travel_.Value();
  if (travel == nullptr || travel->GetToTravel() != "home_location") return;
  // 30 minutes with a maximum of 200 give 30 * 0.01 * 200 = 60, so 50 health becomes 110. The
  // value is then written directly, without a changed event.
  const double regen = minutes * static_cast<double>(RegenPerMinute) * static_cast<double>(max);
  LogInformation(logger_.Get(), "Regen hp after offline " + Shortest(minutes) + " " + Shortest(regen));
  State().Health = static_cast<float>(std::min(static_cast<double>(max), static_cast<double>(State().Health) + regen));
}

void PlayerDamageReceiveModule::CheckDeath(bool wasAlive, const std::string& key) {
  if (health_->GetHealth() > 0) return;
  // Drops the overkill: 10 health less a hit of 25 is -15, stored as 0.
  health_->SetHealth(0);
  if (wasAlive) events_->PushEvent(PlayerStatsDieEvent{key});
}

bool PlayerDamageReceiveModule::ProceedDamage(Damage damage, bool isBuff) {
  // Runs first, so the receive event and the sum below see the damage as the pre-processors left
  // it.
  pre_->PreProcessDamage(damage);
  events_->PushEvent(PlayerDamageReceiveEvent{damage, isBuff});
  // Read before the subtraction; CheckDeath could not tell afterwards whether this hit did the
  // killing.
  const bool wasAlive = health_->GetHealth() > 0;
  const float old = health_->GetNormalizedHealth();
  float sum = damage.PhysicalDamage + damage.ElementalDamage;
  sum = sum + damage.PierceDamage;
  sum = sum + damage.PoisonDamage;
  sum = sum + damage.BleedingDamage;
  health_->SetHealth(health_->GetHealth() - sum);
  events_->PushEvent(PlayerStatsHealthChangedEvent{old, health_->GetNormalizedHealth()});
  // CheckDeath reads the health afresh, so whatever a post-processor does to it still counts.
  post_->PostProcessDamage(damage);
  CheckDeath(wasAlive, damage.Source.value_or(std::string()));
  // IsMiss decides only the result; the steps above are the same for a miss.
  return !damage.IsMiss;
}

void PlayerDamageReceiveModule::ProceedCrystalDamage(float damage, std::string key) {
  // A NaN would fail every comparison below, the death check included, and stay in the saved
  // health.
  if (!std::isfinite(damage)) {
    LogError(logger_.Get(), "refused a damage amount that is not finite from " + key);
    return;
  }
  const float health = health_->GetHealth();
  if (health <= 0) return;
  const float old = health_->GetNormalizedHealth();
  // A negative damage heals: at 90 of 100, -20 gives 110, cut to 100. At 120 of 100 the limit is
  // 120, so the health stays there.
  float changed = health - damage;
  // Healing stops at the maximum; it never lowers a health that a lost bonus left above it.
  if (damage < 0) changed = std::min(changed, std::max(health, health_->MaxHealthValue()));
  health_->SetHealth(changed);
  events_->PushEvent(PlayerStatsHealthChangedEvent{old, health_->GetNormalizedHealth()});
  // Always alive before this point, since a dead player returned above.
  CheckDeath(true, key);
}

// Registered under IPlayerHealth as well, so other modules can take the interface without
// depending on the two health modules.
void PlayerHealthAccessInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<PlayerHealthAccess>(services);
}

CAIRN_STATE_TYPE_ENTRY(PlayerHealthState);

}  // namespace cairn
