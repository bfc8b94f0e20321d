#pragma once
// Premium: a time-limited status of the player, activated by buying a premium entry (through the
// store's purchase grant, or for coins or free through PurchaseInternal) or by taking a premium
// item out of the mail. Activations add up: one while premium runs extends it. While active the
// auto-move speed gets its bonus, the active banner replaces the inactive one and an experience
// boost may run; the end of a period is processed once, by the tick.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/shop_defs.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class BannersModule;
class ExpBoostModule;
class MoneyModule;

struct PremiumModuleState final : ModuleState<PremiumModuleState> {
  SharedLogicTimeStamp EndTimeStamp;        // end of the current or last period
  SharedLogicTimeStamp LastStartTimeStamp;  // start of the current or last uninterrupted period
  bool DeactivationPassed = false;          // the end of the last period was processed
  SharedLogicTimeStamp LastWindowShowTimeStamp;

  CAIRN_RECORD(PremiumModuleState, "CommonModules.PremiumModuleState", Class, (0, EndTimeStamp),
               (1, LastStartTimeStamp), (2, DeactivationPassed), (3, LastWindowShowTimeStamp));
};

// A premium entry was bought, before its activation.
struct PremiumPurchaseEvent {
  PremiumShopResource PremiumResource;
  CAIRN_EVENT(PremiumPurchaseEvent, "CommonModules");
};

// After an activation's state was written; StateChanged: premium was not active before.
class PremiumModule final : public SerializableModuleBase<PremiumModuleState>,
                            public ITickable,
                            public IStatsModifierModule,
                            public ISessionStartHandler,
                            public IPremiumStatus {
 public:
  static constexpr int64_t kDayMs = 86'400'000;

  CAIRN_MODULE(PremiumModule, "CommonModules.PremiumModule");
  using CairnInterfaces = di::Interfaces<ITickable, IStatsModifierModule, ISessionStartHandler, IPremiumStatus>;
  using CairnInject = di::Inject<std::shared_ptr<PremiumModuleState>, EventManager&, SharedLogicTime&,
                                 const IDefinitions&, MoneyModule&, di::LazyDependency<ExpBoostModule>,
                                 di::LazyDependency<IExperienceModule>,
                                 di::LazyDependency<BannersModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(RegisterShow), CAIRN_COMMAND(PurchaseInternal));

  PremiumModule(std::shared_ptr<PremiumModuleState> state, EventManager& events, SharedLogicTime& time,
                const IDefinitions& definitions, MoneyModule& money, di::LazyDependency<ExpBoostModule> boosts,
                di::LazyDependency<IExperienceModule> experience,
                di::LazyDependency<BannersModule> banners);

  // Commands.
  void RegisterShow();
  // Buys a premium entry sold for coins (or free) and answers whether it was granted; refused
  // with nothing changed for an empty id, an id that is not a premium entry, an entry that is not
  // offerable (below), or coins that do not cover the price.
  bool PurchaseInternal(const std::string& id);

  // For other modules, inside their commands.
  // Announces the purchase and activates the entry's kind; false for no entry.
  bool ProcessPurchase(const PremiumShopResource* shopRes);
  // Starts or extends premium by the kind's days. Throws for an id that names no premium kind
  // (before anything changes) and for a kind whose boost id names no record (after the state
  // and the activate event).
  void Activate(const std::string& premiumId);
  SharedLogicTimeStamp GetStartTimeStamp() const { return State().LastStartTimeStamp; }
  SharedLogicTimeStamp GetEndTimeStamp() const { return State().EndTimeStamp; }

  // Direct reads.
  bool IsActive() const override;
  bool WasActive() const;
  // Whether PurchaseInternal may grant the entry: it is sold inside the game (for coins or free),
  // and a free entry only to a player who never had premium: the free trial is taken once, and a
  // save that took it keeps it taken (its period stays recorded).
  bool IsOfferable(const PremiumShopResource& entry) const;
  // The player's level reaches the constants' and the cooldown since the last offer passed,
  // compared in single precision like the window's own timer.
  bool CanShowWindow() const;
  // Milliseconds to the end while active, else 0.
  int64_t GetTimeToDeactivate() const;
  bool NeedToDeactivate() const;

  // ITickable, IStatsModifierModule, ISessionStartHandler.
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override { return NeedToDeactivate(); }
  void Tick() override;
  const StatBonusMap& Bonuses() const override { return _statsBonuses; }
  void HandleSessionStart() override { ProcessPremiumImpact(); }

 private:
  SharedLogicTimeStamp Now() const { return time_->GetTimeStamp(); }
  void ProcessPremiumTypeImpact(const PremiumTypeItem& premium);
  // Banners, then bonuses, to the current status.
  void ProcessPremiumImpact();

  EventManager* events_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  MoneyModule* money_;
  di::LazyDependency<ExpBoostModule> boosts_;
  di::LazyDependency<IExperienceModule> experience_;
  di::LazyDependency<BannersModule> banners_;
  StatBonusMap _statsBonuses;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PremiumModuleState);

}  // namespace cairn
