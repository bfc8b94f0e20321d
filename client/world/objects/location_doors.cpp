/*
 * Keeps doors and levers in step with the state the logic holds: a use sends a command, then the
 * state is read again and the look, the aiming target and the map marker follow it. Each Init
 * binds the ids, hooks the interaction's callbacks and ends with a first refresh, so an object
 * used earlier loads in its used form. Levers never call doors directly; doors subscribe to the
 * lever event while enabled and ask the logic whether they may open. The lock markers at the end
 * hang on the signals that doors and levers raise.
 */
#include "client/world/objects/location_doors.h"

#include <algorithm>

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/doors.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"

namespace cairn {
namespace {

// Null when the world has no command facade, so callers check it first. Through the result,
// objects->X calls the command wrapper itself, while (*objects)->X goes through the wrapper's own
// arrow operator to the module behind it.
LocationObjectsModuleCmd* DoorObjects(engine::World& world) {
  Commands* commands = reach::Facade(world);
  return commands != nullptr ? &MemberOf<LocationObjectsModuleCmd>(*commands) : nullptr;
}

// Null covers both absent definitions and a failed lookup of the id as T; the Init methods report
// either as a wrong definition.
template <class T>
const T* RecordAs(engine::World& world, const std::string& id) {
  const Definitions* definitions = IslandObjectDefinitions(world);
  const T* record = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue<T>(id, record)) return nullptr;
  return record;
}

}  // namespace

// ---- door ----

LocationDoorBehaviour::LocationDoorBehaviour(const LocationDoorBehaviour& original)
    : IslandObjectBase(original), BecameReadyToOpen(original.BecameReadyToOpen) {}
LocationDoorBehaviour::~LocationDoorBehaviour() = default;

// The first record with the given id decides. A tool found with a type other than axe or pickaxe
// leaves the loop at the break and ends as LongPickUp, the same result as an empty or unknown id.
User::UseID LocationDoorBehaviour::GetToolUseType(const Definitions& definitions, const std::string& toolId) {
  if (toolId.empty()) return User::UseID::LongPickUp;
  for (const ToolConfig* tool : definitions.GetAll<ToolConfig>()) {
    if (tool->Id != toolId) continue;
    if (tool->Type == ToolTypes::Axe) return User::UseID::ChopAxe;
    if (tool->Type == ToolTypes::Pickaxe) return User::UseID::ChopPickAxe;
    break;
  }
  return User::UseID::LongPickUp;
}

// Searched anew on each call and not cached, so callers work with the visualizers present at that
// moment.
std::vector<IDoorVisualizer*> LocationDoorBehaviour::Visualizers() const {
  return GetGameObject().GetComponentsInChildren<IDoorVisualizer>(true);
}

// The look is set before the alive check, so a door already broken still shows its final form. The
// callbacks are hooked only for a living door with a valid definition.
void LocationDoorBehaviour::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                                 const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  const LocationObjectState* state = GetState();
  if (state == nullptr) return;
  _id = state->ConfigID.value_or("");
  // The look at load: a used door is open (or broken) already, without animation.
  for (IDoorVisualizer* look : Visualizers()) look->Setup(state->AlreadyInteracted);
  if (state->AlreadyInteracted) SetInactiveState();
  // A dead door stops here with _config still null, which later makes OnSwitchLever and OnFailUse
  // return at once.
  if (!state->IsAlive) return;
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  if (objects == nullptr) return;
  _locationMapPointDef = (*objects)->GetPointDef(_islandName, state->Id);
  _config = RecordAs<LocationDoorDef>(GetWorld(), configId);
  if (_config == nullptr) {
    ReportWrongDefinition("door");
    return;
  }
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    // The callbacks hold a Ref rather than a bare this, and test it on each call, because the
    // interaction may fire after the component is gone.
    const engine::Ref<LocationDoorBehaviour> self(this);
    // The state is read again at each attempt, before the use completes, so a key or lever change
    // since the last refresh is taken into account. This also rolls the finishing kick anew.
    interaction->AddOnTryUse([self] {
      if (LocationDoorBehaviour* door = self.Get()) door->RefreshState(false);
    });
    User::AddOnUse(*interaction, [self] {
      if (LocationDoorBehaviour* door = self.Get()) door->OnUse();
    });
    interaction->AddOnFailUse([self] {
      if (LocationDoorBehaviour* door = self.Get()) door->OnFailUse();
    });
    if (auto* sound = GetComponent<UsableSoundController>()) {
      _soundController = sound;
      sound->Setup(*interaction);
    }
  }
  // The link check comes first because the logic may also allow a door that has no levers.
  // ObjectSignal does not replay, so only handlers added before this point hear this raise.
  if (HasLinkWithLever() && AllLeversOn()) BecameReadyToOpen.Raise();
  // Must run before RefreshState: it sets the tool's use type on a destroyable door, and the
  // refresh may then replace that with Kick. In the other order the kick would be overwritten.
  ConfigureInteraction();
  RefreshState(true);
}

