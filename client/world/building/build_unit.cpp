/*
 * Carries one building through its life: first a preview that goes from anchor to anchor, then,
 * once the logic accepts it or it is loaded, a built unit with its interactions attached.
 * Placement, rotation and moves all end in GoToAnchor, which keeps the unit and its anchor
 * pointing at each other and refreshes the preview's look. The container id links the unit to the
 * logic's record and has meaning only once the unit is built. The helper functions at the end
 * create units from cached templates, wire them by container type and find the anchor where a
 * preview starts.
 */
#include "client/world/building/build_unit.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_object.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

namespace {
// Units join in Awake and leave in OnDestroy, so previews are listed along with built units.
// Callers that want only built ones have to test for it.
struct BuildUnitRegistry {
  engine::ObjectRegistry<BuildUnit> All;
};
// Templates by config id. The references may go empty, so GetPrefab tests an entry before it uses
// it.
struct BuildUnitPrefabs {
  std::map<std::string, engine::Ref<engine::GameObject>> Prefabs;
};
bool ListHas(const auto& list, const auto& value) { return std::find(list.begin(), list.end(), value) != list.end(); }
// The names are indexed by the enum's number, so they must keep the order of CanBuildResult: 3
// gives "NotEmpty". A number beyond the table gives "?" instead of reading past its end.
const char* ResultName(CanBuildResult r) {
  static constexpr const char* kNames[] = {"CanBuild",       "NotFreeVolume",        "RegionClosed",         "NotEmpty",
                                           "NoAnchor",       "BuildLimitReached",    "NotEnoughResources",   "NotCorrectParentLvl",
                                           "NotCorrectAnchorType", "NotCorrectSize", "NotCorrectSubAnchorType"};
  const auto i = static_cast<std::size_t>(r);
  return i < std::size(kNames) ? kNames[i] : "?";
}
}  // namespace

// ---- looks ----

void PrebuildStates::SetState(bool isActive, bool canBuild) const {
  // At most one of the two objects is shown, and neither when isActive is false, whatever canBuild
  // says.
  if (engine::GameObject* o = _cantBuildObj.Get()) o->SetActive(isActive && !canBuild);
  if (engine::GameObject* o = _canBuildObj.Get()) o->SetActive(isActive && canBuild);
}

void BuiltStates::SetState(bool isActive, bool isMarked) const {
  if (engine::GameObject* o = _defaultObj.Get()) o->SetActive(isActive && !isMarked);
  if (engine::GameObject* o = _markedObj.Get()) o->SetActive(isActive && isMarked);
}

namespace BuildableObjectExtensions {
// Foundation has to be the one and only type: an item that lists the foundation and a second type
// does not pass.
bool OnlyFoundation(const BuildableObject& item) {
  return item.BuildingAnchorTypes.size() == 1 && item.BuildingAnchorTypes.front() == BuildingAnchorType::OnFoundation;
}
// Being allowed on a wall anchor is enough, even among other types. NextRotation then moves the
// item between sub-anchors instead of turning it.
bool IsWall(const BuildableObject& item) { return ListHas(item.BuildingAnchorTypes, BuildingAnchorType::Wall); }
bool IsFurn(const BuildableObject* item) { return dynamic_cast<const FurnitureDef*>(item) != nullptr; }
}  // namespace BuildableObjectExtensions

// ---- unit ----

BuildUnit::BuildUnit(const BuildUnit& original)
    : engine::Behaviour(original),
      IBuildContainerHolder(original),
      _worldDiameter(original._worldDiameter),
      _builtRenderers(original._builtRenderers),
      _meshBuildings(original._meshBuildings),
      _hiddenObjectsInTranslucentMode(original._hiddenObjectsInTranslucentMode),
      _prebuildStates(original._prebuildStates),
      _builtStates(original._builtStates),
      _checkVolumeLayers(original._checkVolumeLayers),
      _checkVolumeCollider(original._checkVolumeCollider),
      _checkVolumeColliderSizeMult(original._checkVolumeColliderSizeMult),
      _subAnchors(original._subAnchors),
      _configId(original._configId),
      item_(original.item_),
      rotation_(original.rotation_) {}

std::vector<BuildUnit*> BuildUnit::BuildUnits(engine::World& world) {
  return world.Statics().Get<BuildUnitRegistry>().All.Items();
}

// Shared by the unit and the helper's static functions. Without a game core or its events, the
// event is dropped.
template <class E>
static void PushBuildingEvent(engine::World& world, const E& event) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

void BuildUnit::Push(const auto& event) { PushBuildingEvent(GetWorld(), event); }

void BuildUnit::SetConfigId(const std::string& configId) {
  _configId = configId;
  // Reset before the lookup, so that a failed one leaves null and not the previous definition. The
  // placement code then treats the unit as one of size 1.
  item_ = nullptr;
  if (const Definitions* defs = IslandObjectDefinitions(GetWorld())) defs->TryGetValue<BuildableObject>(configId, item_);
  if (item_ == nullptr) GetWorld().Log().LogError("the build unit " + configId + " has no buildable definition");
}

