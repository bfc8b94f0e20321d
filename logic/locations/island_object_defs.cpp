/*
 * Picks the visual variants of island objects, finishes an enemy's tags after reading and
 * registers the definition types. The variant methods share one ordered dictionary, _prefabNames:
 * kinds with a single name fill it through SetSinglePrefabName, the random pick weighs its
 * entries, and a chest's icon follows an entry's position in it.
 */
#include "logic/locations/island_object_defs.h"

#include "core/defs/definition_registration.h"
#include "logic/items/dice_table.h"

namespace cairn {

List<std::string> IslandSpawnable::GetAllPrefabNames() const {
  List<std::string> names;
  for (const auto& [name, weight] : _prefabNames) names.push_back(name);
  return names;
}

// Clearing first makes a repeated call replace the old variant instead of adding a second one.
void IslandSpawnable::SetSinglePrefabName(const Nullable<std::string>& name) {
  _prefabNames.Clear();
  if (name && !name->empty()) _prefabNames.Add(*name, 1.0f);
}

Nullable<std::string> IslandSpawnable::GetRandomPrefabName(const Nullable<std::string>& currentPrefabName,
                                                           SharedLogicRandom& rnd) const {
  if (_prefabNames.size() < 2) {
    if (_prefabNames.Empty()) return std::nullopt;
    return (*_prefabNames.begin()).Key;
  }
  AbstractDiceTable<WithIdDiceUnit> table;
  // With variants a and b and the current name b, a goes into the table, then b is returned and
  // rnd stays untouched. A current name c that is no variant matches nothing, so the full table is
  // rolled.
  for (const auto& [name, weight] : _prefabNames) {
    if (currentPrefabName && name == *currentPrefabName) return currentPrefabName;
    table.AddUnit(WithIdDiceUnit{name, weight});
  }
  return table.Dice(rnd).Id;
}

void EnemyConfig::CairnOnAfterDeserialize() {
  Tags = TagsRaw ? *TagsRaw : List<std::string>{};
}

Nullable<std::string> IslandChests::GetOverrideIconName(const std::string& prefabName) const {
  if (OverrideIconNames.size() > 1) {
    int index = 0;
    int found = -1;
    for (const auto& [name, weight] : _prefabNames) {
      if (name == prefabName) {
        found = index;
        break;
      }
      ++index;
    }
    // With variants a, b, c and icons x, y: b takes y, and c lies past the end and takes y too.
    // The first variant and an unknown name, where found stays -1, fall through to the first icon.
    if (found > 0) {
      const size_t at = static_cast<size_t>(found);
      return at < OverrideIconNames.size() ? OverrideIconNames[at] : OverrideIconNames.back();
    }
  }
  if (OverrideIconNames.empty()) return std::nullopt;
  return OverrideIconNames.front();
}

void RegisterIslandObjectDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<IslandPrefabs>();
  catalogue.Register<EnemyConfig>();
  catalogue.Register<IslandChests>();
  catalogue.Register<LocationDoorDef>();
  catalogue.Register<LocationLever>();
  catalogue.Register<LocationTrapDef>();
  catalogue.Register<LocationFog>();
  catalogue.Register<CollectableItemDefinition>();
  catalogue.Register<IslandFactory>();
  catalogue.Register<IslandTrade>();
  catalogue.Register<IslandSpawnPoint>();
  catalogue.Register<PlaneIslandPoint>();
  catalogue.Register<LocationElevatorDef>();
  catalogue.Register<LocationTrigger>();
  catalogue.Register<BubbleNpcDef>();
  catalogue.Register<ToolConfig>();
  catalogue.Register<BotStatesVariant>();
  catalogue.Register<MobSpawnBehaviorVariants>();
}

}  // namespace cairn
