/*
 * Binds a scene mob to its entry in the logic's object table and carries it from life to a removed
 * corpse. Init looks the entry up: a living mob gets a death handler on its body, a dead one goes
 * straight to SetDeadState. That method picks the corpse's fate from the logic's state:
 * searchable, left lying, or destroyed after a delay. For a corpse with a loot container, Update
 * polls the logic each frame and starts RemoveCorpse once the container is due to go. The flags
 * _isDead, _removing and _deadActive keep that removal from starting early or twice.
 */
#include "client/world/mobs/island_mob.h"

#include <utility>
#include <vector>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/mobs/mob_groups.h"
#include "client/world/mobs/mob_patrol.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/engine_log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/location_object_states.h"

namespace cairn {

// Group membership and patrol stay behind as well: the patrol is built around one particular mob
// and held by a unique_ptr, so a copy has to receive its own through SetGroupData and
// SetPatrolData.
IslandMob::IslandMob(const IslandMob& original)
    : engine::Behaviour(original),
      _corpceDestroyDelay(original._corpceDestroyDelay),
      _delayBeforeMovingDown(original._delayBeforeMovingDown) {}

IslandMob::IslandMob() = default;
// Defined here, where PatrolProcessor is a complete type; the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
IslandMob::~IslandMob() = default;

void IslandMob::Start() { CombineMeshes(); }

// Templates come combined; one that does not is combined here, and says so.
void IslandMob::CombineMeshes() {
  auto* combiner = GetComponent<engine::SkinnedMeshCombiner>();
  if (combiner == nullptr) combiner = &GetGameObject().AddComponent<engine::SkinnedMeshCombiner>();
  if (!combiner->IsCombined()) {
    combiner->CombineMeshes();
    GetWorld().Log().LogWarning("mesh on " + GetGameObject().Name() + " combined runtime");
  }
}

void IslandMob::Init(int32_t objectId, const std::string& islandName, const std::string& /*locationId*/,
                     const std::string& configId, const std::string& overrideSpawnBehaviourId) {
  _configId = configId;
  _ai = GetComponent<IBot>();
  _miniMapReceiver = GetComponent<MiniMapReceiver>();
  _botController = GetComponent<BotController>();
  // The body is set up before the table lookup, so a mob without an entry still has a configured
  // body, but no death handler.
  if (BotController* body = _botController.Get()) body->Setup(configId, overrideSpawnBehaviourId);

  _objectId = objectId;
  _islandName = islandName;
  _aimingTarget = GetComponent<AimingTarget>();
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);

  const LocationMobObjectState* state = GetState();
  if (state == nullptr) {
    // Not in the table: nothing to report a death to, so the mob stays as it is.
    GetWorld().Log().LogError("island mob \"" + configId + "\": no mob object " + std::to_string(objectId) +
                              " on island \"" + islandName + "\"");
    return;
  }
  // The table decides whether the mob loads alive or dead.
  _isDead = !state->IsAlive;
  if (!_isDead) {
    if (BotController* body = _botController.Get()) {
      auto before = std::move(body->OnDie);
      // An earlier handler is kept and called first; replacing it outright would cut off whoever
      // had set it.
      body->OnDie = [this, before = std::move(before)](const std::optional<std::string>& item, ItemType reason) {
        if (before) before(item, reason);
        OnDie(item, reason);
      };
    }
  } else {
    SetDeadState(true);
    // On this path the body raised no death of its own, so it has to be told; after a death in
    // play, OnDie leaves the body alone.
    if (BotController* body = _botController.Get()) body->SetDeadState(true);
  }
  // A label for checking templates.
  for (engine::TextMesh* label : GetComponentsInChildren<engine::TextMesh>(true)) label->SetText(configId);
}

engine::Vector3 IslandMob::Position() const { return GetTransform().Position(); }

const LocationMobObjectState* IslandMob::GetState() const {
  // Gives null both when the id is unknown and when it belongs to an object of another kind, so
  // callers check the result before use.
  return dynamic_cast<const LocationMobObjectState*>(IslandObjectState(GetWorld(), _islandName, _objectId));
}

