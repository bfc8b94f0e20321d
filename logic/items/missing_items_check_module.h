#pragma once
// Essential factories the player has lost are mailed again at the start of a session: a
// factory marked for it that is not placed, not lying in a home storage and not waiting in the
// mail (any grade of it counts for all three), up to its own limit of re-sends. What was sent at
// the latest start is remembered, so the client shows a notice of newly sent items once.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/building/building_counts.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

struct MissingItemsCheckModuleState final : ModuleState<MissingItemsCheckModuleState> {
  Dictionary<GameItemHashName, int32_t> ItemGetCount;  // re-sends per factory item
  List<GameItemHashName> LastGetItems;                 // sent at the latest session start
  bool HasNotSeenChanges = false;                      // a first re-send not yet looked at
  CAIRN_RECORD(MissingItemsCheckModuleState, "CommonModules.MissingItemsCheckModuleState", Class, (0, ItemGetCount),
               (1, LastGetItems), (2, HasNotSeenChanges));
};

// A factory was mailed again.
struct GetMissingItem {
  std::string Id;
  CAIRN_EVENT(GetMissingItem, "CommonModules");
};

class MissingItemsCheckModule final : public SerializableModuleBase<MissingItemsCheckModuleState>,
                                      public ISessionStartHandler {
 public:
  CAIRN_MODULE(MissingItemsCheckModule, "CommonModules.MissingItemsCheckModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<MissingItemsCheckModuleState>, const IDefinitions&, EventManager&,
                                 di::LazyDependency<IBuildingCounts>, ResourcesSpendModule&,
                                 MailStorageModule&, Logger<MissingItemsCheckModule>, CommandsHistoryModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessSeenChanges));

  MissingItemsCheckModule(std::shared_ptr<MissingItemsCheckModuleState> state, const IDefinitions& definitions,
                          EventManager& events, di::LazyDependency<IBuildingCounts> building,
                          ResourcesSpendModule& resources, MailStorageModule& mail,
                          Logger<MissingItemsCheckModule> logger, CommandsHistoryModule& history)
      : SerializableModuleBase(std::move(state)),
        definitions_(&definitions),
        events_(&events),
        building_(std::move(building)),
        resources_(&resources),
        mail_(&mail),
        logger_(std::move(logger)),
        history_(&history) {}

  // Command: the new-content screen has shown the re-sent items.
  void ProcessSeenChanges() { State().HasNotSeenChanges = false; }
  // ISessionStartHandler: the check; nothing in a game that never ran a command.
  void HandleSessionStart() override;

  bool HasNewAddedItems() const { return State().HasNotSeenChanges; }
  List<const GameItemDef*> GetLastGetItems() const;

 private:
  List<std::string> GradesOf(const std::string& factoryType) const;

  const IDefinitions* definitions_;
  EventManager* events_;
  di::LazyDependency<IBuildingCounts> building_;
  ResourcesSpendModule* resources_;
  MailStorageModule* mail_;
  Logger<MissingItemsCheckModule> logger_;
  CommandsHistoryModule* history_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(MissingItemsCheckModuleState);

}  // namespace cairn