void BuildUnit::Awake() {
  // Renderers set on the template take precedence; only without any are they collected from the
  // default look.
  if (_builtRenderers.empty()) {
    if (engine::GameObject* look = _builtStates.DefaultObj()) {
      for (engine::Renderer* r : look->GetComponentsInChildren<engine::Renderer>(false)) _builtRenderers.emplace_back(r);
    }
  }
  // The materials are remembered here, before SetVisibleMode can replace them. They are the only
  // source for returning from the translucent look.
  for (const auto& r : _builtRenderers) {
    if (const engine::Renderer* renderer = r.Get()) _builtRenderersDefaultMaterials[renderer] = renderer->SharedMaterials();
  }
  GetWorld().Statics().Get<BuildUnitRegistry>().All.Join(*this);
  // A unit loaded onto one of these in the same frame needs its owner before this one starts.
  for (const auto& anchor : _subAnchors) {
    if (Building::SubAnchor* a = anchor.Get()) a->SetBuildUnit(this);
  }
}

void BuildUnit::OnDestroy() { GetWorld().Statics().Get<BuildUnitRegistry>().All.Leave(*this); }

// Paired with OnDisable, which has to remove the same two handlers, so a disabled unit does not
// react to build mode being switched.
void BuildUnit::OnEnable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().SubscribeTo(BindEventHandler<&BuildUnit::OnActivateBuildMode>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&BuildUnit::OnDeactivateBuildMode>(this));
  }
}

void BuildUnit::OnDisable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BuildUnit::OnActivateBuildMode>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BuildUnit::OnDeactivateBuildMode>(this));
  }
}

// Units are taken out of aiming for as long as build mode lasts and put back when it ends.
void BuildUnit::OnActivateBuildMode(const ActivateBuildMode&) { TrySetAimingTargetEnabled(false); }
void BuildUnit::OnDeactivateBuildMode(const DeactivateBuildMode&) { TrySetAimingTargetEnabled(true); }

void BuildUnit::Start() {
  for (const auto& anchor : _subAnchors) {
    if (Building::SubAnchor* a = anchor.Get()) a->SetBuildUnit(this);
  }
  // A loaded unit has been marked as built by SetupAfterLoad before it starts. Only previews go on
  // to look for an anchor.
  if (isBuilt_) return;
  SetBuild(false);
  StartRoutine([this](async::CancellationToken stop) { return PlaceNextFrame(stop); });
}

async::Task<void> BuildUnit::PlaceNextFrame(async::CancellationToken stop) {
  co_await WaitNextFrame(stop);
  // Tested again after the wait: the unit may have been built in the meantime, and must not be
  // pulled off its place.
  if (!isBuilt_) GoToNearestAnchor();
}

void BuildUnit::GoToNearestAnchor() {
  if (Anchor* anchor = BuildHelper::GetNearestAnchor(*this)) {
    GoToAnchor(anchor);
    if (PlayerController* player = PlayerController::Instance(GetWorld())) player->AimOnTransform(GetTransform());
    return;
  }
  // With no suitable anchor the preview removes itself, and the manager's reference to it goes
  // empty with the object.
  Push(CanNotAutoFindPrebuildAnchor{item_});
  GetWorld().Destroy(GetGameObject());
}

uint32_t BuildUnit::Level() const { return item_ != nullptr ? item_->Level : 0; }

// Taken from the anchor the unit is on now, not from the logic's record; empty while it is on
// none.
std::string BuildUnit::RegionId() const {
  const Anchor* anchor = currentAnchor_.Get();
  return anchor != nullptr ? anchor->RegionId() : std::string();
}

void BuildUnit::SetIsMoving(bool value) {
  // The flag moves nothing by itself. The manager reads it to lock the selection and to let taps
  // choose a new anchor for this unit.
  _isMoving = value;
  Push(OnSetMoveMode{value});
}

std::vector<Building::SubAnchor*> BuildUnit::SubAnchors() const {
  std::vector<Building::SubAnchor*> out;
  for (const auto& a : _subAnchors) {
    if (Building::SubAnchor* anchor = a.Get()) out.push_back(anchor);
  }
  return out;
}

Building::SubAnchor* BuildUnit::GetAnchor(const std::string& anchorId) const {
  for (Building::SubAnchor* anchor : SubAnchors()) {
    if (anchor->GetAnchorId() == anchorId) return anchor;
  }
  return nullptr;
}

Anchor* BuildUnit::CurrentAnchor() const { return currentAnchor_.Get(); }

void BuildUnit::TrySetAimingTargetEnabled(bool enabled) {
  // A furniture with an initializer switches its own targets, and only once it is set up: an
  // enclosure whose uses were never wired must not become aimable.
  if (GetComponent<IFurnitureInitializer>() != nullptr) return;
  if (AimingTarget* target = GetComponent<AimingTarget>()) target->SetEnabled(enabled);
}

