#pragma once
// What follows a finished interaction with an island object: a felled or mined resource gives
// its drop into the inventory, a caught pet goes into the inventory, a factory opens its screen
// (or its repair screen while broken), an NPC starts its dialogue. Each outcome is announced;
// what did not fit into the inventory is announced too, and lost.

#include <cstdint>
#include <string>

#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/items/drop_defs.h"
#include "logic/items/drop_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_state_controllers.h"

namespace cairn {

struct InteractWithFactoryEvent {
  std::string ConfigId;
  CAIRN_EVENT(InteractWithFactoryEvent, "CommonModules");
};
struct InteractWithPrebuildEvent {
  std::string ConfigId;
  CAIRN_EVENT(InteractWithPrebuildEvent, "CommonModules");
};
struct InteractNpcEvent {
  std::string NpcId;
  CAIRN_EVENT(InteractNpcEvent, "CommonModules");
};
struct FinishInteractWithPetEvent {
  std::string PetTemplateId;
  std::string LocationId;
  bool IsSuccessful = false;
  CAIRN_EVENT(FinishInteractWithPetEvent, "CommonModules");
};
struct HarvestItemEvent {
  std::string ConfigId;
  int32_t Count = 0;
  CAIRN_EVENT(HarvestItemEvent, "CommonModules");
};
struct NotHarvestItemEvent {
  std::string ItemId;
  int32_t Count = 0;
  CAIRN_EVENT(NotHarvestItemEvent, "CommonModules");
};
struct InteractResourceEvent {
  std::string ResourceId;
  CAIRN_EVENT(InteractResourceEvent, "CommonModules");
};
struct FinishInteractEvent {
  std::string ID;
  std::string LocationID;
  List<DropResultItem> Drop;
  std::string VariantId;
  CAIRN_EVENT(FinishInteractEvent, "CommonModules");
};
struct PlacedDropToPlayerInventoryEvent {
  int32_t Count = 0;
  const GameItemDef* ItemDef = nullptr;
  CAIRN_EVENT(PlacedDropToPlayerInventoryEvent, "CommonModules");
};
struct NotAddedDropToPlayerInventoryEvent {
  int32_t Count = 0;
  const GameItemDef* ItemDef = nullptr;
  CAIRN_EVENT(NotAddedDropToPlayerInventoryEvent, "CommonModules");
};

class IslandObjectsInteractionResolverModule final : public ISharedModule {
 public:
  CAIRN_MODULE(IslandObjectsInteractionResolverModule, "CommonModules.IslandObjectsInteractionResolverModule");
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, StoragesModule&,
                                 di::LazyDependency<BrokenFactoriesModule>, DropModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessInteractWithNpc), CAIRN_COMMAND(ProcessInteractWithFactory));

  IslandObjectsInteractionResolverModule(const IDefinitions& definitions, EventManager& events,
                                         StoragesModule& storages, di::LazyDependency<BrokenFactoriesModule> broken,
                                         DropModule& drops)
      : definitions_(&definitions), events_(&events), storages_(&storages), broken_(std::move(broken)),
        drops_(&drops) {}

  // Commands.
  void ProcessInteractWithNpc(const std::string& configId);
  // The repair screen's event while the factory is broken, else the factory's.
  void ProcessInteractWithFactory(int32_t factoryId, const std::string& configId);

  // For other modules.
  // One pet item into the inventory; the event says whether it fitted.
  void ProcessInteractWithPet(const std::string& petId, const std::string& locationId, const std::string& variantId);
  // Rolls the resource's drop into the inventory. Throws for an id that is no resource object.
  void OnFinishInteractWith(const std::string& id, const std::string& locationId, const std::string& variantId);
  // The count of the item among the resource's possible drops; 0 for an id that is no resource.
  int32_t GetItemCountInDrop(const std::string& id, const std::string& itemId) const;
  // Puts the items into the player inventory and announces what fitted and what did not;
  // answers how many went in. Throws for an id that is no item.
  int32_t AddToInventory(const std::string& itemId, int32_t count, float durabilityMult);

 private:
  const IDefinitions* definitions_;
  EventManager* events_;
  StoragesModule* storages_;
  di::LazyDependency<BrokenFactoriesModule> broken_;
  DropModule* drops_;
};

}  // namespace cairn
