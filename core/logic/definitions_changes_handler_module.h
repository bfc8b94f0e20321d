#pragma once
// Compares, while a core is built, the version of the loaded definitions with the one the saved
// history was last adapted to; when they differ it stores the new version first and then lets
// every definitions-change handler adapt its state, in module order. A handler's exception ends
// the building of the core.

#include <cstdint>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"

namespace cairn {

class DefinitionsChangesHandlerModule final : public ISharedModule {
 public:
  CAIRN_MODULE(DefinitionsChangesHandlerModule, "SharedLogic.Core.Modules.DefinitionsChangesHandlerModule");
  using CairnInject = di::Inject<CommandsHistoryModule&, std::vector<IDefinitionsChangeHandler*>, Definitions*>;

  // defs may be absent: that counts as version 0.
  DefinitionsChangesHandlerModule(CommandsHistoryModule& cmdHistory, std::vector<IDefinitionsChangeHandler*> handlers,
                                  Definitions* defs);
};

}  // namespace cairn
