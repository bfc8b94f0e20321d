#pragma once
// The rewards that come with premium: immediate ones, paid each time premium is activated or
// extended, and regular ones, paid once per full period of their Timer days while premium runs,
// counted from midnight UTC of the day the current premium run started. Everything goes to the
// mail with source "PremiumReward". The module has no command: it acts inside the premium
// activation and deactivation (through their events) and in the tick.
//
// Periods are whole 64-bit milliseconds: due = (time - start) / (Timer days), and the tick is
// needed exactly when some reward has more periods due than paid, so the tick never runs
// without paying and never waits once a period has passed.

#include <cstdint>
#include <memory>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class Globals;
class PremiumModule;
class ItemsInitModule;
class PremiumReward;
struct PremiumActivateEvent;

using PremiumRewardCount = KeyValuePair<WithIdItemHashName, int32_t>;

struct PremiumRewardsState final : ModuleState<PremiumRewardsState> {
  SharedLogicTimeStamp StartTimeStamp;  // midnight UTC of the day the current premium run started
  List<PremiumRewardCount> Rewards;     // per regular reward: periods paid since StartTimeStamp
  CAIRN_RECORD(PremiumRewardsState, "CommonModules.PremiumRewardsState", Class, (0, StartTimeStamp), (1, Rewards));
};

// What one payment paid: per reward, its Count times the periods paid.
struct PremiumRewardsTakenEvent {
  List<PremiumRewardCount> Rewards;
  CAIRN_EVENT(PremiumRewardsTakenEvent, "CommonModules.PremiumRewardsModule");
};

class PremiumRewardsStateBuilder final : public DefinitionsStateBuilder<PremiumRewardsState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<PremiumRewardsState> GetDefaultState() override;
};

class PremiumRewardsModule final : public SerializableModuleBase<PremiumRewardsState>,
                                   public ITickable,
                                   public IDefinitionsChangeHandler {
 public:
  static constexpr int64_t kDay = 86'400'000;  // ms

  CAIRN_MODULE(PremiumRewardsModule, "CommonModules.PremiumRewardsModule.PremiumRewardsModule");
  using CairnStateBuilder = PremiumRewardsStateBuilder;
  using CairnInterfaces = di::Interfaces<ITickable, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<PremiumRewardsState>, EventManager&, const IDefinitions&,
                                 SharedLogicTime&, Globals&, PremiumModule&, ItemsInitModule&,
                                 di::LazyDependency<IExperienceModule>>;

  PremiumRewardsModule(std::shared_ptr<PremiumRewardsState> state, EventManager& events,
                       const IDefinitions& definitions, SharedLogicTime& time, Globals& globals,
                       PremiumModule& premium, ItemsInitModule& itemsInit,
                       di::LazyDependency<IExperienceModule> experience);

  // ITickable.
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override;

  // IDefinitionsChangeHandler: an entry for every regular reward, none for any other.
  void HandleDefsChange() override;

  // Midnight UTC of the day that holds the time (ms since 1970-01-01 UTC).
  static SharedLogicTimeStamp GetRewardStartTimeStamp(SharedLogicTimeStamp initial);

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  struct Available {
    int32_t Id = 0;
    int32_t Periods = 0;
  };

  // Whole periods of the reward from StartTimeStamp to the time.
  int64_t PeriodsDue(const PremiumReward& reward, int64_t toTime) const;
  void UpdateAvailableRewards(int64_t toTime);
  void ProcessRegularRewards();
  void ProcessImmediatelyRewards();
  void UpdateTakeTimes();
  void ProcessReward(const PremiumReward& reward, int32_t times);
  int32_t Level() const;
  void OnPremiumActivation(const PremiumActivateEvent& e);
  void OnPremiumDeactivation(const PremiumDeactivateEvent& e);

  EventManager* events_;
  const IDefinitions* definitions_;
  SharedLogicTime* time_;
  Globals* globals_;
  PremiumModule* premium_;
  ItemsInitModule* itemsInit_;
  di::LazyDependency<IExperienceModule> experience_;
  List<Available> _availableRewards;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PremiumRewardsState);

}  // namespace cairn
