#pragma once
// The island object maps: per island scene the numbered points where objects may stand, with
// the presets of what may stand there, mob group and patrol data, and the spawn points of the
// player and the motorcycle. A point's hash is its id plus the string hashes of its preset ids
// (wrapping), and a map's hash is the sum of its points' hashes: the location objects module
// keeps the hashes with a saved island and regenerates the island when its map no longer
// matches.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/shared_vector3.h"

namespace cairn {

enum class PointRegenerationType : int32_t { Always = 0, Never = 1 };
CAIRN_ENUM(PointRegenerationType, "CommonModules.PointRegenerationType", Always, Never)
enum class MobGroupRole : int32_t { None = 0, Leader = 1 };
CAIRN_ENUM(MobGroupRole, "CommonModules.MobGroupRole", None, Leader)
enum class MobPatrolType : int32_t { None = 0, Loop = 1, Yoyo = 2, Random = 3, Range = 4 };
CAIRN_ENUM(MobPatrolType, "CommonModules.MobPatrolType", None, Loop, Yoyo, Random, Range)

struct MobGroupData {
  int32_t GroupId = 0;
  MobGroupRole Role = MobGroupRole::None;
  CAIRN_DEFINITION(MobGroupData, "CommonModules.MobGroupData", (GroupId, GroupId), (Role, Role))
};

struct MobPatrolLocationPointData {
  SharedVector3 Position;
  int32_t Order = 0;
  float Delay = 0;
  CAIRN_DEFINITION(MobPatrolLocationPointData, "CommonModules.MobPatrolLocationPointData", (Position, Position),
                   (Order, Order), (Delay, Delay))
};

struct MobPatrolData {
  MobPatrolType Type = MobPatrolType::None;
  List<MobPatrolLocationPointData> PatrolPoints;
  float MoveSpeedCoefficient = 1;
  float Delay = 0;
  float Range = 0;
  CAIRN_DEFINITION(MobPatrolData, "CommonModules.MobPatrolData", (Type, Type), (PatrolPoints, PatrolPoints),
                   (MoveSpeedCoefficient, MoveSpeedCoefficient), (Delay, Delay), (Range, Range))
};

struct MobPointData {
  MobGroupData Group;
  MobPatrolData Patrol;
  CAIRN_DEFINITION(MobPointData, "CommonModules.MobPointData", (Group, Group), (Patrol, Patrol))
};

struct LocationMapPointDef {
  int32_t Id = 0;
  SharedVector3 SpawnPosition;
  SharedVector3 SpawnRotation;
  bool IsFixedRotation = false;
  List<std::string> PresetIds;
  PointRegenerationType RegenerationType = PointRegenerationType::Always;
  std::string SpawnBehaviourVariantId;
  SharedVector3 SpawnScale{1, 1, 1};
  List<int32_t> FogPoints;
  List<int32_t> LeverPoints;
  List<int32_t> ActivatorPoints;
  List<int32_t> DeactivatorPoints;
  bool AutomaticallyOpenOnAllLeaverSwitch = false;
  MobPointData MobData;

  // Id plus the string hash of each preset id, wrapping: the order of the presets does not count.
  int32_t ComputeHash() const;
  // Equal spawn positions and rotations.
  static bool Compare(const LocationMapPointDef& p1, const LocationMapPointDef& p2);

