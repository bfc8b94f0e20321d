/*
 * Answers questions about the placed containers by walking the map that the state controller keeps
 * and joining each container with its definition or its region record. The builder and the module
 * each wrap a state in such a controller: the builder to lay out a default home, the module to
 * serve a running one. BuildingCounts narrows the box queries to storage ids for other modules.
 * CheckBuildingDefinitions stands apart and rejects a definitions document that the default layout
 * could not be built from.
 */
#include "logic/building/building_module.h"

#include <string>
#include <utility>

#include "core/di/service_collection_extensions.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

namespace {

// Stores plain addresses of the modules, so each of them must outlive the returned struct.
// Experience, quests, spending and limit modifiers get only the provider here.
BuildingServices MakeServices(EventManager& events, const IDefinitions& definitions, ILogger& log,
                              StoragesModule& storages, WorkBenchesModule& benches, BrokenFactoriesModule& broken,
                              LocationsGeneratorModule& locations, RecipesModule& recipes,
                              std::vector<IBuildContainerController*> controllers, di::IServiceProvider& services,
                              bool withLimitModifiers) {
  BuildingServices s;
  s.Events = &events;
  s.Definitions = &definitions;
  s.Log = &log;
  s.Storages = &storages;
  s.WorkBenches = &benches;
  s.BrokenFactories = &broken;
  s.Locations = &locations;
  s.Recipes = &recipes;
  s.Experience.emplace(services);
  s.Quests.emplace(services);
  s.Spending.emplace(services);
  // The state builder passes false, so LimitModifiers stays unset while the default home is laid
  // out; the module passes true.
  if (withLimitModifiers) s.LimitModifiers.emplace(services);
  s.Controllers = std::move(controllers);
  return s;
}

}  // namespace

// logger_ has to be initialised before services_, because MakeServices takes logger_.Get(). The
// member order in the class decides this, not the order written here.
BuildingModuleStateBuilder::BuildingModuleStateBuilder(EventManager& events, const IDefinitions& definitions,
                                                       Logger<BuildingModule> logger, StoragesModule& storages,
                                                       WorkBenchesModule& benches, BrokenFactoriesModule& broken,
                                                       LocationsGeneratorModule& locations, RecipesModule& recipes,
                                                       std::vector<IBuildContainerController*> controllers,
                                                       di::IServiceProvider& services)
    : logger_(std::move(logger)),
      services_(MakeServices(events, definitions, logger_.Get(), storages, benches, broken, locations, recipes,
                             std::move(controllers), services, false)) {}

// The controller is a local that works on the new state by reference, so what it lays out stays in
// the state after it is gone.
std::shared_ptr<BuildingModuleState> BuildingModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<BuildingModuleState>();
  BuildModuleStateController controller(*state, services_);
  controller.ConfigureDefault();
  return state;
}

BuildingModule::BuildingModule(std::shared_ptr<BuildingModuleState> state, const IDefinitions& definitions,
                               EventManager& events, Logger<BuildingModule> logger, WorkBenchesModule& benches,
                               StoragesModule& storages, BrokenFactoriesModule& broken,
                               LocationsGeneratorModule& locations, RecipesModule& recipes,
                               std::vector<IBuildContainerController*> controllers, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)), logger_(std::move(logger)) {
  // Built in the body because it needs both State() from the base and logger_, which are ready by
  // then.
  c_ = std::make_unique<BuildModuleStateController>(
      State(), MakeServices(events, definitions, logger_.Get(), storages, benches, broken, locations, recipes,
                            std::move(controllers), services, true));
  c_->FillAllContainers();
}

// A container of another kind is ignored without an event. The event carries the config id of the
// box, not the container id.
void BuildingModule::ProcessBoxContainerInteraction(int32_t containerID) {
  const auto* box = dynamic_cast<const BoxContainer*>(&c_->GetBuildContainer(containerID));
  if (box != nullptr) c_->Services().Events->PushEvent(OnBoxContainerInteractionEvent{box->ItemConfigID});
}