void LocationDoorBehaviour::ConfigureInteraction() {
  const LocationObjectState* state = GetState();
  if (state == nullptr || _config == nullptr) return;
  const std::string icon = _config->InteractionIcon.value_or("");
  std::string shown = icon;
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  // The locked icon and the unlock helper are set up only while the logic still asks for the key.
  // A key door that no longer needs it shows its normal icon and keeps _unlockableObjectBehaviour
  // null.
  if (objects != nullptr && _config->UnlockType == UnlockObjectType::NeedKey && (*objects)->CheckNeedKey(_islandName, _objectId)) {
    _unlockableObjectBehaviour = std::make_unique<UnlockableObjectBehaviour>(*this, _aiming.Get(), _objectId, _islandName, icon);
    shown = InteractionIconIfLocked;
  }
  BuildHelper::TryConfigureAsInteractable(GetTransform(), _config->Id, state->AlreadyInteracted);
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), _config->Id);
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetOverrideInteractionSpriteName(shown);
    if (_config->UnlockType == UnlockObjectType::Destroy) {
      aiming->SetUseType(GetToolUseType(*IslandObjectDefinitions(GetWorld()), _config->InteractionToolId));
    }
  }
}

// A state that is not a door state changes nothing here. While a key is needed, the logic is not
// asked about the interaction at all, since the first test already settles canUse.
void LocationDoorBehaviour::RefreshState(bool silently) {
  const auto* door = dynamic_cast<const LocationDoorObjectState*>(GetState());
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  if (door == nullptr || objects == nullptr) return;
  const bool canUse = !(*objects)->CheckNeedKey(_islandName, _objectId) &&
                      objects->CanProcessDoorInteraction(_islandName, door->Id, silently);
  // Set for any unused door that can't be used now, whatever blocks it. For example, a door
  // waiting only for its key gets canUse false and so true here; OnSwitchLever does the lever test
  // itself.
  _needCheckLevers = !door->AlreadyInteracted && !canUse;
  CheckLastUse();
  if (door->AlreadyInteracted) SetInactiveState();
}

void LocationDoorBehaviour::CheckLastUse() {
  // Cleared before the early returns, so a kick rolled for an earlier hit never carries over to
  // the next command.
  _isSpecialUse = false;
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  if (objects == nullptr || _config == nullptr) return;
  const bool last = (*objects)->IsLastDestroyableDoorInteraction(_islandName, _objectId);
  if (RollFinishingKick(GetWorld(), last, _config->SpecialFinishChance)) {
    _isSpecialUse = true;
    if (AimingTarget* aiming = _aiming.Get()) aiming->SetUseType(User::UseID::Kick);
  }
}

// The command goes first, so the visualizers have received the new open state before Interact is
// called on them.
void LocationDoorBehaviour::OnUse() {
  ProcessInteraction();
  for (IDoorVisualizer* look : Visualizers()) look->Interact();
}

void LocationDoorBehaviour::ProcessInteraction() {
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  const LocationObjectState* state = GetState();
  if (objects == nullptr || state == nullptr) return;
  // Sends the kick rolled before this use. RefreshState rolls again for the next one, so it has to
  // come after the command.
  objects->ProcessDoorInteraction(_islandName, state->Id, _isSpecialUse);
  RefreshState(false);
  // Read again because the command and the refresh may have changed the state, or left none.
  state = GetState();
  if (state == nullptr) return;
  // A destroyable door that needs more hits is still not AlreadyInteracted, so it gets false here
  // and stays closed.
  for (IDoorVisualizer* look : Visualizers()) look->SetOpenState(state->AlreadyInteracted);
  if (!state->IsAlive) {
    if (UsableSoundController* sound = _soundController.Get()) sound->PlayOnDestroy();
  }
}

// Only a key door whose key is still missing opens the unlock UI; a use that fails for another
// reason shows nothing from here.
void LocationDoorBehaviour::OnFailUse() {
  if (_config == nullptr || _config->UnlockType != UnlockObjectType::NeedKey || !_unlockableObjectBehaviour) return;
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  if (objects != nullptr && (*objects)->CheckNeedKey(_islandName, _objectId)) _unlockableObjectBehaviour->ShowUnlockUI();
}

void LocationDoorBehaviour::Unlock() {
  if (_unlockableObjectBehaviour) _unlockableObjectBehaviour->Unlock();
}

// Runs more than once for a used door, from Init and again from each refresh, so what is added
// here must bear repeating.
void LocationDoorBehaviour::SetInactiveState() {
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetSelected(false);
    aiming->Disable();
  }
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
}

bool LocationDoorBehaviour::HasLinkWithLever() const {
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  const LocationMapPointDef* point = objects != nullptr ? (*objects)->GetPointDef(_islandName, _objectId) : nullptr;
  return point != nullptr && !point->LeverPoints.empty();
}

// Uses the map point cached by Init, so it is false for a door whose Init stopped before that
// lookup.
bool LocationDoorBehaviour::IsLinkedWithLever(int32_t lever) const {
  const LocationMapPointDef* point = _locationMapPointDef;
  return point != nullptr && std::find(point->LeverPoints.begin(), point->LeverPoints.end(), lever) != point->LeverPoints.end();
}

