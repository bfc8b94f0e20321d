#pragma once
// What the island objects and the location life cycle need of modules built elsewhere: the
// statistics (conditions and counters), the collectable items, the travel position of the
// player and the quest items. Each is resolved on first use; while a game registers none, the
// calls that only report (counters) do nothing, and a condition that needs the statistics fails
// the command, since answering it either way would be a guess.

#include <cstdint>
#include <string>

#include "core/records/enum.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"

namespace cairn::locations_standin {

class IStatistics {
 public:
  virtual ~IStatistics() = default;
  virtual bool CheckConditionByType(CompareType compareType, const std::string& itemId, int32_t counter,
                                    ActionType action) = 0;
  virtual void StoreStatitic(ActionType action, const std::string& id, int32_t count) = 0;
};

class ICollectableItems {
 public:
  virtual ~ICollectableItems() = default;
  // The id names a collectable item definition.
  virtual bool IsCollectableItem(const std::string& configId) const = 0;
  virtual void IncreaseCounter(const std::string& configId, int32_t count) = 0;
};

class ITravelPosition {
 public:
  virtual ~ITravelPosition() = default;
  // Standing on the location, its parent or one of its sub-locations, while not travelling.
  virtual bool IsOnLocation(int32_t locationHash) const = 0;
};

class IQuestItems {
 public:
  virtual ~IQuestItems() = default;
  virtual bool ItemFound(const std::string& questItemId) const = 0;
};

}  // namespace cairn::locations_standin
