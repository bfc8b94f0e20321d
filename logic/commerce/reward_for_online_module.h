#pragma once
// Rewards for online time: every day a fresh set of one reward per slot, each unlocked once the
// online time of the period reaches its timer. The client counts the seconds, stores them now and
// then, and claims every unlocked reward at once; claimed rewards arrive by mail. The set is
// renewed at the daily renew moment: at the next session start, or at the next tick once every
// reward is taken.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/renew_by_time_module_helper.h"
#include "logic/commerce/trader_defs.h"
#include "logic/items/items_init_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

struct RewardForOnlineModuleState final : ModuleState<RewardForOnlineModuleState>, IRenewByTimeModuleState {
  SharedLogicTimeStamp StartMarathonTimeStamp;
  SharedLogicTimeStamp LastRenewTimeStamp;
  Dictionary<WithIdItemHashName, bool> CurrentRewards;  // reward of the period to taken
  float OnlineTime = 0;                                 // seconds counted in the period

  SharedLogicTimeStamp GetStartMarathonTimeStamp() const override { return StartMarathonTimeStamp; }
  void SetStartMarathonTimeStamp(SharedLogicTimeStamp value) override { StartMarathonTimeStamp = value; }
  SharedLogicTimeStamp GetLastRenewTimeStamp() const override { return LastRenewTimeStamp; }
  void SetLastRenewTimeStamp(SharedLogicTimeStamp value) override { LastRenewTimeStamp = value; }

  CAIRN_RECORD(RewardForOnlineModuleState, "CommonModules.RewardForOnlineModuleState", Class,
               (0, StartMarathonTimeStamp), (1, LastRenewTimeStamp), (2, CurrentRewards), (3, OnlineTime));
};

// A reward was mailed and marked taken.
struct TakeRewardForOnlineEvent {
  const RewardForOnline* Reward = nullptr;
  CAIRN_EVENT(TakeRewardForOnlineEvent, "CommonModules");
};

class RewardForOnlineModule final : public SerializableModuleBase<RewardForOnlineModuleState>,
                                    public ISessionStartHandler,
                                    public ITickable {
 public:
  static constexpr int32_t RewardSlotsCount = 6;
  static constexpr const char* kMailSource = "RewardForOnline";

  CAIRN_MODULE(RewardForOnlineModule, "CommonModules.RewardForOnlineModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler, ITickable>;
  using CairnInject =
      di::Inject<std::shared_ptr<RewardForOnlineModuleState>, EventManager&, const IDefinitions&,
                 Logger<RewardForOnlineModule>, SharedLogicTime&, TriggerCheckModule&, SharedLogicRandom&,
                 ItemsInitModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SaveOnlineTime), CAIRN_COMMAND(TryTakeRewards));

  RewardForOnlineModule(std::shared_ptr<RewardForOnlineModuleState> state, EventManager& events,
                        const IDefinitions& definitions, Logger<RewardForOnlineModule> logger, SharedLogicTime& time,
                        TriggerCheckModule& triggers, SharedLogicRandom& random, ItemsInitModule& items);

  // Commands. An online time that is NaN, infinite or negative fails the command before
  // anything changes: the client's counter never gives one, and stored it would unlock
  // everything or nothing for the rest of the period.
  void SaveOnlineTime(float onlineTime);
  // Claims every untaken reward whose timer the online time reaches, in slot order.
  void TryTakeRewards(float onlineTime);

  // Direct reads.
  float GetOnlineTime() const { return State().OnlineTime; }
  bool HasAnyNotTakenAvailableReward(float onlineTime) const;
  // True for an empty set.
  bool HadTakenAll() const;
  bool IsRewardTaken(const std::string& rewardId) const;
  // The current rewards' definitions by slot (stable). A new list on every call.
  std::vector<const RewardForOnline*> GetCurrentRewards() const;
  // Slot to its rewards in definitions order. A new map on every call.
  std::map<uint32_t, std::vector<const RewardForOnline*>> GetRewardsBySlots() const { return bySlot_; }
  // The renew time minus now; negative once due.
  int64_t GetRemainingTimeToUpdate() const;

  // ISessionStartHandler, ITickable.
  void HandleSessionStart() override { Validate(true); }
  cairn::TickMode TickMode() const override { return cairn::TickMode::GlobalMapAndLocations; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override { Validate(true); }

 private:
  void Validate(bool regenRewards);
  bool CheckConditions(const std::string& rewardId) const;
  void TryTakeReward(const RewardForOnline& reward);
  const RewardForOnline& RewardOf(WithIdItemHashName id) const;

  EventManager* events_;
  const IDefinitions* definitions_;
  Logger<RewardForOnlineModule> logger_;
  SharedLogicTime* time_;
  TriggerCheckModule* triggers_;
  SharedLogicRandom* random_;
  ItemsInitModule* items_;
  RenewByTimeModuleHelper renew_;
  std::map<std::string, std::vector<const BaseTrigger*>> conditions_;
  std::map<uint32_t, std::vector<const RewardForOnline*>> bySlot_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(RewardForOnlineModuleState);

}  // namespace cairn
