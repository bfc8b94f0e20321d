#pragma once
// Stand-in for the building module until it is built: the storage boxes placed on the home
// base, the factories placed and their grades, and the own limits of buildable objects. While a
// game registers none, no box is placed and nothing is built, and a factory's grades are the
// factories of its type in definitions order.

#include <cstdint>
#include <string>

#include "core/records/value_types.h"

namespace cairn::building_standin {

class IBuildingModule {
 public:
  virtual ~IBuildingModule() = default;
  // The storage ids of the box containers, in the module's order.
  virtual List<int32_t> GetAllBoxContainersOnCurrentLocation() const = 0;
  virtual List<int32_t> GetAllBoxContainersOnHomeLocation() const = 0;
  virtual int32_t GetOwnLimit(const std::string& configId) const = 0;
  virtual int32_t GetBuiltCount(const std::string& configId, bool excludeBroken, bool includeGrades) const = 0;
  // The factory ids of every grade of the factory type.
  virtual List<std::string> GetFactoryGrades(const std::string& factoryType) const = 0;
};

}  // namespace cairn::building_standin
