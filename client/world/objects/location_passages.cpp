/*
 * Handles three ways through the world that share no state: a door that loads another location,
 * home doors that open once a trade is complete, and an elevator that opens its window. The
 * sub-location door works out its target from the current location at the moment of use. The home
 * doors learn of the trade either from the logic when enabled or from an event afterwards. The
 * elevator is itself the usable object and hands the choice over to the window it shows.
 */
#include "client/world/objects/location_passages.h"

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/doors.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/unique_trade_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"

namespace cairn {

// ---- sub-location door ----

engine::Vector3 DoorToSubLocationBehaviour::Position() const { return GetTransform().Position(); }

// An object without a state counts as not alive.
bool DoorToSubLocationBehaviour::IsAlive() const {
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  return state != nullptr && state->IsAlive;
}

void DoorToSubLocationBehaviour::Init(int32_t objectId, const std::string& islandName, const std::string&,
                                      const std::string& configId, const std::string&) {
  _objectId = objectId;
  _islandName = islandName;
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  // On failure the method returns before any callback is hooked, so using the object never reaches
  // OnUse.
  if (definitions == nullptr || !definitions->TryGetValue<LocationDoorDef>(configId, _definition)) {
    GetWorld().Log().LogError("the sub-location door " + std::to_string(objectId) + " names " + configId +
                              ", which is no door: it stays inert");
    return;
  }
  const LocationObjectState* state = IslandObjectState(GetWorld(), islandName, objectId);
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    const engine::Ref<DoorToSubLocationBehaviour> self(this);
    User::AddOnUse(*interaction, [self] {
      if (DoorToSubLocationBehaviour* door = self.Get()) door->OnUse();
    });
    if (UsableSoundController* sound = _soundController.Get()) sound->Setup(*interaction);
  }
  if (AimingTarget* aiming = _aiming.Get()) aiming->SetOverrideInteractionSpriteName(_definition->InteractionIcon.value_or(""));
  // The state is optional here: a door without one is set up as not yet used.
  BuildHelper::TryConfigureAsInteractable(GetTransform(), _definition->Id, state != nullptr && state->AlreadyInteracted);
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), _definition->Id);
}

// The aiming target is deselected and disabled before the load starts, so the door is no longer
// offered while the scene changes.
void DoorToSubLocationBehaviour::OnUse() {
  if (DoorMoveVisualizer* look = _doorVisualizer.Get()) look->SetOpenState(true);
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetSelected(false);
    aiming->Disable();
  }
  GoToSubLocation();
}

// Finds the target through SubLocationOf, which names a location's parent. If "cave" has the
// parent "forest", a FromSubLocation door used in "cave" looks for the location with the id
// "forest"; any other door type used in "forest" looks for one whose parent is "forest" and finds
// "cave". With several sub-locations under one parent, the first in the definitions' order is
// taken.
void DoorToSubLocationBehaviour::GoToSubLocation() {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  const Definitions* definitions = IslandObjectDefinitions(world);
  if (commands == nullptr || definitions == nullptr || _definition == nullptr) return;
  const std::string currentId = MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId().value_or("");
  const Location* current = nullptr;
  // An empty or unknown id leaves current null, which skips the search and ends in the logged
  // error below.
  definitions->TryGetValue<Location>(currentId, current);
  const bool leaving = _definition->DoorLoadLocationType == DoorLoadLocationType::FromSubLocation;
  const Location* target = nullptr;
  if (current != nullptr) {
    for (const Location* location : definitions->GetAll<Location>()) {
      // SubLocationOf is optional, so each branch tests it before reading it; a top-level location
      // never matches as a sub-location.
      const bool matches = leaving ? current->SubLocationOf && location->Id == *current->SubLocationOf
                                   : location->SubLocationOf && *location->SubLocationOf == current->Id;
      if (matches) {
        target = location;
        break;
      }
    }
  }
  if (target == nullptr) {
    world.Log().LogError("Can't find next location for \"" + _definition->Id + "\"");
    return;
  }
  SceneLoader::LoadSceneByLocationId(world, target->Id, leaving);
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(SetCurrentUseAimingTarget{});
}

// ---- home dungeon doors ----

void HomeLocationDungeonDoor::OnEnable() {
  // Asked at each enable, since a trade completed while the component was disabled sent its event
  // with no handler here. In that case the doors open at once, without waiting for the HUD.
  if (Commands* commands = reach::Facade(GetWorld())) {
    if (MemberOf<UniqueTradeModuleCmd>(*commands)->IsCompleted(WithIdItemHashName(_tradeId))) Open();
  }
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&HomeLocationDungeonDoor::OnCompleteTrade>(this));
    _subscribed = true;
  }
}

void HomeLocationDungeonDoor::OnDisable() {
  // Nothing to undo if no event manager was there at enable time.
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&HomeLocationDungeonDoor::OnCompleteTrade>(this));
  }
}

void HomeLocationDungeonDoor::OnCompleteTrade(const CompleteUniqueTrade& e) {
  // The event fires for other trades too. The configured id is wrapped in the same type as in
  // OnEnable, so both paths compare alike.
  if (e.HashName != WithIdItemHashName(_tradeId)) return;
  // Opening has to wait over several frames, which the event handler can't do itself, hence the
  // routine.
  StartRoutine(OpenInViewOfThePlayer());
}

// The HUD is tested before the first wait, so with no window over it the doors open without losing
// a frame.
async::Task<void> HomeLocationDungeonDoor::OpenInViewOfThePlayer() {
  engine::World& world = GetWorld();
  // The trade's window closes first; the doors open in front of the player.
  while (!ui::UiWindowsManager::Instance(world).IsLastActiveSibling<ui::HUDView>()) co_await WaitNextFrame();
  Open();
}

// Reached both from OnEnable and from the routine; list entries whose door is unset or gone are
// skipped.
void HomeLocationDungeonDoor::Open() {
  for (const engine::Ref<Door>& door : _doors) {
    if (Door* d = door.Get()) d->SetState(true, false);
  }
}

// ---- elevator ----

engine::Vector3 LocationElevator::Position() const { return GetTransform().Position(); }

// Only the definition id matters to an elevator: it is kept for the window, and the object and
// location ids are ignored.
void LocationElevator::Init(int32_t, const std::string&, const std::string&, const std::string& configId,
                            const std::string&) {
  _elevatorId = configId;
  // Passes the elevator itself, as it is its own interaction and has no separate
  // ResourceInteraction to listen to.
  if (UsableSoundController* sound = _soundController.Get()) sound->Setup(*this);
}

// Start and use are raised in the same call, so the use completes at once; the timer is only
// passed along to the start listeners. StopUseEvent is pushed before the window is requested.
void LocationElevator::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  RaiseUse();
  engine::World& world = GetWorld();
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(StopUseEvent{});
  ui::ShowWindowByKey(world, ElevatorWindowUIParameters{_elevatorId}, true, "an elevator's use");
}

// The end of use is raised here and not in Using, so listeners hear it when the use is cancelled.
void LocationElevator::CancelUsing(AnimatorSyncContext&, User::UseID) { RaiseEndUse(); }

}  // namespace cairn
