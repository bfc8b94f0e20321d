/*
 * All the work happens in the constructor, so building the module is what triggers the handlers.
 */
#include "core/logic/definitions_changes_handler_module.h"

namespace cairn {

DefinitionsChangesHandlerModule::DefinitionsChangesHandlerModule(CommandsHistoryModule& cmdHistory,
                                                                 std::vector<IDefinitionsChangeHandler*> handlers,
                                                                 Definitions* defs) {
  const int32_t version = defs != nullptr ? defs->Version() : 0;
  // A new game stores -1, so even without definitions (version 0) the handlers run once.
  if (version == cmdHistory.GetDefinitionsVersion()) return;
  cmdHistory.StoreDefsVersion(version);
  for (IDefinitionsChangeHandler* handler : handlers) handler->HandleDefsChange();
}

}  // namespace cairn
