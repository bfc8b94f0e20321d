#pragma once
// The global map's regions: per region name whether it is active. A new game lists each region
// named by a location once, in definitions order, and only "FirstRegion" starts active.

#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

struct Region {
  Nullable<std::string> RegionName;
  bool IsActive = false;
  CAIRN_RECORD(Region, "CommonModules.Region", Class, (0, RegionName), (1, IsActive))
};

struct GlobalMapRegionModuleObj final : ModuleState<GlobalMapRegionModuleObj> {
  Nullable<List<Region>> AllRegions;
  CAIRN_RECORD(GlobalMapRegionModuleObj, "CommonModules.GlobalMapRegionModuleObj", Class, (0, AllRegions))
};

class GlobalMapRegionModuleObjBuilder final : public DefinitionsStateBuilder<GlobalMapRegionModuleObj> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<GlobalMapRegionModuleObj> GetDefaultState() override;
};

class GlobalMapRegionModule final : public SerializableModuleBase<GlobalMapRegionModuleObj> {
 public:
  CAIRN_MODULE(GlobalMapRegionModule, "CommonModules.GlobalMapRegionModule");
  using CairnStateBuilder = GlobalMapRegionModuleObjBuilder;
  using CairnInject = di::Inject<std::shared_ptr<GlobalMapRegionModuleObj>, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SetRegion), CAIRN_COMMAND(ActivateDeactivateRegion));

  GlobalMapRegionModule(std::shared_ptr<GlobalMapRegionModuleObj> state, EventManager& events)
      : SerializableModuleBase(std::move(state)), events_(&events) {}

  // Commands.
  // Adds the region when none has the name; an existing one is left as it is.
  void SetRegion(const std::string& name, bool isActive);
  // Sets an existing region and pushes RegionUpdateEvent (also when nothing changed); an unknown
  // name is ignored.
  void ActivateDeactivateRegion(const std::string& name, bool regionState);

  // For other modules.
  void AddRegion(const std::string& name, bool isActive);
  // Throws KeyNotFoundError for a name no region has.
  void ChangeRegionState(const std::string& name, bool state);
  void OnRegionUpdate() { events_->PushEvent(RegionUpdateEvent{}); }

  // Direct read: the first region of the name. Throws KeyNotFoundError for a name no region has
  // (callers rely on it), changing nothing.
  bool IsRegionActive(const std::string& name) const;

 private:
  Region* Find(const std::string& name) const;

  EventManager* events_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(GlobalMapRegionModuleObj);

}  // namespace cairn