IGroupedMob* IslandMob::GroupedMob() const { return _groupedMob.get(); }
IMobPatrolProcessor* IslandMob::Patrol() const { return _patrol.get(); }

void IslandMob::SetGroupData(const MobGroupData* groupData, IMobsGroupsCollection& groups) {
  if (groupData == nullptr) return;
  _groupedMob = std::make_shared<MobGroupComponent>();
  // An unknown group id still leaves the mob with a group component, just one that is registered
  // nowhere.
  if (IMobsGroup* group = groups.GetGroup(groupData->GroupId)) group->RegisterMob(_groupedMob, groupData->Role);
}

void IslandMob::SetPatrolData(const MobPatrolData* patrolData, engine::Vector3 spawnPosition) {
  if (patrolData == nullptr) return;
  _patrol = std::make_unique<PatrolProcessor>(*this, *patrolData, spawnPosition, GetWorld().Random());
}

int32_t IslandMob::InventoryID() const {
  const BoxInteraction* box = _interaction.Get();
  return box == nullptr ? -1 : box->InventoryID();
}

bool IslandMob::IsInventoryViewActive(engine::World& world) {
  return ui::UiWindowsManager::Instance(world).IsActive<OtherStorageUI>();
}

void IslandMob::OnDie(const std::optional<std::string>& item, ItemType reason) {
  _isDead = true;
  if (Commands* commands = reach::Facade(GetWorld())) {
    const engine::Vector3 p = GetTransform().Position();
    // The report has to precede SetDeadState, which reads the death position and the loot
    // container back from the logic.
    MemberOf<LocationObjectsModuleCmd>(*commands).ProcessDeathForMob(_islandName, _objectId, item.value_or(""), reason,
                                                                     SharedVector3::FromFloats(p.x, p.y, p.z));
  }
  SetDeadState(false);
}

// Shared by a death in play and a scene load with the mob already dead; the flag only changes how
// long a corpse without a loot container stays.
void IslandMob::SetDeadState(bool isDeadOnStart) {
  _isDead = true;
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) {
    // The dead lie under the living and the player, unturned.
    marker->OverrideSprite(kDeadMiniMapIcon);
    marker->SetRotationLocked(true);
    marker->SetupAsLast();
    if (marker->Enabled()) marker->Reset();
  }
  if (IBot* ai = _ai.Get()) ai->SetDeadState(true);

  const LocationMobObjectState* state = GetState();
  if (state != nullptr && state->DieCoords.has_value()) {
    const SharedVector3& at = *state->DieCoords;
    GetTransform().SetPosition({at.X, at.Y, at.Z});
  }
  if (AimingTarget* aiming = _aimingTarget.Get()) aiming->SetEnabled(false);

  Commands* commands = reach::Facade(GetWorld());
  if (commands != nullptr && state != nullptr &&
      MemberOf<LocationObjectsModuleCmd>(*commands)->CheckDeadMobHasInventoryContainer(_islandName, _objectId)) {
    // One non-empty stack is enough to make the corpse searchable. A storage with no stacks at all
    // counts as empty: the marker goes, and the body waits for Update to remove it.
    bool empty = true;
    for (const GameItemsStack& stack : MemberOf<StoragesModuleCmd>(*commands)->GetAllElements(state->InventoryId)) {
      empty = empty && stack.IsEmpty();
    }
    if (empty) {
      RemoveMiniMapMarker();
    } else {
      MakeLootable(state->InventoryId);
    }
    return;
  }
  // Zero is not negative, so a delay of 0 still destroys the corpse; -1 keeps it lying there.
  if (_corpceDestroyDelay < 0) {
    RemoveMiniMapMarker();
    return;
  }
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
  // With the default delay of 15, a mob killed in play stays 15 seconds, while one loaded dead is
  // destroyed with a delay of 0.
  GetWorld().Destroy(GetGameObject(), isDeadOnStart ? 0.0f : _corpceDestroyDelay);
}

