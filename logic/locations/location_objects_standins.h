#pragma once
// What the island objects need of a module built elsewhere: the collectable items. It is
// resolved on first use; while a game registers none, the counters are not kept.

#include <cstdint>
#include <string>

namespace cairn::locations_standin {

class ICollectableItems {
 public:
  virtual ~ICollectableItems() = default;
  // The id names a collectable item definition.
  virtual bool IsCollectableItem(const std::string& configId) const = 0;
  virtual void IncreaseCounter(const std::string& configId, int32_t count) = 0;
};

}  // namespace cairn::locations_standin
