#include "logic/items/items_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"
#include "serialization/json/json_state_format.h"

namespace cairn {
namespace {

// A state type takes part in the JSON save (adding its module registers its binary form).
template <class S>
void RegisterStateFormats() {
  json::InstallJsonStateFormat<S>();
}

}  // namespace

void RegisterItemsModules(CodeLibrary& library) {
  library.AddModule<StoragesModule>().AddStateBuilder<StoragesModuleStateBuilder>();
  RegisterStateFormats<StoragesModuleState>();
  library.AddModule<StoragesNamesModule>().AddStateBuilder<StoragesNamesModuleStateBuilder>();
  RegisterStateFormats<StoragesNamesModuleState>();
  library.AddModule<StoragesSortingModule>();
  library.AddModule<PlayerInventoryModule>().AddStateBuilder<PlayInventoryInfoBuilder>();
  RegisterStateFormats<PlayInventoryInfo>();
}

}  // namespace cairn
