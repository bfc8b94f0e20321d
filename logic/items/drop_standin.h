#pragma once
// Stand-in for the drop module until it is built: the one roll that item trades ask of it.
// Member names follow the drop module's own (GetDrop, DropResult.Items, DropResultItem.ID and
// .Count), so the trades switch to it by dropping the namespace. Until then the game registers
// no drop module and a trade cannot be rolled; tests register a fake.

#include <cstdint>
#include <string>

#include "core/records/value_types.h"

namespace cairn::drop_standin {

struct DropResultItem {
  std::string ID;
  int32_t Count = 0;
  float DurabilityMult = 1;
};

struct DropResult {
  List<DropResultItem> Items;  // in roll order
};

class IDropModule {
 public:
  virtual ~IDropModule() = default;
  // One roll of the drop with the command's random generator.
  virtual DropResult GetDrop(const std::string& dropId) = 0;
};

}  // namespace cairn::drop_standin
