#pragma once
// Stamina and the stat ticks of consumables.
//
// PlayerStaminaModule owns the player's stamina, kept within 0 and the computed maximum; it is
// refilled on every level-up, on a reset and at a session start of a dead player, and a session
// start otherwise adds what the player would have regained while the game was closed (by logic
// time since the last command: 1 % of the maximum a minute at home, half that elsewhere).
//
// StatsTickModule spreads a used consumable over time: each stat the consumable restores gets a
// queued tick of so many steps, and each tick pass applies one step of every queued tick
// through the temporary-stat routing. A reset of any temporary stat (every level-up's stamina
// refill included) and a death drop every pending tick.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "logic/items/item_ability_sources.h"
#include "logic/survival/consumables.h"
#include "logic/survival/heard_events.h"
#include "logic/common/module_lists.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/player_health_access.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class GlobalMapTravelModule;

struct PlayerStaminaState final : ModuleState<PlayerStaminaState> {
  float Stamina = 0;
  bool IsDirty = false;  // in no form; never set

  CAIRN_RECORD(PlayerStaminaState, "CommonModules.PlayerStaminaState", Class, (0, Stamina));
};

// A new game starts with the computed maximum.
class PlayerStaminaStateBuilder final : public StateBuilder<PlayerStaminaState> {
 public:
  using CairnInject = di::Inject<di::LazyDependency<NoTemporaryStatsResolver>>;
  explicit PlayerStaminaStateBuilder(di::LazyDependency<NoTemporaryStatsResolver> stats) : stats_(std::move(stats)) {}

 protected:
  std::shared_ptr<PlayerStaminaState> GetDefaultState() override;

 private:
  di::LazyDependency<NoTemporaryStatsResolver> stats_;
};

struct PlayerStatsStaminaChangedEvent {
  float OldNormalizedStamina = 0;
  float NormalizedStamina = 0;
  CAIRN_EVENT(PlayerStatsStaminaChangedEvent, "CommonModules");
};

// A stamina change by a positive amount, with the amount asked for.
struct PlayerStaminaAddEvent {
  float Value = 0;
  CAIRN_EVENT(PlayerStaminaAddEvent, "CommonModules");
};

class PlayerStaminaModule final : public SerializableModuleBase<PlayerStaminaState>,
                                  public ISessionStartHandler,
                                  public ITemporaryStatHolder {
 public:
  CAIRN_MODULE(PlayerStaminaModule, "CommonModules.PlayerStaminaModule");
  using CairnStateBuilder = PlayerStaminaStateBuilder;
  using CairnInterfaces = di::Interfaces<ISessionStartHandler, ITemporaryStatHolder>;
  using CairnInject =
      di::Inject<std::shared_ptr<PlayerStaminaState>, di::LazyDependency<NoTemporaryStatsResolver>, EventManager&,
                 di::LazyDependency<IPlayerHealth>, SharedLogicTime&, const IDefinitions&,
                 di::LazyDependency<GlobalMapTravelModule>, CommandsHistoryModule&,
                 Logger<PlayerStaminaModule>>;

  PlayerStaminaModule(std::shared_ptr<PlayerStaminaState> state, di::LazyDependency<NoTemporaryStatsResolver> stats,
                      EventManager& events, di::LazyDependency<IPlayerHealth> health,
                      SharedLogicTime& time, const IDefinitions& definitions,
                      di::LazyDependency<GlobalMapTravelModule> travel, CommandsHistoryModule& history,
                      Logger<PlayerStaminaModule> logger);

  // Direct read: stamina over the computed maximum; 0 while the maximum is 0 or less.
  float GetNormalizedStamina() const;
  void ChangeStamina(float amount);
  void Reset() override;
  void ProcessOfflineRegenStamina();

  void HandleSessionStart() override;
  const List<Stats>& StatTypes() const override { return statTypes_; }
  // Another stat than Stamina is an argument-out-of-range error.
  float Value(Stats stat) const override;
  // Other stats are ignored.
  void ChangeStat(Stats stat, float amount) override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  float MaxStamina() const;
  void OnLevelUp(const LevelUpEvent&) { Reset(); }

  di::LazyDependency<NoTemporaryStatsResolver> stats_;
  EventManager* events_;
  di::LazyDependency<IPlayerHealth> health_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  di::LazyDependency<GlobalMapTravelModule> travel_;
  CommandsHistoryModule* history_;
  Logger<PlayerStaminaModule> logger_;
  List<Stats> statTypes_{Stats::Stamina};
  Lifetime lifetime_;  // last: it ends before the other members go
};

struct StatValueTick {
  int32_t Ticks = 0;     // steps left
  float ValueDelta = 0;  // added at each step

  bool IsEmpty() const { return Ticks < 1; }

  CAIRN_RECORD(StatValueTick, "CommonModules.StatValueTick", Class, (0, Ticks), (1, ValueDelta));
};

struct StatTickModuleState final : ModuleState<StatTickModuleState> {
  // Pending ticks per stat, in the order they were queued; an emptied list may stay.
  Dictionary<Stats, List<StatValueTick>> Ticks;

  CAIRN_RECORD(StatTickModuleState, "CommonModules.StatTickModuleState", Class, (0, Ticks));
};

class StatsTickModule final : public SerializableModuleBase<StatTickModuleState> {
 public:
  CAIRN_MODULE(StatsTickModule, "CommonModules.StatsTickModule");
  using CairnInject = di::Inject<std::shared_ptr<StatTickModuleState>, EventManager&,
                                 di::LazyDependency<TemporaryStatsResolver>, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessTicks));

  StatsTickModule(std::shared_ptr<StatTickModuleState> state, EventManager& events,
                  di::LazyDependency<TemporaryStatsResolver> stats, di::IServiceProvider& services);

  // Queues the consumable's ticks (health, stamina, thirst, hunger; each with ticks above 0).
  // Called by item use inside its command.
  void ProcessConsumableUse(const Consumables& consumable);
  bool NeedTick() const;
  // Command: one step of every queued tick, stat by stat.
  void ProcessTicks();

  // Health per step: floor((Abs + (1 + Pct) * Health) / HealthTicks) in single precision, with
  // the health bonuses of the consumable modifiers that apply by tags.
  StatValueTick GetHealthTick(const Consumables& consumable) const;
  void AddTick(StatValueTick tick, Stats stat);
  // Drops every pending tick.
  void Reset() { State().Ticks.Clear(); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnReset(const ResetPlayerStatsEvent&) { Reset(); }
  void OnDie(const PlayerStatsDieEvent&) { Reset(); }

  [[maybe_unused]] EventManager* events_;
  di::LazyDependency<TemporaryStatsResolver> stats_;
  LazyServices<IConsumablesModifier> modifiers_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PlayerStaminaState);
CAIRN_EXTERN_STATE_TYPE_ENTRY(StatTickModuleState);

}  // namespace cairn
