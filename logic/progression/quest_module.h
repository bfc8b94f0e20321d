#pragma once
// Runs quests: takes them when their requirements hold, records where their counters stood at
// the take, completes them when their conditions hold, pays their rewards (a premium player
// gets the premium variant), tracks one quest and remembers which were seen, and renews or
// resets them for the repeated quest features. Progress is never stored: it is the statistics
// minus the start counters.
//
// Conditions and requirements are looked up from tables built once from the definitions; records
// whose QuestId names no quest are ignored. The definitions load refuses requirement and
// condition records that would throw inside a check (see CheckQuestDefinitions), since a check
// runs on every statistics change.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/time/shared_logic_time.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_state.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/globals.h"

namespace cairn {

namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events

class MoneyModule;
class RewardCollectModule;
class StatisticModule;
struct FactoryRecoveryEvent;
struct UpgradeBuildEvent;
struct XPUpdateEvent;

enum class QuestTakeRewardErrorType : int32_t { None = 0, QuestNotCompleted = 1 };
CAIRN_ENUM(QuestTakeRewardErrorType, "CommonModules.QuestTakeRewardErrorType", None, QuestNotCompleted)

struct ParameterQuestUpdatedEvent {
  cairn::QuestParameterType QuestParameterType = cairn::QuestParameterType::IsCompleted;
  std::string QuestID;
  bool StateValue = false;
  cairn::QuestType QuestType = cairn::QuestType::Endless;
  CAIRN_EVENT(ParameterQuestUpdatedEvent, "CommonModules");
};
struct QuestCompletedEvent {
  const QuestConfig* Quest = nullptr;
  CAIRN_EVENT(QuestCompletedEvent, "CommonModules");
};
struct QuestTakenEvent {
  const QuestConfig* Quest = nullptr;
  CAIRN_EVENT_STORED_AS(QuestTakenEvent, "CommonModules", "QuestTakedEvent");
};
struct QuestRewardTakenEvent {
  const QuestConfig* Quest = nullptr;
  CAIRN_EVENT(QuestRewardTakenEvent, "CommonModules");
};
struct CollectQuestRewardEvent {
  std::string QuestId;
  bool IsSuccess = false;
  QuestTakeRewardErrorType ErrorType = QuestTakeRewardErrorType::None;
  cairn::QuestType QuestType = cairn::QuestType::Endless;
  CAIRN_EVENT(CollectQuestRewardEvent, "CommonModules");
};
struct OnRenewQuestEvent {
  std::string Id;
  CAIRN_EVENT(OnRenewQuestEvent, "CommonModules");
};

class QuestModule final : public SerializableModuleBase<QuestContainer>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(QuestModule, "CommonModules.QuestModule");
  using CairnStateBuilder = QuestContainerBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<QuestContainer>, const IDefinitions&, EventManager&, Logger<QuestModule>, Globals&,
                 MoneyModule&, StatisticModule&, di::LazyDependency<IExperienceGain>,
                 RewardCollectModule&, SharedLogicTime&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(CheckQuestsTakeRequirements), CAIRN_COMMAND(CollectReward), CAIRN_COMMAND(TakeQuest),
                 CAIRN_COMMAND(SetQuestState), CAIRN_COMMAND(CheckActiveQuestsComplete), CAIRN_COMMAND(RenewQuest),
                 CAIRN_COMMAND(SetCompleted));

  QuestModule(std::shared_ptr<QuestContainer> state, const IDefinitions& definitions, EventManager& events,
              Logger<QuestModule> logger, Globals& globals, MoneyModule& money, StatisticModule& statistics,
              di::LazyDependency<IExperienceGain> experience, RewardCollectModule& rewards,
              SharedLogicTime& time);

  // Commands.
  // Takes every quest (not tutorial, daily, diary or trader) whose requirements hold.
  void CheckQuestsTakeRequirements();
  // Pays a completed quest's reward once. A quest not completed, or already rewarded, is
  // answered by an unsuccessful CollectQuestRewardEvent and a warning, paying nothing.
  void CollectReward(const std::string& questId, bool collectAllToMail);
  // Takes a quest without looking at its requirements, then runs the completion check.
  void TakeQuest(const std::string& questID);
  // Sets one flag with its consequences; a flag that already has the value changes nothing.
  void SetQuestState(QuestParameterType type, const std::string& questId, bool state);
  void CheckActiveQuestsComplete();
  // Clears the flags and start counters; the renew time becomes now.
  void RenewQuest(const std::string& questId);
  void SetCompleted(const std::string& questID) { SetQuestState(QuestParameterType::IsCompleted, questID, true); }

  // IDefinitionsChangeHandler: brings the records in line with the definitions, then the take
  // check.
  void HandleDefsChange() override;

  // Operations for other modules' commands.
  void ResetQuest(const std::string& questId);
  bool TryCompleteActiveQuest(const std::string& questId);
  void TryTakeQuest(const QuestConfig& quest);
  bool CanTakeQuestByRequires(const std::string& questId) const;
  bool CheckRequiresByType(ActionType conditionType, CompareType compareType, const std::string& reqirement,
                           int32_t counter) const;
  void Rescan();

  // Direct reads.
  const QuestConfig* GetQuestByID(const std::string& questId) const;
  const std::vector<const QuestConditionsConfig*>& GetConditions(const std::string& questId) const;
  const std::vector<const QuestRequiresConfig*>& GetRequires(const std::string& questId) const;
  bool HasAnyNotSeenQuest() const;
  bool HasAnyNotSeenQuest(QuestType type) const;
  SharedLogicTimeStamp GetLastQuestTakeTime(const std::string& questId) const {
    return State().GetLastQuestTakeTime(questId);
  }
  SharedLogicTimeStamp GetLastRenewTimeStamp(const std::string& questId) const {
    return State().GetLastRenewTimeStamp(questId);
  }
  bool GetQuestState(QuestParameterType type, const std::string& questId) const {
    return State().GetQuestState(type, std::string_view(questId));
  }
  bool GetQuestState(QuestParameterType type, QuestHashName questId) const { return State().GetQuestState(type, questId); }
  int32_t GetQuestStartCounters(const std::string& questId, int32_t conditionId) const {
    return State().GetQuestStartCounters(questId, conditionId);
  }
  bool CheckQuestCompleted(const QuestConfig& quest) const;
  float GetNormalizedProgress(const QuestConfig& quest) const;
  int32_t GetConditionProgressCount(const QuestConfig& quest, int32_t condID, const QuestConditionsConfig& cond) const;
  std::vector<const QuestConfig*> GetAllTakenAndRewardGettedQuestsOfType(QuestType type) const;
  std::vector<const QuestConfig*> GetAllTakenAndRewardGettedQuests() const;
  const QuestConfig* GetTrackedQuest() const;
  int32_t ComputeQuestStatisticConditionCounter(const QuestConditionsConfig& cond) const;
  bool RewardForQuestIsPremium(const std::string& questId) const;
  bool CanCollectReward(const std::string& questId) const;
  bool HasActiveQuestForLocation(const std::string& locationId) const;
  bool CanTakeQuest(const std::string& questId) const;
  bool IsQuestActive(const std::string& questId) const;
  // The module's one list, refilled by every call.
  const std::vector<const QuestConfig*>& GetActiveQuests();
  int32_t GetActiveQuestCount() const;
  int32_t GetActiveQuestCountByType(QuestType type) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  const QuestConfig& Definition(const std::string& questId) const;
  bool CheckCondition(const QuestConfig& quest, int32_t index, const QuestConditionsConfig& condition) const;
  int32_t StatisticSum(const QuestConditionsConfig& condition) const;
  void Pay(const QuestConfig& quest, bool collectAllToMail);

  void OnStatsChanged(const statistic_events::StatsChangedEvent& e);
  void OnEnergyChanged(const ChangeCurrentEnergyEvent& e);
  void OnFactoryRecovery(const FactoryRecoveryEvent& e);
  // Below the level cap: a quest gated on the level is taken at the level-up.
  void OnExperience(const XPUpdateEvent& e);
  void OnUpgradeBuild(const UpgradeBuildEvent& e);

  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<QuestModule> logger_;
  Globals* globals_;
  MoneyModule* money_;
  StatisticModule* statistics_;
  di::LazyDependency<IExperienceGain> experience_;
  RewardCollectModule* rewards_;
  SharedLogicTime* time_;
  std::vector<const QuestConfig*> quests_;
  std::unordered_map<std::string, std::vector<const QuestRequiresConfig*>> requires_;
  std::unordered_map<std::string, std::vector<const QuestConditionsConfig*>> conditions_;
  std::vector<const QuestConditionsConfig*> noConditions_;
  std::vector<const QuestRequiresConfig*> noRequires_;
  std::vector<const QuestConfig*> activeQuests_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// The definitions load check of quest data: every requirement and condition of an existing
// quest names an action type and compare type its check can ask, and a comparer type And or
// Or. Throws DefinitionsError naming the record; records of no quest are not looked at.
void CheckQuestDefinitions(const IDefinitions& definitions);

}  // namespace cairn