// ---- placement ----

void BuildUnit::GoToAnchor(Anchor* anchor) {
  // Null is ignored and the unit keeps its place, so callers can pass on a failed lookup.
  if (anchor == nullptr) return;
  // The old anchor is released before the new one is taken. When both are the same, as after a
  // rotation, the anchor is freed and then taken again; in the other order it would end up empty.
  if (Anchor* old = currentAnchor_.Get()) old->HandleBuildUnit(nullptr);
  const int32_t size = item_ != nullptr ? item_->Size : 1;
  engine::Transform& t = GetTransform();
  // The unit becomes a sibling of the anchor. On a sub-anchor this makes it a child of the owner
  // unit, which is how MoveChildrenToOtherUnit finds it later.
  t.SetParent(anchor->GetTransform().Parent(), true);
  t.SetPositionAndRotation(anchor->GetTransform().Position() + BuildHelper::GetPositionOffset(*anchor, size),
                           engine::Quaternion::Euler(anchor->GetUnitRotationOnAnchor(rotation_)));
  currentAnchor_ = anchor;
  anchor->HandleBuildUnit(this);
  // Must come last, because the verdict reads currentAnchor_ and the place the unit's check
  // collider has reached.
  _prebuildStates.SetState(!isBuilt_, CanBuildOnCurrentAnchor() == CanBuildResult::CanBuild);
}

void BuildUnit::SetRotation(int32_t rotation) {
  rotation_ = rotation;
  // Going to the same anchor again is what applies the new rotation. Without an anchor only the
  // value is stored.
  GoToAnchor(currentAnchor_.Get());
}

void BuildUnit::NextRotation() {
  if (item_ == nullptr) return;
  if (BuildableObjectExtensions::IsWall(*item_)) {
    MoveToNextSubAnchor();
    return;
  }
  const auto& variants = item_->RotationVariants;
  const auto at = std::find(variants.begin(), variants.end(), rotation_);
  if (at == variants.end()) return;
  // Goes round the list of variants: with 0, 90 and 180, a unit at 90 turns to 180 and one at 180
  // returns to 0. A rotation that is not in the list was already left unchanged above.
  rotation_ = std::next(at) == variants.end() ? variants.front() : *std::next(at);
  GoToAnchor(currentAnchor_.Get());
}

// Tries the owner's other anchors in a circle, starting after the current one. With five anchors
// and the unit on index 2 the order is 3, 4, 0, 1, and the first that suits is taken. If none
// does, the unit stays where it is.
void BuildUnit::MoveToNextSubAnchor() {
  auto* current = dynamic_cast<Building::SubAnchor*>(currentAnchor_.Get());
  if (current == nullptr || current->OwnerUnit() == nullptr) return;
  const std::vector<Building::SubAnchor*> all = current->OwnerUnit()->SubAnchors();
  if (all.size() < 2) return;
  // If the current anchor is not in the owner's list, k equals the list's size: the first loop is
  // then empty and the second one tries all anchors.
  const auto k = static_cast<std::size_t>(std::find(all.begin(), all.end(), current) - all.begin());
  // The free volume test comes last, as it queries the physics world and is pointless for an
  // anchor of the wrong kind.
  const auto suits = [&](Building::SubAnchor* a) {
    return a->Type() == current->Type() && a->IsCorrectAnchor(*this) && IsFreeVolumeOnAnchor(*a);
  };
  for (std::size_t i = k + 1; i < all.size(); ++i) {
    if (suits(all[i])) return GoToAnchor(all[i]);
  }
  for (std::size_t i = 0; i < k && i < all.size(); ++i) {
    if (suits(all[i])) return GoToAnchor(all[i]);
  }
}

void BuildUnit::ResetRotation() {
  // A preview has no stored rotation to return to.
  if (!isBuilt_) return;
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(buildContainerId_)) return;
  rotation_ = MemberOf<BuildingModuleCmd>(*c)->GetBuildContainer(buildContainerId_).LocalRotationY;
  GoToAnchor(currentAnchor_.Get());
}

// ---- free volume ----

bool BuildUnit::IsFreeVolumeAt(engine::Vector3 position, engine::Quaternion rotation) {
  const engine::BoxCollider* check = _checkVolumeCollider.Get();
  // A template without a check collider never collides, so any place counts as free.
  if (check == nullptr) return true;
  // The overlap query takes half extents, hence the 0.5: a side of 3 with a multiplier of 1
  // reaches 1.5 to each side. A smaller multiplier leaves a gap, so that neighbours which merely
  // touch do not count as overlapping. Triggers are not obstacles.
  const auto hits = engine::PhysicsWorld::Of(GetWorld())
                        .OverlapBox(position + check->Center(), check->Size() * (_checkVolumeColliderSizeMult * 0.5f), rotation,
                                    _checkVolumeLayers, engine::QueryTriggerInteraction::Ignore);
  return hits.empty();
}