  CAIRN_DEFINITION(LocationMapPointDef, "CommonModules.LocationMapPointDef", (Id, Id), (SpawnPosition, SpawnPosition),
                   (SpawnRotation, SpawnRotation), (IsFixedRotation, IsFixedRotation), (PresetIds, PresetIds),
                   (RegenerationType, RegenerationType), (SpawnBehaviourVariantId, SpawnBehaviourVariantId),
                   (SpawnScale, SpawnScale), (FogPoints, FogPoints), (LeverPoints, LeverPoints),
                   (ActivatorPoints, ActivatorPoints), (DeactivatorPoints, DeactivatorPoints),
                   (AutomaticallyOpenOnAllLeaverSwitch, AutomaticallyOpenOnAllLeaverSwitch), (MobData, MobData))
};

struct PlayerSpawnPointDef {
  bool IsFromSubLocPoint = false;
  bool CanSpawnMotorcyclePoint = false;
  SharedVector3 SpawnPosition;
  SharedVector3 SpawnRotation;
  SharedVector3 MotorcycleSpawnPosition;
  SharedVector3 MotorcycleSpawnRotation;
  static bool Compare(const PlayerSpawnPointDef& p1, const PlayerSpawnPointDef& p2);
  CAIRN_DEFINITION(PlayerSpawnPointDef, "CommonModules.PlayerSpawnPointDef", (IsFromSubLocPoint, IsFromSubLocPoint),
                   (CanSpawnMotorcyclePoint, CanSpawnMotorcyclePoint), (SpawnPosition, SpawnPosition),
                   (SpawnRotation, SpawnRotation), (MotorcycleSpawnPosition, MotorcycleSpawnPosition),
                   (MotorcycleSpawnRotation, MotorcycleSpawnRotation))
};

struct MotorcycleHomePointDef {
  SharedVector3 SpawnPosition;
  SharedVector3 SpawnRotation;
  static bool Compare(const MotorcycleHomePointDef& p1, const MotorcycleHomePointDef& p2);
  CAIRN_DEFINITION(MotorcycleHomePointDef, "CommonModules.MotorcycleHomePointDef", (SpawnPosition, SpawnPosition),
                   (SpawnRotation, SpawnRotation))
};

struct LocationObjectsMapVariant {
  int32_t Hash = 0;  // made from the points when the map is read
  std::string Name;
  Dictionary<int32_t, LocationMapPointDef> Objects;  // by point id
  List<PlayerSpawnPointDef> PlayerSpawnPoints;
  List<MotorcycleHomePointDef> MotorcycleHomePoints;

  // The wrapping sum of the points' hashes.
  static int32_t ComputeHash(const Dictionary<int32_t, LocationMapPointDef>& points);

  CAIRN_DEFINITION(LocationObjectsMapVariant, "CommonModules.LocationObjectsMapVariant", (Name, Name), (Objects, Objects), (PlayerSpawnPoints, PlayerSpawnPoints),
                   (MotorcycleHomePoints, MotorcycleHomePoints))
};

// The object map of one island; the id is the island's scene name.
class LocationObjectsMapDef final : public WithIdItemDef {
 public:
  const LocationObjectsMapVariant& GetMap() const { return _map; }
  // Makes the map's hash; a point whose key is not its id would be found under the wrong id and
  // is refused.
  void CairnOnAfterDeserialize();
  CAIRN_DEFINITION(LocationObjectsMapDef, "CommonModules.LocationObjectsMapDef", (id, Id), (mapData, _map))

 private:
  LocationObjectsMapVariant _map;
};

// The objects allowed on a point, by island object id.
class LocationObjectsPreset final : public WithIdItemDef {
 public:
  List<std::string> AllowedIds;
  CAIRN_DEFINITION(LocationObjectsPreset, "CommonModules.LocationObjectsPreset", (id, Id), (allowedIds, AllowedIds))
};

// One resources variant of a location: island object id to its resources.
class LocationResourcesVariantDef final : public WithIdItemDef {
 public:
  Dictionary<std::string, Dictionary<std::string, int32_t>> ResourcesPool;
  bool SpawnMobsNearChests = false;
  CAIRN_DEFINITION(LocationResourcesVariantDef, "CommonModules.LocationResourcesVariantDef", (id, Id),
                   (resourcesPool, ResourcesPool), (spawnMobsNearChests, SpawnMobsNearChests))
};

// Names a mob tag.
class MobsTagsDef final : public WithIdItemDef {
 public:
  CAIRN_DEFINITION(MobsTagsDef, "CommonModules.MobsTagsDef", (id, Id))
};

class IslandMapsModule final : public ISharedModule {
 public:
  CAIRN_MODULE(IslandMapsModule, "CommonModules.IslandMapsModule");
  using CairnInject = di::Inject<const IDefinitions&>;
  explicit IslandMapsModule(const IDefinitions& definitions) : definitions_(&definitions) {}

  // The point of the island's map; null when the map has no such point. Throws
  // DefinitionNotFoundError when the island has no map.
  const LocationMapPointDef* GetPointDef(const std::string& islandName, int32_t pointId) const;
  // Whether a saved island no longer matches its map: only a changed hash with a changed set of
  // point ids counts. An island not saved (or saved as absent) has not changed.
  bool HasAnyIslandObjectHashChanged(const std::string& islandName,
                                     const Dictionary<std::string, Nullable<LocationState>>& stateInfo) const;

 private:
  const LocationObjectsMapVariant& Map(const std::string& islandName) const;
  const IDefinitions* definitions_;
};

class DefinitionCatalogue;
void RegisterIslandMapDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
