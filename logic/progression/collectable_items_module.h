#pragma once
// The running totals of the collectables the player picks up on islands, one entry per kind
// from its first pick-up on. The island objects call it when the player picks a collectable up.

#include <cstdint>
#include <memory>
#include <string>

#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

using CollectableCount = KeyValuePair<std::string, int32_t>;

struct CollectableItemsModuleState final : ModuleState<CollectableItemsModuleState> {
  List<CollectableCount> Items;  // per kind, in the order of first pick-up
  CAIRN_RECORD(CollectableItemsModuleState, "CommonModules.CollectableItemsModuleState", Class, (0, Items));
};

// A collectable item was added to the collection.
struct CollectableItemsUpdateEvent {
  std::string AddedItem;
  int32_t AddedCount = 0;
  CAIRN_EVENT(CollectableItemsUpdateEvent, "CommonModules");
};

class CollectableItemsModule final : public SerializableModuleBase<CollectableItemsModuleState> {
 public:
  CAIRN_MODULE(CollectableItemsModule, "CommonModules.CollectableItemsModule");
  using CairnInject = di::Inject<std::shared_ptr<CollectableItemsModuleState>, EventManager&>;

  CollectableItemsModule(std::shared_ptr<CollectableItemsModuleState> state, EventManager& events)
      : SerializableModuleBase(std::move(state)), events_(&events) {}

  // Direct read: 0 for a kind never collected.
  int32_t GetCount(const std::string& itemId) const;
  // For the island objects, inside their interaction command.
  void IncreaseCounter(const CollectableItemDefinition& def, int32_t count);

 private:
  EventManager* events_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(CollectableItemsModuleState);

}  // namespace cairn
