#pragma once
// The player's health and the hits that lower it.
//
//   PlayerHealthModule         owns the saved health, keeps it in [0, MaxHealth] through its
//                              tick, refills it on every level gained, restores some at a session
//                              start after time spent at home; the owner of the temporary stat
//                              Health
//   PlayerDamageReceiveModule  applies enemy hits and plain amounts (starvation, damage and
//                              healing over time, home regeneration) and raises the death event
//   DamagePre/PostProcessorModule  extension points around a received hit (none registered)
//
// The death event is raised once, on the step that takes the health to 0: a further hit on a
// dead player changes nothing the death flow has not seen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "logic/common/module_lists.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/damage_events.h"
#include "logic/locations/travel_state.h"
#include "logic/survival/decor_abilities.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/player_health_access.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class CommandsHistoryModule;
class ExperienceModule;
struct LevelUpEvent;

struct PlayerHealthState final : ModuleState<PlayerHealthState> {
  float Health = 0;
  bool IsDirty = false;  // in no format; nothing reads it

  CAIRN_RECORD(PlayerHealthState, "CommonModules.PlayerHealthState", Class, (0, Health));
};

// A new game starts at the computed maximum of the first level. The maximum reads the level off
// the experience module, which the builder therefore takes itself: so the modules (and their
// states) come to be in the same order whether the game is new or loaded, and two cores, one
// copied from the other, write their states in the same order.
class PlayerHealthStateBuilder final : public StateBuilder<PlayerHealthState> {
 public:
  using CairnInject = di::Inject<NoTemporaryStatsResolver&, ExperienceModule&>;
  PlayerHealthStateBuilder(NoTemporaryStatsResolver& stats, ExperienceModule&) : stats_(&stats) {}

 protected:
  std::shared_ptr<PlayerHealthState> GetDefaultState() override;

 private:
  NoTemporaryStatsResolver* stats_;
};

struct PlayerStatsHealthChangedEvent {
  float OldNormalizedHealth = 0;
  float NormalizedHealth = 0;
  CAIRN_EVENT(PlayerStatsHealthChangedEvent, "CommonModules");
};
struct PlayerHealEvent {
  float Value = 0;
  CAIRN_EVENT(PlayerHealEvent, "CommonModules");
};
struct PlayerStatsDieEvent {
  std::string DeathCauseLocKey;
  CAIRN_EVENT(PlayerStatsDieEvent, "CommonModules");
};

class PlayerHealthModule final : public SerializableModuleBase<PlayerHealthState>,
                                 public ISessionStartHandler,
                                 public ITemporaryStatHolder,
                                 public ITickable {
 public:
  // The decoration effect that regenerates health at home.
  static constexpr int32_t RegenerationHomeType = 0;
  static constexpr float RegenPerMinute = 0.01f;

  CAIRN_MODULE(PlayerHealthModule, "CommonModules.PlayerHealthModule");
  using CairnStateBuilder = PlayerHealthStateBuilder;
  using CairnInterfaces = di::Interfaces<ISessionStartHandler, ITemporaryStatHolder, ITickable>;
  using CairnInject =
      di::Inject<std::shared_ptr<PlayerHealthState>, PlayerStatModule&, EventManager&, NoTemporaryStatsResolver&,
                 di::LazyDependency<ITravelState>, Logger<PlayerHealthModule>,
                 CommandsHistoryModule&, SharedLogicTime&, di::LazyDependency<IDecorAbilities>>;

  PlayerHealthModule(std::shared_ptr<PlayerHealthState> state, PlayerStatModule& stats, EventManager& events,
                     NoTemporaryStatsResolver& computed, di::LazyDependency<ITravelState> travel,
                     Logger<PlayerHealthModule> logger, CommandsHistoryModule& history, SharedLogicTime& time,
                     di::LazyDependency<IDecorAbilities> decor);

  // Direct reads.
  float GetHealth() const { return State().Health; }
  // Health over the current maximum.
  float GetNormalizedHealth() const;
  float MaxHealthValue() const { return MaxHealth(); }

  // For the damage module: the value as it is, no clamp, no event.
  void SetHealth(float value) { State().Health = value; }
  // Health + amount within [0, MaxHealth], with the changed event; a heal event of the requested
  // amount when it is positive. Raises no death.
  void ChangeHealth(float amount);
  // Back to the computed maximum, with the changed and reset events.
  void Reset() override;

  // ITemporaryStatHolder: Health only; any other stat is an ArgumentOutOfRangeError.
  const List<Stats>& StatTypes() const override { return statTypes_; }
  float Value(Stats stat) const override;
  void ChangeStat(Stats stat, float amount) override;

  // ITickable: aligns the health with a changed maximum.
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return true; }
  bool NeedTick() const override;
  void Tick() override;

  // ISessionStartHandler: a dead player is refilled; a living one at home regains one per cent of
  // the maximum per minute since the last command, with a regenerating decoration.
  void HandleSessionStart() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  float MaxHealth() const;
  void ChangeCurrentHealthValue(float value);
  void OnLevelUp(const LevelUpEvent&) { Reset(); }

  PlayerStatModule* stats_;
  EventManager* events_;
  NoTemporaryStatsResolver* computed_;
  di::LazyDependency<ITravelState> travel_;
  Logger<PlayerHealthModule> logger_;
  CommandsHistoryModule* history_;
  SharedLogicTime* time_;
  di::LazyDependency<IDecorAbilities> decor_;
  float _lastMaxHealth = 0;
  List<Stats> statTypes_{Stats::Health};
  Lifetime lifetime_;  // last: it ends before the other members go
};

