#pragma once
// The saved record of every quest: whether it is taken, completed, rewarded, tracked and seen,
// the statistics recorded when it was taken (its start counters, by condition index) and two
// time stamps. The quest module keeps one record per quest definition, in QuestContainer.
//
// QuestContainer's lookup by id is no saved member: it is built from AllQuests on first use and
// kept in step by AddQuest, so it always holds exactly the records of the list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/progression/hashed_ids.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

// Names a flag of a quest record (StartCounter names none: it cannot be read or set as one).
enum class QuestParameterType : int32_t {
  IsCompleted = 0,
  IsRewardTaken = 1,
  IsTracked = 2,
  IsTaken = 3,
  IsSeen = 4,
  StartCounter = 5,
};
CAIRN_ENUM(QuestParameterType, "CommonModules.QuestParameterType", IsCompleted, IsRewardTaken, IsTracked, IsTaken,
           IsSeen, StartCounter)

struct QuestContainerObj {
  QuestHashName Id;
  bool IsCompleted = false;    // the conditions were met, or it was completed by command
  bool IsRewardTaken = false;
  bool IsTracked = false;      // the one quest shown in the tracker
  bool IsTaken = false;        // taken: in progress or done
  bool IsSeen = false;         // seen in the quest screen
  Dictionary<int32_t, int32_t> StartCounters;  // condition index -> statistic sum at take time
  SharedLogicTimeStamp LastTakeTimeStamp;      // 0 when never taken or after a reset
  SharedLogicTimeStamp LastRenewTimeStamp;     // 0 when never renewed or after a reset

  // The record of a quest never taken: its id, every flag false, no counters, no time stamps.
  static QuestContainerObj Fresh(const QuestConfig& quest);

  // The flag a type names; StartCounter (or any other value) throws ArgumentOutOfRangeError
  // naming "type".
  bool GetFlag(QuestParameterType type) const;
  void SetFlag(QuestParameterType type, bool value);

  CAIRN_RECORD(QuestContainerObj, "CommonModules.QuestContainerObj", Class,
               (0, Id),
               (1, IsCompleted),
               (2, IsRewardTaken),
               (3, IsTracked),
               (4, IsTaken),
               (5, IsSeen),
               (6, StartCounters),
               (7, LastTakeTimeStamp),
               (8, LastRenewTimeStamp));
};

struct QuestContainer final : ModuleState<QuestContainer> {
  // In the order they were added. Change it only through AddQuest and FillAllQuests, which keep
  // the lookup in step.
  List<QuestContainerObj> AllQuests;

  // Adds to the lookup, then appends; an id the lookup already holds throws DuplicateKeyError.
  void AddQuest(QuestContainerObj quest);
  // Appends the fresh record of a definition.
  void AddQuest(const QuestConfig& questConfig);

  // The record of an id; KeyNotFoundError when there is none.
  QuestContainerObj& Get(QuestHashName id);
  const QuestContainerObj& Get(QuestHashName id) const;
  // The record of an id, or null.
  QuestContainerObj* Find(QuestHashName id);
  const QuestContainerObj* Find(QuestHashName id) const;

  // The flag of a quest; KeyNotFoundError for a quest without a record.
  bool GetQuestState(QuestParameterType type, std::string_view questId) const;
  bool GetQuestState(QuestParameterType type, const char* questId) const {
    return GetQuestState(type, std::string_view(questId));
  }
  bool GetQuestState(QuestParameterType type, QuestHashName questId) const;
  static bool GetQuestState(QuestParameterType type, const QuestContainerObj& currentQuest);
  // The recorded start counter; 0 when the quest has no record or the condition no counter.
  int32_t GetQuestStartCounters(std::string_view questId, int32_t conditionId) const;
  SharedLogicTimeStamp GetLastQuestTakeTime(std::string_view questId) const;
  SharedLogicTimeStamp GetLastRenewTimeStamp(std::string_view questId) const;
  // Records a start counter; a condition that already has one throws DuplicateKeyError.
  void SetQuestStartCounters(std::string_view questId, int32_t conditionId, int32_t counter);

  // Brings the records in line with the definitions: drops the records of quests that no longer
  // exist, then appends a fresh record for each new quest, in definition order. Records of
  // quests that still exist keep everything.
  void FillAllQuests(const IDefinitions& definitions);

  // A save that lists one quest twice is refused as it is read.
  void CairnOnAfterDeserialize() const;

  CAIRN_RECORD(QuestContainer, "CommonModules.QuestContainer", Class, (0, AllQuests));

 private:
  // Quest id to its index in AllQuests.
  const std::unordered_map<int32_t, size_t>& QuestsMap() const;

  mutable std::optional<std::unordered_map<int32_t, size_t>> questsMap_;
};

// A new game: one fresh record per quest definition, in definition order.
class QuestContainerBuilder final : public DefinitionsStateBuilder<QuestContainer> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<QuestContainer> GetDefaultState() override;
};

// Every quest definition in document order; none when the document holds no quests.
std::span<const QuestConfig* const> AllQuestConfigs(const IDefinitions& definitions);

CAIRN_EXTERN_STATE_TYPE_ENTRY(QuestContainer);

}  // namespace cairn
