// The core library's own modules, indexed ahead of every game library's.

#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_changes_handler_module.h"
#include "core/modules/shared_logic_hash_maps.h"

namespace cairn {

const CodeLibrary& SharedLogicHashMaps::AssemblyModules() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("SharedLogic");
    lib.AddModule<CommandsHistoryModule>();
    lib.AddModule<DefinitionsChangesHandlerModule>();
    return lib;
  }();
  return library;
}

CAIRN_STATE_TYPE_ENTRY(CommandsHistoryData);

}  // namespace cairn
