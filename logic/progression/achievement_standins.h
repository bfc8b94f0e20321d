#pragma once
// What the achievement trackers need of modules not built yet: the completed unique trades and
// the events of the unique trades and of the collectable items. While a game registers no unique
// trades, none is completed.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

// A unique trade was completed; HashName is the hash of its id.
struct CompleteUniqueTrade {
  int32_t HashName = 0;
  CAIRN_EVENT(CompleteUniqueTrade, "CommonModules");
};

// A collectable item was added to the collection.
struct CollectableItemsUpdateEvent {
  std::string AddedItem;
  int32_t AddedCount = 0;
  CAIRN_EVENT(CollectableItemsUpdateEvent, "CommonModules");
};

namespace achievement_standin {

class IUniqueTrades {
 public:
  virtual ~IUniqueTrades() = default;
  virtual bool IsCompleted(int32_t tradeHash) const = 0;
};

}  // namespace achievement_standin
}  // namespace cairn
