#include "logic/progression/quest_defs.h"

#include <algorithm>

namespace cairn {

std::string QuestConfig::GetIconName() const { return OverrideIcon.empty() ? Id + "_icon" : OverrideIcon; }

bool PushesOnPopUpTrigger::Matches(cairn::TriggerType type, std::string_view id) const {
  if (type != TriggerType) return false;
  return ItemIds.empty() || std::find(ItemIds.begin(), ItemIds.end(), id) != ItemIds.end();
}

namespace {

// The records of T that belong to the quest, in document order; none when the document has no
// records of T at all.
template <class T>
List<const T*> OfQuest(const IDefinitions& definitions, std::string_view questId) {
  List<const T*> out;
  std::span<const T* const> all;
  try {
    all = definitions.GetAll<T>();
  } catch (const DefinitionNotFoundError&) {
    return out;
  }
  for (const T* record : all)
    if (record->QuestId == questId) out.push_back(record);
  return out;
}

}  // namespace

List<const QuestConditionsConfig*> GetQuestConditions(const IDefinitions& definitions, std::string_view questId) {
  return OfQuest<QuestConditionsConfig>(definitions, questId);
}

List<const QuestRequiresConfig*> GetQuestRequires(const IDefinitions& definitions, std::string_view questId) {
  return OfQuest<QuestRequiresConfig>(definitions, questId);
}

}  // namespace cairn
