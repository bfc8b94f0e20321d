/*
 * Keeps one record per quest, keyed by the hash of its id, and answers reads of flags, start
 * counters and times from it. Lookups go through an index from hash to position in AllQuests,
 * which is built at the first lookup, extended by AddQuest and dropped by FillAllQuests. A new
 * state gets its records from the builder. FillAllQuests later brings existing records in line
 * with the definitions.
 */
#include "logic/progression/quest_state.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "core/formats/format_error.h"
#include "core/random/argument_errors.h"

namespace cairn {

namespace {

// Being noreturn, it lets the default branch of GetFlag end without returning a value.
[[noreturn]] void ThrowNoFlag(QuestParameterType type) {
  throw ArgumentOutOfRangeError("type", "no quest flag is named by " + std::to_string(static_cast<int32_t>(type)));
}

}  // namespace

QuestContainerObj QuestContainerObj::Fresh(const QuestConfig& quest) {
  QuestContainerObj obj;
  obj.Id = QuestHashName::FromQuestConfigItem(quest);
  return obj;
}

bool QuestContainerObj::GetFlag(QuestParameterType type) const {
  switch (type) {
    case QuestParameterType::IsCompleted: return IsCompleted;
    case QuestParameterType::IsRewardTaken: return IsRewardTaken;
    case QuestParameterType::IsTracked: return IsTracked;
    case QuestParameterType::IsTaken: return IsTaken;
    case QuestParameterType::IsSeen: return IsSeen;
    default: ThrowNoFlag(type);
  }
}

// Writes the one field and nothing else; consequences of a flag change are left to the caller.
void QuestContainerObj::SetFlag(QuestParameterType type, bool value) {
  switch (type) {
    case QuestParameterType::IsCompleted: IsCompleted = value; break;
    case QuestParameterType::IsRewardTaken: IsRewardTaken = value; break;
    case QuestParameterType::IsTracked: IsTracked = value; break;
    case QuestParameterType::IsTaken: IsTaken = value; break;
    case QuestParameterType::IsSeen: IsSeen = value; break;
    default: ThrowNoFlag(type);
  }
}

// The index holds positions, not pointers, so it stays valid when the list grows and moves its
// records. It is filled in a local map first: if two records share a hash, the throw leaves
// questsMap_ unset rather than half built.
const std::unordered_map<int32_t, size_t>& QuestContainer::QuestsMap() const {
  if (!questsMap_) {
    std::unordered_map<int32_t, size_t> map;
    map.reserve(AllQuests.size());
    for (size_t i = 0; i < AllQuests.size(); ++i) {
      if (!map.emplace(AllQuests[i].Id.Value, i).second) throw DuplicateKeyError();
    }
    questsMap_ = std::move(map);
  }
  return *questsMap_;
}

void QuestContainer::AddQuest(QuestContainerObj quest) {
  QuestsMap();  // built from the list as it is before the new record
  // The size before the push is the new record's position: with 3 records it gets 3. Indexing
  // first means a duplicate throws while the list is still unchanged.
  if (!questsMap_->emplace(quest.Id.Value, AllQuests.size()).second) throw DuplicateKeyError();
  AllQuests.push_back(std::move(quest));
}

void QuestContainer::AddQuest(const QuestConfig& questConfig) { AddQuest(QuestContainerObj::Fresh(questConfig)); }

// The pointer leads into AllQuests, so don't hold it across AddQuest or FillAllQuests, which can
// move or remove records.
QuestContainerObj* QuestContainer::Find(QuestHashName id) {
  return const_cast<QuestContainerObj*>(std::as_const(*this).Find(id));
}

const QuestContainerObj* QuestContainer::Find(QuestHashName id) const {
  const auto& map = QuestsMap();
  const auto it = map.find(id.Value);
  return it == map.end() ? nullptr : &AllQuests[it->second];
}

QuestContainerObj& QuestContainer::Get(QuestHashName id) {
  return const_cast<QuestContainerObj&>(std::as_const(*this).Get(id));
}

const QuestContainerObj& QuestContainer::Get(QuestHashName id) const {
  const QuestContainerObj* found = Find(id);
  if (found == nullptr) throw KeyNotFoundError();
  return *found;
}

bool QuestContainer::GetQuestState(QuestParameterType type, std::string_view questId) const {
  return GetQuestState(type, QuestHashName(questId));
}

bool QuestContainer::GetQuestState(QuestParameterType type, QuestHashName questId) const {
  return GetQuestState(type, Get(questId));
}

bool QuestContainer::GetQuestState(QuestParameterType type, const QuestContainerObj& currentQuest) {
  return currentQuest.GetFlag(type);
}

// Unlike the flag and time reads, which throw for an unknown quest, a missing record or counter
// reads as 0. A statistic of 12 then counts as 12, where a start counter of 5 would leave 7.
int32_t QuestContainer::GetQuestStartCounters(std::string_view questId, int32_t conditionId) const {
  const QuestContainerObj* quest = Find(QuestHashName(questId));
  if (quest == nullptr) return 0;
  const int32_t* counter = quest->StartCounters.Find(conditionId);
  return counter == nullptr ? 0 : *counter;
}

SharedLogicTimeStamp QuestContainer::GetLastQuestTakeTime(std::string_view questId) const {
  return Get(QuestHashName(questId)).LastTakeTimeStamp;
}

SharedLogicTimeStamp QuestContainer::GetLastRenewTimeStamp(std::string_view questId) const {
  return Get(QuestHashName(questId)).LastRenewTimeStamp;
}

void QuestContainer::SetQuestStartCounters(std::string_view questId, int32_t conditionId, int32_t counter) {
  Get(QuestHashName(questId)).StartCounters.Add(conditionId, counter);
}

// Surviving records keep their contents and order, and new quests go to the end: records A, B with
// definitions B, C become B, C.
void QuestContainer::FillAllQuests(const IDefinitions& definitions) {
  const std::span<const QuestConfig* const> quests = AllQuestConfigs(definitions);
  std::unordered_set<int32_t> defined;
  defined.reserve(quests.size());
  for (const QuestConfig* quest : quests) defined.insert(QuestHashName::FromQuestConfigItem(*quest).Value);

  List<QuestContainerObj> kept;
  kept.reserve(AllQuests.size());
  for (QuestContainerObj& quest : AllQuests)
    if (defined.contains(quest.Id.Value)) kept.push_back(std::move(quest));
  AllQuests = std::move(kept);
  // Removing records shifts positions, so the old index would lead to the wrong quests. The first
  // Find below builds it again.
  questsMap_.reset();

  for (const QuestConfig* quest : quests)
    if (Find(QuestHashName::FromQuestConfigItem(*quest)) == nullptr) AddQuest(*quest);
}

// Checking here reports a duplicate as a format error at load, before a lookup could fail with
// DuplicateKeyError.
void QuestContainer::CairnOnAfterDeserialize() const {
  std::unordered_set<int32_t> seen;
  seen.reserve(AllQuests.size());
  for (const QuestContainerObj& quest : AllQuests) {
    if (!seen.insert(quest.Id.Value).second) {
      throw formats::FormatError(formats::FormatErrorCode::DuplicateKey,
                                 "the quest " + quest.Id.ToString() + " has two records");
    }
  }
}

std::shared_ptr<QuestContainer> QuestContainerBuilder::GetDefaultState() {
  auto state = std::make_shared<QuestContainer>();
  for (const QuestConfig* quest : AllQuestConfigs(GetDefinitions())) state->AddQuest(*quest);
  return state;
}

std::span<const QuestConfig* const> AllQuestConfigs(const IDefinitions& definitions) {
  try {
    return definitions.GetAll<QuestConfig>();
  } catch (const DefinitionNotFoundError&) {
    // With no quest definitions the default state is empty, and FillAllQuests removes every
    // record.
    return {};
  }
}

CAIRN_STATE_TYPE_ENTRY(QuestContainer);

}  // namespace cairn
