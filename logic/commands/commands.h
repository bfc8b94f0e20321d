#pragma once
// The game's command facade (logic/commands/command_facade.h has how a member is made). Members
// stand in descending order of their module's type hash, the order in which the core sorts its
// modules; each module's member is added here with the module.

#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_changes_handler_module.h"
#include "logic/commands/command_facade.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"

namespace cairn {

class Commands final : public CommandFacadeBase {
 public:
  Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
      : CommandFacadeBase(core, commandsExecutor) {}

  // CommonModules.StoragesSortingModule, type hash 1378357180.
  CAIRN_FACADE_MEMBER(StoragesSortingModule, Sort);

  // SharedLogic.CommandsHistoryModule, type hash 691995873.
  CAIRN_FACADE_MEMBER_BEGIN(CommandsHistoryModule)
  // The definitions version the saved state was last adapted to; no command runs.
  int32_t GetDefinitionsVersion() const { return Get().GetDefinitionsVersion(); }
  CAIRN_FACADE_MEMBER_END(CommandsHistoryModule);

  // CommonModules.StoragesNamesModule, type hash 416634684.
  CAIRN_FACADE_MEMBER_BEGIN(StoragesNamesModule, SetNameToStorage)
  // The session-start sweep, also as a direct call: it removes the names of storages that are
  // no longer registered at once, outside any command (nothing is recorded or replayed).
  void HandleSessionStart() const { MutableModule().HandleSessionStart(); }
  CAIRN_FACADE_MEMBER_END(StoragesNamesModule);

  // CommonModules.PlayerInventoryModule, type hash 291388465.
  CAIRN_FACADE_MEMBER(PlayerInventoryModule, Remove);

  // CommonModules.StoragesModule, type hash -252434952.
  CAIRN_FACADE_MEMBER(StoragesModule, Remove, TakeAllFromConcreteStackToPlayerInventory, Resize,
                      TakeAllFromToPlayerInventory, RemoveOneAt, RemoveAt, TakeAllFromStorageToStorage, Swap, AddFrom,
                      Add, UnRegisterStorage, Separate, PutAllFromPlayerInventory, GetAllElementsWithTutorialItem,
                      RegisterStorage);

  // SharedLogic.Core.Modules.DefinitionsChangesHandlerModule, type hash -1999830320: does all its
  // work when the core creates it; the member only holds it.
  CAIRN_FACADE_MEMBER(DefinitionsChangesHandlerModule);
};

}  // namespace cairn