bool BuildUnit::IsFreeVolumeOnCurrentPosition() {
  const engine::BoxCollider* check = _checkVolumeCollider.Get();
  if (check == nullptr) return true;
  return IsFreeVolumeAt(check->GetTransform().Position(), check->GetTransform().Rotation());
}

bool BuildUnit::IsFreeVolumeOnCurrentPosition(engine::Vector3 estimatedPosition, engine::Quaternion estimatedRotation) {
  return IsFreeVolumeAt(estimatedPosition, estimatedRotation);
}

// Tests the place the unit would take without moving it. The offset and rotation must stay the
// same as in GoToAnchor, or the test would be made for a different place than the one the unit
// ends up in.
bool BuildUnit::IsFreeVolumeOnAnchor(Anchor& anchor) {
  const int32_t size = item_ != nullptr ? item_->Size : 1;
  return IsFreeVolumeAt(anchor.GetTransform().Position() + BuildHelper::GetPositionOffset(anchor, size),
                        engine::Quaternion::Euler(anchor.GetUnitRotationOnAnchor(rotation_)));
}

// ---- building ----

CanBuildResult BuildUnit::CanBuildOnCurrentAnchor() {
  Commands* c = reach::Facade(GetWorld());
  // Asked before the anchor, so a reached limit is reported even while the preview stands on no
  // anchor.
  if (c != nullptr && item_ != nullptr && MemberOf<BuildingModuleCmd>(*c)->IsBuildLimitReached(_configId)) {
    return CanBuildResult::BuildLimitReached;
  }
  Anchor* anchor = currentAnchor_.Get();
  if (anchor == nullptr) return CanBuildResult::NoAnchor;
  const CanBuildResult r = anchor->CanBuildOnAnchor(*this);
  // The volume is queried only when the anchor agrees, so its own, more precise refusal is not
  // hidden by NotFreeVolume.
  if (r == CanBuildResult::CanBuild && !IsFreeVolumeOnCurrentPosition()) return CanBuildResult::NotFreeVolume;
  return r;
}

bool BuildUnit::TryBuild() {
  Anchor* anchor = currentAnchor_.Get();
  if (anchor == nullptr) return false;
  const int32_t id = anchor->ApplyBuild(*this);
  // A negative id is the refusal. Zero is a valid container id and must not be treated as one.
  if (id < 0) return false;
  buildContainerId_ = id;
  // Needs the container that ApplyBuild has just created in the logic, as the wiring is chosen by
  // that container's type.
  BuildHelper::ConfigureToBuiltState(*this, id);
  SetBuild(true);
  // The anchor has held this unit since the preview came to it; it is told again now that the unit
  // counts as built.
  anchor->HandleBuildUnit(this);
  return true;
}

// Puts a unit on an anchor from stored data without asking for permission or resources. Both
// loading and upgrading use it, the latter with the container id of the unit being replaced.
void BuildUnit::SetupAfterLoad(Anchor* anchor, int32_t containerId, int32_t rotation) {
  GoToAnchor(anchor);
  rotation_ = rotation;
  // The second call brings the stored rotation into effect, since GoToAnchor reads rotation_ when
  // it places the unit.
  GoToAnchor(anchor);
  buildContainerId_ = containerId;
  SetBuild(true);
  // Read from currentAnchor_ and not from the argument; with a null anchor there is nothing to
  // tell.
  if (Anchor* current = currentAnchor_.Get()) current->HandleBuildUnit(this);
  BuildHelper::ConfigureToBuiltState(*this, containerId);
  TrySetAimingTargetEnabled(true);
}

// ---- committing a move ----

void BuildUnit::SaveRotation() {
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(buildContainerId_)) return;
  MemberOf<BuildingModuleCmd>(*c).SetRotation(buildContainerId_, rotation_);
}

void BuildUnit::SaveAnchor() {
  Commands* c = reach::Facade(GetWorld());
  Anchor* anchor = currentAnchor_.Get();
  if (c == nullptr || anchor == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(buildContainerId_))
    return;
  // Asks the anchor directly and not CanBuildOnCurrentAnchor: a move adds no building, so the
  // build limit has no say in it.
  CanBuildResult r = anchor->CanBuildOnAnchor(*this);
  GetWorld().Log().Log(_configId + " can save anchor check is " + ResultName(r));
  if (r == CanBuildResult::CanBuild) {
    if (anchor->MoveBuiltContainerToThisAnchor(*this)) return;
    r = CanBuildResult::NotEmpty;  // the logic refused the move after all
  }
  // The logic keeps the container where it was: show it there too, and say why.
  Anchor* stored = GetAnchorForBuilt();
  // If the unit is still on its stored anchor, nothing has to be put back and no refusal is
  // pushed. Saving only a new rotation therefore ends quietly, even if the anchor answers that it
  // is taken.
  if (stored != nullptr && stored != anchor) {
    GoToAnchor(stored);
    Push(CanNotBuildOnCurrentAnchorEvent{item_, r});
  }
}

