#pragma once
// What the island objects and the location life cycle need of modules built elsewhere: the
// collectable items and the travel position of the player. Each is resolved on first use; while
// a game registers none, the counters are not kept.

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

class ITravelPosition {
 public:
  virtual ~ITravelPosition() = default;
  // Standing on the location, its parent or one of its sub-locations, while not travelling.
  virtual bool IsOnLocation(int32_t locationHash) const = 0;
};

}  // namespace cairn::locations_standin