class IDamagePreProcessor {
 public:
  virtual ~IDamagePreProcessor() = default;
  virtual void PreProcessDamage(Damage& damage) = 0;
};

class IDamagePostProcessor {
 public:
  virtual ~IDamagePostProcessor() = default;
  virtual void PostProcessDamage(Damage& damage) = 0;
};

class DamagePreProcessorModule final : public ProcessorChainModule<IDamagePreProcessor> {
 public:
  CAIRN_MODULE(DamagePreProcessorModule, "CommonModules.DamagePreProcessorModule");
  using CairnInject = di::Inject<std::vector<IDamagePreProcessor*>>;
  using ProcessorChainModule::ProcessorChainModule;
  void PreProcessDamage(Damage& damage) const { Each(&IDamagePreProcessor::PreProcessDamage, damage); }
};

class DamagePostProcessorModule final : public ProcessorChainModule<IDamagePostProcessor> {
 public:
  CAIRN_MODULE(DamagePostProcessorModule, "CommonModules.DamagePostProcessorModule");
  using CairnInject = di::Inject<std::vector<IDamagePostProcessor*>>;
  using ProcessorChainModule::ProcessorChainModule;
  void PostProcessDamage(Damage& damage) const { Each(&IDamagePostProcessor::PostProcessDamage, damage); }
};

class PlayerDamageReceiveModule final : public ISharedModule {
 public:
  CAIRN_MODULE(PlayerDamageReceiveModule, "CommonModules.PlayerDamageReceiveModule");
  using CairnInject = di::Inject<DamagePreProcessorModule&, DamagePostProcessorModule&, EventManager&,
                                 PlayerHealthModule&, Logger<PlayerDamageReceiveModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProceedCrystalDamage), CAIRN_COMMAND(ProceedDamage));

  PlayerDamageReceiveModule(DamagePreProcessorModule& pre, DamagePostProcessorModule& post, EventManager& events,
                            PlayerHealthModule& health, Logger<PlayerDamageReceiveModule> logger)
      : pre_(&pre), post_(&post), events_(&events), health_(&health), logger_(std::move(logger)) {}

  // Commands. A plain amount (negative heals, up to MaxHealth); nothing on a dead player, and
  // nothing for an amount that is not finite.
  void ProceedCrystalDamage(float damage, std::string damageSourceNameKey);
  // A whole hit; true when it was no miss. Damage is taken unclamped, then the death check.
  bool ProceedDamage(Damage damageResult, bool isBuff);

 private:
  // At or below 0: the health is set to 0 and, when the player was alive before, the death event.
  void CheckDeath(bool wasAlive, const std::string& key);

  DamagePreProcessorModule* pre_;
  DamagePostProcessorModule* post_;
  EventManager* events_;
  PlayerHealthModule* health_;
  Logger<PlayerDamageReceiveModule> logger_;
};

// The health and received-damage modules under the interface the survival modules take: the
// stamina's session start reads the health, hunger and thirst hit through the damage module.
class PlayerHealthAccess final : public IPlayerHealth {
 public:
  using CairnInterfaces = di::Interfaces<IPlayerHealth>;
  using CairnInject = di::Inject<PlayerHealthModule&, PlayerDamageReceiveModule&>;
  PlayerHealthAccess(PlayerHealthModule& health, PlayerDamageReceiveModule& damage) : health_(&health), damage_(&damage) {}
  float GetHealth() const override { return health_->GetHealth(); }
  void ProceedCrystalDamage(float damage, const std::string& damageSourceNameKey) override {
    damage_->ProceedCrystalDamage(damage, damageSourceNameKey);
  }

 private:
  PlayerHealthModule* health_;
  PlayerDamageReceiveModule* damage_;
};

class PlayerHealthAccessInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PlayerHealthState);

}  // namespace cairn