Anchor* BuildUnit::GetAnchorForBuilt() const {
  // The manager's lookup is preferred. The rest does the same work for a world that has no live
  // manager.
  if (const BuildManager* manager = BuildManager::Instance(GetWorld())) return manager->GetAnchorForBuilt(buildContainerId_);
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(buildContainerId_)) return nullptr;
  const MultitypeBuildContainer& container = MemberOf<BuildingModuleCmd>(*c)->GetBuildContainer(buildContainerId_);
  if (container.SectorVector2) {
    const Vector2Int& main = container.SectorVector2->MainAnchor;
    for (Anchor* anchor : Anchor::Anchors(GetWorld())) {
      auto* f = dynamic_cast<FoundationAnchor*>(anchor);
      // Cell coordinates belong to one region, so the region has to match as well.
      if (f != nullptr && f->Cell() != nullptr && f->Cell()->X == main.X && f->Cell()->Y == main.Y &&
          f->RegionId() == container.RegionID) {
        return f;
      }
    }
    return nullptr;
  }
  if (container.SectorSubAnchor) {
    const SubAnchor& main = container.SectorSubAnchor->MainAnchor;
    return Building::SubAnchor::GetSubAnchor(GetWorld(), main.ContainerID, main.AnchorID);
  }
  return nullptr;
}

// ---- upgrading ----

bool BuildUnit::TryUpgrade() {
  // When the state is CanUpgrade the resources are already spent, so from here on the upgrade has
  // to be carried through in the logic.
  const BuildObjectUpgradeState state = BuildHelper::TrySpendForUpgradeContainer(*this);
  if (state != BuildObjectUpgradeState::CanUpgrade) {
    Push(CanNotUpgradeBuildEvent{state});
    return false;
  }
  Commands* c = reach::Facade(GetWorld());
  engine::Transform* parent = GetTransform().Parent();
  // Created under the same parent, so that an upgraded unit standing on another unit stays that
  // unit's child.
  BuildUnit* upgraded = parent != nullptr ? BuildHelper::InstantiateBuildUnit(GetWorld(), item_->UpgradeItem, *parent)
                                          : BuildHelper::InstantiateBuildUnit(GetWorld(), item_->UpgradeItem);
  // Sent even if the new unit could not be created, because it has been paid for. It also has to
  // precede SetupAfterLoad, which wires the new unit from the logic's container.
  MemberOf<BuildingModuleCmd>(*c).Upgrade(buildContainerId_);
  if (upgraded == nullptr) {
    GetWorld().Log().LogError("the upgrade of " + _configId + " has no template " + item_->UpgradeItem +
                              ": the old look stays until the next load");
    return true;
  }
  upgraded->SetupAfterLoad(currentAnchor_.Get(), buildContainerId_, rotation_);
  // Has to happen before the old object is destroyed, or the units standing on it would go with
  // it.
  MoveChildrenToOtherUnit(*upgraded);
  GetWorld().Destroy(GetGameObject());
  return true;
}

void BuildUnit::MoveChildrenToOtherUnit(BuildUnit& otherUnit) {
  // The children are collected first, because GoToAnchor gives them a new parent. Moving them
  // inside the index loop would shorten the list under it and skip every second child.
  std::vector<BuildUnit*> children;
  engine::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    if (BuildUnit* unit = t.GetChild(i).GetGameObject().GetComponent<BuildUnit>()) children.push_back(unit);
  }
  for (BuildUnit* child : children) {
    const Anchor* anchor = child->CurrentAnchor();
    if (anchor == nullptr) continue;
    // Anchors are matched by id, so both levels of an item need the same anchor ids to carry
    // everything over. A child without a match is logged and not moved.
    Building::SubAnchor* same = otherUnit.GetAnchor(anchor->GetAnchorId());
    if (same == nullptr) {
      GetWorld().Log().LogError(otherUnit.GetConfigId() + " offers no anchor " + anchor->GetAnchorId());
      continue;
    }
    child->GoToAnchor(same);
  }
}

// ---- looks ----

void BuildUnit::SetBuild(bool state) {
  _builtStates.SetState(state, false);
  isBuilt_ = state;
  // For a built unit both preview objects are hidden, and the verdict does not matter.
  _prebuildStates.SetState(!state, CanBuildOnCurrentAnchor() == CanBuildResult::CanBuild);
}

void BuildUnit::SetMarked(bool state) {
  // The mark belongs to the built look, so the preview objects are hidden whichever way the mark
  // is switched.
  _prebuildStates.SetState(false, false);
  _builtStates.SetState(true, state);
}

