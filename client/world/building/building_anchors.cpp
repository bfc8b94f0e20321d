/*
 * Decides whether a build unit may stand on a grid cell or on a named point of another building,
 * and sends the build or move command to the logic. Both anchor kinds combine client state (linked
 * cell or owner, anchor type, physics overlap) with occupancy reads from BuildingModuleCmd. The
 * verdict methods issue no command; ApplyBuild and MoveBuiltContainerToThisAnchor do, and repeat
 * only basic guards, so a caller needs a verdict first. The command facade is fetched on each
 * call, and a null one counts as a refusal.
 */
#include "client/world/building/building_anchors.h"

#include <algorithm>

#include "client/core/core_reach.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/island_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"

namespace cairn {

namespace {
struct BuildingAnchorRegistry {
  engine::ObjectRegistry<Anchor> All;
};
bool Contains(const auto& list, const auto& value) { return std::find(list.begin(), list.end(), value) != list.end(); }
}  // namespace

// ---- shared ----

std::vector<Anchor*> Anchor::Anchors(engine::World& world) {
  return world.Statics().Get<BuildingAnchorRegistry>().All.Items();
}

// The collider and renderer are looked up once, so they have to be on the object by the time it
// wakes. A ref left empty makes SetActive skip that part.
void Anchor::Awake() {
  GetWorld().Statics().Get<BuildingAnchorRegistry>().All.Join(*this);
  _collider = GetComponent<engine::BoxCollider>();
  _meshRend = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
}

void Anchor::OnDestroy() { GetWorld().Statics().Get<BuildingAnchorRegistry>().All.Leave(*this); }

// Toggles the components and not the game object, so a hidden anchor stays registered.
void Anchor::SetActive(bool state) {
  if (engine::BoxCollider* collider = _collider.Get()) collider->SetEnabled(state);
  if (engine::MeshRenderer* renderer = _meshRend.Get()) renderer->SetEnabled(state);
}

bool Anchor::IsFreeVolume() {
  engine::BoxCollider* collider = _collider.Get();
  if (collider == nullptr) return true;
  const engine::Transform& t = GetTransform();
  // OverlapBox takes half extents, so 0.45 of the size tests 90 % of the box: a collider 2 wide is
  // tested over 1.8. The margin keeps neighbours that merely touch the edge from counting.
  const auto hits = engine::PhysicsWorld::Of(GetWorld())
                        .OverlapBox(t.Position() + collider->Center(), collider->Size() * 0.45f, t.Rotation(),
                                    _checkVolumeLayers, engine::QueryTriggerInteraction::Ignore);
  return hits.empty();
}

// A unit without a definition fits no anchor, so Item() is known to be set once this has passed.
bool Anchor::IsCorrectAnchorType(const BuildUnit& unit) const {
  return unit.Item() != nullptr && Contains(unit.Item()->BuildingAnchorTypes, _type);
}

engine::Vector3 Anchor::GetUnitRotationOnAnchor(int32_t localUnitRotation) const {
  const engine::Transform& t = GetTransform();
  // An upright anchor's up axis is (0, 1, 0), so only the yaw changes: Euler (0, 90, 0) with local
  // rotation 90 and anchor angle 0 gives (0, 180, 0).
  return t.EulerAngles() + t.Up() * static_cast<float>(localUnitRotation + _buildUnitRotationAngle);
}

// ---- foundation anchor ----

std::string FoundationAnchor::RegionId() const {
  const FoundationCell* cell = _foundationCell.Get();
  return cell != nullptr && cell->Region() != nullptr ? cell->Region()->RegionId() : std::string();
}

void FoundationAnchor::Update() {
  if (FoundationCell* cell = _foundationCell.Get()) cell->SetBuildAllowed(IsBuildAllowed());
}

bool FoundationAnchor::IsBuildAllowed() const {
  const BuildUnit* unit = _currentUnit.Get();
  // With no unit, an anchor without a cell counts as allowed. A built unit at rest blocks its
  // anchor, but a moving one does not, so it can be put back where it stood.
  if (unit == nullptr) return _foundationCell.Get() == nullptr || !_foundationCell->IsObjectOnCell;
  return !unit->IsBuilt() || unit->IsMoving();
}

void FoundationAnchor::HandleBuildUnit(BuildUnit* unit) { _currentUnit = unit; }

BuildUnit* FoundationAnchor::CurrentUnit() const { return _currentUnit.Get(); }

bool FoundationAnchor::IsCorrect(BuildUnit& unit) const {
  const FoundationCell* cell = _foundationCell.Get();
  Commands* c = reach::Facade(GetWorld());
  if (cell == nullptr || cell->Region() == nullptr || c == nullptr || unit.Item() == nullptr) return false;
  const int32_t s = unit.Item()->Size;
  if (!cell->Region()->IsSectorEmpty(cell->X, cell->Y, s)) return false;
  const std::string region = RegionId();
  // A built unit already occupies cells in the logic, so its container id goes along to let its
  // own cell pass. A preview has no container and needs the whole sector empty.
  if (unit.IsBuilt())
    return MemberOf<BuildingModuleCmd>(*c)->IsRegionCellEmptyOrContainsBuild(region, cell->X, cell->Y,
                                                                             unit.BuildContainerId());
  return MemberOf<BuildingModuleCmd>(*c)->IsSectorEmpty(region, cell->X, cell->Y, s);
}

// Each failure inside IsCorrect, a missing cell or facade included, comes back as NotEmpty;
// CanBuildOnAnchor gives the finer reasons.
CanBuildResult FoundationAnchor::CompareCorrectAnchor(BuildUnit& unit) {
  if (!IsCorrectAnchorType(unit)) return CanBuildResult::NotCorrectAnchorType;
  return IsBuildAllowed() && IsCorrect(unit) ? CanBuildResult::CanBuild : CanBuildResult::NotEmpty;
}

CanBuildResult FoundationAnchor::CanBuildOnAnchor(BuildUnit& unit) {
  const FoundationCell* cell = _foundationCell.Get();
  Commands* c = reach::Facade(GetWorld());
  if (cell == nullptr || cell->Region() == nullptr || c == nullptr || unit.Item() == nullptr) return CanBuildResult::NoAnchor;
  const int32_t s = unit.Item()->Size;
  // Physics comes before the region check, so a blocked volume in a closed region reports
  // NotFreeVolume, not RegionClosed.
  if (!IsFreeVolume()) return CanBuildResult::NotFreeVolume;
  if (!cell->Region()->IsSectorEmpty(cell->X, cell->Y, s)) return CanBuildResult::NotFreeVolume;
  const std::string region = RegionId();
  if (!MemberOf<BuildingModuleCmd>(*c)->IsRegionOpened(region)) return CanBuildResult::RegionClosed;
  const bool ok = unit.IsMoving() ? MemberOf<BuildingModuleCmd>(*c)->IsRegionCellEmptyOrContainsBuild(
                                        region, cell->X, cell->Y, unit.BuildContainerId())
                                  : MemberOf<BuildingModuleCmd>(*c)->IsSectorEmpty(region, cell->X, cell->Y, s);
  return ok ? CanBuildResult::CanBuild : CanBuildResult::NotEmpty;
}

bool FoundationAnchor::IsCorrectAnchor(BuildUnit& unit) {
  const FoundationCell* cell = _foundationCell.Get();
  Commands* c = reach::Facade(GetWorld());
  if (!IsCorrectAnchorType(unit) || cell == nullptr || c == nullptr) return false;
  return MemberOf<BuildingModuleCmd>(*c)->IsRegionCellEmpty(RegionId(), cell->X, cell->Y);
}

int32_t FoundationAnchor::ApplyBuild(BuildUnit& unit) {
  const FoundationCell* cell = _foundationCell.Get();
  Commands* c = reach::Facade(GetWorld());
  if (cell == nullptr || c == nullptr) return -1;
  // Reads of the module go through the arrow, commands that change it through the dot.
  return MemberOf<BuildingModuleCmd>(*c).SpendAndApplyOnFoundationBuild(RegionId(), unit.GetConfigId(), unit.Rotation(),
                                                                        cell->X, cell->Y);
}

bool FoundationAnchor::MoveBuiltContainerToThisAnchor(BuildUnit& unit) {
  const FoundationCell* cell = _foundationCell.Get();
  Commands* c = reach::Facade(GetWorld());
  // Only a built unit has a container to move; a preview goes through ApplyBuild.
  if (!unit.IsBuilt() || cell == nullptr || c == nullptr) return false;
  return MemberOf<BuildingModuleCmd>(*c).MoveToFoundationAnchor(RegionId(), cell->X, cell->Y, unit.BuildContainerId());
}

// ---- sub-anchor ----

namespace Building {

std::vector<SubAnchor*> SubAnchor::GetSubAnchors(engine::World& world, int32_t buildContainerId) {
  for (BuildUnit* unit : BuildUnit::BuildUnits(world)) {
    if (unit->IsBuilt() && unit->BuildContainerId() == buildContainerId) return unit->SubAnchors();
  }
  return {};
}

// The search covers one container, so an id such as the default "anchor_0" may recur in other
// buildings. Among duplicates within one building the first wins.
SubAnchor* SubAnchor::GetSubAnchor(engine::World& world, int32_t buildContainerId, const std::string& anchorId) {
  for (SubAnchor* anchor : GetSubAnchors(world, buildContainerId)) {
    if (anchor->GetAnchorId() == anchorId) return anchor;
  }
  return nullptr;
}

// Until an owner is set, OwnerBuilt is false and the checks and commands refuse.
void SubAnchor::SetBuildUnit(BuildUnit* owner) { _buildUnit = owner; }

BuildUnit* SubAnchor::OwnerUnit() const { return _buildUnit.Get(); }

std::string SubAnchor::RegionId() const {
  const BuildUnit* owner = _buildUnit.Get();
  return owner != nullptr ? owner->RegionId() : std::string();
}

bool SubAnchor::IsCorrectSubAnchorType(const BuildUnit& unit) const {
  return unit.Item() != nullptr && Contains(unit.Item()->SubAnchorTypes, _subAnchorType);
}

bool SubAnchor::IsCorrectSize(const BuildUnit& unit) const {
  // A centre takes any size; a side refuses a unit of size 2 or more.
  if (_subAnchorType == SubAnchorType::Center) return true;
  return unit.Item() != nullptr && unit.Item()->Size < 2;
}

bool SubAnchor::IsCorrectBuildUnitLevel(const BuildUnit& unit) const {
  const BuildUnit* owner = _buildUnit.Get();
  if (unit.Item() == nullptr || owner == nullptr || owner->Item() == nullptr) return false;
  // The parent level matters only for furniture put on something that is not furniture. An owner
  // at Level 2 refuses furniture whose ParentContainerLvl is 3.
  if (BuildableObjectExtensions::IsFurn(unit.Item()) && !BuildableObjectExtensions::IsFurn(owner->Item())) {
    return static_cast<int64_t>(owner->Item()->Level) >= unit.Item()->ParentContainerLvl;
  }
  return true;
}

// The client unit must be built and its container must still exist in the logic. A true result
// also proves that _buildUnit is set, which is why callers dereference it afterwards without a
// check.
bool SubAnchor::OwnerBuilt(Commands& c) const {
  const BuildUnit* owner = _buildUnit.Get();
  return owner != nullptr && owner->IsBuilt() &&
         MemberOf<BuildingModuleCmd>(c)->IsBuildContainerExists(owner->BuildContainerId());
}

// Call only after OwnerBuilt has passed, because the owner is dereferenced unchecked.
CanBuildResult SubAnchor::CheckMove(Commands& c, const BuildUnit& unit) const {
  const int32_t owner = _buildUnit->BuildContainerId();
  if (!MemberOf<BuildingModuleCmd>(c)->IsBuildContainerExists(unit.BuildContainerId())) {
    return MemberOf<BuildingModuleCmd>(c)->IsAnchorEmpty(RegionId(), owner, _anchorID) ? CanBuildResult::CanBuild
                                                                                       : CanBuildResult::NotEmpty;
  }
  return MemberOf<BuildingModuleCmd>(c)->CheckCanMoveObjectToAnchor(owner, _anchorID, unit.BuildContainerId());
}

CanBuildResult SubAnchor::CompareCorrectAnchor(BuildUnit& unit) {
  if (!IsCorrectAnchorType(unit)) return CanBuildResult::NotCorrectAnchorType;
  Commands* c = reach::Facade(GetWorld());
  // An owner the logic does not hold (a preview's own anchors) takes nothing.
  if (c == nullptr || !OwnerBuilt(*c)) return CanBuildResult::NotEmpty;
  const int32_t owner = _buildUnit->BuildContainerId();
  if (unit.IsBuilt()) {
    const CanBuildResult r = CheckMove(*c, unit);
    // Of the move check's refusals only a wrong parent level is passed on; the rest become
    // NotEmpty.
    if (r != CanBuildResult::CanBuild) {
      return r == CanBuildResult::NotCorrectParentLvl ? CanBuildResult::NotCorrectParentLvl : CanBuildResult::NotEmpty;
    }
  } else if (!MemberOf<BuildingModuleCmd>(*c)->IsAnchorEmpty(RegionId(), owner, _anchorID)) {
    return CanBuildResult::NotEmpty;
  }
  // A unit that is not moving skips the overlap test here, so a tap can succeed where
  // CanBuildOnAnchor then answers NotFreeVolume.
  if (unit.IsMoving() && !IsFreeVolume()) return CanBuildResult::NotFreeVolume;
  if (!IsCorrectSize(unit)) return CanBuildResult::NotCorrectSize;
  if (!IsCorrectBuildUnitLevel(unit)) return CanBuildResult::NotCorrectParentLvl;
  if (!IsCorrectSubAnchorType(unit)) return CanBuildResult::NotCorrectSubAnchorType;
  return CanBuildResult::CanBuild;
}

CanBuildResult SubAnchor::CanBuildOnAnchor(BuildUnit& unit) {
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || unit.Item() == nullptr || !OwnerBuilt(*c)) return CanBuildResult::NoAnchor;
  if (!IsFreeVolume()) return CanBuildResult::NotFreeVolume;
  const BuildUnit& owner = *_buildUnit;
  // This level test applies to every item, not just to furniture as in IsCorrectBuildUnitLevel.
  if (owner.Item() == nullptr || static_cast<int64_t>(owner.Item()->Level) < unit.Item()->ParentContainerLvl) {
    return CanBuildResult::NotCorrectParentLvl;
  }
  const std::string region = RegionId();
  if (!MemberOf<BuildingModuleCmd>(*c)->IsRegionOpened(region)) return CanBuildResult::RegionClosed;
  // Moving is tested before built, since a unit being moved can be built as well and needs this
  // target checked. A built unit at rest asks only whether its container may change sub-anchor;
  // what remains is a preview, tested by its config id.
  if (unit.IsMoving()) return CheckMove(*c, unit);
  if (unit.IsBuilt()) {
    return MemberOf<BuildingModuleCmd>(*c)->CanChangeSubAnchorForContainer(unit.BuildContainerId())
               ? CanBuildResult::CanBuild
               : CanBuildResult::NotEmpty;
  }
  return MemberOf<BuildingModuleCmd>(*c)->CanBuildOnSubAnchor(region, owner.BuildContainerId(), unit.GetConfigId(),
                                                              _anchorID)
             ? CanBuildResult::CanBuild
             : CanBuildResult::NotEmpty;
}

bool SubAnchor::IsCorrectAnchor(BuildUnit& unit) {
  if (!IsCorrectAnchorType(unit) || !IsCorrectSubAnchorType(unit)) return false;
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || !OwnerBuilt(*c)) return false;
  // For a preview, CheckMove falls back to the empty-anchor test, so this filter works for new
  // units too.
  return CheckMove(*c, unit) == CanBuildResult::CanBuild && IsCorrectSize(unit) && IsCorrectBuildUnitLevel(unit);
}

