#pragma once
// Stand-in for the resource-spending module until it is built: whether the player's storages
// hold a set of resources, and spending them all or none. Until a module answers it, its users
// count and spend in the player inventory (storage 0), the one player storage every game has.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"

namespace cairn::resources_spend_standin {

class IResourcesSpendModule {
 public:
  virtual ~IResourcesSpendModule() = default;
  virtual bool HaveAllResources(const Dictionary<std::string, int32_t>& resources) const = 0;
  // Removes every resource when all are covered; otherwise removes nothing and answers false.
  virtual bool TrySpendResources(const Dictionary<std::string, int32_t>& resources) = 0;
};

}  // namespace cairn::resources_spend_standin
