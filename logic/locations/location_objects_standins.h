#pragma once
// What the island objects and the location life cycle need of modules built elsewhere: the
// experience gained by work and kills, the statistics (conditions and counters), the
// collectable items, item initialisation into a storage, the wear of the held tool, the travel
// position of the player and the quest items. Each is resolved on first use; while a game
// registers none, the calls that only report (experience, counters, wear) do nothing, item
// initialisation falls back to a plain add, and a condition that needs the statistics fails
// the command, since answering it either way would be a guess.

#include <cstdint>
#include <string>

#include "core/records/enum.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"

namespace cairn::locations_standin {

// Why experience is given; it does not change the amount.
enum class XPReason : int32_t { Kill = 0, Quest = 1, Interaction = 2, Craft = 3 };

class IExperienceGain {
 public:
  virtual ~IExperienceGain() = default;
  virtual void AddExp(int32_t counter, XPReason reason) = 0;
};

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

class IItemsInit {
 public:
  virtual ~IItemsInit() = default;
  virtual void InitItemToStorageById(int32_t storageId, const std::string& id, int32_t count, int32_t collected,
                                     float durabilityMult) = 0;
};

class IToolWear {
 public:
  virtual ~IToolWear() = default;
  // Wear of one tool interaction with the main-hand item.
  virtual void ProceedInteract(int32_t durabilityCost) = 0;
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