int32_t SubAnchor::ApplyBuild(BuildUnit& unit) {
  Commands* c = reach::Facade(GetWorld());
  // The guard comes before the command, so -1 from here means nothing was spent.
  if (c == nullptr || !OwnerBuilt(*c)) return -1;
  return MemberOf<BuildingModuleCmd>(*c).SpendAndApplyBuildOnSubAnchor(RegionId(), unit.GetConfigId(), unit.Rotation(),
                                                                       _buildUnit->BuildContainerId(), _anchorID);
}

bool SubAnchor::MoveBuiltContainerToThisAnchor(BuildUnit& unit) {
  Commands* c = reach::Facade(GetWorld());
  if (!unit.IsBuilt() || c == nullptr || !OwnerBuilt(*c)) return false;
  return MemberOf<BuildingModuleCmd>(*c).MoveToSubAnchor(RegionId(), _buildUnit->BuildContainerId(), _anchorID,
                                                         unit.BuildContainerId());
}

bool SubAnchor::IsAnchorEmpty() const {
  Commands* c = reach::Facade(GetWorld());
  // False also covers a missing facade or an owner that is not built, so it does not prove that
  // something stands here.
  if (c == nullptr || !OwnerBuilt(*c)) return false;
  return MemberOf<BuildingModuleCmd>(*c)->IsAnchorEmpty(RegionId(), _buildUnit->BuildContainerId(), _anchorID);
}

}  // namespace Building

}  // namespace cairn
