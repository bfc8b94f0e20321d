#pragma once
// What the resource spending, the missing-items check and the statistics ask of the home base:
// the storages of its boxes, what is built and the own limits. The building module answers it
// (BuildingCounts, logic/building/building_module.h); a module asks it lazily, since the building
// module reaches the spending back.

#include <cstdint>
#include <string>

#include "core/records/value_types.h"

namespace cairn {

class IBuildingCounts {
 public:
  virtual ~IBuildingCounts() = default;
  // The storage ids of the box containers, in the building module's order.
  virtual List<int32_t> GetAllBoxContainersOnCurrentLocation() const = 0;
  virtual List<int32_t> GetAllBoxContainersOnHomeLocation() const = 0;
  virtual int32_t GetOwnLimit(const std::string& configId) const = 0;
  virtual int32_t GetBuiltCount(const std::string& configId, bool excludeBroken, bool includeGrades) const = 0;
  // The factory ids of every grade of the factory type.
  virtual List<std::string> GetFactoryGrades(const std::string& factoryType) const = 0;
};

}  // namespace cairn