void BuildUnit::SetVisibleMode(VisibleMode mode, const std::shared_ptr<engine::Material>& translucentMaterial) {
  // A preview keeps its own allowed and forbidden looks in all modes.
  if (!isBuilt_) return;
  for (const auto& r : _builtRenderers) {
    engine::Renderer* renderer = r.Get();
    if (renderer == nullptr) continue;
    if (mode == VisibleMode::Translucent) {
      // The one translucent material replaces the renderer's whole list. The other branch restores
      // the full list saved in Awake and leaves a renderer without a saved entry as it is.
      renderer->SetSharedMaterials({translucentMaterial});
    } else if (auto stored = _builtRenderersDefaultMaterials.find(renderer); stored != _builtRenderersDefaultMaterials.end()) {
      renderer->SetSharedMaterials(stored->second);
    }
  }
  DisableMeshBuildings(mode == VisibleMode::Normal);
}

// The argument is the wanted visibility: true shows the meshes and objects, false hides them.
void BuildUnit::DisableMeshBuildings(bool value) {
  for (const auto& r : _meshBuildings) {
    if (engine::MeshRenderer* renderer = r.Get()) renderer->SetEnabled(value);
  }
  for (const auto& o : _hiddenObjectsInTranslucentMode) {
    if (engine::GameObject* object = o.Get()) object->SetActive(value);
  }
}

// ---- the helper's building part ----

engine::Vector3 BuildHelper::GetOffsetForSize(const engine::Transform& transform, int32_t size) {
  // Leads from the centre of the main cell to the centre of the square the unit covers. Size 1
  // gives no shift, size 2 half a cell and size 3 one full cell, along both the right and the
  // forward axis.
  return (transform.Right() + transform.Forward()) * (static_cast<float>(size - 1) * 0.5f * FoundationRegion::CellSize);
}

engine::Vector3 BuildHelper::GetPositionOffset(const Anchor& anchor, int32_t size) {
  if (size < 2) return anchor.GetBuildObjectPositionOffset();
  return GetOffsetForSize(anchor.GetTransform(), size) + anchor.GetBuildObjectPositionOffset();
}

engine::GameObject* BuildHelper::GetPrefab(engine::World& world, const std::string& id) {
  auto& cache = world.Statics().Get<BuildUnitPrefabs>().Prefabs;
  // An entry whose template is gone counts as missing and is loaded again.
  if (auto found = cache.find(id); found != cache.end() && found->second) return found->second.Get();
  const Definitions* defs = IslandObjectDefinitions(world);
  const BuildableObject* def = nullptr;
  if (defs == nullptr || !defs->TryGetValue<BuildableObject>(id, def)) return nullptr;
  engine::GameObject* prefab = world.App().Resources().Load<engine::GameObject>(def->PrefabName);
  // The test for a BuildUnit lets the functions below use the component of a copy without a null
  // check. A failure is not cached, so the next call tries again.
  if (prefab == nullptr || prefab->GetComponent<BuildUnit>() == nullptr) {
    world.Log().LogError("the buildable " + id + " has no unit template " + def->PrefabName);
    return nullptr;
  }
  cache[id] = prefab;
  return prefab;
}

BuildUnit* BuildHelper::InstantiateBuildUnit(engine::World& world, const std::string& id) {
  engine::GameObject* prefab = GetPrefab(world, id);
  if (prefab == nullptr) return nullptr;
  BuildUnit* unit = world.Instantiate(*prefab).GetComponent<BuildUnit>();
  // The id is set on the copy, after it has been made, so the definition is looked up in the world
  // the copy lives in.
  unit->SetConfigId(id);
  return unit;
}

BuildUnit* BuildHelper::InstantiateBuildUnit(engine::World& world, const std::string& id, engine::Vector3 position,
                                             engine::Quaternion rotation) {
  engine::GameObject* prefab = GetPrefab(world, id);
  if (prefab == nullptr) return nullptr;
  BuildUnit* unit = world.Instantiate(*prefab, position, rotation).GetComponent<BuildUnit>();
  unit->SetConfigId(id);
  return unit;
}

BuildUnit* BuildHelper::InstantiateBuildUnit(engine::World& world, const std::string& id, engine::Transform& parent) {
  engine::GameObject* prefab = GetPrefab(world, id);
  if (prefab == nullptr) return nullptr;
  BuildUnit* unit = world.Instantiate(*prefab, &parent).GetComponent<BuildUnit>();
  unit->SetConfigId(id);
  return unit;
}

