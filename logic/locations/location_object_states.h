#pragma once
// The saved state of every interactive object placed on an island: one record per map point,
// kept per island by the location objects module. The record is a union of eleven kinds, each
// made and looked after by the controller of its kind (island_object_state_controllers.h).
//
// Records read back exactly as written: a record made by the reader starts with every member
// at zero or absent (a container id of 0, not the -1 the controllers give an object without a
// container), since an older or shorter array leaves the rest untouched.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/modules/module_state.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/locations/shared_vector3.h"

namespace cairn {

struct LocationObjectState {
  virtual ~LocationObjectState() = default;

  int32_t Id = 0;                  // the map point the object stands on
  bool IsAlive = false;            // present: not killed, collected or destroyed
  bool AlreadyInteracted = false;  // a trap: armed
  int32_t Hash = 0;                // the map point's hash when the object was made
  Nullable<std::string> ConfigID;  // the spawnable definition on the point
  int32_t InventoryId = 0;         // the storage of its contents; -1 when none
  Nullable<std::string> PrefabName;  // the visual variant; absent for kinds that pick none

  CAIRN_RECORD(LocationObjectState, "CommonModules.LocationObjectState", Class, (0, Id), (1, IsAlive),
               (2, AlreadyInteracted), (3, Hash), (4, ConfigID), (5, InventoryId), (6, PrefabName))
};

// Chests and doors: objects that open with keys or adverts.
class IUnlockableObjectState {
 public:
  virtual ~IUnlockableObjectState() = default;
  virtual const Nullable<std::string>& UnlockableConfigID() const = 0;
  virtual bool GetIsOpen() const = 0;
  virtual void SetIsOpen(bool value) = 0;
  virtual int32_t GetShowAdsCount() const = 0;
  virtual void SetShowAdsCount(int32_t value) = 0;
};

struct LocationSimpleObjectState final : LocationObjectState {
  CAIRN_RECORD_DERIVED(LocationSimpleObjectState, LocationObjectState, "CommonModules.LocationSimpleObjectState",
                       Class)
};

struct LocationResourceObjectState final : LocationObjectState {
  int32_t CurrentHp = 0;
  int32_t TimesDropGiven = 0;
  CAIRN_RECORD_DERIVED(LocationResourceObjectState, LocationObjectState, "CommonModules.LocationResourceObjectState",
                       Class, (7, CurrentHp), (8, TimesDropGiven))
};

struct LocationMobObjectState final : LocationObjectState {
  Nullable<SharedVector3> DieCoords;  // where it died; absent while alive
  CAIRN_RECORD_DERIVED(LocationMobObjectState, LocationObjectState, "CommonModules.LocationMobObjectState", Class,
                       (7, DieCoords))
};

struct LocationChestObjectState final : LocationObjectState, IUnlockableObjectState {
  bool StartedInteraction = false;
  bool IsUnlocked = false;
  int32_t ShowAdsCount = 0;

  const Nullable<std::string>& UnlockableConfigID() const override { return ConfigID; }
  // A chest has no open flag of its own: open means unlocked.
  bool GetIsOpen() const override { return IsUnlocked; }
  void SetIsOpen(bool value) override { IsUnlocked = value; }
  int32_t GetShowAdsCount() const override { return ShowAdsCount; }
  void SetShowAdsCount(int32_t value) override { ShowAdsCount = value; }