// No levers are counted here: the logic's answer for the door's interaction stands for all of
// them.
bool LocationDoorBehaviour::AllLeversOn() const {
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  const LocationObjectState* state = GetState();
  return objects != nullptr && state != nullptr && (*objects)->CanProcessInteraction(_islandName, state->Id);
}

void LocationDoorBehaviour::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&LocationDoorBehaviour::OnSwitchLever>(this));
    // Remembers that a manager was there to subscribe to, so OnDisable unsubscribes only what was
    // really subscribed.
    _subscribed = true;
  }
}

void LocationDoorBehaviour::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&LocationDoorBehaviour::OnSwitchLever>(this));
  }
}

// Does two separate things: signals the lock markers, then may open the door. With levers 3 and 7
// linked, switching 3 while 7 is off does nothing, as the logic still refuses; switching 7 then
// raises the signal and, if the map point asks for it, opens the door.
void LocationDoorBehaviour::OnSwitchLever(const SwitchLocationLeverEvent& e) {
  if (_config == nullptr) return;
  if (IsLinkedWithLever(e.ObjectIndex) && AllLeversOn()) BecameReadyToOpen.Raise();
  if (!_needCheckLevers) return;
  const LocationObjectState* state = GetState();
  if (state == nullptr || !AllLeversOn() || state->AlreadyInteracted) return;
  // Skips OnUse, so the visualizers get SetOpenState but no Interact when levers open the door.
  if (_locationMapPointDef != nullptr && _locationMapPointDef->AutomaticallyOpenOnAllLeaverSwitch) ProcessInteraction();
}

// ---- lever ----

bool LocationLeverBehaviour::IsUsed() const {
  const LocationObjectState* state = GetState();
  return state != nullptr && state->AlreadyInteracted;
}

void LocationLeverBehaviour::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                                  const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  _locationLever = RecordAs<LocationLever>(GetWorld(), configId);
  const LocationObjectState* state = GetState();
  // Unlike a door, a lever with no state or a dead one is removed from the scene entirely.
  if (state == nullptr || !state->IsAlive) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  if (_locationLever == nullptr) {
    ReportWrongDefinition("lever");
    return;
  }
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    const engine::Ref<LocationLeverBehaviour> self(this);
    User::AddOnUse(*interaction, [self] {
      if (LocationLeverBehaviour* lever = self.Get()) lever->OnUse();
    });
    if (auto* sound = GetComponent<UsableSoundController>()) sound->Setup(*interaction);
  }
  BuildHelper::TryConfigureAsInteractable(GetTransform(), configId, state->AlreadyInteracted);
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);
  RefreshState();
}

void LocationLeverBehaviour::RefreshState() {
  if (_locationLever == nullptr) return;
  const bool used = IsUsed();
  if (engine::Animator* animator = GetGameObject().GetComponentInChildren<engine::Animator>()) {
    if (animator->Controller() != nullptr) animator->SetBool(kIsOnParameter, used);
  }
  const std::string sprite = (used ? _locationLever->CanNotSwitchIcon : _locationLever->CanSwitchIcon).value_or("");
  // _spriteName starts empty, so a lever without an icon leaves the marker as it is. The name is
  // stored only once a marker took the sprite.
  if (sprite != _spriteName) {
    if (MiniMapReceiver* marker = _miniMapReceiver.Get()) {
      marker->OverrideSprite(sprite);
      marker->Reset();
      _spriteName = sprite;
    }
  }
  if (!used) return;
  // Raised at every refresh of a used lever, including the one in Init, so a handler may run more
  // than once.
  Used.Raise();
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetSelected(false);
    aiming->Disable();
  }
}

// Refreshes only this lever; the linked doors react to the logic's event.
void LocationLeverBehaviour::OnUse() {
  LocationObjectsModuleCmd* objects = DoorObjects(GetWorld());
  const LocationObjectState* state = GetState();
  if (objects == nullptr || state == nullptr) return;
  objects->ProcessArmInteraction(_islandName, state->Id);
  RefreshState();
}

// ---- lock markers ----

void LocationDoorLeverLockedIndicator::ConnectToObject() {
  LocationDoorBehaviour* door = _doorBehaviour.Get();
  if (door == nullptr) return;
  // ObjectSignal has no way to remove a handler, so this one may outlive the marker; the Ref then
  // yields null and the call does nothing.
  const engine::Ref<LocationDoorLeverLockedIndicator> self(this);
  door->BecameReadyToOpen.Add([self] {
    if (LocationDoorLeverLockedIndicator* marker = self.Get()) marker->SwitchIndicator();
  });
}

void LocationLeverIndicator::ConnectToObject() {
  LocationLeverBehaviour* lever = _leverBehaviour.Get();
  if (lever == nullptr) return;
  const engine::Ref<LocationLeverIndicator> self(this);
  lever->Used.Add([self] {
    if (LocationLeverIndicator* marker = self.Get()) marker->SwitchIndicator();
  });
}

}  // namespace cairn
