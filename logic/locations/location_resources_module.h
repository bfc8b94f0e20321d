#pragma once
// Where an item can be found: the most of each item a location can yield (over its resources
// variants, the objects of each variant's pool and their drop tables), and which of a list of
// locations to recommend as the source of an item. Read from the definitions alone; the tables
// are kept once made, for the module's whole life.

#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/items/drop_module.h"
#include "logic/locations/location_defs.h"

namespace cairn {

class LocationResourcesModule final : public ISharedModule {
 public:
  CAIRN_MODULE(LocationResourcesModule, "CommonModules.LocationResourcesModule");
  using CairnInject = di::Inject<const IDefinitions&, DropModule&, Logger<DropModule>>;
  LocationResourcesModule(const IDefinitions& definitions, DropModule& drops, Logger<DropModule> logger)
      : definitions_(&definitions), drops_(&drops), logger_(std::move(logger)) {}

  // The first location that yields the item; a later one only when it yields strictly more and
  // ranks no lower as a source. Empty when none yields it.
  std::string GetLocationIdWithResource(const std::string& resourceId, const std::vector<const Location*>& locations) const;
  const Dictionary<std::string, int32_t>& GetLocationResources(const std::string& locationId) const;
  const Dictionary<std::string, int32_t>& GetVariantResources(const std::string& variant) const;
  const Dictionary<std::string, int32_t>& GetMaxDropValues(const std::string& dropId) const;

 private:
  const IDefinitions* definitions_;
  DropModule* drops_;
  Logger<DropModule> logger_;
  // Made once, on first asking: a direct read may fill them.
  mutable Dictionary<std::string, Dictionary<std::string, int32_t>> maxDrops_;
  mutable Dictionary<std::string, Dictionary<std::string, int32_t>> variants_;
  mutable Dictionary<std::string, Dictionary<std::string, int32_t>> locations_;
};

}  // namespace cairn