  CAIRN_RECORD_DERIVED(LocationChestObjectState, LocationObjectState, "CommonModules.LocationChestObjectState", Class,
                       (7, StartedInteraction), (8, IsUnlocked), (9, ShowAdsCount))
};

struct LocationFactoryObjectState final : LocationObjectState {
  int32_t FactoryId = 0;                  // the work bench
  Nullable<std::string> FactoryConfigId;  // the factory definition
  CAIRN_RECORD_DERIVED(LocationFactoryObjectState, LocationObjectState, "CommonModules.LocationFactoryObjectState",
                       Class, (7, FactoryId), (8, FactoryConfigId))
};

struct LocationTradeObjectState final : LocationObjectState {
  int32_t TradeId = 0;  // the items trade
  CAIRN_RECORD_DERIVED(LocationTradeObjectState, LocationObjectState, "CommonModules.LocationTradeObjectState", Class,
                       (7, TradeId))
};

struct LocationDoorObjectState final : LocationObjectState, IUnlockableObjectState {
  bool IsOpen = false;
  int32_t ShowAdsCount = 0;
  int32_t CurrentHp = 0;

  const Nullable<std::string>& UnlockableConfigID() const override { return ConfigID; }
  bool GetIsOpen() const override { return IsOpen; }
  void SetIsOpen(bool value) override { IsOpen = value; }
  int32_t GetShowAdsCount() const override { return ShowAdsCount; }
  void SetShowAdsCount(int32_t value) override { ShowAdsCount = value; }

  CAIRN_RECORD_DERIVED(LocationDoorObjectState, LocationObjectState, "CommonModules.LocationDoorObjectState", Class,
                       (7, IsOpen), (8, ShowAdsCount), (9, CurrentHp))
};

struct LocationFogObjectState final : LocationObjectState {
  bool IsOn = false;
  CAIRN_RECORD_DERIVED(LocationFogObjectState, LocationObjectState, "CommonModules.LocationFogObjectState", Class,
                       (7, IsOn))
};

struct LocationLeverObjectState final : LocationObjectState {
  bool IsOn = false;
  CAIRN_RECORD_DERIVED(LocationLeverObjectState, LocationObjectState, "CommonModules.LocationLeverObjectState", Class,
                       (7, IsOn))
};

struct LocationTrapObjectState final : LocationObjectState {
  CAIRN_RECORD_DERIVED(LocationTrapObjectState, LocationObjectState, "CommonModules.LocationTrapObjectState", Class)
};

struct LocationPetObjectState final : LocationObjectState {
  Nullable<std::string> TemplateId;  // the pet that can be caught here
  CAIRN_RECORD_DERIVED(LocationPetObjectState, LocationObjectState, "CommonModules.LocationPetObjectState", Class,
                       (7, TemplateId))
};

CAIRN_UNION(LocationObjectState, (0, LocationSimpleObjectState), (1, LocationResourceObjectState),
            (2, LocationMobObjectState), (3, LocationChestObjectState), (4, LocationFactoryObjectState),
            (5, LocationTradeObjectState), (6, LocationDoorObjectState), (7, LocationFogObjectState),
            (8, LocationLeverObjectState), (9, LocationTrapObjectState), (10, LocationPetObjectState))

// The objects of one island. An object of an unknown kind reads as an absent value; every
// reader of Objects skips it.
struct LocationState {
  int32_t Hash = 0;  // the island map's hash when the objects were made
  Nullable<Dictionary<int32_t, Poly<LocationObjectState>>> Objects;
  Nullable<Dictionary<int32_t, SharedLogicTimeStamp>> RenewableObjectsTimestamps;
  Nullable<std::string> SpawnVariant;
  SharedLogicTimeStamp LastRecreatedIslandTimeStamp;

  CAIRN_RECORD(LocationState, "CommonModules.LocationState", Class, (0, Hash), (1, Objects),
               (2, RenewableObjectsTimestamps), (3, SpawnVariant), (4, LastRecreatedIslandTimeStamp))
};

// Island name (its scene) to the state of its objects.
struct LocationObjectsModuleState final : ModuleState<LocationObjectsModuleState> {
  Nullable<Dictionary<std::string, Nullable<LocationState>>> Info;
  CAIRN_RECORD(LocationObjectsModuleState, "CommonModules.LocationObjectsModuleState", Class, (0, Info))
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(LocationObjectsModuleState);

}  // namespace cairn
