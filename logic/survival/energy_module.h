#pragma once
// Energy: what the player spends to run on the global map. It refills by one point per refresh
// period (shorter with premium) up to a maximum that home decorations raise. The state keeps the
// energy of the last write and the moment of it; every read computes the energy regained since
// from the logic time, so energy refills while the game is closed, and every write (a spend, an
// add, the tick on the global map) restarts the period from the moment of the write.
//
// Advert refills are limited by a stock of recovery points that come back one at a time on their
// own timer, started by the first point used.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/money_module.h"
#include "logic/survival/globals.h"
#include "logic/common/module_lists.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class EnergyModuleSettings : public ISingleDefinition {
 public:
  int32_t DefaultAdRecoveryPointsCount = 0;  // size of the advert recovery point stock
  uint32_t MaxEnergy = 0;                    // before the decorations' bonuses
  uint32_t EnergyRefreshTimer = 0;           // ms per regenerated point
  uint32_t EnergyRefreshTimerPremium = 0;    // ms per point while premium is active
  int64_t AdRecoveryPointRefreshTimer = 0;   // ms to restore one recovery point
  uint32_t AdRewardEnergyAmount = 0;
  uint32_t FullEnergyRecoveryCost = 0;  // coins

  CAIRN_DEFINITION(EnergyModuleSettings, "CommonModules.EnergyModuleSettings",
                   (defaultAdRecoveryPointsCount, DefaultAdRecoveryPointsCount), (maxEnergy, MaxEnergy),
                   (energyRefreshTimer, EnergyRefreshTimer), (energyRefreshTimerPremium, EnergyRefreshTimerPremium),
                   (adRecoveryPointRefreshTimer, AdRecoveryPointRefreshTimer),
                   (adRewardEnergyAmount, AdRewardEnergyAmount), (fullEnergyRecoveryCost, FullEnergyRecoveryCost))
};

// A source of extra maximum energy (the home decorations).
class IEnergySettingsModifier {
 public:
  virtual ~IEnergySettingsModifier() = default;
  virtual int32_t MaxEnergyModifier() const = 0;
};

struct Energy final : ModuleState<Energy> {
  uint32_t CurrentEnergy = 0;                    // at the last write
  SharedLogicTimeStamp StartEnergyRefreshTime;   // the last write; regeneration counts from here
  int32_t AvailableAdRecoveryPoints = 0;
  SharedLogicTimeStamp LastAddAdRecoveryPoint;   // start of the current recovery-point timer

  CAIRN_RECORD(Energy, "CommonModules.Energy", Class, (0, CurrentEnergy), (1, StartEnergyRefreshTime),
               (2, AvailableAdRecoveryPoints), (3, LastAddAdRecoveryPoint));
};

// A new game starts full (the settings' maximum, without bonuses) with a full advert stock.
class EnergyStateBuilder final : public DefinitionsStateBuilder<Energy> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<Energy> GetDefaultState() override;
};

// Before a successful spend, with the amount.
struct SpendEnergyEvent {
  float Amount = 0;
  CAIRN_EVENT(SpendEnergyEvent, "CommonModules");
};

// After a refill bought with coins, with the price.
struct EnergyRecoveryByImperialsEvent {
  uint32_t Cost = 0;
  CAIRN_EVENT(EnergyRecoveryByImperialsEvent, "CommonModules");
};

class EnergyModule final : public SerializableModuleBase<Energy>, public ITickable {
 public:
  CAIRN_MODULE(EnergyModule, "CommonModules.EnergyModule");
  using CairnStateBuilder = EnergyStateBuilder;
  using CairnInterfaces = di::Interfaces<ITickable>;
  using CairnInject = di::Inject<std::shared_ptr<Energy>, EventManager&, SharedLogicTime&, Globals&, MoneyModule&,
                                 const IDefinitions&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TryRecoverToMaximum), CAIRN_COMMAND(SpendEnergy), CAIRN_COMMAND(AddEnergy),
                 CAIRN_COMMAND(CheckAndRefreshAdRecoveryPoints), CAIRN_COMMAND(AddEnergyByAd));

  EnergyModule(std::shared_ptr<Energy> state, EventManager& events, SharedLogicTime& time, Globals& globals,
               MoneyModule& money, const IDefinitions& definitions,
               di::IServiceProvider& services);

  // Commands.
  // Pays the full-refill price and fills the energy; false (nothing changed here) without the coins.
  bool TryRecoverToMaximum();
  // 0 is true at once. Otherwise writes the current energy first (also when the spend then
  // fails), then spends it when there is enough.
  bool SpendEnergy(uint32_t energy);
  // Adds up to the maximum. The sum saturates, so no amount can wrap round to little energy.
  void AddEnergy(uint32_t amount);
  // Gives one point back per elapsed recovery period while the stock is not full.
  void CheckAndRefreshAdRecoveryPoints();
  // Refills the advert amount for one recovery point; nothing without a point.
  void AddEnergyByAd();

  // ITickable: writes the regenerated energy, on the global map only.
  cairn::TickMode TickMode() const override { return cairn::TickMode::OnlyGlobalMap; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override { return GetCurrentEnergy() != State().CurrentEnergy; }
  void Tick() override { ChangeCurrentEnergyValue(GetCurrentEnergy()); }

  // Direct reads. The time queries answer 0 while the refresh period is 0 (every point is
  // there at once).
  uint32_t GetCurrentEnergy() const;
  uint32_t GetMaxEnergy() const;
  bool IsMaxEnergy() const { return GetCurrentEnergy() >= GetMaxEnergy(); }
  bool CanSpendForFullRecovery() const;
  bool HasAdRecoveryPoints() const { return State().AvailableAdRecoveryPoints > 0; }
  bool MaxAdRecoveryPoints() const;
  bool CanRefreshAdRecoveryPoint() const { return !MaxAdRecoveryPoints() && IsTimeToRefreshAdRecoveryPoint(); }
  bool IsTimeToRefreshAdRecoveryPoint() const { return Now() >= GetRefreshTimeForAdRecoveryPoint().Value; }
  SharedLogicTimeStamp GetTimeTillNextEnergy() const;
  SharedLogicTimeStamp GetTimeToRefreshAllEnergy() const;
  SharedLogicTimeStamp GetTimeToRefreshAdRecoveryPoint() const;
  SharedLogicTimeStamp GetRefreshTimeForAdRecoveryPoint() const;
  uint32_t GetFullRecoveryCost() const { return settings_->FullEnergyRecoveryCost; }
  uint32_t GetAdEnergyAmount() const { return settings_->AdRewardEnergyAmount; }
  int32_t GetAdRecoveryPoints() const { return State().AvailableAdRecoveryPoints; }

 private:
  int64_t Now() const { return time_->GetTimeStamp().Value; }
  // The refresh period in ms, premium read at every use.
  int64_t Period() const;
  void ChangeCurrentEnergyValue(uint32_t value);

  EventManager* events_;
  SharedLogicTime* time_;
  Globals* globals_;
  MoneyModule* money_;
  const EnergyModuleSettings* settings_;
  LazyServices<IEnergySettingsModifier> modifiers_;
  int64_t _adRecoveryPointRefreshTimer = 0;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(Energy);

}  // namespace cairn
