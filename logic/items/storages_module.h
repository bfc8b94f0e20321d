#pragma once
// The registry of item storages by id, and the one place through which logic code and screens
// reach any storage by id: 0 is the player inventory, 1 the equipment, and every id from
// FirstStorageId up a storage registered at run time by the module that owns the container
// (placed boxes, chests, corpses, dead mobs' loot, the mail's one-slot storages, pet storages).
// The owners keep these ids in their own states and unregister them when the container goes
// away; the smallest free id is reused only after an unregistration.
//
// The module moves stacks within and between storages and pushes a StorageChangeEvent for each
// storage it changed. An id that resolves to no storage fails the operation (the command fails
// and the core is marked crashed): callers check Contains or IsStorageEmpty first where an id
// may be stale.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "logic/items/default_game_item_stack_comparer.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storage.h"

namespace cairn {

// The registered storages, by id (never 0 or 1).
struct StoragesModuleState final : ModuleState<StoragesModuleState> {
  Dictionary<int32_t, GameItemStorage> Storages;
  CAIRN_RECORD(StoragesModuleState, "CommonModules.StoragesModuleState", Class, (0, Storages));
};

// A registered storage was removed.
struct StorageRemoveEvent {
  int32_t StorageId = 0;
  CAIRN_EVENT(StorageRemoveEvent, "CommonModules");
};

class StoragesModule final : public SerializableModuleBase<StoragesModuleState> {
 public:
  static constexpr int32_t PlayerInventoryId = 0;
  static constexpr int32_t EquipmentId = 1;
  static constexpr int32_t FirstStorageId = 2;

  CAIRN_MODULE(StoragesModule, "CommonModules.StoragesModule");
  using CairnInject = di::Inject<std::shared_ptr<StoragesModuleState>, const IDefinitions&, EventManager&,
                                 di::LazyDependency<IPlayerModule>, di::LazyDependency<IEquipmentModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(RegisterStorage), CAIRN_COMMAND(UnRegisterStorage),
                 CAIRN_COMMAND(GetAllElementsWithTutorialItem), CAIRN_COMMAND(RemoveAt), CAIRN_COMMAND(RemoveOneAt),
                 CAIRN_COMMAND(Add), CAIRN_COMMAND(Remove), CAIRN_COMMAND(Separate), CAIRN_COMMAND(Swap),
                 CAIRN_COMMAND(AddFrom), CAIRN_COMMAND(TakeAllFromStorageToStorage),
                 CAIRN_COMMAND(TakeAllFromToPlayerInventory), CAIRN_COMMAND(PutAllFromPlayerInventory),
                 CAIRN_COMMAND(TakeAllFromConcreteStackToPlayerInventory), CAIRN_COMMAND(Resize));

  // The player inventory and the equipment are built after this module and are resolved on
  // first use.
  StoragesModule(std::shared_ptr<StoragesModuleState> state, const IDefinitions& definitions, EventManager& events,
                 di::LazyDependency<IPlayerModule> playerInventory, di::LazyDependency<IEquipmentModule> equipment);

  // Commands.
  // A new storage of capacity empty slots under the smallest free id from 2 up; -1 when none is
  // free. A negative capacity fails naming "capacity".
  int32_t RegisterStorage(int32_t capacity);
  // Removes a registered storage with its content; nothing for an id that is not registered.
  void UnRegisterStorage(int32_t indx);
  // Puts the tutorial weapon (at durability 4) into the storage unless it holds one already.
  List<GameItemsStack> GetAllElementsWithTutorialItem(int32_t storageIndex, const std::string& weaponId);
  void RemoveAt(int32_t storageIndex, int32_t index, bool silence);
  void RemoveOneAt(int32_t storageIndex, int32_t index);
  int32_t Add(int32_t storgeindex, const std::string& item, int32_t count, int32_t collectedCount,
              float durabilityMult);
  void Remove(int32_t storageIndex, const std::string& id, int32_t count);
  void Separate(int32_t storageIndex, int32_t index);
  void Swap(int32_t storageIndexFrom, int32_t storageIndexTo, int32_t from, int32_t to);
  // The quick move of one stack into another storage.
  void AddFrom(int32_t fromIndex, int32_t toIndex, int32_t indexOfStack);
  void TakeAllFromStorageToStorage(int32_t storageFromIndex, int32_t storageToIndex);
  void TakeAllFromToPlayerInventory(int32_t storgaindex);
  void PutAllFromPlayerInventory(int32_t storgaindex);
  void TakeAllFromConcreteStackToPlayerInventory(int32_t storgaindex, int32_t stackIndex);
  // Registered storages only: sets the capacity, drops slots beyond it, adds none.
  void Resize(int32_t storageIndex, int32_t newSize);

  // Direct reads. The slot list and the stack are the storage's own, not copies.
  const List<GameItemsStack>& GetAllElements(int32_t storageIndex) const;
  const GameItemsStack& GetAt(int32_t storgaeIndex, int32_t index) const;
  bool CanTakeSomethingFromToPlayerInventory(int32_t storageIndex) const;
  bool CanTakeSomethingToFromPlayerInventory(int32_t storageIndex) const;
  bool IsStorageContainsAnyItem(int32_t storageIndex, const List<std::string>& gameItemsIds) const;
  int32_t GetFreeStacksCount(int32_t storageIndex) const;
  int32_t GetFreeStackIndex(int32_t storageIndex) const;
  int32_t GetItemCountCanBeStoraged(int32_t storageId, const std::string& itemId) const;
  int32_t Count(int32_t storageIndex, const std::string& id) const;
  // Registered (so false for 0 and 1).
  bool Contains(int32_t storageIndex) const;
  // True for an id that resolves to no storage or whose slots are all empty.
  bool IsStorageEmpty(int32_t storageId) const;
  // True for an id that is not registered or whose registered storage is empty.
  bool IsEmpty(int32_t inventoryId) const;

  // For other modules.
  // 0 the player inventory, 1 the equipment, else the registered storage; null for none.
  IStorage* GetById(int32_t id);
  const IStorage* GetById(int32_t id) const;
  // One unit with its properties into the first empty slot; 0 when there is none or the id
  // names no item.
  int32_t AddOne(int32_t storageIndex, const std::string& item, ItemPropertyList properties, float durabilityMult);
  // At most one stack's worth, as the mail hands items out.
  int32_t AddByMailStorageLogic(int32_t storageId, const std::string& item, int32_t count, float durability,
                                ItemPropertyList properties);
  // Grows (or, when allowed, shrinks) a registered storage and fills it with empty slots.
  void ResizeAndFill(int32_t storageIndex, int32_t newSize, bool allowCapacityReduction);
  void Sort(int32_t storageId, const DefaultGameItemStackComparer& comparer);
  // (id hash, count) of every non-empty slot below the capacity, in slot order.
  ItemCountList GetStorageItems(int32_t storageIndex) const;

 private:
  // The storage of an id; fails for an id that resolves to none.
  IStorage& Resolve(int32_t id);
  const IStorage& Resolve(int32_t id) const;
  GameItemStorage& ResolveRegistered(int32_t id);
  void Changed(int32_t id);
  int32_t FirstEmptySlot(IStorage& storage);

  const IDefinitions* definitions_;
  EventManager* events_;
  di::LazyDependency<IPlayerModule> playerInventory_;
  di::LazyDependency<IEquipmentModule> equipment_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(StoragesModuleState);

}  // namespace cairn