BuildUnit* BuildHelper::TryInstantiateLoadedBuildUnit(engine::World& world, const MultitypeBuildContainer& container,
                                                      Anchor* anchor) {
  Commands* c = reach::Facade(world);
  if (const Definitions* defs = IslandObjectDefinitions(world); defs != nullptr && c != nullptr) {
    try {
      // Once the player has the motorcycle, the container of its prebuild is no longer shown. The
      // null result then means hidden on purpose, not failed.
      if (container.ItemConfigID == defs->Get<MotorcycleConstants>().PrebuildID &&
          MemberOf<MotorcycleModuleCmd>(*c)->PlayerHasMotorcycle()) {
        return nullptr;
      }
    } catch (const std::exception&) {
      // Without the motorcycle's constants there is no wreck to hide.
    }
  }
  BuildUnit* unit = InstantiateBuildUnit(world, container.ItemConfigID);
  // SetupAfterLoad follows at once, so the unit is already built when its Start runs and does not
  // look for an anchor as a preview would.
  if (unit != nullptr) unit->SetupAfterLoad(anchor, container.ContainerID, container.LocalRotationY);
  return unit;
}

// Attaches the behaviour of a built unit, chosen by the runtime type of its container. Call it
// only once the logic knows the container; otherwise it returns and the unit stays without
// interactions.
void BuildHelper::ConfigureToBuiltState(BuildUnit& unit, int32_t containerID) {
  engine::World& world = unit.GetWorld();
  Commands* c = reach::Facade(world);
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsBuildContainerExists(containerID)) return;
  const MultitypeBuildContainer& container = MemberOf<BuildingModuleCmd>(*c)->GetBuildContainer(containerID);
  engine::GameObject& object = unit.GetGameObject();
  // Switches on a receiver the template already has; none is added.
  const auto minimapCheck = [&] {
    if (MiniMapReceiver* minimap = object.GetComponent<MiniMapReceiver>()) minimap->SetEnabled(true);
  };
  if (const auto* box = dynamic_cast<const BoxContainer*>(&container)) {
    BoxInteraction& use = object.GetOrAddComponent<BoxInteraction>();
    use.SetUsableId(container.ItemConfigID);
    use.SetInventoryID(box->StorageId);
    use.SetBoxInteractionType(BoxInteractionType::Furniture);
    engine::World* w = &world;
    // The callback keeps only the world and the id, and looks up the facade at each use. Capturing
    // the container or the facade would tie it to objects that may be gone by then.
    User::AddOnUse(use, [w, containerID] {
      if (Commands* facade = reach::Facade(*w))
        MemberOf<BuildingModuleCmd>(*facade).ProcessBoxContainerInteraction(containerID);
    });
    unit.TrySetAimingTargetEnabled(true);
    // Comes after the interaction exists, since the sound controller is set up with it.
    if (UsableSoundController* sound = object.GetComponent<UsableSoundController>()) sound->Setup(use);
    minimapCheck();
  } else if (const auto* factory = dynamic_cast<const FabriqueContainer*>(&container)) {
    FabriqueInteraction& use = object.GetOrAddComponent<FabriqueInteraction>();
    if (UsableSoundController* sound = object.GetComponent<UsableSoundController>()) sound->Setup(use);
    use.SetFabriqueID(factory->FabriqueID);
    use.SetBuildContainerID(containerID);
    use.SetConfigId(unit.GetConfigId());
    unit.TrySetAimingTargetEnabled(true);
    ConfigureBuiltFactoryLooks(unit, *factory);
  } else if (dynamic_cast<const SingleFurnitureContainer*>(&container) != nullptr) {
    for (IFurnitureInitializer* init : object.GetComponents<IFurnitureInitializer>()) {
      init->Initialize(container.ItemConfigID, containerID);
      // Only the first initializer is used, even if the object carries several.
      break;
    }
    minimapCheck();
  } else if (dynamic_cast<const SimpleBuildContainer*>(&container) != nullptr) {
    // Among simple containers only structural items appear on the minimap.
    if (dynamic_cast<const BuildItem*>(unit.Item()) != nullptr) minimapCheck();
  } else if (dynamic_cast<const DecorContainer*>(&container) != nullptr) {
    object.AddComponent<DecorUpgradeInteraction>().Initialize();
  }
  // These two run for all container types, including those that no branch above handles.
  TryConfigureAsInteractable(unit.GetTransform(), container.ItemConfigID, false);
  ConfigureAsWithSelectorObject(unit.GetTransform(), container.ItemConfigID);
}

void BuildHelper::ActivateBuildEffects(BuildUnit& unit) {
  using EffectsController::EffectType;
  const engine::Transform& t = unit.GetTransform();
  const BuildableObject* item = unit.Item();
  if (item != nullptr && BuildableObjectExtensions::IsWall(*item)) {
    // Walls get an effect of their own at its default scale. Other items use the base effect
    // scaled evenly by their size, so size 3 gives a scale of 3 on each axis, and an item without
    // a definition gives 1.
    PushBuildingEvent(unit.GetWorld(), EffectsController::SpawnEffectEvent(EffectType::BuildWall, t.Position(), t.EulerAngles()));
    return;
  }
  const float s = item != nullptr ? static_cast<float>(item->Size) : 1.0f;
  PushBuildingEvent(unit.GetWorld(),
                    EffectsController::SpawnEffectEvent(EffectType::BuildBase, t.Position(), t.EulerAngles(), {s, s, s}));
}

