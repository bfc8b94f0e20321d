/*
 * Works out how many pieces a player may own from level threshold maps, with modifier bonuses on
 * top for a furniture type, and registers the building records with the catalogue.
 */
#include "logic/building/building_defs.h"

#include "core/defs/definition_registration.h"

namespace cairn {

int32_t LimitByLevelThresholds(const Dictionary<int32_t, int32_t>& thresholds, int32_t playerLevel) {
  int32_t limit = -1;
  for (const auto& [threshold, value] : thresholds) {
    // Stopping here relies on ascending thresholds: {1: 2, 5: 4} gives 2 at level 3.
    if (playerLevel < threshold) break;
    limit = value;
  }
  return limit;
}

int32_t FurnitureTypes::GetOwnLimit(int32_t level, const List<const IFurnitureTypeLimitModifier*>& modifiers) const {
  int32_t limit = LimitByLevelThresholds(buildLimitByLevelTrasholds_, level);
  for (const IFurnitureTypeLimitModifier* modifier : modifiers) {
    // A bonus of 2 onto -1 gives 1.
    if (const int32_t* bonus = modifier->Modifiers().Find(Type)) limit += *bonus;
  }
  return limit;
}

void RegisterBuildingDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<BuildItem>();
  catalogue.Register<BoxDef>();
  catalogue.Register<FactoryDef>();
  catalogue.Register<DecorDef>();
  catalogue.Register<SingleFurnitureDef>();
  catalogue.Register<FoundationRegionDef>();
  catalogue.Register<FurnitureTypes>();
  catalogue.Register<PreBuilds>();
}

}  // namespace cairn
