#pragma once
// Stand-in for the quest module until it is built: whether a quest is completed, which the
// home base asks before a region that needs a quest may be opened. Until a module answers it,
// no quest counts as completed; tests register a fake.

#include <string>

namespace cairn::quest_standin {

class IQuestCompletion {
 public:
  virtual ~IQuestCompletion() = default;
  virtual bool IsQuestCompleted(const std::string& questId) const = 0;
};

}  // namespace cairn::quest_standin
