/*
 * Shows the logic's stored buildings as units in the scene and turns taps into placements,
 * selections or refusal events while build mode is on. Two references carry the editing state, the
 * preview being placed and the selected built unit, and they are kept apart: making a preview
 * drops the selection, and nothing can be selected while a preview exists. A change is first put
 * to the logic or to the unit, and the scene objects and the references follow the answer. Start
 * must load the regions before anything looks up a foundation cell, and a frame's update refreshes
 * the blocked cells before it handles a tap.
 */
#include "client/world/building/build_manager.h"

#include <algorithm>

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/character/input/touch_helper.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/shadow_mapper.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/island_resources.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/math/shapes.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/event_system.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

namespace {
// Kept in the world's statics, so each world has its own live manager and none is shared between
// worlds.
struct BuildManagerInstance {
  engine::Ref<BuildManager> Live;
};
// A linear scan is enough here: Load starts a fresh list for each region, so it holds the ids of
// one region's containers and of the owners they pulled in.
bool Has(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

// ---- the window seam ----

void RecordingBuildModeWindow::ShowWithMode(BuildMode mode) {
  Journal.push_back("show " + std::to_string(static_cast<int32_t>(mode)));
}
void RecordingBuildModeWindow::Hide() { Journal.emplace_back("hide"); }
void RecordingBuildModeWindow::ForceSelect(const BuildableObject& item) { Journal.push_back("select " + item.Id); }

BuildModeWindowSeam& BuildModeWindowSeam::Of(engine::World& world) { return world.Statics().Get<BuildModeWindowSeam>(); }

// The recorder is made on first use, so callers may use the result without a null check. A window
// put into Current earlier is returned instead, and later calls give the same object.
IBuildModeWindow& BuildModeWindowSeam::Window() {
  if (!Current) Current = std::make_shared<RecordingBuildModeWindow>();
  return *Current;
}

// ---- lifetime ----

BuildManager* BuildManager::Instance(engine::World& world) { return world.Statics().Get<BuildManagerInstance>().Live.Get(); }

// A copy (a template's instance) starts with no state of its own.
BuildManager::BuildManager(const BuildManager& original) : engine::Behaviour(original) {}

// A later manager that awakes in the same world takes the slot over from the earlier one.
void BuildManager::Awake() { GetWorld().Statics().Get<BuildManagerInstance>().Live = this; }

void BuildManager::OnDestroy() {
  auto& instance = GetWorld().Statics().Get<BuildManagerInstance>().Live;
  // Cleared only while it still names this manager. If a newer one has taken the slot already, its
  // registration has to outlive this destruction.
  if (instance.Get() == this) instance = nullptr;
}

void BuildManager::Start() {
  _translucentMaterial = GetWorld().App().Resources().Load<engine::Material>(kBuildAllowedMaterial);
  // Load comes before the hiding step, because SetActiveFoundation walks the regions that Load
  // collects. In the other order the list would be empty and the cell highlights would stay as the
  // scene had them.
  Load();
  SetActiveFoundation(false);
}

template <class E>
void BuildManager::Push(const E& event) {
  // Without an event manager the event is dropped, so building goes on in a world that has no
  // listeners.
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(event);
}

// Regions that are gone are left out, so callers need no null check. The raw pointers are meant
// for use right away, not for keeping.
std::vector<FoundationRegion*> BuildManager::Regions() const {
  std::vector<FoundationRegion*> out;
  for (const auto& r : _regions) {
    if (FoundationRegion* region = r.Get()) out.push_back(region);
  }
  return out;
}

// ---- loading the base ----

void BuildManager::Load() {
  engine::World& world = GetWorld();
  Commands* c = reach::Facade(world);
  const Definitions* defs = IslandObjectDefinitions(world);
  _regions.clear();
  // Collected before the early return below, so the highlights can be switched even when the logic
  // or the definitions are absent.
  for (FoundationRegion* region : world.FindObjectsOfType<FoundationRegion>()) _regions.emplace_back(region);
  if (c == nullptr || defs == nullptr) return;
  const std::string locationId = MemberOf<LocationsGeneratorModuleCmd>(*c)->GetCurrentLocationId().value_or("");
  for (const FoundationRegionDef* def : defs->GetAll<FoundationRegionDef>()) {
    if (def->IslandID != locationId) continue;
    FoundationRegion* region = nullptr;
    for (FoundationRegion* candidate : Regions()) {
      if (candidate->RegionId() == def->Id) {
        region = candidate;
        break;
      }
    }
    // A definition without a region in the scene is logged and passed over, and the remaining
    // regions still load.
    if (region == nullptr) {
      world.Log().LogError("not found region " + def->Id + " on scene " + world.ActiveScene().Name);
      continue;
    }
    region->Setup(*def);
    // Setup has already run for a closed region too; only its containers are held back until it is
    // opened.
    if (!MemberOf<BuildingModuleCmd>(*c)->IsRegionOpened(def->Id)) continue;
    // One list serves both passes. The foundation pass goes first because sub containers stand on
    // units that must already be in the scene, and the list keeps a container that was pulled in
    // early as an owner from being shown twice.
    std::vector<int32_t> loaded;
    for (const auto& [id, container] : MemberOf<BuildingModuleCmd>(*c)->GetOnFoundContainers(def->Id)) {
      LoadOnFoundationContainer(*container, loaded);
    }
    for (const auto& [id, container] : MemberOf<BuildingModuleCmd>(*c)->GetSubContainers(def->Id)) {
      LoadSubContainer(*container, loaded);
    }
  }
}

void BuildManager::LoadOnFoundationContainer(const MultitypeBuildContainer& container, std::vector<int32_t>& loaded) {
  if (Has(loaded, container.ContainerID)) return;
  loaded.push_back(container.ContainerID);
  BuildHelper::TryInstantiateLoadedBuildUnit(GetWorld(), container, GetAnchorForBuilt(container.ContainerID));
}

// Loads owners before what stands on them. Say container 7 stands on 5, and 5 on the foundation
// container 2, which the first pass has loaded. The call for 7 marks 7 and recurses into 5; 5
// finds 2 in the list, gets its anchor and is shown; then 7 looks up its anchor on 5. When the
// outer loop reaches 5 itself, it returns at once.
void BuildManager::LoadSubContainer(const MultitypeBuildContainer& container, std::vector<int32_t>& loaded) {
  if (Has(loaded, container.ContainerID)) return;
  // Handed over before marking, since LoadOnFoundationContainer marks the id itself and would
  // return without showing anything if it were already in the list.
  if (!container.SectorSubAnchor) return LoadOnFoundationContainer(container, loaded);
  // Marked before its parents load, so that a saved loop of owners ends instead of recursing.
  loaded.push_back(container.ContainerID);
  Commands& c = *reach::Facade(GetWorld());
  const int32_t parentId = container.SectorSubAnchor->MainAnchor.ContainerID;
  if (!MemberOf<BuildingModuleCmd>(c)->IsBuildContainerExists(parentId)) {
    GetWorld().Log().LogError("the container " + std::to_string(container.ContainerID) + " stands on the missing container " +
                              std::to_string(parentId) + ": not shown");
    return;
  }
  if (!Has(loaded, parentId)) LoadSubContainer(MemberOf<BuildingModuleCmd>(c)->GetBuildContainer(parentId), loaded);
  // Looked up only after the owner has been loaded, because the sub-anchor is found through the
  // owner's container id in the scene.
  Anchor* anchor = GetAnchorForBuilt(container.ContainerID);
  if (anchor == nullptr) {
    GetWorld().Log().LogError("the container " + std::to_string(container.ContainerID) + " has no anchor " +
                              container.SectorSubAnchor->MainAnchor.AnchorID + " in the scene: not shown");
    return;
  }
  BuildHelper::TryInstantiateLoadedBuildUnit(GetWorld(), container, anchor);
}

// Answers from the logic's record and not from where the unit is now. During an unsaved move it
// therefore still gives the old place, which CancelMoving relies on to put the unit back.
Anchor* BuildManager::GetAnchorForBuilt(int32_t containerId) const {
  engine::World& world = GetWorld();
  Commands* c = reach::Facade(world);
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(containerId)) return nullptr;
  const MultitypeBuildContainer& container = MemberOf<BuildingModuleCmd>(*c)->GetBuildContainer(containerId);
  if (container.IsOnFoundation()) {
    for (FoundationRegion* region : Regions()) {
      if (region->RegionId() != container.RegionID) continue;
      // A unit that covers several cells is found by its main cell alone. Coordinates count within
      // one region, so the region is matched first.
      const auto& main = container.SectorVector2->MainAnchor;
      FoundationCell* cell = region->GetCell(main.X, main.Y);
      return cell != nullptr ? cell->GetComponent<FoundationAnchor>() : nullptr;
    }
    return nullptr;
  }
  if (!container.SectorSubAnchor) return nullptr;
  const auto& main = container.SectorSubAnchor->MainAnchor;
  return Building::SubAnchor::GetSubAnchor(world, main.ContainerID, main.AnchorID);
}

void BuildManager::SetActiveFoundation(bool state) {
  for (Anchor* anchor : Anchor::Anchors(GetWorld())) anchor->SetActive(state);
  for (FoundationRegion* region : Regions()) region->SetActiveFVX(state);
}

// ---- the switch ----

void BuildManager::Activate(BuildMode buildMode) {
  BuildModeWindowSeam::Of(GetWorld()).Window().ShowWithMode(buildMode);
  SetActive(true);
  SetBuildMode(buildMode);
  // The shadows and the window are switched here and in Deactivate, not in SetActive, so a direct
  // SetActive call leaves both as they are.
  if (rendering::shadowMapper* shadows = rendering::shadowMapper::Instance(GetWorld())) shadows->SetShadowsEnabled(false);
}

void BuildManager::Deactivate() {
  BuildModeWindowSeam::Of(GetWorld()).Window().Hide();
  SetActive(false);
  if (rendering::shadowMapper* shadows = rendering::shadowMapper::Instance(GetWorld())) shadows->SetShadowsEnabled(true);
}

void BuildManager::ActivateForBuildableObject(const BuildableObject& buildableObject) {
  Activate(buildableObject.BuildMode);
  BuildModeWindowSeam::Of(GetWorld()).Window().ForceSelect(buildableObject);
}

void BuildManager::SetActive(bool state) {
  // Switching on twice only shows the foundation again. Switching off runs the cleanup below even
  // when the mode was off already, so SetActive(false) ends with no preview, no selection and
  // normal looks whatever came before.
  if (state == _isActive) {
    SetActiveFoundation(state);
    if (state) return;
  } else {
    if (PlayerController* player = PlayerController::Instance(GetWorld())) {
      player->SetCameraType(state ? PlayerController::CameraType::Drag : PlayerController::CameraType::TopDown, true);
    }
    if (state) {
      Push(ActivateBuildMode{});
      _isActive = true;
      SetActiveFoundation(true);
      return;
    }
    Push(DeactivateBuildMode{});
    _isActive = false;
    SetActiveFoundation(false);
  }
  // Unlike RemovePrebuild, this pushes no RemovePrebuildEvent and keeps _lastPrebuildId. The
  // object has to be destroyed before the reference is cleared, as the reference is how it is
  // found.
  DestroyPreviewObject();
  _actualPreBuild = nullptr;
  ResetActualBuild();
  for (BuildUnit* unit : BuildUnit::BuildUnits(GetWorld())) unit->SetVisibleMode(BuildUnit::VisibleMode::Normal, _translucentMaterial);
}

bool BuildManager::IsCorrectBuildMode(const BuildUnit& unit) const {
  // A unit without a definition fits no mode: taps do not select it, and a change of mode drops it
  // if it was selected.
  if (unit.Item() == nullptr) return false;
  return (unit.Item()->BuildMode == BuildMode::Home) == (_buildMode == BuildMode::Home);
}

void BuildManager::SetBuildMode(BuildMode buildMode) {
  if (buildMode != _buildMode) {
    // Stored before the two checks, because IsCorrectBuildMode compares with it. A selection that
    // no longer fits loses its unsaved move, and a preview that no longer fits is destroyed.
    _buildMode = buildMode;
    if (BuildUnit* selected = ActualBuild(); selected != nullptr && !IsCorrectBuildMode(*selected)) ResetActualBuild();
    if (BuildUnit* preview = ActualPreBuild(); preview != nullptr && !IsCorrectBuildMode(*preview)) RemovePrebuild();
  }
  // Runs even when the mode has not changed: switching off gave the built units their normal
  // looks, so entering the same mode again must apply the translucent ones anew.
  ApplyModeLooks();
}

void BuildManager::ApplyModeLooks() {
  const bool home = _buildMode == BuildMode::Home;
  for (BuildUnit* unit : BuildUnit::BuildUnits(GetWorld())) {
    const bool structural = dynamic_cast<const BuildItem*>(unit->Item()) != nullptr;
    // Home mode keeps the structural units normal and the other modes keep the rest. A piece of
    // furniture in Home mode gives true == false and turns translucent; in another mode it gives
    // false == false and stays normal. Previews are unaffected, since SetVisibleMode ignores units
    // that are not built.
    const bool normal = home == structural;
    unit->SetVisibleMode(normal ? BuildUnit::VisibleMode::Normal : BuildUnit::VisibleMode::Translucent, _translucentMaterial);
  }
}

// ---- selection and preview ----

void BuildManager::SelectBuiltObject(BuildUnit* unit) {
  if (!_isActive || ActualPreBuild() != nullptr) return;
  if (BuildUnit* selected = ActualBuild()) {
    if (selected->IsMoving()) return;  // the selection is locked during a move
    selected->SetMarked(false);
  }
  // Tapping the selected unit again deselects it; its mark was already taken off above. Passing
  // null also clears the selection, and neither case pushes an event.
  if (unit == ActualBuild()) {
    _actualBuild = nullptr;
    return;
  }
  _actualBuild = unit;
  if (unit == nullptr) return;
  unit->SetMarked(true);
  Push(OnSelectNewActualBuild{unit});
}

BuildUnit* BuildManager::ActualPreBuild() const { return _actualPreBuild.Get(); }
BuildUnit* BuildManager::ActualBuild() const { return _actualBuild.Get(); }

BuildUnit* BuildManager::GetCurrentSelected() const {
  if (BuildUnit* selected = ActualBuild()) return selected;
  return ActualPreBuild();
}

void BuildManager::ResetActualBuild() {
  BuildUnit* selected = ActualBuild();
  if (selected == nullptr) return;
  // Must run before the reference is cleared, since CancelMoving works on the selection. It also
  // runs when no move is in progress, and then discards a rotation that was never saved.
  CancelMoving();
  selected->SetMarked(false);
  _actualBuild = nullptr;
}

// Only lets go of the preview. After a successful Build the same object lives on as the built
// unit, so it must not be destroyed here.
void BuildManager::ResetActualPreBuild() {
  _actualPreBuild = nullptr;
  Push(RemovePrebuildEvent{});
}

// Leaves _actualPreBuild set; the callers clear it next.
void BuildManager::DestroyPreviewObject() {
  if (BuildUnit* preview = ActualPreBuild()) {
    // The preview leaves its anchor now: the frame's end is too late for a new one looking.
    if (Anchor* anchor = preview->CurrentAnchor()) anchor->HandleBuildUnit(nullptr);
    GetWorld().Destroy(preview->GetGameObject());
  }
}

void BuildManager::RemovePrebuild() {
  DestroyPreviewObject();
  // With the id forgotten there is no item to offer again, unlike when a preview is merely
  // replaced by a new one.
  _lastPrebuildId.reset();
  ResetActualPreBuild();
}

void BuildManager::CancelBuild() {
  // The check keeps RemovePrebuildEvent from going out when there was nothing to cancel.
  if (ActualPreBuild() != nullptr) RemovePrebuild();
}

// configId may refer to the string inside _lastPrebuildId, as it does when Build calls this.
// Calling RemovePrebuild here would reset that string before it is read, and configId must not be
// used after _lastPrebuildId is assigned below.
void BuildManager::GenerateNewPrebuild(const std::string& configId) {
  DestroyPreviewObject();
  _actualPreBuild = nullptr;
  ResetActualBuild();
  // The starting position is only a parking place at y = -100. The unit's own Start begins the
  // search for an anchor one frame later, and destroys the unit if there is none.
  BuildUnit* unit = BuildHelper::InstantiateBuildUnit(GetWorld(), configId, {0.0f, -100.0f, 0.0f}, engine::Quaternion::Identity());
  if (unit == nullptr) return;  // the helper said why
  _actualPreBuild = unit;
  _lastPrebuildId = unit->GetConfigId();
  Push(GenerateNewPrebuildEvent{unit});
}

void BuildManager::Build() {
  BuildUnit* preview = ActualPreBuild();
  if (preview == nullptr) return;
  CanBuildResult result = preview->CanBuildOnCurrentAnchor();
  const BuildableObject* item = preview->Item();
  if (result == CanBuildResult::CanBuild && preview->TryBuild()) {
    BuildHelper::ActivateBuildEffects(*preview);
    const std::string configId = preview->GetConfigId();
    // The preview has just become the built unit, so only the reference goes. _lastPrebuildId
    // survives, and a further copy of the same item is offered while the resources allow it.
    ResetActualPreBuild();
    Commands* c = reach::Facade(GetWorld());
    if (_lastPrebuildId && c != nullptr && MemberOf<BuildingModuleCmd>(*c)->CanSpendResourcesForBuild(configId)) {
      GenerateNewPrebuild(*_lastPrebuildId);
    }
    return;
  }
  // The anchor was fine but TryBuild still failed, which is reported to the player as a lack of
  // resources.
  if (result == CanBuildResult::CanBuild) result = CanBuildResult::NotEnoughResources;
  // At the limit no other anchor could help, so the preview goes. After other refusals it stays
  // and can be tried elsewhere.
  if (result == CanBuildResult::BuildLimitReached) RemovePrebuild();
  Push(CanNotBuildOnCurrentAnchorEvent{item, result});
}

// ---- moving, rotating, removing, upgrading ----

void BuildManager::SetMoveMode() {
  BuildUnit* selected = ActualBuild();
  Commands* c = reach::Facade(GetWorld());
  if (selected == nullptr || c == nullptr) return;
  if (MemberOf<BuildingModuleCmd>(*c)->CanMove(selected->BuildContainerId())) {
    selected->SetIsMoving(true);
  } else {
    Push(CanNotOnMoveBuildModeEvent{selected->Item()});
  }
}

void BuildManager::SaveMoved() {
  BuildUnit* selected = ActualBuild();
  if (selected == nullptr || !selected->IsMoving()) return;
  // The rotation is stored separately from the anchor and stands even if the new anchor is
  // refused. In that case SaveAnchor shows the unit on its stored anchor again, so the move ends
  // either way.
  selected->SaveRotation();
  selected->SaveAnchor();
  selected->SetIsMoving(false);
}

void BuildManager::CancelMoving() {
  BuildUnit* selected = ActualBuild();
  if (selected == nullptr) return;
  selected->SetIsMoving(false);
  // The stored rotation is restored before the unit goes back, because GoToAnchor turns it by its
  // current rotation. If the scene has no stored anchor, the unit stays where it is.
  selected->ResetRotation();
  selected->GoToAnchor(GetAnchorForBuilt(selected->BuildContainerId()));
}

void BuildManager::NextBuildRotation() {
  if (BuildUnit* selected = ActualBuild()) selected->NextRotation();
}

void BuildManager::NextPrebuildRotation() {
  if (BuildUnit* preview = ActualPreBuild()) preview->NextRotation();
}

void BuildManager::Remove() {
  BuildUnit* selected = ActualBuild();
  Commands* c = reach::Facade(GetWorld());
  if (selected == nullptr || c == nullptr) return;
  const int32_t id = selected->BuildContainerId();
  // Inventory space is tested first, so when both checks would fail the player hears about the
  // inventory.
  if (!MemberOf<BuildingModuleCmd>(*c)->CanPlaceToInventory(id)) {
    Push(NotEnoughPlaceInInventoryEvent{});
    return;
  }
  if (!MemberOf<BuildingModuleCmd>(*c)->CanRemove(id)) {
    Push(CantRemoveBuildEvent{selected->Item(), BuildHelper::IsFactoryPrebuild(*selected)});
    return;
  }
  Anchor* anchor = selected->CurrentAnchor();
  MemberOf<BuildingModuleCmd>(*c).RemoveBuild(selected->RegionId(), id, true);
  GetWorld().Destroy(selected->GetGameObject());
  _actualBuild = nullptr;
  // The anchor was read before the unit was destroyed and is freed by hand: the object lasts until
  // the frame's end, and the anchor would count as taken until then.
  if (anchor != nullptr) anchor->HandleBuildUnit(nullptr);
}

void BuildManager::TryUpgrade() {
  // The upgraded unit takes the old one's place; the old one goes at the frame's end, and with
  // it the selection.
  if (BuildUnit* selected = ActualBuild(); selected != nullptr && selected->TryUpgrade()) {
    BuildHelper::ActivateBuildEffects(*selected);
  }
}

// Returns false both when no built unit has the id and when the upgrade is refused; in the second
// case the unit has pushed the reason.
bool BuildManager::TryUpgrade(int32_t containerId) {
  for (BuildUnit* unit : BuildUnit::BuildUnits(GetWorld())) {
    // A preview's id is 0 too, and 0 names a real container: only built units answer.
    if (!unit->IsBuilt() || unit->BuildContainerId() != containerId) continue;
    if (!unit->TryUpgrade()) return false;
    BuildHelper::ActivateBuildEffects(*unit);
    return true;
  }
  return false;
}

// ---- every frame in build mode ----

void BuildManager::Update() {
  if (!_isActive) return;
  // Done before the tap, so that the tap meets this frame's blocked cells and not those of the
  // last frame.
  UpdateLockedCells();
  if (IsTap()) ProcessClick();
}

void BuildManager::UpdateLockedCells() {
  // Only the cells marked last time are reset, which avoids a walk over the whole foundation.
  for (const auto& c : _lockedCells) {
    if (FoundationCell* cell = c.Get()) cell->IsObjectOnCell = false;
  }
  _lockedCells.clear();
  engine::World& world = GetWorld();
  AimingTargets& targets = AimingTargets::Of(world);
  targets.Resources.ForEach([this](AimingTarget& target) {
    const IslandResource* resource = target.GetComponent<IslandResource>();
    // Resources of a broken wall do not block the cell they stand on.
    if (resource != nullptr && resource->IsBrokenWallResource()) return;
    CheckCellOnPoint(target.GetTransform().Position());
  });
  targets.Enemy.ForEach([this](AimingTarget& target) { CheckCellOnPoint(target.GetTransform().Position()); });
  if (PlayerController* player = PlayerController::Instance(world)) CheckCellOnPoint(player->GetCurrentPosition());
}

void BuildManager::CheckCellOnPoint(const engine::Vector3& point) {
  for (FoundationRegion* region : Regions()) {
    FoundationCell* cell = nullptr;
    if (!region->GetCellContainingPoint(point, cell) || cell == nullptr) continue;
    cell->IsObjectOnCell = true;
    // A cell may enter the list several times when several targets stand on it. That does no harm,
    // as clearing the flag twice gives the same result.
    _lockedCells.emplace_back(cell);
  }
}

namespace {
// Where the pointer is: the first touch, or the mouse without touches.
engine::Vector3 PointerPosition(engine::World& world) {
  const engine::Input& input = engine::Input::Of(world);
  return input.TouchCount() > 0 ? TouchHelper::GetTouchPosition(world) : input.MousePosition();
}
}  // namespace

bool BuildManager::IsTap() const {
  engine::World& world = GetWorld();
  const engine::Input& input = engine::Input::Of(world);
  // Either a mouse button or a touch that ended this frame counts as the release.
  const bool released = input.GetMouseButtonUp(0) || (input.TouchCount() > 0 && input.GetTouch(0).Phase == engine::TouchPhase::Ended);
  if (!released) return false;
  if (TouchHelper::GetTouchDelta(world, engine::Camera::Main(world)).Magnitude() > kTapMaxMovement) return false;
  const engine::Vector3 at = PointerPosition(world);
  // A pointer above any interface element is not a tap on the world, so pressing a button does not
  // also select what lies behind it.
  return engine::EventSystem::Of(world).RaycastAll({at.x, at.y}).empty();
}

void BuildManager::ProcessClick() {
  engine::World& world = GetWorld();
  const engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(PointerPosition(world));
  // Triggers are included, so colliders that do not block movement can still be tapped.
  const auto hits = engine::PhysicsWorld::Of(world).RaycastAll(ray.origin, ray.direction, CheckRayLength,
                                                               engine::LayerMask::Everything(), engine::QueryTriggerInteraction::Collide);
  if (hits.empty()) return;
  // The unit a tap would place: the preview if there is one, else the selected unit while it is
  // being moved. Null means that the tap can only select.
  BuildUnit* unitToMove = ActualPreBuild();
  if (unitToMove == nullptr && ActualBuild() != nullptr && ActualBuild()->IsBuilt() && ActualBuild()->IsMoving()) {
    unitToMove = ActualBuild();
  }
  std::optional<CanBuildResult> checkResult;
  Anchor* lastCheckedAnchor = nullptr;
  bool hasBuildUnitHit = false;
  bool newBuildSelected = false;
  bool cellHit = false;
  for (const engine::RaycastHit& hit : hits) {
    if (hit.Collider == nullptr) continue;
    engine::GameObject& object = hit.Collider->GetGameObject();
    Anchor* anchor = object.GetComponent<Anchor>();
    if (unitToMove != nullptr && anchor != nullptr) {
      const CanBuildResult r = anchor->CompareCorrectAnchor(*unitToMove);
      // A wrong anchor type is the weakest verdict and never replaces another. NotEmpty followed
      // by NotCorrectAnchorType stays NotEmpty, and the reverse order ends as NotEmpty too.
      if (!(r == CanBuildResult::NotCorrectAnchorType && checkResult)) checkResult = r;
      lastCheckedAnchor = anchor;
      // CanBuild can only come from this hit, since an earlier one either ended the loop or was
      // turned into NotFreeVolume.
      if (checkResult == CanBuildResult::CanBuild) {
        if (unitToMove->IsFreeVolumeOnAnchor(*anchor)) {
          unitToMove->GoToAnchor(anchor);
          break;
        }
        checkResult = CanBuildResult::NotFreeVolume;
      }
    }
    BuildUnit* unit = object.GetComponent<BuildUnit>();
    // The collider may sit on a child of the unit, one level down. Anchors are left out, or a tap
    // on a sub-anchor would count as a tap on the unit that owns it.
    if (unit == nullptr && anchor == nullptr && object.GetTransform().Parent() != nullptr) {
      unit = object.GetTransform().Parent()->GetGameObject().GetComponent<BuildUnit>();
    }
    if (unit != nullptr) {
      hasBuildUnitHit = true;
      if (IsCorrectBuildMode(*unit) && ActualPreBuild() == nullptr) {
        // There is no preview at this point, so this only forgets the last preview's id and pushes
        // RemovePrebuildEvent.
        RemovePrebuild();
        SelectBuiltObject(unit);
        newBuildSelected = true;
        break;
      }
    } else if (object.GetComponent<FoundationCell>() != nullptr) {
      cellHit = true;
    }
  }
  // Also sent for a tap on a cell or on a unit of another mode, so a tap on a bare cell can send
  // both this event and the cell event below.
  if (unitToMove == nullptr && !newBuildSelected) Push(OnTapFreePlaceBuildingEvent{});
  if (checkResult && !newBuildSelected && unitToMove != nullptr) {
    const BuildableObject* item = unitToMove->Item();
    // A successful placement arrives here as CanBuild and ends in the default case without an
    // event.
    switch (*checkResult) {
      case CanBuildResult::NotFreeVolume:
      case CanBuildResult::NotCorrectParentLvl:
        Push(CanNotBuildOnCurrentAnchorEvent{item, *checkResult});
        break;
      case CanBuildResult::NotEmpty:
        // A taken place is reported only for furniture that can stand on nothing but the
        // foundation, and only if the last anchor checked was a foundation one.
        if (item != nullptr && BuildableObjectExtensions::IsFurn(item) && BuildableObjectExtensions::OnlyFoundation(*item) &&
            dynamic_cast<FoundationAnchor*>(lastCheckedAnchor) != nullptr) {
          Push(WrongAnchorClickEvent{item});
        }
        break;
      case CanBuildResult::NotCorrectAnchorType:
        Push(WrongAnchorClickEvent{item});
        break;
      default:
        break;
    }
    return;
  }
  if (!hasBuildUnitHit && cellHit && GetCurrentSelected() == nullptr) Push(TapOnRegionCellEvent{});
}

}  // namespace cairn
