/*
 * Hashes island maps, looks up their points and tells whether a saved island still fits its map.
 * The flow starts when a map is read: its hook checks the point keys and stores the summed hash,
 * and IslandMapsModule later compares that stored hash with a saved one instead of summing again.
 * Both queries of the module reach a map through Map, which turns a missing definition into an
 * exception.
 */
#include "logic/locations/island_maps.h"

#include <stdexcept>

#include "core/defs/definition_registration.h"
#include "core/hashing/string_hash.h"

namespace cairn {

// Summed as uint32_t because signed overflow is undefined in C++ while unsigned wraps. With Id 7
// and preset hashes 100 and -30 the result is 77. Positions, rotations and the other fields take
// no part.
int32_t LocationMapPointDef::ComputeHash() const {
  uint32_t hash = static_cast<uint32_t>(Id);
  for (const std::string& preset : PresetIds) hash += static_cast<uint32_t>(StringHash(std::string_view(preset)));
  return static_cast<int32_t>(hash);
}

bool LocationMapPointDef::Compare(const LocationMapPointDef& p1, const LocationMapPointDef& p2) {
  return SharedVector3::Compare(p1.SpawnPosition, p2.SpawnPosition) &&
         SharedVector3::Compare(p1.SpawnRotation, p2.SpawnRotation);
}

bool MotorcycleHomePointDef::Compare(const MotorcycleHomePointDef& p1, const MotorcycleHomePointDef& p2) {
  return SharedVector3::Compare(p1.SpawnPosition, p2.SpawnPosition) &&
         SharedVector3::Compare(p1.SpawnRotation, p2.SpawnRotation);
}

bool PlayerSpawnPointDef::Compare(const PlayerSpawnPointDef& p1, const PlayerSpawnPointDef& p2) {
  return SharedVector3::Compare(p1.SpawnPosition, p2.SpawnPosition) &&
         SharedVector3::Compare(p1.SpawnRotation, p2.SpawnRotation) &&
         SharedVector3::Compare(p1.MotorcycleSpawnPosition, p2.MotorcycleSpawnPosition) &&
         SharedVector3::Compare(p1.MotorcycleSpawnRotation, p2.MotorcycleSpawnRotation) &&
         p1.IsFromSubLocPoint == p2.IsFromSubLocPoint && p1.CanSpawnMotorcyclePoint == p2.CanSpawnMotorcyclePoint;
}

int32_t LocationObjectsMapVariant::ComputeHash(const Dictionary<int32_t, LocationMapPointDef>& points) {
  uint32_t hash = 0;
  for (const auto& [id, point] : points) hash += static_cast<uint32_t>(point.ComputeHash());
  return static_cast<int32_t>(hash);
}

void LocationObjectsMapDef::CairnOnAfterDeserialize() {
  for (const auto& [key, point] : _map.Objects) {
    if (key != point.Id)
      throw std::invalid_argument("mapData.Objects: the point under " + std::to_string(key) + " has the Id " +
                                  std::to_string(point.Id));
  }
  _map.Hash = LocationObjectsMapVariant::ComputeHash(_map.Objects);
}

const LocationObjectsMapVariant& IslandMapsModule::Map(const std::string& islandName) const {
  const auto* map = definitions_->Get<LocationObjectsMapDef>(islandName);
  if (map == nullptr) throw DefinitionNotFoundError(islandName + " is no LocationObjectsMapDef");
  return map->GetMap();
}

const LocationMapPointDef* IslandMapsModule::GetPointDef(const std::string& islandName, int32_t pointId) const {
  return Map(islandName).Objects.Find(pointId);
}

bool IslandMapsModule::HasAnyIslandObjectHashChanged(
    const std::string& islandName, const Dictionary<std::string, Nullable<LocationState>>& stateInfo) const {
  const Nullable<LocationState>* saved = stateInfo.Find(islandName);
  // Tested before Map is called, so asking about an unsaved island does not throw even when it has
  // no definition.
  if (saved == nullptr || !saved->has_value()) return false;
  const LocationObjectsMapVariant& map = Map(islandName);
  if (map.Hash == (*saved)->Hash) return false;
  // Stands in for a saved state without objects, which then counts as changed if the map has at
  // least one point.
  static const Dictionary<int32_t, Poly<LocationObjectState>> kNone;
  const auto& objects = (*saved)->Objects ? *(*saved)->Objects : kNone;
  // Both directions are needed: with saved ids 1 and 2 against map ids 1, 2 and 3, this loop finds
  // nothing and the next one reports 3. Equal id sets end in false although the hashes differ, as
  // after a change of presets alone.
  for (const auto& [id, object] : objects)
    if (!map.Objects.ContainsKey(id)) return true;
  for (const auto& [id, point] : map.Objects)
    if (!objects.ContainsKey(id)) return true;
  return false;
}

void RegisterIslandMapDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<LocationObjectsMapDef>();
  catalogue.Register<LocationObjectsPreset>();
  catalogue.Register<LocationResourcesVariantDef>();
  catalogue.Register<MobsTagsDef>();
}

}  // namespace cairn