// The map is new on each call, but its pointers are the controller's own, so no record is copied.
Dictionary<std::string, const BuildableObject*> BuildingModule::GetBuildableObjectsDefs(BuildMode buildMode) const {
  Dictionary<std::string, const BuildableObject*> out;
  for (const auto& [id, def] : c_->BuildableObjects())
    if (def->BuildMode == buildMode) out.Add(id, def);
  return out;
}

// Maps a config id to the FabriqueID of a placed factory. With several copies of one config, the
// first in walking order wins; -1 means none is placed.
int32_t BuildingModule::GetFabriqueId(const std::string& configId) const {
  for (const auto& [id, c] : c_->All())
    if (const auto* factory = dynamic_cast<const FabriqueContainer*>(c); factory && c->ItemConfigID == configId)
      return factory->FabriqueID;
  return -1;
}

// Goes from a FabriqueID to the key of its container, which is what the controller's upgrade calls
// take.
int32_t BuildingModule::GetFactoryContainerId(int32_t factoryId) const {
  for (const auto& [id, c] : c_->All())
    if (const auto* factory = dynamic_cast<const FabriqueContainer*>(c); factory && factory->FabriqueID == factoryId)
      return id;
  return -1;
}

// The container does not hold its group, so the group is read from the definition under its config
// id. A piece without a SingleFurnitureDef is passed over.
int32_t BuildingModule::GetSingleFurnitureContainerId(const std::string& groupId) const {
  for (const auto& [id, c] : c_->All()) {
    if (dynamic_cast<const SingleFurnitureContainer*>(c) == nullptr) continue;
    const SingleFurnitureDef* def = nullptr;
    if (c_->Services().Definitions->TryGetValue<SingleFurnitureDef>(c->ItemConfigID, def) && def->GroupId == groupId)
      return id;
  }
  return -1;
}

// An unknown factory reports FullUpgrade, so -1 never reaches the controller as a container id.
BuildObjectUpgradeState BuildingModule::GetFactoryUpgradeState(int32_t factoryId) const {
  const int32_t container = GetFactoryContainerId(factoryId);
  return container < 0 ? BuildObjectUpgradeState::FullUpgrade : c_->GetUpgradeState(container);
}

// The storage is first traced to its box, since the controller judges upgrades by container id. A
// storage that belongs to no box gives false.
bool BuildingModule::IsStorageUpgradeable(int32_t storageId) const {
  for (const auto& [id, c] : c_->All())
    if (const auto* box = dynamic_cast<const BoxContainer*>(c); box && box->StorageId == storageId)
      return c_->CanUpgrade(id);
  return false;
}

// A container knows its region but not its location, so the way leads from RegionID to the region
// record and its IslandID. A box whose region has no record appears in no location's list.
List<const BoxContainer*> BuildingModule::BoxesOn(const std::string& locationId) const {
  List<const BoxContainer*> out;
  for (const auto& [id, c] : c_->All()) {
    const auto* box = dynamic_cast<const BoxContainer*>(c);
    if (box == nullptr) continue;
    for (const FoundationRegionDef* region : AllOrNone<FoundationRegionDef>(*c_->Services().Definitions))
      if (region->Id == c->RegionID) {
        // The first record with the region's id settles the matter, whether or not its island
        // matches, so a box is listed at most once.
        if (region->IslandID == locationId) out.push_back(box);
        break;
      }
  }
  return out;
}

// Without a current location the answer is an empty list, the same as for a location without
// boxes.
List<const BoxContainer*> BuildingModule::GetAllBoxContainersOnCurrentLocation() const {
  const Nullable<std::string> current = c_->Services().Locations->GetCurrentLocationId();
  return current ? BoxesOn(*current) : List<const BoxContainer*>{};
}

List<const BoxContainer*> BuildingModule::GetAllBoxContainersOnHomeLocation() const {
  return BoxesOn(c_->Services().Locations->GetHomeLocationDef().Id);
}

