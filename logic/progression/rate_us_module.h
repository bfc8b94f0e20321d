#pragma once
// The rate-us prompt: its history (shows, the last rating, refusals), the triggers and
// requirements the client matches, and whether a prompt may be shown now. A high rating (4 or 5)
// ends the prompts and earns the reward once; after a low one (1 to 3) a few more prompts may
// come, each after the low-rating cooldown.
//
// The reward is granted once, and only after a high rating: RateTime, which nothing else sets,
// marks that it was granted, so a repeated command mails nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/progression/config_utils.h"
#include "logic/survival/death_events.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class CommandsHistoryModule;
class StatisticModule;
class ItemsInitModule;


enum class RateUsTriggerType : int32_t {
  ExitLocationGM = 0,
  DailyQuestReward = 1,
  RewardForOnline = 2,
  DailyReward = 3,
  KillMob = 4,
  IslandChest = 5,
  Building = 6,
  EnterLocation = 7,
};
CAIRN_ENUM(RateUsTriggerType, "CommonModules.RateUsTriggerType", ExitLocationGM, DailyQuestReward, RewardForOnline,
           DailyReward, KillMob, IslandChest, Building, EnterLocation)

enum class RateUsRequirementType : int32_t {
  InGameTime = 0,
  Level = 1,
  Sessions = 2,
  EnemiesDistance = 3,
  SessionTime = 4,
  DeathTime = 5,
};
CAIRN_ENUM(RateUsRequirementType, "CommonModules.RateUsRequirementType", InGameTime, Level, Sessions,
           EnemiesDistance, SessionTime, DeathTime)

class RateUsConstants final : public ISingleDefinition {
 public:
  bool ShowRateUs = false;
  int64_t CooldownTime = 0;         // ms between prompts
  int64_t LowRateCooldownTime = 0;  // ms, after a low rating
  int32_t DontShowAgainCount = 0;
  int32_t LowRateToShowCount = 0;
  std::string RewardId;
  int32_t RewardCount = 0;
  int32_t RewardTimer = 0;  // the client's
  CAIRN_DEFINITION(RateUsConstants, "CommonModules.RateUsConstants", (showRateUs, ShowRateUs),
                   (cooldownTime, CooldownTime), (lowRateCooldownTime, LowRateCooldownTime),
                   (dontShowAgainCount, DontShowAgainCount), (lowRateToShowCount, LowRateToShowCount),
                   (rewardId, RewardId), (rewardCount, RewardCount), (rewardTimer, RewardTimer))
};

class RateUsTrigger final : public IDefinition {
 public:
  RateUsTriggerType TriggerType = RateUsTriggerType::ExitLocationGM;
  Nullable<std::string> ItemId;  // which mob, location or building; none for any
  int32_t Count = 0;
  bool WaitNoWindows = false;
  int32_t GetCount() const { return Count; }
  CAIRN_DEFINITION(RateUsTrigger, "CommonModules.RateUsTrigger", (triggerType, TriggerType), (itemId, ItemId),
                   (count, Count), (waitNoWindows, WaitNoWindows))
};

class RateUsRequirement final : public IDefinition {
 public:
  RateUsRequirementType RequirementType = RateUsRequirementType::InGameTime;
  int32_t CompareCounter = 0;
  cairn::CompareType CompareType = cairn::CompareType::None;
  // A comparison the compare cannot make would throw at every check of a trigger, inside the
  // delivery of a game event, and skip that event's later handlers: refused at the load.
  void CairnOnAfterDeserialize() {
    const auto type = static_cast<int32_t>(CompareType);
    if (type < static_cast<int32_t>(cairn::CompareType::Less) || type > static_cast<int32_t>(cairn::CompareType::NotMultipleOf))
      throw std::invalid_argument("compareType " + std::to_string(type) + " is no comparison (1 to 8)");
  }
  CAIRN_DEFINITION(RateUsRequirement, "CommonModules.RateUsRequirement", (requirementType, RequirementType),
                   (compareCounter, CompareCounter), (compareType, CompareType))
};

struct RateUsModuleState final : ModuleState<RateUsModuleState> {
  SharedLogicTimeStamp RateTime;  // when the reward was granted; 0 before
  int32_t RateValue = 0;          // the last rating; 0 after "later"
  SharedLogicTimeStamp LastShowTime;
  int32_t ShownCount = 0;
  int32_t RateCount = 0;
  bool NotShowAgain = false;
  int32_t FirstLowRateShowCount = 0;  // ShownCount at the first low rating
  CAIRN_RECORD(RateUsModuleState, "CommonModules.RateUsModuleState", Class, (0, RateTime), (1, RateValue),
               (2, LastShowTime), (3, ShownCount), (4, RateCount), (5, NotShowAgain), (6, FirstLowRateShowCount));
};

// Action is "rate", "later" or "refuse".
struct RateUsEvent {
  std::string Action;
  int32_t Value = 0;
  CAIRN_EVENT(RateUsEvent, "CommonModules");
};

class RateUsModule final : public SerializableModuleBase<RateUsModuleState>, public ISessionStartHandler {
 public:
  static constexpr int64_t kRewardLifeTime = 2592000;  // seconds: 30 days

  CAIRN_MODULE(RateUsModule, "CommonModules.RateUsModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<RateUsModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, CommandsHistoryModule&, StatisticModule&, ItemsInitModule&,
                                 di::LazyDependency<ILastDeath>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(DontShowAgain), CAIRN_COMMAND(Reward), CAIRN_COMMAND(ShowLater), CAIRN_COMMAND(Rate),
                 CAIRN_COMMAND(RegisterShow));

  RateUsModule(std::shared_ptr<RateUsModuleState> state, const IDefinitions& definitions, EventManager& events,
               SharedLogicTime& time, CommandsHistoryModule& history, StatisticModule& statistics,
               ItemsInitModule& itemsInit, di::LazyDependency<ILastDeath> death);

  // Commands.
  void DontShowAgain();
  // Mails the reward once, after a high rating; otherwise nothing.
  void Reward();
  void ShowLater();
  void Rate(int32_t value);
  void RegisterShow();

  // ISessionStartHandler: the session starts now.
  void HandleSessionStart() override;

  // Direct reads. The trigger lists are null for a type without triggers.
  const std::vector<const RateUsTrigger*>* GetTriggers(RateUsTriggerType type) const;
  std::optional<std::vector<const RateUsTrigger*>> GetTriggers(RateUsTriggerType type,
                                                               const Nullable<std::string>& itemId) const;
  const RateUsTrigger* GetTrigger(RateUsTriggerType type) const;
  const std::vector<const RateUsRequirement*>& GetAllRequirements() const { return requirements_; }
  bool HadShownEnoughTimesForNotShowingAgain() const;
  bool CheckRequirements() const;
  int64_t GetInGameTime() const;
  int64_t GetSessionTime() const;
  int64_t GetTimeAfterDeath() const;

 private:
  static bool IsLowRate(int32_t value) { return value >= 1 && value <= 3; }
  bool HighRateGiven() const;
  bool LowRateGiven() const;
  int64_t Now() const { return time_->GetTimeStamp().Value; }

  const RateUsConstants* constants_;
  EventManager* events_;
  SharedLogicTime* time_;
  CommandsHistoryModule* history_;
  StatisticModule* statistics_;
  ItemsInitModule* itemsInit_;
  di::LazyDependency<ILastDeath> death_;
  std::unordered_map<int32_t, std::vector<const RateUsTrigger*>> triggers_;
  std::vector<const RateUsRequirement*> requirements_;
  int64_t sessionStart_ = 0;  // in memory only
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(RateUsModuleState);

}  // namespace cairn
