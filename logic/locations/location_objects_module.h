/*
 * Declares the module that keeps the object records of the islands and changes them in answer to
 * the player's actions, along with the events that tell other code what happened. Control comes in
 * by three routes: commands, handlers of location events, and direct calls from other modules.
 * Most interactions name an island and an object index, which the private Find helpers turn into a
 * record. Questions are kept apart from actions, so a caller can ask whether something is possible
 * before running the command that does it. Creation draws on the shared logic random, which makes
 * the order of the draws part of the result.
 */
#pragma once
// The objects of every island: which object stands on each point of its map, the saved state
// of each, and the player's work on them (felling and mining, kills and their loot, chests,
// keys and adverts, pets, doors, fog, levers and traps).
//
// An island is generated when the player first spawns there and whenever its map no longer
// matches the saved one: one variant draw, then one draw per map point in document order, then
// the draws of the objects' creations in placement order; the same seed and time give the same
// island on every core. Whenever an island's objects go (its location spawns anew, resets or
// deactivates, or the command removes them) each object is released through its controller, so
// nothing it registered elsewhere (storages, work benches, repair contracts) outlives it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/time/shared_logic_time.h"
#include "logic/items/item_types.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/locations/location_object_states.h"
#include "logic/survival/experience_access.h"

namespace cairn {

// Forward declarations are enough because these types appear below only as references, pointers or
// template arguments; code that calls into one of them needs its full header.
class CollectableItemsModule;
class DropModule;
class EquipmentModule;
class IslandObjectsInteractionResolverModule;
class ItemsInitModule;
class LocationsGeneratorModule;
class PlayerInventoryModule;
class StatisticModule;
class StoragesModule;
struct LocationDeactivateEvent;
struct LocationResetEvent;
struct LocationSpawnEvent;
struct OnEnterLocationEvent;

struct RecreateIslandEvent {
  std::string LocationId;
  CAIRN_EVENT(RecreateIslandEvent, "CommonModules");
};
// Carries the kind of tool but not the required level: a listener can tell a wrong tool from one
// that is too weak by NeedBetter, but not how strong the tool has to be.
struct HaveNoToolEvent {
  ToolTypes ToolType = ToolTypes::None;
  bool NeedBetter = false;
  CAIRN_EVENT(HaveNoToolEvent, "CommonModules");
};
struct DestroyIslandSpawnableEvent {
  std::string Id;
  CAIRN_EVENT(DestroyIslandSpawnableEvent, "CommonModules");
};
struct CollectLocationResourceEvent {
  std::string Id;
  CAIRN_EVENT(CollectLocationResourceEvent, "CommonModules");
};
struct AllResourcesCollectedEvent {
  std::string LocationId;
  CAIRN_EVENT(AllResourcesCollectedEvent, "CommonModules");
};
struct OnMobDeathRegistrationEvent {
  std::string KilledByItem;
  ItemType KillByItemType = ItemType::None;
  // Borrowed, and null unless the sender sets it, so a handler checks it before reading.
  const EnemyConfig* Config = nullptr;
  CAIRN_EVENT(OnMobDeathRegistrationEvent, "CommonModules");
};
struct AllMobsDeadEvent {
  std::string LocationId;
  CAIRN_EVENT(AllMobsDeadEvent, "CommonModules");
};
struct StartInteractBoxEvent {
  std::string ResourceId;
  bool IsFirstInteract = false;
  CAIRN_EVENT(StartInteractBoxEvent, "CommonModules");
};
struct FailInteractResourceEvent {
  std::string ResourceId;
  CAIRN_EVENT(FailInteractResourceEvent, "CommonModules");
};
struct OpenDoorEvent {
  std::string DoorId;
  CAIRN_EVENT(OpenDoorEvent, "CommonModules");
};
struct LocationFogHideEvent {
  std::string FogId;
  CAIRN_EVENT(LocationFogHideEvent, "CommonModules");
};
struct SwitchLocationLeverEvent {
  std::string ArmId;
  int32_t ObjectIndex = 0;
  bool IsOn = false;
  CAIRN_EVENT(SwitchLocationLeverEvent, "CommonModules");
};

// Supplies the starting state of the module, which names this builder through its
// CairnStateBuilder alias.
class LocationsObjectsModuleStateBuilder final : public StateBuilder<LocationObjectsModuleState> {
 public:
  std::shared_ptr<LocationObjectsModuleState> GetDefaultState() override;
};

class LocationObjectsModule final : public SerializableModuleBase<LocationObjectsModuleState>,
                                    public IDefinitionsChangeHandler {
 public:
  // The Inject list repeats the constructor's parameters type by type and in the same order, so a
  // parameter added or moved in one place has to be added or moved in the other.
  CAIRN_MODULE(LocationObjectsModule, "CommonModules.LocationObjectsModule");
  using CairnStateBuilder = LocationsObjectsModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<LocationObjectsModuleState>, const IDefinitions&, EventManager&, SharedLogicRandom&,
                 SharedLogicTime&, Logger<LocationObjectsModule>, LocationsGeneratorModule&, StoragesModule&,
                 PlayerInventoryModule&, EquipmentModule&, IslandMapsModule&, IslandObjectsInteractionResolverModule&,
                 DropModule&, di::IServiceProvider&>;
  // Declaring a method does not make it a command; it has to be listed here too.
  // RegisterObjectInfo, UpdateObjectInfo and the other calls for modules are public but not
  // listed, so they run as plain calls inside whatever is already in progress.
  CAIRN_COMMANDS(CAIRN_COMMAND(CreateIslandInfo), CAIRN_COMMAND(RemoveIslandObjectsInfo),
                 CAIRN_COMMAND(ProcessIslandSpawnableInteraction), CAIRN_COMMAND(ProcessDeathForMob),
                 CAIRN_COMMAND(RemoveDeadMobContainer), CAIRN_COMMAND(ProcessStartBoxInteraction),
                 CAIRN_COMMAND(ProcessBoxInteraction), CAIRN_COMMAND(OpenLocationUnlockable),
                 CAIRN_COMMAND(TryDecreaseObjectAdsCount), CAIRN_COMMAND(ProcessPetInteraction),
                 CAIRN_COMMAND(ProcessDoorInteraction), CAIRN_COMMAND(ProcessArmInteraction),
                 CAIRN_COMMAND(CheckProcessActivator), CAIRN_COMMAND(CheckProcessDeactivator));

  // Wrong is the remaining case: IsCorrect and NeedBetter both answer false for it, so a caller
  // that tests NeedBetter alone cannot tell Wrong from Correct.
  enum class ToolCheckCase : int32_t { Correct = 0, NeedBetter = 1, Wrong = 2 };
  // CanCollect is 0, so a cast to bool reads backwards; compare with the named value. One answer
  // holds one refusal, so a player who cures NoTool may still meet InventoryFull on the next
  // check.
  enum class CanCollectCheckCase : int32_t { CanCollect = 0, NoTool = 1, InventoryFull = 2 };

  // IExperienceGain, StatisticModule, CollectableItemsModule and ItemsInitModule are not
  // parameters here: they are LazyDependency fields, so building this module does not require them
  // to exist yet.
  LocationObjectsModule(std::shared_ptr<LocationObjectsModuleState> state, const IDefinitions& definitions,
                        EventManager& events, SharedLogicRandom& random, SharedLogicTime& time,
                        Logger<LocationObjectsModule> logger, LocationsGeneratorModule& generator,
                        StoragesModule& storages, PlayerInventoryModule& inventory, EquipmentModule& equipment,
                        IslandMapsModule& maps, IslandObjectsInteractionResolverModule& resolver, DropModule& drops,
                        di::IServiceProvider& services);

  // Commands: the island's life.
  void CreateIslandInfo(const std::string& locationId);
  void RemoveIslandObjectsInfo(const std::string& sceneName, bool force);

  // Commands: resources, collectables, mobs, chests, lockables, pets.
  void ProcessIslandSpawnableInteraction(const std::string& islandName, const std::string& locationId,
                                         int32_t objectIndex, const std::string& weapoinId, bool byKick);
  // The map point only tells where a mob was placed, so the place of death has to come from the
  // caller as diePos.
  void ProcessDeathForMob(const std::string& islandName, int32_t objectIndex, const std::string& item,
                          ItemType killedbyItemType, const SharedVector3& diePos);
  // NeedRemoveDeadMobContainer is the matching question, which leaves the state alone.
  void RemoveDeadMobContainer(const std::string& islandName, int32_t objectIndex);
  // Starting on a box and finishing it are separate commands. Only the second takes a locationId.
  void ProcessStartBoxInteraction(const std::string& islandName, int32_t objectIndex);
  void ProcessBoxInteraction(const std::string& islandName, const std::string& locationId, int32_t objectIndex);
  void OpenLocationUnlockable(const std::string& islandName, int32_t objectIndex);
  // Spends one of the object's adverts and answers whether one was left: a count of 0 stays 0
  // (an advert beyond the count pays no keys).
  bool TryDecreaseObjectAdsCount(const std::string& islandName, int32_t objectIndex);
  void ProcessPetInteraction(const std::string& islandName, const std::string& locationId, int32_t objectIndex);

  // Commands: doors, levers, traps.
  void ProcessDoorInteraction(const std::string& islandName, int32_t objectIndex, bool byKick);
  void ProcessArmInteraction(const std::string& islandName, int32_t objectIndex);
  // Despite the Check in its name this is a command and may change the state. CanProcessActivator
  // is the const question, but it takes no leverIndex and so cannot answer for one particular
  // lever.
  bool CheckProcessActivator(const std::string& islandName, int32_t objectIndex, int32_t leverIndex);
  bool CheckProcessDeactivator(const std::string& islandName, int32_t objectIndex, int32_t leverIndex);

  // Direct reads of the islands. A missing island, or one removed (none), answers none, false or 0.
  const LocationState* GetIslandInfo(const std::string& islandName) const;
  // The pointer is borrowed from the island's record. Regenerating or removing the island can
  // destroy the object behind it, so look it up again after a command instead of keeping it.
  const LocationObjectState* GetIslandObjectInfo(const std::string& islandName, int32_t id) const;
  bool IsObjectRegistered(const std::string& islandName, int32_t objectIndex) const;
  // Test for the 0 of a missing island before subtracting: an elapsed time computed from it comes
  // out huge, not zero.
  SharedLogicTimeStamp GetLastRecreatedIslandTimeStamp(const std::string& locationId) const;
  // A view-only answer for a state without a variant: drawn outside the logic random.
  Nullable<std::string> GetPrefabName(const LocationObjectState& state) const;
  bool HasAnyAliveResourceOnLocation() const;
  // The reads from here on use two different keys, islandName in some and locationId in others.
  // Both are plain strings, so the compiler accepts one in place of the other, and a swapped key
  // can look just like an island with nothing alive.
  bool HasAnyAliveResource(const std::string& islandName) const;
  bool HasAnyAliveMob(const std::string& islandName) const;
  bool HasAnyAliveMobOnLocation(const std::string& locationId) const;
  bool HasAnyAliveMobWithId(const std::string& locationId, const std::string& mobId) const;
  bool HasAnyAliveMobWithIds(const std::string& locationId, const List<std::string>& mobId) const;
  bool HasAnyAliveObjectOnLocation(const std::string& islandName) const;
  int32_t AliveMobsCount(const std::string& locationId) const;
  bool LocationChangedByDefs(const std::string& locationId) const;

  // Direct reads of the interactions; with silence (silently) false a refusal pushes its event.
  bool IsCorrectTool(const std::string& weaponId, ToolTypes type, int32_t level) const;
  // Judges the one weapon named. CheckTools and HaveCorrectToolInInventory take no weapon id, so
  // their answer is not about a single given item.
  ToolCheckCase CheckTool(const std::string& weaponId, ToolTypes type, int32_t level) const;
  ToolCheckCase CheckTools(ToolTypes type, int32_t level) const;
  ToolCheckCase HaveCorrectToolInInventory(ToolTypes type, int32_t level) const;
  // Plain membership in the tools_ index: an id that is not a tool gives false, with no error.
  bool IsTool(const std::string& configId) const { return tools_.ContainsKey(configId); }
  static bool IsCorrect(ToolCheckCase c) { return c == ToolCheckCase::Correct; }
  static bool NeedBetter(ToolCheckCase c) { return c == ToolCheckCase::NeedBetter; }
  // Pass silence as true when merely polling, for example to grey out a button; otherwise each
  // refused poll pushes an event. The check gets a prefab id and no object index, so it is not
  // told which object on the island is meant.
  CanCollectCheckCase CheckCanStartCollectResource(const std::string& islandPrefab, bool silence);
  bool CanStartCollectResource(const std::string& islandPrefab, bool silence);
  bool CanBeStoredResource(const std::string& islandPrefab, bool silence);
  bool CanHaveToolResource(const std::string& islandPrefab, bool silence);
  // The question is put for one weapon, so ask again after the player changes tools. The
  // counterpart for doors, IsLastDestroyableDoorInteraction, takes no weapon.
  bool IsLastIslandPrefabInteraction(const std::string& islandName, int32_t objectIndex,
                                     const std::string& weaponId) const;
  bool NeedRemoveDeadMobContainer(const std::string& islandName, int32_t objectIndex) const;
  bool CheckDeadMobHasInventoryContainer(const std::string& islandName, int32_t objectIndex) const;
  bool CheckNeedKey(const std::string& islandName, int32_t objectIndex) const;
  int32_t GetAdsForUnlockCount(const std::string& sceneName, int32_t islandObjectID) const;
  bool CanBeStoredPet(const std::string& petId, bool silence);
  // Knows the door only by its id. CanProcessDoorInteraction takes the island and index, which is
  // what it needs to look at the saved state of one door.
  bool CanStartDoorInteraction(const std::string& doorName, bool silently);
  bool CanProcessDoorInteraction(const std::string& islandName, int32_t objectIndex, bool silently);
  bool IsLastDestroyableDoorInteraction(const std::string& islandName, int32_t objectIndex) const;
  // Gives the object's point as the map definition describes it, not its saved record, so nothing
  // the player has done shows in it.
  const LocationMapPointDef* GetPointDef(const std::string& islandName, int32_t objectIndex) const;
  bool CanProcessInteraction(const std::string& islandName, int32_t objectIndex) const;
  bool CanProcessActivator(const std::string& islandName, int32_t objectIndex) const;
  bool CanProcessDeactivator(const std::string& islandName, int32_t objectIndex) const;
  bool IsFogOn(const std::string& islandName, int32_t id) const;

  // For other modules.
  void RegisterObjectInfoById(const Location& location, const std::string& islandName, int32_t objectIndex,
                              const std::string& configId);
  // Carries the old record over: it moves out of objects, so what is left there afterwards is
  // what the regeneration released.
  void RegisterObjectInfo(const std::string& islandName, int32_t id,
                          Dictionary<int32_t, Poly<LocationObjectState>>* objects);
  // The new record is taken by value; a caller that has no further use for its own should move it
  // in.
  void UpdateObjectInfo(const std::string& islandName, int32_t objectIndex, Poly<LocationObjectState> locationObject,
                        bool isRenewable);
  void UpdateFogStateOnOpenDoor(const std::string& islandName, const List<int32_t>* fogIds);

  void HandleDefsChange() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  // Only named here and defined in the source file, so changes to the set of controllers do not
  // force users of this header to rebuild.
  struct Controllers;

  void OnLocationSpawn(const LocationSpawnEvent& e);
  void OnLocationReset(const LocationResetEvent& e);
  void OnLocationDeactivate(const LocationDeactivateEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);

  // old is both input and output: records that still fit are moved out during registration, and
  // the caller has to release the ones that remain. Releasing them before this call would also
  // undo what the carried records have registered.
  void GenerateIslandInfo(const std::string& locationId, Dictionary<int32_t, Poly<LocationObjectState>>* old);
  std::string DrawResourcesVariant(const Location& location);
  // Needs the variant already drawn, and its own draws follow in a fixed order. With three map
  // points the variant uses draw 1, the points use draws 2 to 4 and object creation starts at draw
  // 5; one extra or skipped draw shifts everything after it and gives another island for the same
  // seed.
  void ProcessResourcesRegistration(const std::string& locationId, const std::string& diceResultId,
                                    Dictionary<int32_t, Poly<LocationObjectState>>* oldObjects);
  void RefreshIslandOnEnter(const std::string& locationId);
  void RegenerateIslandInfo(const std::string& locationId);
  void RemoveIslandInfo(const Location& location);
  // Takes the record while it is still alive, so call it before erasing or overwriting the entry.
  // A record dropped without it leaves its storages, work benches or repair contracts registered.
  void Release(LocationObjectState& object);

  // Expects the record already cast to its kind and paired with its definition, so the lookups and
  // their failures belong to the caller.
  void HitResource(const std::string& islandName, const std::string& locationId, LocationResourceObjectState& s,
                   const IslandPrefabs& def, const std::string& weaponId, bool byKick);
  bool OpenDoor(LocationDoorObjectState& s, const LocationDoorDef& def);
  bool HitDestroyableDoor(LocationDoorObjectState& s, const LocationDoorDef& def, bool byKick);
  bool LeversOn(const std::string& islandName, const List<int32_t>* points) const;
  // One routine for both directions: arm chooses between activating and deactivating, and the
  // other parameters are those of the two trap commands.
  bool SwitchTrap(const std::string& islandName, int32_t objectIndex, int32_t leverIndex, bool arm);

  // Null for an unknown or removed island, so check before use. The const overloads keep the reads
  // from getting hold of a record they could change.
  LocationState* FindIsland(const std::string& islandName);
  const LocationState* FindIsland(const std::string& islandName) const;
  LocationObjectState* FindObject(const std::string& islandName, int32_t id);
  const LocationObjectState* FindObject(const std::string& islandName, int32_t id) const;
  // Declared without a body, so it can be instantiated only where its definition is visible.
  template <class Pred>
  bool AnyObject(const std::string& islandName, Pred pred) const;
  // Returns a reference and so has no way to answer that the id is unknown. Use TryLocation, which
  // can return null, where an unknown id is an ordinary case.
  const Location& RequireLocation(const std::string& locationId) const;
  const Location* TryLocation(const std::string& locationId) const;
  const ToolConfig& RequireTool(const std::string& id) const;
  // Leads from a locationId to the scene name; the optional is empty when there is none, so test
  // it before using it as a key.
  std::optional<std::string> SceneOf(const std::string& locationId) const;

  // This and the other raw module pointers below are borrowed from the constructor's references;
  // the module never deletes them, and they must outlive it.
  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicRandom* random_;
  SharedLogicTime* time_;
  Logger<LocationObjectsModule> logger_;
  LocationsGeneratorModule* generator_;
  StoragesModule* storages_;
  PlayerInventoryModule* inventory_;
  EquipmentModule* equipment_;
  IslandMapsModule* maps_;
  IslandObjectsInteractionResolverModule* resolver_;
  DropModule* drops_;
  di::LazyDependency<IExperienceGain> experience_;
  di::LazyDependency<StatisticModule> statistics_;
  di::LazyDependency<CollectableItemsModule> collectables_;
  // Resolved on first use: both are built after this module.
  di::LazyDependency<ItemsInitModule> itemsInit_;
  di::LazyDependency<EquipmentModule> wear_;
  // A shared_ptr can be destroyed where Controllers is incomplete, because its deleter is fixed
  // when it is created. A unique_ptr here would need the full type wherever the destructor is
  // compiled.
  std::shared_ptr<Controllers> controllers_;
  // Declared after controllers_ and therefore destroyed before it, so an entry that refers into
  // that set does not outlive it.
  IslandObjectControllers byKind_;
  // Borrowed pointers to definition records. They stay valid only as long as those records do, so
  // the index must not be used across a replacement of the definitions. The same holds for
  // variantTriggers_.
  Dictionary<std::string, const ToolConfig*> tools_;
  Dictionary<std::string, std::vector<const ResourceVariantSpawnTrigger*>> variantTriggers_;
  // Members are destroyed in reverse order of declaration, so a field added below this one would
  // already be gone while callbacks bound to the lifetime could still run.
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
