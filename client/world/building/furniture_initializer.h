#pragma once
// What the building layer calls on a built single furniture (the pets enclosure): its
// definition id and container id, once the container is configured as built.

#include <cstdint>
#include <string>

namespace cairn {

class IFurnitureInitializer {
 public:
  virtual ~IFurnitureInitializer() = default;
  virtual void Initialize(const std::string& configId, int32_t containerId) = 0;
};

}  // namespace cairn