void IslandMob::MakeLootable(int32_t inventoryId) {
  BoxInteraction& box = GetGameObject().AddComponent<BoxInteraction>();
  box.SetInventoryID(inventoryId);
  _interaction = &box;
  // The body's enemy target gives way to a target to search.
  if (AimingTarget* old = _aimingTarget.Get()) GetWorld().DestroyImmediate(*old);
  AimingTarget& aiming = GetGameObject().AddComponent<AimingTarget>();
  aiming.SetupSettings(AimingTarget::TargetType::Usable, 1.0f, {0.0f, 1.5f, 0.0f}, User::UseID::PickUp);
  // From here on the reference means the search target, so RemoveCorpse switches off the right one
  // when the corpse goes.
  _aimingTarget = &aiming;
  // The callback holds a Ref, not a bare this, and does nothing if the mob is gone by the time the
  // box is used.
  User::AddOnUse(box, [self = engine::Ref<IslandMob>(this)] {
    IslandMob* mob = self.Get();
    if (mob == nullptr) return;
    if (auto* sounds = mob->GetComponent<IObjectSoundController>()) {
      sounds->PlaySound(static_cast<int32_t>(SoundSettingsObject::SoundType::LootBody));
    }
  });
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), _configId);
}

void IslandMob::RemoveMiniMapMarker() {
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) GetWorld().Destroy(*marker);
  // Clearing the reference lets later null checks, such as the one in RemoveCorpse, skip the
  // marker.
  _miniMapReceiver = nullptr;
}

void IslandMob::Update() {
  // Cheap local flags are tested before the logic is asked, since this runs every frame. A
  // negative delay keeps even a looted corpse in place.
  if (!_isDead || _removing || !_deadActive || _corpceDestroyDelay < 0) return;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr ||
      !MemberOf<LocationObjectsModuleCmd>(*commands)->NeedRemoveDeadMobContainer(_islandName, _objectId)) {
    return;
  }
  // Any open storage window holds the removal back, not just this corpse's own; the next frame
  // tries again.
  if (IsInventoryViewActive(GetWorld())) return;
  // Set before the routine starts, because the corpse still passes the other tests during the
  // routine's first wait.
  _removing = true;
  StartRoutine([this](async::CancellationToken stop) { return RemoveCorpse(stop); });
}

async::Task<void> IslandMob::RemoveCorpse(async::CancellationToken stop) {
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
  if (Commands* commands = reach::Facade(GetWorld())) {
    // The container is removed only while the logic still knows the object; the visible body goes
    // either way.
    if (MemberOf<LocationObjectsModuleCmd>(*commands)->IsObjectRegistered(_islandName, _objectId)) {
      MemberOf<LocationObjectsModuleCmd>(*commands).RemoveDeadMobContainer(_islandName, _objectId);
    }
  }
  if (GetTransform().Find(kCombinedMeshName) == nullptr) {
    GetWorld().Destroy(GetGameObject());
    co_return;
  }
  if (AimingTarget* aiming = _aimingTarget.Get()) aiming->SetEnabled(false);
  co_await WaitSeconds(_delayBeforeMovingDown, stop);

  // Changes only after the wait, so DeadActive stays true until the sinking itself begins.
  _deadActive = false;
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    if (std::shared_ptr<engine::Material> material = renderer->GetMaterial()) {
      material->SetShaderPassEnabled("Always", false);
      materials.push_back(std::move(material));
    }
  }
  engine::Transform& self = GetTransform();
  engine::Tweens::Of(GetWorld()).MoveY(self, self.Position().y - 2.0f, 10.0f);
  for (const auto& material : materials) material->SetInt("_UseGround", 1);
  // With the default wait of 2 seconds, the object is destroyed 2 + 8 = 10 seconds after the
  // removal began, while the 10-second move is still running.
  co_await WaitSeconds(8.0f, stop);
  GetWorld().Destroy(GetGameObject());
}

}  // namespace cairn
