/*
 * Keeps the containers placed in the foundation regions: it answers whether one may be built,
 * moved, upgraded or removed, and carries the change out. The saved state owns the containers;
 * AllContainers indexes the same objects by id through plain pointers, so both must change
 * together. A container stands on grid cells or on anchors of other containers, and the second
 * case is written down on both sides. Methods named SpendAndApply check, take the price and then
 * place; the Apply methods place without asking about price, limits or free room. Work that
 * differs by kind goes through Dispatch to a controller.
 */
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/logging/logger.h"
#include "logic/building/building_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/progression/quest_module.h"

namespace cairn {

namespace {

// The first id for a key creates its list, so the group and family maps need no preparation.
template <class K>
void AppendTo(Dictionary<K, List<std::string>>& lists, const K& key, const std::string& id) {
  lists[key].push_back(id);
}

}  // namespace

// controllers_ reads s_ because services has been moved from by then; this needs s_ to be declared
// before controllers_, as members are initialised in declaration order.
BuildModuleStateController::BuildModuleStateController(BuildingModuleState& state, BuildingServices services)
    : state_(&state), s_(std::move(services)), controllers_(s_.Controllers) {
  // These types have a list from the start, so a lookup by one of them finds an empty list when
  // the definitions hold no such furniture.
  for (FurnitureType type : {FurnitureType::box, FurnitureType::oven, FurnitureType::factory, FurnitureType::decor,
                             FurnitureType::preBuild, FurnitureType::mailStorageBox, FurnitureType::stable,
                             FurnitureType::unique})
    _furnitureByType.Add(type, {});
  const IDefinitions& defs = *s_.Definitions;
  for (const FurnitureTypes* type : AllOrNone<FurnitureTypes>(defs)) _allFurnitureTypes.Set(type->Type, type);
  // Enters furniture in three indexes: by id among everything buildable, by id among furniture,
  // and by type. BuildItem definitions enter only the first, so the limit methods, which look in
  // _furnitureMap, find no limit for them.
  const auto addFurniture = [&](const FurnitureDef* def) {
    _buildableObjects.Add(def->Id, def);
    _furnitureMap.Add(def->Id, def);
    AppendTo(_furnitureByType, def->Type(), def->Id);
  };
  for (const DecorDef* def : AllOrNone<DecorDef>(defs)) addFurniture(def);
  for (const SingleFurnitureDef* def : AllOrNone<SingleFurnitureDef>(defs)) {
    addFurniture(def);
    AppendTo(_singleFurnitureGroups, def->GroupId, def->Id);
  }
  for (const FactoryDef* def : AllOrNone<FactoryDef>(defs)) {
    addFurniture(def);
    AppendTo(_factoriesGrades, def->FactoryType, def->Id);
  }
  for (const BoxDef* def : AllOrNone<BoxDef>(defs)) addFurniture(def);
  for (const BuildItem* def : AllOrNone<BuildItem>(defs)) _buildableObjects.Add(def->Id, def);
}

// --- the grid ---

bool BuildModuleStateController::IsSectorExists(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY,
                                               int32_t rowsCount, int32_t columnsCount) {
  // Both corners belong to the sector, and x runs over rows, y over columns. With 10 rows maxX may
  // be 9 but not 10; a sector whose minimum exceeds its maximum does not exist.
  return minX >= 0 && minY >= 0 && minX <= maxX && minY <= maxY && maxX < rowsCount && maxY < columnsCount;
}

List<Vector2Int> BuildModuleStateController::GetSector(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  List<Vector2Int> cells;
  // The counters are 64 bits wide so that ++x past a maximum of 2147483647 does not overflow and
  // the loop ends. Corners are included: (4, 6) to (5, 7) gives (4, 6), (4, 7), (5, 6), (5, 7),
  // and a maximum below the minimum gives no cells.
  for (int64_t x = minX; x <= maxX; ++x)
    for (int64_t y = minY; y <= maxY; ++y)
      cells.push_back(Vector2Int::FromInt(static_cast<int32_t>(x), static_cast<int32_t>(y)));
  return cells;
}

Vector2IntSector BuildModuleStateController::MakeGridSector(int32_t x, int32_t y, int32_t size) {
  Vector2IntSector sector;
  sector.Type = BuildingAnchorType::OnFoundation;
  sector.MainAnchor = Vector2Int::FromInt(x, y);
  sector.AllAnchors = GetSector(x, y, size);
  return sector;
}

// --- the state and its index ---

int32_t BuildModuleStateController::GetNewBuildContainerId() const {
  // Takes the lowest free id: with 0, 1 and 3 in use the result is 2. Ids of removed containers
  // are therefore used again, and whatever is stored by id must be dropped on removal. The id is
  // not reserved, so a container must be placed by ApplyBuild before the next id is asked for.
  for (int32_t id = 0; id < std::numeric_limits<int32_t>::max(); ++id)
    if (!AllContainers.ContainsKey(id)) return id;
  throw std::overflow_error("no free build container id");
}

MultitypeBuildContainer& BuildModuleStateController::GetBuildContainer(int32_t containerId) const {
  MultitypeBuildContainer* const* found = AllContainers.Find(containerId);
  if (found == nullptr) throw KeyNotFoundError("no build container " + std::to_string(containerId));
  return **found;
}

FoundationState& BuildModuleStateController::Region(const std::string& regionID) const {
  FoundationState* region = state_->FoundationStates.Find(regionID);
  if (region == nullptr) throw KeyNotFoundError("no foundation region " + regionID);
  return *region;
}

const SortedMap<int32_t, Poly<MultitypeBuildContainer>>& BuildModuleStateController::GetContainers(
    const std::string& regionID) const {
  return Region(regionID).Containers;
}

SortedMap<int32_t, const MultitypeBuildContainer*> BuildModuleStateController::GetOnFoundContainers(
    const std::string& regionID) const {
  SortedMap<int32_t, const MultitypeBuildContainer*> out;
  for (const auto& [id, c] : GetContainers(regionID))
    if (c && c->IsOnFoundation()) out.emplace(id, c.Get());
  return out;
}

SortedMap<int32_t, const MultitypeBuildContainer*> BuildModuleStateController::GetSubContainers(
    const std::string& regionID) const {
  SortedMap<int32_t, const MultitypeBuildContainer*> out;
  for (const auto& [id, c] : GetContainers(regionID))
    if (c && !c->IsOnFoundation()) out.emplace(id, c.Get());
  return out;
}

Poly<MultitypeBuildContainer> BuildModuleStateController::Copy(const MultitypeBuildContainer& other) const {
  Poly<MultitypeBuildContainer> copy;
  MultitypeBuildContainer* made = nullptr;
  if (const auto* box = dynamic_cast<const BoxContainer*>(&other)) {
    made = &copy.Emplace<BoxContainer>();
    static_cast<BoxContainer*>(made)->StorageId = box->StorageId;
  } else if (const auto* factory = dynamic_cast<const FabriqueContainer*>(&other)) {
    made = &copy.Emplace<FabriqueContainer>();
    static_cast<FabriqueContainer*>(made)->FabriqueID = factory->FabriqueID;
  } else {
    made = &copy.Emplace<SimpleBuildContainer>();
  }
  made->ContainerID = GetNewBuildContainerId();
  made->ItemConfigID = other.ItemConfigID;
  made->RegionID = std::string(StartRegionId);
  return copy;
}

void BuildModuleStateController::AddFoundationState(bool isOpened, const std::string& regionId) {
  FoundationState region;
  region.IsOpened = isOpened;
  state_->FoundationStates.Add(regionId, std::move(region));
}

void BuildModuleStateController::AddOrUpdateFoundationState(bool isOpened, const std::string& regionId) {
  if (FoundationState* region = state_->FoundationStates.Find(regionId)) {
    region->IsOpened = isOpened;
  } else {
    AddFoundationState(isOpened, regionId);
  }
}

// Rebuilds the index from nothing. It has to run whenever FoundationStates is replaced or loses a
// region, since the old pointers would lead to destroyed containers. Ids are unique across
// regions, not per region, as one index serves them all.
void BuildModuleStateController::FillAllContainers() {
  AllContainers = {};
  for (auto [regionId, region] : state_->FoundationStates)
    for (auto& [id, c] : region.Containers)
      if (c) AllContainers.Add(id, c.Get());
}

void BuildModuleStateController::HandleDefsChange() {
  Dictionary<std::string, bool> defined;
  for (const FoundationRegionDef* def : AllOrNone<FoundationRegionDef>(*s_.Definitions)) {
    defined.Set(def->Id, true);
    if (FoundationState* region = state_->FoundationStates.Find(def->Id)) {
      // Opening is kept: a definition can open a stored region, but a definition that says closed
      // does not close one that was opened before.
      region->IsOpened = def->IsOpened || region->IsOpened;
    } else {
      AddFoundationState(def->IsOpened, def->Id);
    }
  }
  // The names are collected first, because removing entries while iterating the same dictionary
  // would disturb the iteration.
  List<std::string> gone;
  for (const auto& [regionId, region] : state_->FoundationStates)
    if (!defined.ContainsKey(regionId)) gone.push_back(regionId);
  for (const std::string& regionId : gone) {
    LogInformation(*s_.Log, "remove region " + regionId + " saved data : no region def");
    state_->FoundationStates.Remove(regionId);
  }
  // The index must not keep the removed regions' containers, which are gone with them, nor a
  // payment for one of them.
  if (!gone.empty()) {
    FillAllContainers();
    // Runs after the index is rebuilt, since it tells living containers from removed ones by
    // asking AllContainers. An empty list is stored as no list, as ForgetUpgradePayment does too.
    if (state_->PaidUpgrades) {
      List<int32_t> kept;
      for (int32_t id : *state_->PaidUpgrades)
        if (AllContainers.ContainsKey(id)) kept.push_back(id);
      state_->PaidUpgrades = std::move(kept);
      if (state_->PaidUpgrades->empty()) state_->PaidUpgrades.reset();
    }
  }
}

// --- placement rules ---

const BuildableObject& BuildModuleStateController::Def(const std::string& configId) const {
  const BuildableObject* const* found = _buildableObjects.Find(configId);
  if (found == nullptr) throw KeyNotFoundError("no buildable definition " + configId);
  return **found;
}

int32_t BuildModuleStateController::PlayerLevel() const {
  if (s_.Experience)
    if (const auto* experience = s_.Experience->Value()) return experience->GetLvl();
  return 1;  // a new game's level while no experience module answers
}

const FoundationRegionDef& BuildModuleStateController::GetRegionDef(const std::string& regionID) const {
  for (const FoundationRegionDef* def : AllOrNone<FoundationRegionDef>(*s_.Definitions))
    if (def->Id == regionID) return *def;
  throw KeyNotFoundError("no foundation region definition " + regionID);
}

bool BuildModuleStateController::CanOpenByResources(const std::string& regionID) const {
  const FoundationRegionDef& def = GetRegionDef(regionID);
  // No NeededResources means no price. Each count is compared with storage 0, the storage from
  // which SpendResourcesForOpenRegion later takes it; holding exactly the needed count is enough.
  if (!def.NeededResources) return true;
  for (const auto& [id, count] : *def.NeededResources)
    if (s_.Storages->Count(0, id) < count) return false;
  return true;
}

bool BuildModuleStateController::CanOpenByQuest(const std::string& regionID) const {
  const FoundationRegionDef& def = GetRegionDef(regionID);
  if (def.NeededQuest.empty()) return true;
  // A region that needs a quest stays shut while no quest module answers, unlike PlayerLevel,
  // which falls back to 1.
  const QuestModule* quests = s_.Quests ? s_.Quests->Value() : nullptr;
  return quests != nullptr && quests->GetQuestState(QuestParameterType::IsCompleted, def.NeededQuest);
}

bool BuildModuleStateController::CanOpenByOtherRegionOpened(const std::string& regionID) const {
  const FoundationRegionDef& def = GetRegionDef(regionID);
  return def.NeededOpenedRegion.empty() || IsRegionOpened(def.NeededOpenedRegion);
}

bool BuildModuleStateController::CanOpen(const std::string& regionID) const {
  return CanOpenByLevel(regionID) && CanOpenByResources(regionID) && CanOpenByQuest(regionID) &&
         CanOpenByOtherRegionOpened(regionID);
}

bool BuildModuleStateController::IsSectorExists(const std::string& regionID, int32_t minX, int32_t minY, int32_t maxX,
                                               int32_t maxY) const {
  const FoundationRegionDef& def = GetRegionDef(regionID);
  return IsSectorExists(minX, minY, maxX, maxY, def.RowsCount, def.ColumnsCount);
}

const MultitypeBuildContainer* BuildModuleStateController::GetBuildContainerInCell(const std::string& regionID,
                                                                                  int32_t x, int32_t y) const {
  for (const auto& [id, c] : GetContainers(regionID)) {
    // The tests stand in this order because SectorVector2 is read only for a container on the
    // foundation. A container covers each cell in AllAnchors, not just its main one, so different
    // cells can give the same container.
    if (!c || !c->IsOnFoundation() || !c->SectorVector2->AllAnchors) continue;
    for (const Vector2Int& cell : *c->SectorVector2->AllAnchors)
      if (cell.Compare(x, y)) return c.Get();
  }
  return nullptr;
}

bool BuildModuleStateController::IsSectorEmpty(const std::string& regionID, int32_t minX, int32_t minY, int32_t maxX,
                                              int32_t maxY) const {
  if (!IsSectorExists(regionID, minX, minY, maxX, maxY)) return false;
  for (const Vector2Int& cell : GetSector(minX, minY, maxX, maxY))
    if (!IsRegionCellEmpty(regionID, cell.X, cell.Y)) return false;
  return true;
}

bool BuildModuleStateController::IsRegionCellEmptyOrContainsBuild(const std::string& regionID, int32_t x, int32_t y,
                                                                  int32_t containerId) const {
  const int32_t n = Def(GetBuildContainer(containerId).ItemConfigID).Size;
  if (!IsSectorExists(regionID, x, y, n)) return false;
  for (const Vector2Int& cell : GetSector(x, y, n)) {
    for (const auto& [id, c] : GetContainers(regionID)) {
      // The container's own cells are passed over, so it can shift by one cell although its old
      // and new places overlap.
      if (!c || !c->IsOnFoundation() || id == containerId || !c->SectorVector2->AllAnchors) continue;
      for (const Vector2Int& covered : *c->SectorVector2->AllAnchors)
        if (covered == cell) return false;
    }
  }
  return true;
}

bool BuildModuleStateController::IsAnchorEmpty(const std::string& regionId, int32_t containerId,
                                              const std::string& anchorID) const {
  // Occupancy is read from the objects that stand on anchors, through their SectorSubAnchor, and
  // not from the owner's SubContainers. Both records describe the same fact, so a change that
  // writes one has to write the other.
  for (const auto& [id, c] : GetContainers(regionId)) {
    if (!c || c->IsOnFoundation() || !c->SectorSubAnchor || !c->SectorSubAnchor->AllAnchors) continue;
    for (const SubAnchor& anchor : *c->SectorSubAnchor->AllAnchors)
      if (anchor.Compare(containerId, anchorID)) return false;
  }
  return true;
}

bool BuildModuleStateController::AllAnchorsOfTypeEmpty(const std::string& regionId, int32_t containerID,
                                                      BuildingAnchorType anchorType) const {
  const BuildableObject& def = Def(GetBuildContainer(containerID).ItemConfigID);
  // Furniture carries nothing here: an owner that is furniture is refused even if its definition
  // lists anchors.
  if (dynamic_cast<const FurnitureDef*>(&def) != nullptr) return false;
  for (const auto& [anchorId, type] : def.SubAnchors)
    if (type == anchorType && !IsAnchorEmpty(regionId, containerID, anchorId)) return false;
  return true;
}

bool BuildModuleStateController::HasEmptyAnchorOfType(const std::string& regionId, int32_t containerId,
                                                     BuildingAnchorType anchorType) const {
  for (const auto& [anchorId, type] : Def(GetBuildContainer(containerId).ItemConfigID).SubAnchors)
    if (type == anchorType && IsAnchorEmpty(regionId, containerId, anchorId)) return true;
  return false;
}

std::optional<SubAnchor> BuildModuleStateController::GetCorrectAnchor(const std::string& regionId, int32_t x, int32_t y,
                                                                      BuildingAnchorType anchorType) const {
  const MultitypeBuildContainer* cell = GetBuildContainerInCell(regionId, x, y);
  if (cell == nullptr)
    throw KeyNotFoundError("no container covers the cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  // Prefers an empty anchor of the type, and otherwise gives the last taken one, so a result does
  // not mean that the anchor is free; SectorAnchorsFree decides that. The taken anchor can be the
  // mover's own, which that check accepts. Without an anchor of the type the result is empty,
  // while an uncovered cell throws.
  std::optional<SubAnchor> last;
  for (const auto& [anchorId, type] : Def(cell->ItemConfigID).SubAnchors) {
    if (type != anchorType) continue;
    if (IsAnchorEmpty(regionId, cell->ContainerID, anchorId)) return SubAnchor{cell->ContainerID, anchorId};
    last = SubAnchor{cell->ContainerID, anchorId};
  }
  return last;
}

bool BuildModuleStateController::CanBuildOnSubAnchor(const std::string& regionId, int32_t parentContainerId,
                                                    const std::string& configId, const std::string& anchorId) const {
  const MultitypeBuildContainer& parent = GetBuildContainer(parentContainerId);
  // anchorId has to be an anchor of the parent; SpendAndApplyBuildOnSubAnchor tests this before it
  // calls.
  const BuildingAnchorType anchorType = Def(parent.ItemConfigID).SubAnchors.At(anchorId);
  const BuildableObject& def = Def(configId);
  const bool furniture = dynamic_cast<const FurnitureDef*>(&def) != nullptr;
  if (def.Size < 2) {
    // Furniture needs each anchor of this type on the parent to be free, so two small pieces
    // cannot share a parent through two anchors of one type. Other objects need just the named
    // anchor.
    return furniture ? AllAnchorsOfTypeEmpty(regionId, parentContainerId, anchorType)
                     : IsAnchorEmpty(regionId, parentContainerId, anchorId);
  }
  // A large object spreads over grid cells counted from the parent's main cell, so the parent must
  // stand on the grid itself. Under every cell there must be a container that passes the anchor
  // test for this type; one uncovered cell refuses the whole.
  if (!parent.IsOnFoundation()) return false;
  const Vector2Int& main = parent.SectorVector2->MainAnchor;
  for (const Vector2Int& cell : GetSector(main.X, main.Y, def.Size)) {
    const MultitypeBuildContainer* under = GetBuildContainerInCell(regionId, cell.X, cell.Y);
    if (under == nullptr) return false;
    const bool ok = furniture ? AllAnchorsOfTypeEmpty(regionId, under->ContainerID, anchorType)
                              : HasEmptyAnchorOfType(regionId, under->ContainerID, anchorType);
    if (!ok) return false;
  }
  return true;
}

bool BuildModuleStateController::CanChangeSubAnchorForContainer(int32_t containerId) const {
  const MultitypeBuildContainer& c = GetBuildContainer(containerId);
  if (c.IsOnFoundation()) return false;
  return dynamic_cast<const BuildItem*>(&Def(c.ItemConfigID)) == nullptr;
}

CanBuildResult BuildModuleStateController::CheckCanMoveObjectToAnchor(int32_t containerId, const std::string& anchorId,
                                                                     int32_t containerToBuildId) const {
  const BuildableObject& d = Def(GetBuildContainer(containerToBuildId).ItemConfigID);
  const MultitypeBuildContainer& owner = GetBuildContainer(containerId);
  if (owner.IsOnFoundation()) {
    // Size 0 covers no cell and is accepted here; MoveToSubAnchor still tests the anchor itself
    // with SectorAnchorsFree.
    if (d.Size == 0) return CanBuildResult::CanBuild;
    const Vector2Int& main = owner.SectorVector2->MainAnchor;
    for (const Vector2Int& cell : GetSector(main.X, main.Y, d.Size)) {
      const CanBuildResult r = CanMoveObjToCoordinates(cell.X, cell.Y, containerToBuildId, anchorId, d.ParentContainerLvl);
      if (r != CanBuildResult::CanBuild) return r;
    }
    return CanBuildResult::CanBuild;
  }
  // An owner that itself stands on anchors covers no cells, so the holder of the anchor is
  // searched among the objects on anchors. Finding the moving container there is no obstacle.
  for (const auto& [id, c] : GetContainers(std::string(StartRegionId))) {
    if (!c || c->IsOnFoundation() || !c->SectorSubAnchor || !c->SectorSubAnchor->AllAnchors) continue;
    for (const SubAnchor& anchor : *c->SectorSubAnchor->AllAnchors)
      if (anchor.Compare(containerId, anchorId))
        return id == containerToBuildId ? CanBuildResult::CanBuild : CanBuildResult::NotEmpty;
  }
  return CanBuildResult::CanBuild;
}

CanBuildResult BuildModuleStateController::CanMoveObjToCoordinates(int32_t x, int32_t y, int32_t containerToMoveId,
                                                                  const std::string& neededAnchorId,
                                                                  int32_t neededParentLvl) const {
  const MultitypeBuildContainer* cell = GetBuildContainerInCell(std::string(StartRegionId), x, y);
  if (cell == nullptr) return CanBuildResult::NoAnchor;
  const auto* def = dynamic_cast<const BuildItem*>(&Def(cell->ItemConfigID));
  if (def == nullptr) return CanBuildResult::NoAnchor;
  if (static_cast<int64_t>(def->Level) < neededParentLvl) return CanBuildResult::NotCorrectParentLvl;
  if (!def->SubAnchors.ContainsKey(neededAnchorId)) return CanBuildResult::NoAnchor;
  // Here the owner's SubContainers decide. An anchor held by the moving container counts as free,
  // so moving an object to where it stands is allowed.
  const int32_t* holder = cell->SubContainers.Find(neededAnchorId);
  if (holder == nullptr || *holder == containerToMoveId) return CanBuildResult::CanBuild;
  return CanBuildResult::NotEmpty;
}

// --- changes ---

Poly<MultitypeBuildContainer> BuildModuleStateController::RegisterContainer(const std::string& regionId,
                                                                           const std::string& configId,
                                                                           int32_t localRotationY) {
  const BuildableObject& def = Def(configId);
  const auto* furniture = dynamic_cast<const FurnitureDef*>(&def);
  if (furniture != nullptr)
    LogDebug(*s_.Log, "Registering factory " + std::string(EnumName(furniture->Type()).value_or("?")) + " " + configId);
  Poly<MultitypeBuildContainer> made;
  MultitypeBuildContainer* c = nullptr;
  // The definition's type picks the container kind, and what matches none of the four becomes a
  // SimpleBuildContainer. The cast to BoxDef below relies on this pairing: a BoxContainer is made
  // here for a BoxDef and nothing else.
  if (dynamic_cast<const FactoryDef*>(&def) != nullptr) c = &made.Emplace<FabriqueContainer>();
  else if (dynamic_cast<const BoxDef*>(&def) != nullptr) c = &made.Emplace<BoxContainer>();
  else if (dynamic_cast<const DecorDef*>(&def) != nullptr) c = &made.Emplace<DecorContainer>();
  else if (dynamic_cast<const SingleFurnitureDef*>(&def) != nullptr) c = &made.Emplace<SingleFurnitureContainer>();
  else c = &made.Emplace<SimpleBuildContainer>();
  c->ContainerID = GetNewBuildContainerId();
  c->ItemConfigID = configId;
  c->RegionID = regionId;
  c->LocalRotationY = localRotationY;
  // This already creates the work bench or storage in the other module, so the container returned
  // has to be placed; one thrown away would leave its bench or storage behind.
  // ApplyBuildOnSubAnchor works out its sector, which can throw, before it calls.
  if (auto* factory = dynamic_cast<FabriqueContainer*>(c)) {
    factory->FabriqueID = s_.WorkBenches->RegisterWorkBench(configId);
  } else if (auto* box = dynamic_cast<BoxContainer*>(c)) {
    box->StorageId = s_.Storages->RegisterStorage(static_cast<const BoxDef&>(def).Slots);
  }
  return made;
}

MultitypeBuildContainer& BuildModuleStateController::ApplyBuild(const std::string& regionId,
                                                               Poly<MultitypeBuildContainer> container) {
  FoundationState& region = Region(regionId);
  const int32_t id = container->ContainerID;
  // Tested before the container is moved in, so a duplicate id leaves both the region and the
  // index as they were.
  if (AllContainers.ContainsKey(id) || region.Containers.contains(id)) throw DuplicateKeyError();
  // The address is taken before the move, after which the argument is empty; the index depends on
  // the object itself staying where it is.
  MultitypeBuildContainer* placed = container.Get();
  region.Containers.emplace(id, std::move(container));
  AllContainers.Add(id, placed);
  s_.Events->PushEvent(ApplyBuildEvent{id, placed->ItemConfigID});
  return *placed;
}

void BuildModuleStateController::RegisterBroken(int32_t containerId) {
  // The cast to a reference throws std::bad_cast when the container is not a factory.
  const auto& factory = dynamic_cast<const FabriqueContainer&>(GetBuildContainer(containerId));
  s_.BrokenFactories->RegisterBrokenFabrique(factory.FabriqueID, factory.ItemConfigID);
}

int32_t BuildModuleStateController::Apply(const std::string& regionId, Poly<MultitypeBuildContainer> container) {
  MultitypeBuildContainer& placed = ApplyBuild(regionId, std::move(container));
  const auto* factory = dynamic_cast<const FactoryDef*>(&Def(placed.ItemConfigID));
  if (factory != nullptr && factory->NeedRepair) RegisterBroken(placed.ContainerID);
  return placed.ContainerID;
}

int32_t BuildModuleStateController::ApplyOnFoundationBuild(const std::string& regionId, const std::string& configId,
                                                          int32_t localRotationY, int32_t x, int32_t y) {
  const int32_t n = Def(configId).Size;
  Vector2IntSector sector = MakeGridSector(x, y, n);
  Poly<MultitypeBuildContainer> c = RegisterContainer(regionId, configId, localRotationY);
  c->SectorVector2 = std::move(sector);
  return Apply(regionId, std::move(c));
}

SubAnchorSector BuildModuleStateController::GetSubAchorSector(const std::string& regionID,
                                                             int32_t anchorBuildContainerID,
                                                             const std::string& anchorID, int32_t size) const {
  const MultitypeBuildContainer& owner = GetBuildContainer(anchorBuildContainerID);
  SubAnchorSector sector;
  sector.Type = Def(owner.ItemConfigID).SubAnchors.At(anchorID);
  sector.MainAnchor = SubAnchor{anchorBuildContainerID, anchorID};
  // The named anchor comes first. For a size of 0 or 1 it is the whole sector; a larger object
  // adds one anchor of the same type for each further cell that has one.
  sector.AllAnchors.emplace();
  sector.AllAnchors->push_back(sector.MainAnchor);
  if (size <= 1) return sector;
  if (!owner.IsOnFoundation()) throw std::logic_error("a large object needs an owner on the grid");
  const Vector2Int main = owner.SectorVector2->MainAnchor;
  for (const Vector2Int& cell : GetSector(main.X, main.Y, size)) {
    // The main cell is represented by the named anchor already; asking GetCorrectAnchor for it
    // would add a second one.
    if (cell == main) continue;
    if (std::optional<SubAnchor> anchor = GetCorrectAnchor(regionID, cell.X, cell.Y, sector.Type))
      sector.AllAnchors->push_back(*anchor);
  }
  return sector;
}

int32_t BuildModuleStateController::ApplyBuildOnSubAnchor(const std::string& regionId, const std::string& configId,
                                                         int32_t rotation, int32_t anchorBuildContainerId,
                                                         const std::string& anchorId) {
  SubAnchorSector sector = GetSubAchorSector(regionId, anchorBuildContainerId, anchorId, Def(configId).Size);
  Poly<MultitypeBuildContainer> c = RegisterContainer(regionId, configId, rotation);
  // Enters the new id with every owner first and then gives the sector to the container: after the
  // std::move the list could no longer be walked. This writes both records of occupancy, the
  // owners' SubContainers and the container's SectorSubAnchor.
  for (const SubAnchor& anchor : *sector.AllAnchors)
    AddSubContainer(regionId, anchor.ContainerID, anchor.AnchorID, c->ContainerID);
  c->SectorSubAnchor = std::move(sector);
  return Apply(regionId, std::move(c));
}

void BuildModuleStateController::AddSubContainer(const std::string& regionId, int32_t containerId,
                                                const std::string& anchorName, int32_t subContainerId) {
  auto& containers = Region(regionId).Containers;
  auto it = containers.find(containerId);
  if (it == containers.end() || !it->second) throw KeyNotFoundError("no build container " + std::to_string(containerId));
  it->second->SubContainers.Add(anchorName, subContainerId);
}

void BuildModuleStateController::RemoveSubContainer(const std::string& regionID, int32_t containerID,
                                                   const std::string& anchorName) {
  auto& containers = Region(regionID).Containers;
  auto it = containers.find(containerID);
  if (it == containers.end() || !it->second) throw KeyNotFoundError("no build container " + std::to_string(containerID));
  it->second->SubContainers.Remove(anchorName);
}

bool BuildModuleStateController::HaveAll(const Dictionary<std::string, int32_t>& resources) const {
  // The spending module decides when it answers; without it the counts in storage 0 are compared,
  // and an empty price is then met.
  if (s_.Spending)
    if (const auto* spending = s_.Spending->Value()) return spending->HaveAllResources(resources);
  for (const auto& [id, count] : resources)
    if (s_.Storages->Count(0, id) < count) return false;
  return true;
}

bool BuildModuleStateController::TrySpend(const Dictionary<std::string, int32_t>& resources) {
  if (s_.Spending)
    if (auto* spending = s_.Spending->Value()) return spending->TrySpendResources(resources);
  // All or nothing: the whole price is tested before the first Remove. With 5 wood and 2 stone, a
  // price of 5 wood and 3 stone returns false and the wood stays.
  if (!HaveAll(resources)) return false;
  for (const auto& [id, count] : resources) s_.Storages->Remove(0, id, count);
  return true;
}

bool BuildModuleStateController::CanSpend(const Dictionary<std::string, int32_t>& resources) const {
  return HaveAll(resources);
}

bool BuildModuleStateController::SpendResourcesForBuild(const std::string& configId) {
  const BuildableObject& def = Def(configId);
  Dictionary<std::string, int32_t> own;
  own.Add(configId, 1);
  // Furniture is paid for with one finished item of its own id and in no other way. Other objects
  // try the finished item first and their resources next; || ensures that just one of the two is
  // taken.
  if (dynamic_cast<const FurnitureDef*>(&def) != nullptr) return TrySpend(own);
  return TrySpend(own) || TrySpend(def.Resources);
}

bool BuildModuleStateController::SpendForBuild(const std::string& configID) {
  const bool success = SpendResourcesForBuild(configID);
  s_.Events->PushEvent(SpendForBuildEvent{configID, success});
  return success;
}

bool BuildModuleStateController::CanSpendResourcesForBuild(const std::string& configId) const {
  const BuildableObject& def = Def(configId);
  Dictionary<std::string, int32_t> own;
  own.Add(configId, 1);
  if (HaveAll(own)) return true;
  if (dynamic_cast<const FurnitureDef*>(&def) != nullptr) return false;
  return def.Level == 1 && HaveAll(def.Resources);
}

void BuildModuleStateController::Warn(const std::string& text) const { LogWarning(*s_.Log, text); }

bool BuildModuleStateController::SectorAnchorsFree(const SubAnchorSector& sector, int32_t self) const {
  for (const SubAnchor& anchor : *sector.AllAnchors) {
    // self names a container whose holdings do not count as taken. For a new object the caller
    // passes -1, which no container has, since ids start at 0.
    const int32_t* holder = GetBuildContainer(anchor.ContainerID).SubContainers.Find(anchor.AnchorID);
    if (holder != nullptr && *holder != self) return false;
    // Compares entries by address to skip an anchor's match with itself. A repeat can arise when
    // one container covers two of the cells: GetCorrectAnchor then names the same first empty
    // anchor for both.
    for (const SubAnchor& other : *sector.AllAnchors)
      if (&other != &anchor && other == anchor) return false;  // one anchor taken twice
  }
  return true;
}

int32_t BuildModuleStateController::SpendAndApplyOnFoundationBuild(const std::string& regionID,
                                                                  const std::string& configID, int32_t localRotationY,
                                                                  int32_t x, int32_t y) {
  // Everything that can refuse is asked before SpendForBuild, because nothing here gives a price
  // back. A refusal returns -1, which cannot be mistaken for an id, as those start at 0.
  if (!IsRegionOpened(regionID)) {
    Warn("Try to build " + configID + " in the closed region " + regionID);
    return -1;
  }
  if (!IsSectorEmpty(regionID, x, y, Def(configID).Size)) {
    Warn("Try to build " + configID + " on cells that are taken or outside the region " + regionID);
    return -1;
  }
  if (IsBuildLimitReached(configID)) {
    Warn("Try to build " + configID + " over its ownership limit");
    return -1;
  }
  if (!SpendForBuild(configID)) return -1;
  return ApplyOnFoundationBuild(regionID, configID, localRotationY, x, y);
}

int32_t BuildModuleStateController::SpendAndApplyBuildOnSubAnchor(const std::string& regionID,
                                                                 const std::string& configID, int32_t rotation,
                                                                 int32_t anchorBuildContainerID,
                                                                 const std::string& anchorID) {
  if (!IsRegionOpened(regionID)) {
    Warn("Try to build " + configID + " in the closed region " + regionID);
    return -1;
  }
  const MultitypeBuildContainer& owner = GetBuildContainer(anchorBuildContainerID);
  if (owner.RegionID != regionID || !Def(owner.ItemConfigID).SubAnchors.ContainsKey(anchorID)) {
    Warn("Try to build " + configID + " on an anchor " + anchorID + " that the region " + regionID + " lacks");
    return -1;
  }
  const int32_t size = Def(configID).Size;
  if (size >= 2 && !owner.IsOnFoundation()) {
    Warn("Try to build the large " + configID + " on an object that stands on anchors");
    return -1;
  }
  bool free = CanBuildOnSubAnchor(regionID, anchorBuildContainerID, configID, anchorID);
  if (free) {
    const Vector2Int main = size >= 2 ? owner.SectorVector2->MainAnchor : Vector2Int{};
    if (size >= 2)
      for (const Vector2Int& cell : GetSector(main.X, main.Y, size))
        if (GetBuildContainerInCell(regionID, cell.X, cell.Y) == nullptr) free = false;
    // && keeps GetSubAchorSector from running once a cell was found uncovered, as GetCorrectAnchor
    // would throw there.
    free = free && SectorAnchorsFree(GetSubAchorSector(regionID, anchorBuildContainerID, anchorID, size), -1);
  }
  if (!free) {
    Warn("Try to build " + configID + " on the taken anchor " + anchorID);
    return -1;
  }
  if (IsBuildLimitReached(configID)) {
    Warn("Try to build " + configID + " over its ownership limit");
    return -1;
  }
  if (!SpendForBuild(configID)) return -1;
  return ApplyBuildOnSubAnchor(regionID, configID, rotation, anchorBuildContainerID, anchorID);
}

bool BuildModuleStateController::MoveToFoundationAnchor(const std::string& regionId, int32_t x, int32_t y,
                                                       int32_t containerId) {
  MultitypeBuildContainer& c = GetBuildContainer(containerId);
  if (!c.IsOnFoundation()) return false;
  if (c.RegionID != regionId) {
    Warn("Try to move container " + std::to_string(containerId) + " into another region " + regionId);
    return false;
  }
  if (!CanMove(containerId) || !IsRegionCellEmptyOrContainsBuild(regionId, x, y, containerId)) {
    Warn("Try to move container " + std::to_string(containerId) + " where it may not go");
    return false;
  }
  c.RegionID = regionId;
  // The container stays in the same region map under the same id, so replacing the sector is the
  // whole move and the index needs no change. No event is pushed.
  c.SectorVector2 = MakeGridSector(x, y, Def(c.ItemConfigID).Size);
  return true;
}

bool BuildModuleStateController::MoveToSubAnchor(const std::string& regionId, int32_t anchorBuildContainerId,
                                                const std::string& anchorId, int32_t containerToMoveId) {
  MultitypeBuildContainer& c = GetBuildContainer(containerToMoveId);
  const MultitypeBuildContainer& owner = GetBuildContainer(anchorBuildContainerId);
  const int32_t size = Def(c.ItemConfigID).Size;
  // Rules out what would make the later steps throw or contradict themselves: an owner in another
  // region, an object standing on itself, an anchor the owner lacks and a large object on an owner
  // without grid cells.
  const bool valid = c.RegionID == regionId && owner.RegionID == regionId && anchorBuildContainerId != containerToMoveId &&
                     Def(owner.ItemConfigID).SubAnchors.ContainsKey(anchorId) && (size < 2 || owner.IsOnFoundation());
  if (!valid) {
    Warn("Try to move container " + std::to_string(containerToMoveId) + " onto an anchor it cannot take");
    return false;
  }
  // The mover's id goes in as self, so anchors it holds now count as free and it may move onto a
  // place that overlaps the old one.
  if (!CanMove(containerToMoveId) ||
      CheckCanMoveObjectToAnchor(anchorBuildContainerId, anchorId, containerToMoveId) != CanBuildResult::CanBuild ||
      !SectorAnchorsFree(GetSubAchorSector(regionId, anchorBuildContainerId, anchorId, size), containerToMoveId)) {
    Warn("Try to move container " + std::to_string(containerToMoveId) + " onto the taken anchor " + anchorId);
    return false;
  }
  // Old entries go before new ones come. An anchor can belong to both places, and releasing it
  // afterwards would erase the new entry.
  if (c.SectorSubAnchor && c.SectorSubAnchor->AllAnchors)
    for (const SubAnchor& anchor : *c.SectorSubAnchor->AllAnchors)
      RemoveSubContainer(regionId, anchor.ContainerID, anchor.AnchorID);
  c.RegionID = regionId;
  // Gives the same anchors as the check above: GetCorrectAnchor looks at c.SectorSubAnchor, which
  // still describes the old place until it is replaced below.
  SubAnchorSector sector = GetSubAchorSector(regionId, anchorBuildContainerId, anchorId, size);
  for (const SubAnchor& anchor : *sector.AllAnchors)
    AddSubContainer(regionId, anchor.ContainerID, anchor.AnchorID, containerToMoveId);
  c.SectorSubAnchor = std::move(sector);
  c.SectorVector2.reset();
  return true;
}

void BuildModuleStateController::ChangeSubAnchor(int32_t containerId, const std::string& newAnchor) {
  MultitypeBuildContainer& c = GetBuildContainer(containerId);
  // Only furniture standing on anchors turns, and only to an anchor its owner has and nobody
  // else holds.
  if (!CanChangeSubAnchorForContainer(containerId) || !c.SectorSubAnchor) {
    Warn("Try to turn container " + std::to_string(containerId) + " that may not change its anchor");
    return;
  }
  SubAnchorSector& sector = *c.SectorSubAnchor;
  const SubAnchor old = sector.MainAnchor;
  MultitypeBuildContainer& owner = GetBuildContainer(old.ContainerID);
  const int32_t* holder = owner.SubContainers.Find(newAnchor);
  if (!Def(owner.ItemConfigID).SubAnchors.ContainsKey(newAnchor) || (holder != nullptr && *holder != containerId)) {
    Warn("Try to turn container " + std::to_string(containerId) + " to the anchor " + newAnchor +
         " that its owner lacks or another holds");
    return;
  }
  // Removing first also covers a turn to the anchor it already has: the entry goes and comes back,
  // where adding first would meet its own entry.
  RemoveSubContainer(owner.RegionID, old.ContainerID, old.AnchorID);
  AddSubContainer(owner.RegionID, old.ContainerID, newAnchor, containerId);
  sector.MainAnchor = SubAnchor{old.ContainerID, newAnchor};
  // A large object keeps its other anchors. With anchors A, B, C and main A, a turn to D gives B,
  // C, D: the main anchor is now last, so it must be found through MainAnchor and not by its
  // position.
  List<SubAnchor> rebuilt;
  if (sector.AllAnchors)
    for (const SubAnchor& anchor : *sector.AllAnchors)
      if (!(anchor == old)) rebuilt.push_back(anchor);
  rebuilt.push_back(sector.MainAnchor);
  sector.AllAnchors = std::move(rebuilt);
}

void BuildModuleStateController::SetRotation(int32_t containerId, int32_t rotation) {
  MultitypeBuildContainer& c = GetBuildContainer(containerId);
  const int32_t old = c.LocalRotationY;
  c.LocalRotationY = rotation;
  s_.Events->PushEvent(ChangeBuildContainerRotationEvent{containerId, old, rotation});
}

void BuildModuleStateController::SetItemID(int32_t containerID, const std::string& itemID) {
  MultitypeBuildContainer& c = GetBuildContainer(containerID);
  // Switches the id and nothing else: no price, no bench or storage change and no upgrade event,
  // unlike Upgrade. The old id is copied for the event before it is overwritten.
  const std::string old = c.ItemConfigID;
  c.ItemConfigID = itemID;
  s_.Events->PushEvent(ChangeBuildContainerConfigIDEvent{containerID, old, itemID});
}

Dictionary<std::string, int32_t> BuildModuleStateController::GetUpgradePrice(int32_t containerId) const {
  const auto* price = Def(GetBuildContainer(containerId).ItemConfigID).GetUpgradePrice(0);
  return price == nullptr ? Dictionary<std::string, int32_t>{} : *price;
}

BuildObjectUpgradeState BuildModuleStateController::GetUpgradeState(int32_t containerID) const {
  const MultitypeBuildContainer& c = GetBuildContainer(containerID);
  const BuildableObject& def = Def(c.ItemConfigID);
  // The first obstacle found is the answer, in this order: nothing to upgrade to, player level,
  // level of the owner, price. A caller that sees NotEnoughResources thus knows that the other
  // conditions are met.
  if (!def.CanUpgradeToOtherItem()) return BuildObjectUpgradeState::FullUpgrade;
  const BuildableObject& upgraded = Def(def.UpgradeItem);
  // A factory whose next grade has no recipe counts as fully upgraded, even though an upgrade item
  // is defined.
  if (dynamic_cast<const FactoryDef*>(&def) != nullptr) {
    bool any = false;
    for (const RecipeDef* recipe : s_.Recipes->GetAll())
      any = any || recipe->CanCraftOnFactory(WithIdItemHashName(def.UpgradeItem));
    if (!any) return BuildObjectUpgradeState::FullUpgrade;
  }
  if (PlayerLevel() < upgraded.PlayerLvl) return BuildObjectUpgradeState::RequiresHigherPlayerLevel;
  // Only an object on anchors has an owner to compare: with an owner of level 1 and a
  // ParentContainerLvl of 2 the answer is NeedHigherParentContainerLvl.
  if (!c.IsOnFoundation() && c.SectorSubAnchor) {
    const MultitypeBuildContainer& owner = GetBuildContainer(c.SectorSubAnchor->MainAnchor.ContainerID);
    if (static_cast<int64_t>(Def(owner.ItemConfigID).Level) < upgraded.ParentContainerLvl)
      return BuildObjectUpgradeState::NeedHigherParentContainerLvl;
  }
  // A paid upgrade passes whatever the storage now holds, otherwise paying could make the state
  // fall back to NotEnoughResources.
  return IsUpgradePaid(containerID) || HaveAll(GetUpgradePrice(containerID))
             ? BuildObjectUpgradeState::CanUpgrade
             : BuildObjectUpgradeState::NotEnoughResources;
}

bool BuildModuleStateController::IsUpgradePaid(int32_t containerId) const {
  if (!state_->PaidUpgrades) return false;
  for (int32_t id : *state_->PaidUpgrades)
    if (id == containerId) return true;
  return false;
}

void BuildModuleStateController::ForgetUpgradePayment(int32_t containerId) {
  if (!state_->PaidUpgrades) return;
  std::erase(*state_->PaidUpgrades, containerId);
  if (state_->PaidUpgrades->empty()) state_->PaidUpgrades.reset();
}

bool BuildModuleStateController::CanSpendResourcesForUpgrade(const std::string& configID) const {
  const BuildableObject& def = Def(configID);
  if (dynamic_cast<const FurnitureDef*>(&def) != nullptr) return false;
  const auto* price = def.GetUpgradePrice(0);
  return HaveAll(price == nullptr ? Dictionary<std::string, int32_t>{} : *price);
}

bool BuildModuleStateController::SpendResourcesForUpgrade(int32_t containerId) {
  if (GetUpgradeState(containerId) != BuildObjectUpgradeState::CanUpgrade) return false;
  // Paid already (the upgrade did not follow): the price is not taken twice.
  if (IsUpgradePaid(containerId)) return true;
  if (!TrySpend(GetUpgradePrice(containerId))) return false;
  // Recorded only after the price was taken. The record lives in the saved state, so payment and
  // upgrade may be separate steps; Upgrade insists on finding it.
  if (!state_->PaidUpgrades) state_->PaidUpgrades.emplace();
  state_->PaidUpgrades->push_back(containerId);
  return true;
}

bool BuildModuleStateController::SpendForUpgrade(int32_t containerID) {
  const bool success = SpendResourcesForUpgrade(containerID);
  // The upgrade has not happened yet, so the event carries the id from before it, for a refusal
  // too.
  s_.Events->PushEvent(SpendForUpgradeEvent{GetBuildContainer(containerID).ItemConfigID, success});
  return success;
}

template <class T>
BuildContainerController<T>& BuildModuleStateController::ControllerFor() const {
  // The controller found for typeid(T) must be one written for T, as the static_cast below does
  // not test it.
  IBuildContainerController* controller = controllers_.Find(typeid(T));
  if (controller == nullptr) throw NotImplementedError("no controller for the container kind");
  return static_cast<BuildContainerController<T>&>(*controller);
}

template <class F>
decltype(auto) BuildModuleStateController::Dispatch(MultitypeBuildContainer& c, F&& f) const {
  // Each branch calls f with the concrete kind and its matching controller. decltype(auto) needs
  // the same return type from every branch. A new kind needs a branch here besides its controller,
  // and one derived from another kind would have to be tested ahead of it.
  if (auto* box = dynamic_cast<BoxContainer*>(&c)) return f(ControllerFor<BoxContainer>(), *box);
  if (auto* factory = dynamic_cast<FabriqueContainer*>(&c)) return f(ControllerFor<FabriqueContainer>(), *factory);
  if (auto* simple = dynamic_cast<SimpleBuildContainer*>(&c)) return f(ControllerFor<SimpleBuildContainer>(), *simple);
  if (auto* decor = dynamic_cast<DecorContainer*>(&c)) return f(ControllerFor<DecorContainer>(), *decor);
  if (auto* single = dynamic_cast<SingleFurnitureContainer*>(&c))
    return f(ControllerFor<SingleFurnitureContainer>(), *single);
  throw NotImplementedError("no controller for the container kind");
}

bool BuildModuleStateController::CanUpgrade(int32_t containerId) const {
  return Dispatch(GetBuildContainer(containerId), [](auto& controller, auto& c) { return controller.CanUpgrade(c); });
}

void BuildModuleStateController::Upgrade(int32_t containerId) {
  MultitypeBuildContainer& c = GetBuildContainer(containerId);
  if (!IsUpgradePaid(containerId)) {
    Warn("Try to upgrade container " + std::to_string(containerId) + " whose upgrade was not paid for");
    s_.Events->PushEvent(SpendForUpgradeEvent{c.ItemConfigID, false});
    return;
  }
  // Asked again because things may have changed since the payment, such as the owner's level. A
  // refusal from here on keeps the payment for a later try.
  const BuildObjectUpgradeState state = GetUpgradeState(containerId);
  if (state != BuildObjectUpgradeState::CanUpgrade) {
    Warn("Try to upgrade container " + std::to_string(containerId) + " in upgrade state " +
         std::to_string(static_cast<int32_t>(state)));
    return;
  }
  if (!CanUpgrade(containerId)) {
    Warn("Try to upgrade container " + std::to_string(containerId) + " that may not be upgraded");
    return;
  }
  // Dropped only now: GetUpgradeState counts the payment, so without it the price would have to be
  // in the storage a second time. It has to go before the next upgrade, or that one would count as
  // paid.
  ForgetUpgradePayment(containerId);
  Dispatch(c, [](auto& controller, auto& kind) { controller.Upgrade(kind); });
}

bool BuildModuleStateController::CanRemove(int32_t containerId) const {
  return Dispatch(GetBuildContainer(containerId), [](auto& controller, auto& c) { return controller.CanRemove(c); });
}

bool BuildModuleStateController::CanMove(int32_t containerId) const {
  return Dispatch(GetBuildContainer(containerId), [](auto& controller, auto& c) { return controller.CanMove(c); });
}

bool BuildModuleStateController::CanPlaceToInventory(int32_t containerId) const {
  return s_.Storages->GetItemCountCanBeStoraged(0, GetBuildContainer(containerId).ItemConfigID) > 0;
}

void BuildModuleStateController::RemoveBuild(const std::string& regionID, int32_t containerID, bool needReward) {
  MultitypeBuildContainer& c = GetBuildContainer(containerID);
  if (c.RegionID != regionID) {
    Warn("Try to remove container " + std::to_string(containerID) + " from another region " + regionID);
    return;
  }
  if (!CanRemove(containerID)) return;
  // Asked before the refund, because the item is put into storage 0 and there must be room for
  // one. Not every kind's CanRemove looks at that.
  if (needReward && !CanPlaceToInventory(containerID)) {
    Warn("Try to remove container " + std::to_string(containerID) + " when its item does not fit the inventory");
    return;
  }
  if (needReward) ApplyBuildDestructionRefund(c.ItemConfigID);
  // Frees the owners' anchors. An entry left behind would keep their SubContainers from being
  // empty, and then they could be neither moved nor removed.
  if (c.SectorSubAnchor && c.SectorSubAnchor->AllAnchors)
    for (const SubAnchor& anchor : *c.SectorSubAnchor->AllAnchors)
      RemoveSubContainer(regionID, anchor.ContainerID, anchor.AnchorID);
  FoundationState& region = Region(regionID);
  auto node = region.Containers.extract(containerID);  // keeps the container alive to the end
  // The index entry goes before the controller runs and RemoveBuildEvent is pushed, so neither
  // finds an id in AllContainers whose container has left the region.
  AllContainers.Remove(containerID);
  ForgetUpgradePayment(containerID);  // the id may serve a new container
  Dispatch(*node.mapped(), [](auto& controller, auto& kind) { controller.Remove(kind); });
  s_.Events->PushEvent(RemoveBuildEvent{containerID, node.mapped()->ItemConfigID});
}

void BuildModuleStateController::ApplyBuildDestructionRefund(const std::string& itemConfigID) {
  // Gives back the object as one item, not its resources; SpendResourcesForBuild accepts that item
  // as payment for building it again.
  s_.Storages->Add(0, itemConfigID, 1, 0, 1.0f);
}

void BuildModuleStateController::SpendResourcesForOpenRegion(const std::string& regionID) {
  const FoundationRegionDef& def = GetRegionDef(regionID);
  if (!def.NeededResources) return;
  for (const auto& [id, count] : *def.NeededResources) s_.Storages->Remove(0, id, count);
}

void BuildModuleStateController::OpenRegion(const std::string& regionID) {
  if (IsRegionOpened(regionID)) {
    Warn("Try to open the region " + regionID + " that is open already");
    return;
  }
  if (!CanOpen(regionID)) {
    Warn("Try to open the region " + regionID + " whose conditions are not met");
    return;
  }
  SpendResourcesForOpenRegion(regionID);  // all are held: CanOpen asked
  Region(regionID).IsOpened = true;
  s_.Events->PushEvent(RegionOpenedEvent{regionID});
}

// --- limits and counts ---

bool BuildModuleStateController::IsBrokenContainer(const MultitypeBuildContainer& c) const {
  const auto* factory = dynamic_cast<const FabriqueContainer*>(&c);
  return factory != nullptr && s_.BrokenFactories->IsFabriqueBroken(factory->FabriqueID);
}

bool BuildModuleStateController::IsBrokenFactory(int32_t containerId) const {
  const MultitypeBuildContainer& c = GetBuildContainer(containerId);
  return dynamic_cast<const FactoryDef*>(&Def(c.ItemConfigID)) != nullptr && IsBrokenContainer(c);
}

int32_t BuildModuleStateController::GetBuiltCount(const std::string& configId, bool excludeBroken,
                                                 bool includeGrades) const {
  // Counts all grades of a factory family or all members of a furniture group as one thing. With
  // one factory of each of two grades the count for either id is 2, and without includeGrades it
  // is 1. Other furniture falls through to the plain count by id.
  if (includeGrades) {
    const FurnitureDef* const* furniture = _furnitureMap.Find(configId);
    if (furniture != nullptr) {
      if (const auto* factory = dynamic_cast<const FactoryDef*>(*furniture))
        return GetBuiltCount(_factoriesGrades.At(factory->FactoryType), excludeBroken);
      // excludeBroken is not passed on, as just factories can be broken.
      if (const auto* single = dynamic_cast<const SingleFurnitureDef*>(*furniture))
        return GetBuiltCount(_singleFurnitureGroups.At(single->GroupId), false);
    }
  }
  int32_t count = 0;
  for (const auto& [id, c] : AllContainers)
    if (c->ItemConfigID == configId && !(excludeBroken && IsBrokenContainer(*c))) ++count;
  return count;
}

int32_t BuildModuleStateController::GetBuiltCount(const List<std::string>& configIds, bool excludeBroken) const {
  int32_t count = 0;
  for (const auto& [id, c] : AllContainers) {
    bool listed = false;
    // A flag and not a counter, so an id listed twice still counts its container once.
    for (const std::string& configId : configIds) listed = listed || configId == c->ItemConfigID;
    if (listed && !(excludeBroken && IsBrokenContainer(*c))) ++count;
  }
  return count;
}

int32_t BuildModuleStateController::GetUnlimitedBuiltCount(const List<std::string>& configIds) const {
  List<std::string> unlimited;
  for (const std::string& id : configIds)
    if (const FurnitureDef* const* def = _furnitureMap.Find(id); def != nullptr && (*def)->IgnoreTypeOwnLimit)
      unlimited.push_back(id);
  return GetBuiltCount(unlimited);
}

int32_t BuildModuleStateController::GetBuiltCountForBox() const {
  List<std::string> limited;
  for (const BoxDef* def : AllOrNone<BoxDef>(*s_.Definitions))
    if (!def->IgnoreTypeOwnLimit) limited.push_back(def->Id);
  return GetBuiltCount(limited, false);
}

int32_t BuildModuleStateController::GetBuiltCountByType(const FurnitureDef& productDef) const {
  if (dynamic_cast<const BoxDef*>(&productDef) != nullptr) return GetBuiltCountForBox();
  return GetBuiltCount(productDef.Type());
}

const List<std::string>& BuildModuleStateController::GetFactoryGrades(const std::string& factoryType) const {
  const List<std::string>* grades = _factoriesGrades.Find(factoryType);
  if (grades == nullptr) throw KeyNotFoundError("no factories of the family " + factoryType);
  return *grades;
}

int32_t BuildModuleStateController::GetOwnLimit(const std::string& configId) const {
  const FurnitureDef* const* def = _furnitureMap.Find(configId);
  return def == nullptr ? -1 : (*def)->GetOwnLimit(PlayerLevel());
}

int32_t BuildModuleStateController::GetTypeOwnLimit(const std::string& configId) const {
  const FurnitureDef* const* def = _furnitureMap.Find(configId);
  if (def == nullptr) return -1;
  const FurnitureTypes* const* type = _allFurnitureTypes.Find((*def)->Type());
  if (type == nullptr)
    throw KeyNotFoundError("no FurnitureTypes record for the type " + std::string(EnumName((*def)->Type()).value_or("?")));
  List<const IFurnitureTypeLimitModifier*> modifiers;
  if (s_.LimitModifiers)
    for (const IFurnitureTypeLimitModifier* source : s_.LimitModifiers->Get()) modifiers.push_back(source);
  return (*type)->GetOwnLimit(PlayerLevel(), modifiers);
}

bool BuildModuleStateController::IsBuildLimitReached(const std::string& configId) const {
  const FurnitureDef* const* found = _furnitureMap.Find(configId);
  if (found == nullptr) return false;
  const FurnitureDef& def = **found;
  const int32_t own = def.GetOwnLimit(PlayerLevel());
  // Here 0 is a real limit: with own 0 and nothing built, 0 >= 0 refuses the first one, and a
  // negative value means no limit. Other grades and broken factories count too.
  if (own >= 0 && GetBuiltCount(configId, false, true) >= own) return true;
  if (def.IgnoreTypeOwnLimit) return false;
  const int32_t typeLimit = GetTypeOwnLimit(configId);
  // For the type limit 0 also means no limit, unlike the own limit above. With a limit of 3, the
  // third object is still allowed and the fourth refused.
  return typeLimit > 0 && GetBuiltCountByType(def) >= typeLimit;
}

// --- the default layout ---

void BuildModuleStateController::ConfigureDefault() {
  for (const FoundationRegionDef* def : AllOrNone<FoundationRegionDef>(*s_.Definitions))
    AddFoundationState(def->IsOpened, def->Id);
  // Needed before the first floor is placed, since new ids are taken from AllContainers.
  FillAllContainers();
  // A document without the start region has no home base to lay out.
  if (!state_->FoundationStates.ContainsKey(std::string(StartRegionId))) return;
  const std::string region(StartRegionId);
  const auto s = [](std::string_view v) { return std::string(v); };
  const auto floor = [&](std::string_view id, int32_t x, int32_t y) {
    return ApplyOnFoundationBuild(region, s(id), 0, x, y);
  };
  const auto on = [&](std::string_view id, int32_t rotation, int32_t owner, std::string_view anchor) {
    return ApplyBuildOnSubAnchor(region, s(id), rotation, owner, s(anchor));
  };
  // tile holds the latest floor's id and serves as owner for the on calls that follow, so each
  // owner is placed before what stands on it. On an empty state the first floor gets id 0, its
  // wall 1, the floor at (4, 7) 2, the window wall 3 and the alchemy table 4.
  int32_t tile = floor(_defaultFloor, 4, 6);
  on(_defaultWall, 0, tile, _leftWallAnchor);
  tile = floor(_defaultFloor, 4, 7);
  on(_defaultWalWithWindow, 0, tile, _topWallAnchor);
  RegisterBroken(on(_furnitureAlchemyTable, 270, tile, _floorStuffAnchor));
  tile = floor(_defaultFloor, 4, 8);
  on(_defaultWall, 0, tile, _rightWallAnchor);
  on(_defaultWall, 0, tile, _topWallAnchor);
  tile = floor(_defaultFloor, 5, 6);
  on(_defaultDoor, 0, tile, _leftWallAnchor);
  floor(_defaultFloor, 5, 7);
  floor(_defaultFloor, 5, 8);
  floor(_defaultFloor, 6, 6);
  floor(_defaultFloor, 6, 7);
  tile = floor(_defaultFloor, 6, 8);
  const int32_t box = on(_furnitureBoxCopperOld, 0, tile, _floorStuffAnchor);
  // The static_cast relies on the definition being a BoxDef, for which RegisterContainer makes a
  // BoxContainer.
  const int32_t boxStorage = static_cast<const BoxContainer&>(GetBuildContainer(box)).StorageId;
  s_.Storages->Add(boxStorage, "diary_redirect_item", 1, 0, 1.0f);
  s_.Storages->Add(boxStorage, "food_water", 10, 0, 1.0f);
  RegisterBroken(floor(_furnitureWellId, 8, 8));
  const int32_t fire = floor(_furnitureFire, 8, 10);
  // In the same way the fire has to be a FactoryDef to have a work bench.
  const int32_t fireBench = static_cast<const FabriqueContainer&>(GetBuildContainer(fire)).FabriqueID;
  s_.WorkBenches->AddToStorage(fireBench, 2, "res_wood", 5);
  s_.WorkBenches->AddToResult(fireBench, "food_meat_fried", 5);
  const int32_t stableSize = Def(s(_factoryBike)).Size;
  // Lays as many stable floors as the bike needs, size by size, from (4, 9). Size 3 gives x 4 to 6
  // and y 9 to 11, so nine floors.
  for (int32_t x = 4; x <= 3 + stableSize; ++x) {
    for (int32_t y = 9; y <= 8 + stableSize; ++y) {
      tile = floor(_stableFloor, x, y);
      // Walls stand along x = 4 only. For size 3 that is a wall at y = 9, a window wall at 10, and
      // a wall with a second window wall at its right at 11: four in all. With size 2, y ends at
      // 10 and the right side gets none.
      if (x != 4) continue;
      if (y == 10) {
        on(_stableWallWithWindow, 0, tile, _topWallAnchor);
      } else if (y == 11) {
        on(_stableWall, 0, tile, _topWallAnchor);
        on(_stableWallWithWindow, 0, tile, _rightWallAnchor);
      } else {
        on(_stableWall, 0, tile, _topWallAnchor);
      }
    }
  }
  // tile now names the last floor laid, but the bike must be put on the one at (4, 9):
  // GetSubAchorSector spreads a large object from the main cell of its owner, and from there it
  // covers the whole stable.
  const MultitypeBuildContainer* stable = GetBuildContainerInCell(region, 4, 9);
  if (stable == nullptr) throw KeyNotFoundError("the motorbike needs a stable floor at (4, 9)");
  RegisterBroken(on(_factoryBike, 90, stable->ContainerID, _floorStuffAnchor));
}

}  // namespace cairn
