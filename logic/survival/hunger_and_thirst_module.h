#pragma once
// Hunger and thirst: two needs from 0 (empty) to 100 (full). While the player is alive on an
// island each drops by a step whenever its timer (lengthened by home decorations) has run out;
// while one is empty the player takes a starvation hit at a fixed interval. Food and drink raise
// them through the temporary-stat routing. A drop restarts its timer at the moment of the drop,
// so time away from islands is not caught up. A value may go below 0 (a step larger than what
// is left); it is then empty, and the next gain starts from there.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "logic/common/module_lists.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/player_health_access.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class HungerAndThirstDefinition : public ISingleDefinition {
 public:
  int32_t HungerTimerSeconds = 0;  // between two drops, before the modifiers
  int32_t ThirstTimerSeconds = 0;
  int32_t HungerReducePerTick = 0;
  int32_t ThirstReducePerTick = 0;
  float HungerDamage = 0;  // per starvation hit
  float ThirstDamage = 0;
  int32_t DamageTimerSeconds = 0;  // the least time between two starvation hits
  float CriticalValue = 0;         // normalized thresholds of the alerts
  float VeryCriticalValue = 0;
  float OverCriticalValue = 0;

  CAIRN_DEFINITION(HungerAndThirstDefinition, "CommonModules.HungerAndThirstDefinition",
                   (hungerTimerSeconds, HungerTimerSeconds), (thirstTimerSeconds, ThirstTimerSeconds),
                   (hungerReducePerTick, HungerReducePerTick), (thirstReducePerTick, ThirstReducePerTick),
                   (hungerDamage, HungerDamage), (thirstDamage, ThirstDamage),
                   (damageTimerSeconds, DamageTimerSeconds), (criticalValue, CriticalValue),
                   (veryCriticalValue, VeryCriticalValue), (overCriticalValue, OverCriticalValue))
};

// Seconds added to the hunger and thirst timers (the home decorations).
class IHungerAndThirstTimeModifier {
 public:
  virtual ~IHungerAndThirstTimeModifier() = default;
  virtual float HungerTimeModifier() const = 0;
  virtual float ThirstTimeModifier() const = 0;
};

struct HungerAndThirstState final : ModuleState<HungerAndThirstState> {
  int32_t Hunger = 100;
  int32_t Thirst = 100;
  SharedLogicTimeStamp LastThirstTick;
  SharedLogicTimeStamp LastHungerTick;
  SharedLogicTimeStamp LastDamageTick;
  bool IsDirty = false;  // in no form; nothing reads or writes it

  float NormalizedHunger() const { return static_cast<float>(Hunger) / 100.0f; }
  float NormalizedThirst() const { return static_cast<float>(Thirst) / 100.0f; }

  CAIRN_RECORD(HungerAndThirstState, "CommonModules.HungerAndThirstState", Class, (0, Hunger), (1, Thirst),
               (2, LastThirstTick), (3, LastHungerTick), (4, LastDamageTick));
};

using IReadOnlyThirstAndHungerState = const HungerAndThirstState;

class HungerAndThirstModule final : public SerializableModuleBase<HungerAndThirstState>,
                                    public ITickable,
                                    public ITemporaryStatHolder {
 public:
  static constexpr const char* HungerReason = "HUNGER";
  static constexpr const char* ThirstReason = "THIRST";
  static constexpr int32_t MaxHunger = 100;
  static constexpr int32_t MaxThirst = 100;

  enum class StatState : int32_t { Normal = 0, Critical = 1, VeryCritical = 2, OverCritical = 3 };

  struct HungerChangeEvent {
    float NormalizedHunger = 0;
    float OldNormalizedHunger = 0;
    CAIRN_EVENT(HungerChangeEvent, "CommonModules", HungerAndThirstModule);
  };
  struct ThirstChangeEvent {
    float NormalizedThirst = 0;
    float OldNormalizedThirst = 0;
    CAIRN_EVENT(ThirstChangeEvent, "CommonModules", HungerAndThirstModule);
  };
  // The definition's damage of one starvation hit.
  struct DamageReceiveByThirstOrHunger {
    float DamageAmount = 0;
    CAIRN_EVENT(DamageReceiveByThirstOrHunger, "CommonModules", HungerAndThirstModule);
  };

  CAIRN_MODULE(HungerAndThirstModule, "CommonModules.HungerAndThirstModule");
  using CairnInterfaces = di::Interfaces<ITickable, ITemporaryStatHolder>;
  using CairnInject = di::Inject<std::shared_ptr<HungerAndThirstState>, SharedLogicTime&, const IDefinitions&,
                                 EventManager&, Logger<HungerAndThirstModule>, di::LazyDependency<NoTemporaryStatsResolver>,
                                 di::LazyDependency<IPlayerHealth>, di::IServiceProvider&>;

  HungerAndThirstModule(std::shared_ptr<HungerAndThirstState> state, SharedLogicTime& time,
                        const IDefinitions& definitions, EventManager& events, Logger<HungerAndThirstModule> logger,
                        di::LazyDependency<NoTemporaryStatsResolver> stats,
                        di::LazyDependency<IPlayerHealth> damage, di::IServiceProvider& services);

  // Direct reads.
  float GetNormalizedHunger() const { return State().NormalizedHunger(); }
  float GetNormalizedThirst() const { return State().NormalizedThirst(); }
  StatState GetHungerState() const { return GetState(GetNormalizedHunger()); }
  StatState GetThirstState() const { return GetState(GetNormalizedThirst()); }
  StatState GetState(float normalizedValue) const;
  IReadOnlyThirstAndHungerState& GetStateData() const { return State(); }

  // ITickable: on islands, with the player alive.
  cairn::TickMode TickMode() const override { return cairn::TickMode::OnlyLocations; }
  bool NeedFroPlayerAliveOnScene() const override { return true; }
  bool NeedTick() const override;
  void Tick() override;

  // ITemporaryStatHolder of Hunger and Thirst; another stat is an argument-out-of-range error.
  const List<Stats>& StatTypes() const override { return statTypes_; }
  float Value(Stats stat) const override;
  void ChangeStat(Stats stat, float amount) override;
  void Reset() override;

 private:
  const HungerAndThirstDefinition& Def() const { return definitions_->Get<HungerAndThirstDefinition>(); }
  double Elapsed(SharedLogicTimeStamp since) const;
  bool NeedReduceHunger() const;
  bool NeedReduceThirst() const;
  bool DamageTimeOver() const;
  bool NeedDamageHunger() const { return State().Hunger < 1 && DamageTimeOver(); }
  bool NeedDamageThirst() const { return State().Thirst < 1 && DamageTimeOver(); }
  void Hit(float damage, const char* reason);
  float MaxOf(Stats stat) const;

  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<HungerAndThirstModule> logger_;
  di::LazyDependency<NoTemporaryStatsResolver> stats_;
  di::LazyDependency<IPlayerHealth> damage_;
  LazyServices<IHungerAndThirstTimeModifier> modifiers_;
  List<Stats> statTypes_{Stats::Hunger, Stats::Thirst};
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(HungerAndThirstState);

}  // namespace cairn
