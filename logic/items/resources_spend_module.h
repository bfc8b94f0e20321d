#pragma once
// Whether the player has what a requirement asks for, and paying with it. Resources count in
// the player's storages on the current location: the inventory always, and the storage boxes
// placed on the home base while the player is there. Spending is all or nothing: every need is
// planned against the counts first, and nothing is removed unless all are met; the inventory
// pays first, the boxes (in the building module's order) only what it lacks.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/building/building_counts.h"
#include "logic/items/storage.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

class ResourcesSpendModule final : public ISharedModule {
 public:
  CAIRN_MODULE(ResourcesSpendModule, "CommonModules.ResourcesSpendModule");
  using CairnInject = di::Inject<StoragesModule&, di::LazyDependency<LocationsGeneratorModule>,
                                 di::LazyDependency<IBuildingCounts>>;

  ResourcesSpendModule(StoragesModule& storages, di::LazyDependency<LocationsGeneratorModule> locations,
                       di::LazyDependency<IBuildingCounts> building)
      : storages_(&storages), locations_(std::move(locations)), building_(std::move(building)) {}

  // The inventory, then (on the home location) the boxes of the current location.
  List<int32_t> GetAllStoragesOnCurrentLocation() const;
  // Those ids resolved; a box without a registered storage fails (it would count nothing).
  List<IStorage*> GetAllPlayerStoragesOnCurrentLocation() const;
  int32_t GetCountInPlayerStorages(const std::string& reqimentID) const;
  // Stops at the first unmet need; an empty map is met.
  bool HaveAllResources(const Dictionary<std::string, int32_t>& requirements) const;
  // Removes every need when all are met and answers true; otherwise removes nothing.
  bool TrySpendResources(const Dictionary<std::string, int32_t>& requirements);
  // The inventory first, then the home boxes in order.
  bool AnyExistsInPlayerStoragesOnHome(const List<std::string>& reqimentIDs) const;
  // The first slot holding the item (count other than 0), storages in the order above.
  std::optional<std::pair<IStorage*, int32_t>> GetStorageWithItem(const std::string& id) const;
  // The inventory and the boxes the building module lists for the current location.
  List<IStorage*> GetAllStoragesOnHomeLocation() const;
  int32_t GetOwnLimit(const std::string& configID) const;
  int32_t GetFullOwnCount(const std::string& configID) const;

 private:
  IStorage* Resolve(int32_t id) const;

  StoragesModule* storages_;
  di::LazyDependency<LocationsGeneratorModule> locations_;
  di::LazyDependency<IBuildingCounts> building_;
};

}  // namespace cairn