// Both asks and pays. CanUpgrade means the resources have been taken, so a caller must not use
// this merely to find out whether an upgrade is possible.
BuildObjectUpgradeState BuildHelper::TrySpendForUpgradeContainer(BuildUnit& unit) {
  Commands* c = reach::Facade(unit.GetWorld());
  if (c == nullptr) return BuildObjectUpgradeState::NotEnoughResources;
  const BuildObjectUpgradeState state = MemberOf<BuildingModuleCmd>(*c)->GetUpgradeState(unit.BuildContainerId());
  switch (state) {
    case BuildObjectUpgradeState::CanUpgrade:
      // The spending can still fail after a positive state, and is then reported as a lack of
      // resources.
      return MemberOf<BuildingModuleCmd>(*c).SpendForUpgrade(unit.BuildContainerId())
                 ? BuildObjectUpgradeState::CanUpgrade
                 : BuildObjectUpgradeState::NotEnoughResources;
    case BuildObjectUpgradeState::FullUpgrade:
    case BuildObjectUpgradeState::RequiresHigherPlayerLevel:
    case BuildObjectUpgradeState::NotEnoughResources:
    case BuildObjectUpgradeState::NeedHigherParentContainerLvl:
      return state;
  }
  // Reached only by a state that none of the cases names, so a newly added state needs a case of
  // its own.
  throw std::out_of_range("unknown upgrade state " + std::to_string(static_cast<int32_t>(state)));
}

bool BuildHelper::IsTrackedObjOutOfScreen(engine::World& world, engine::Vector3 screenPos, float margin) {
  const engine::Camera* camera = engine::Camera::Main(world);
  // Without a camera nothing counts as visible.
  if (camera == nullptr) return true;
  const auto w = static_cast<float>(camera->PixelWidth());
  const auto h = static_cast<float>(camera->PixelHeight());
  // The margin shrinks the screen from all sides: with a width of 1920 and a margin of 10, x from
  // 10 to 1910 is inside, while 5 and 1915 are out.
  return screenPos.x < margin || screenPos.x > w - margin || screenPos.y < margin || screenPos.y > h - margin;
}

// Keeps two candidates in one pass: the nearest anchor of a fitting kind, and the nearest that is
// also on screen, buildable and free. The second wins if there is one; otherwise the preview still
// gets a place, from which the player can move it.
Anchor* BuildHelper::GetNearestAnchor(BuildUnit& unit) {
  engine::World& world = unit.GetWorld();
  const engine::Camera* camera = engine::Camera::Main(world);
  engine::Vector3 point;
  if (camera != nullptr) {
    const engine::Transform& ct = camera->GetTransform();
    // Distances are measured from the point the camera looks at. If the ray hits nothing, the
    // point keeps its default value.
    if (auto hit = engine::PhysicsWorld::Of(world).Raycast(ct.Position() + engine::Vector3(0.0f, 0.0f, CamOffsetZ), ct.Forward(),
                                                           9999.0f, engine::LayerMask::Everything(),
                                                           engine::QueryTriggerInteraction::Ignore)) {
      point = hit->Point;
    }
  }
  float f = std::numeric_limits<float>::max();
  float e = std::numeric_limits<float>::max();
  Anchor* fallback = nullptr;
  Anchor* good = nullptr;
  for (Anchor* anchor : Anchor::Anchors(world)) {
    const float d = engine::Vector3::Distance(point, anchor->GetTransform().Position());
    // Skipped only when farther than both candidates. With f = 2 and e = 6, an anchor at 4 can
    // still become the good one, while one at 7 cannot improve either.
    if ((d > f && d > e) || !anchor->IsCorrectAnchor(unit)) continue;
    if (d <= f) {
      f = d;
      fallback = anchor;
    }
    // The tests run from cheap to costly, with the physics query last. Without a camera there is
    // no good candidate and the fallback is used.
    if (d <= e && camera != nullptr &&
        !IsTrackedObjOutOfScreen(world, camera->WorldToScreenPoint(anchor->GetTransform().Position()), 10.0f) &&
        anchor->CanBuildOnAnchor(unit) == CanBuildResult::CanBuild && unit.IsFreeVolumeOnAnchor(*anchor)) {
      e = d;
      good = anchor;
    }
  }
  return good != nullptr ? good : fallback;
}

bool BuildHelper::IsFactoryPrebuild(BuildUnit& unit) {
  Commands* c = reach::Facade(unit.GetWorld());
  // A preview answers false before the logic is asked, as its id could belong to some other, real
  // container.
  return unit.IsBuilt() && c != nullptr && MemberOf<BuildingModuleCmd>(*c)->IsBrokenFactory(unit.BuildContainerId());
}

}  // namespace cairn
