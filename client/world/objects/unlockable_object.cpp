/*
 * Takes a locked object from its use to its opening, with the island name and object id together
 * as the key to its state in the logic. ShowUnlockUI resolves that state to a definition and hands
 * it to the unlock window along with the owner; Unlock then does the opening. Both reach the world
 * through the aiming target, so without it they do nothing.
 */
#include "client/world/objects/unlockable_object.h"

#include <utility>

#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/objects/object_windows.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

// The owner is kept as a plain pointer and must outlive this object; the aiming target is held by
// a Ref and tested at each use.
UnlockableObjectBehaviour::UnlockableObjectBehaviour(IUnlockableObject& unlockable, AimingTarget* aiming, int32_t objectId,
                                                     std::string islandName, std::string defaultAimingTargetIconName)
    : _unlockable(&unlockable),
      _aiming(aiming),
      _objectId(objectId),
      _islandName(std::move(islandName)),
      _defaultAimingTargetIconName(std::move(defaultAimingTargetIconName)) {}

void UnlockableObjectBehaviour::ShowUnlockUI() {
  AimingTarget* aiming = _aiming.Get();
  if (aiming == nullptr) return;
  engine::World& world = aiming->GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return;
  // The island is named after the scene the object was spawned on, the one now loaded.
  const LocationObjectState* state =
      MemberOf<LocationObjectsModuleCmd>(core->SharedLogicCommands())->GetIslandObjectInfo(_islandName, _objectId);
  const IslandSpawnable* spawnable = nullptr;
  if (state != nullptr && state->ConfigID) core->GetDefinitions()->TryGetValue<IslandSpawnable>(*state->ConfigID, spawnable);
  // A dynamic_cast of null yields null, so the single test below covers a missing state, a state
  // without a config id, an unknown id and a definition of another type.
  const auto* config = dynamic_cast<const UnlockableObjectDef*>(spawnable);
  if (config == nullptr) {
    world.Log().LogError("the locked object " + std::to_string(_objectId) + " of " + _islandName +
                         " has no unlockable definition");
    return;
  }
  ui::ShowWindowByKey(world, UnlockForKeyParameters(_objectId, config, _unlockable), true, "a locked object's use");
}

// The icon is restored before the core is tested, so it changes even when the core is not ready;
// in that case the logic is not told and no event is pushed.
void UnlockableObjectBehaviour::Unlock() {
  AimingTarget* aiming = _aiming.Get();
  if (aiming == nullptr) return;
  // Raises the target's icon-changed callback with the name.
  aiming->SetOverrideInteractionSpriteName(_defaultAimingTargetIconName);
  engine::World& world = aiming->GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return;
  // The logic is told before the event goes out, so that a listener acts after the open command
  // has been given.
  MemberOf<LocationObjectsModuleCmd>(core->SharedLogicCommands()).OpenLocationUnlockable(_islandName, _objectId);
  if (core->HasGameEvents()) core->GameEvents().PushEvent(UnlockableObjectUnlock{});
}

}  // namespace cairn