List<int32_t> BuildingCounts::GetAllBoxContainersOnCurrentLocation() const {
  List<int32_t> out;
  for (const BoxContainer* box : building_->GetAllBoxContainersOnCurrentLocation()) out.push_back(box->StorageId);
  return out;
}

List<int32_t> BuildingCounts::GetAllBoxContainersOnHomeLocation() const {
  List<int32_t> out;
  for (const BoxContainer* box : building_->GetAllBoxContainersOnHomeLocation()) out.push_back(box->StorageId);
  return out;
}

void BuildingCountsInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<BuildingCounts>(services);
}

List<int32_t> BuildingModule::GetAllBoxesStorages(const std::string& locationID) const {
  List<int32_t> out;
  for (const BoxContainer* box : BoxesOn(locationID)) out.push_back(box->StorageId);
  return out;
}

// The argument is compared with StorageId, not with the container key. A box that stands outside
// the current location gives false.
bool BuildingModule::IsStorageBox(int32_t containerId) const {
  for (const BoxContainer* box : GetAllBoxContainersOnCurrentLocation())
    if (box->StorageId == containerId) return true;
  return false;
}

// One entry per placed piece: two copies of the same decor give the same definition twice. Pieces
// without a DecorDef or without a region record are left out.
List<const DecorDef*> BuildingModule::GetAllDecorsOnHomeLocation() const {
  const std::string& home = c_->Services().Locations->GetHomeLocationDef().Id;
  List<const DecorDef*> out;
  for (const auto& [id, c] : c_->All()) {
    if (dynamic_cast<const DecorContainer*>(c) == nullptr) continue;
    const DecorDef* def = nullptr;
    if (!c_->Services().Definitions->TryGetValue<DecorDef>(c->ItemConfigID, def)) continue;
    for (const FoundationRegionDef* region : AllOrNone<FoundationRegionDef>(*c_->Services().Definitions))
      if (region->Id == c->RegionID) {
        if (region->IslandID == home) out.push_back(def);
        break;
      }
  }
  return out;
}

// Takes the factory type whose grades are listed, and returns the config id of the last listed
// grade that is placed, or an empty string when none is. The result therefore depends on the
// grades being listed from lowest to highest.
std::string BuildingModule::GetMaxFactoryGradeOnHomeLocation(const std::string& factoryId) const {
  const List<std::string> grades = c_->Services().WorkBenches->GetFactoryGrades(factoryId);
  List<int32_t> counts(grades.size(), 0);
  for (const auto& [id, c] : c_->All()) {
    if (dynamic_cast<const FabriqueContainer*>(c) == nullptr) continue;
    for (size_t i = 0; i < grades.size(); ++i)
      if (grades[i] == c->ItemConfigID) ++counts[i];
  }
  // Counts down from the size and reads at i - 1, because an unsigned index could not drop below
  // zero to end the loop. With counts {2, 1, 0} it skips the third grade and returns the second.
  for (size_t i = grades.size(); i > 0; --i)
    if (counts[i - 1] > 0) return grades[i - 1];
  return "";
}

