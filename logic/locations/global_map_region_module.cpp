/*
 * Builds the starting region list from the Location definitions, then reads and changes it by name
 * through one linear lookup, Find. A null list reads as a list without regions. The two commands
 * accept a name that does not suit them and do nothing, while ChangeRegionState and IsRegionActive
 * throw.
 */
#include "logic/locations/global_map_region_module.h"

#include <utility>

#include "core/containers/dictionary.h"
#include "logic/locations/location_defs.h"

namespace cairn {

std::shared_ptr<GlobalMapRegionModuleObj> GlobalMapRegionModuleObjBuilder::GetDefaultState() {
  auto state = std::make_shared<GlobalMapRegionModuleObj>();
  auto& regions = state->AllRegions.emplace();
  // Stays empty when the definitions hold no Location, so the state then gets an empty list, not a
  // null one.
  std::span<const Location* const> locations;
  try {
    locations = GetDefinitions().GetAll<Location>();
  } catch (const DefinitionNotFoundError&) {
  }
  for (const Location* location : locations) {
    bool listed = false;
    for (const Region& region : regions) listed = listed || region.RegionName == location->Region;
    if (listed) continue;
    Region region;
    region.RegionName = location->Region;
    region.IsActive = location->Region == *EnumName(Areas::FirstRegion);
    regions.push_back(std::move(region));
  }
  return state;
}

Region* GlobalMapRegionModule::Find(const std::string& name) const {
  if (!State().AllRegions) return nullptr;
  for (Region& region : *State().AllRegions)
    if (region.RegionName == name) return &region;
  return nullptr;
}

// Does not look for an existing name: Find returns the first match, so a second region of that
// name would never be reached. SetRegion checks first.
void GlobalMapRegionModule::AddRegion(const std::string& name, bool isActive) {
  if (!State().AllRegions) State().AllRegions.emplace();
  Region region;
  region.RegionName = name;
  region.IsActive = isActive;
  State().AllRegions->push_back(std::move(region));
}

void GlobalMapRegionModule::SetRegion(const std::string& name, bool isActive) {
  if (Find(name) == nullptr) AddRegion(name, isActive);
}

void GlobalMapRegionModule::ActivateDeactivateRegion(const std::string& name, bool regionState) {
  // Checked here because ChangeRegionState would throw; an unknown name also pushes no event.
  if (Find(name) == nullptr) return;
  ChangeRegionState(name, regionState);
  OnRegionUpdate();
}

void GlobalMapRegionModule::ChangeRegionState(const std::string& name, bool state) {
  Region* region = Find(name);
  if (region == nullptr) throw KeyNotFoundError("no region is named " + name);
  region->IsActive = state;
}

bool GlobalMapRegionModule::IsRegionActive(const std::string& name) const {
  const Region* region = Find(name);
  if (region == nullptr) throw KeyNotFoundError("no region is named " + name);
  return region->IsActive;
}

CAIRN_STATE_TYPE_ENTRY(GlobalMapRegionModuleObj);

}  // namespace cairn
