#include "core/events/event_manager.h"

namespace cairn {

void EventManager::CopyTo(EventManager& sharedLogicEventManager) const {
  for (const auto& [key, collection] : cache_) {
    const auto found = sharedLogicEventManager.cache_.find(key);
    if (found != sharedLogicEventManager.cache_.end()) {
      collection->AppendSlotsTo(*found->second);
    } else {
      sharedLogicEventManager.cache_.emplace(key, collection);
    }
  }
}

}  // namespace cairn