// Throws a DefinitionsError at the first problem found, naming the record to correct.
void CheckBuildingDefinitions(const IDefinitions& definitions) {
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  bool startRegion = false;
  for (const FoundationRegionDef* region : AllOrNone<FoundationRegionDef>(definitions))
    startRegion = startRegion || region->Id == BuildModuleStateController::StartRegionId;
  // A document without the start region skips all the checks below.
  if (!startRegion) return;
  // Furniture can be built only where a home base is laid out.
  Dictionary<FurnitureType, bool> types;
  for (const FurnitureTypes* type : AllOrNone<FurnitureTypes>(definitions)) types.Set(type->Type, true);
  const auto checkType = [&](const FurnitureDef& def, std::string_view className) {
    // A record that ignores the type limit needs no FurnitureTypes entry, as that entry is where
    // the limit would come from.
    if (def.IgnoreTypeOwnLimit || types.ContainsKey(def.Type())) return;
    throw DefinitionsError("definitions document: " + std::string(className) + " " + quoted(def.Id) +
                           ": its furniture type " + quoted(std::string(EnumName(def.Type()).value_or("?"))) +
                           " has no FurnitureTypes record");
  };
  for (const DecorDef* def : AllOrNone<DecorDef>(definitions)) checkType(*def, "DecorDef");
  for (const SingleFurnitureDef* def : AllOrNone<SingleFurnitureDef>(definitions)) checkType(*def, "SingleFurnitureDef");
  for (const FactoryDef* def : AllOrNone<FactoryDef>(definitions)) checkType(*def, "FactoryDef");
  // Boxes, decor and single furniture have a type fixed by their class, so one BoxDef without the
  // exemption is enough to require a box record. A factory's type comes from its own record.
  for (const BoxDef* def : AllOrNone<BoxDef>(definitions)) checkType(*def, "BoxDef");

  using C = BuildModuleStateController;
  // The second argument is a null pointer used only for its type, from which T is deduced; it is
  // never dereferenced.
  const auto need = [&](std::string_view id, auto* kind, std::string_view className) {
    using T = std::remove_pointer_t<decltype(kind)>;
    const T* found = nullptr;
    if (!definitions.TryGetValue<T>(std::string(id), found))
      throw DefinitionsError("definitions document: the default home layout needs the " + std::string(className) +
                             " " + quoted(std::string(id)));
    return found;
  };
  for (std::string_view id : {C::_defaultFloor, C::_defaultWall, C::_defaultWalWithWindow, C::_defaultDoor,
                              C::_stableFloor, C::_stableWall, C::_stableWallWithWindow})
    need(id, static_cast<BuildItem*>(nullptr), "BuildItem");
  for (std::string_view id : {C::_furnitureAlchemyTable, C::_furnitureWellId, C::_factoryBike}) {
    // These three are placed broken, so existing is not enough: each also needs a PreBuilds record
    // whose ProductID is its id.
    const FactoryDef* factory = need(id, static_cast<FactoryDef*>(nullptr), "FactoryDef");
    // The layout registers these broken itself; a second registration fails.
    if (factory->NeedRepair)
      throw DefinitionsError("definitions document: FactoryDef " + quoted(std::string(id)) +
                             ", member 'needRepair': the default home layout places it broken already");
    bool described = false;
    for (const PreBuilds* record : AllOrNone<PreBuilds>(definitions)) described = described || record->ProductID == id;
    if (!described)
      throw DefinitionsError("definitions document: the default home layout places the FactoryDef " +
                             quoted(std::string(id)) + " broken, and no PreBuilds describes its repair");
  }
  for (std::string_view floorId : {C::_defaultFloor, C::_stableFloor}) {
    // Both floors have passed the BuildItem check above, so this lookup finds them. That loop has
    // to stay ahead of this one.
    const BuildItem* floor = definitions.Get<BuildItem>(std::string(floorId));
    for (std::string_view anchor : {C::_leftWallAnchor, C::_topWallAnchor, C::_rightWallAnchor, C::_floorStuffAnchor})
      if (!floor->SubAnchors.ContainsKey(std::string(anchor)))
        throw DefinitionsError("definitions document: BuildItem " + quoted(std::string(floorId)) +
                               ", member 'subAnchors': the default home layout needs the anchor " +
                               quoted(std::string(anchor)));
  }
  // The fire and the old copper box only have to exist, with no repair record asked for.
  need(C::_furnitureFire, static_cast<FactoryDef*>(nullptr), "FactoryDef");
  need(C::_furnitureBoxCopperOld, static_cast<BoxDef*>(nullptr), "BoxDef");
  // These ids are literals, so a change to the items the layout uses must be repeated here by
  // hand.
  for (std::string_view id : {"diary_redirect_item", "food_water", "res_wood", "food_meat_fried"})
    need(id, static_cast<GameItemDef*>(nullptr), "item");
}

CAIRN_STATE_TYPE_ENTRY(BuildingModuleState);

}  // namespace cairn
