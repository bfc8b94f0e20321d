/*
 * Runs the player's use of world objects: chopping, kicking, picking up and talking. A caller
 * picks the object with SetUsable and begins with StartUse, which may first put a fitting tool in
 * hand; Update then mirrors the use into the animator each frame, and the animation clips call
 * back into ChopMineResource and PickUp to act on the object. A use ends either through
 * HandleEndUsing, which may go straight into another cycle, or through StopUse when damage, death,
 * a weapon change or an unlock interrupts it. Both ends go through RestoreAfterUse, which puts the
 * earlier weapon back.
 */
#include "client/character/character_interaction_controller.h"

#include <stdexcept>
#include <string>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/input/input.h"
#include "engine/scene/clip_events.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/player_health_module.h"

namespace cairn {
namespace {

constexpr int32_t kPlayerInventory = 0;
const std::int32_t kEmptyState = engine::Animator::StringToHash("Empty");

// The first tool record of that item id, or null.
const ToolConfig* ToolOf(const Definitions& definitions, std::string_view itemId) {
  for (const ToolConfig* tool : definitions.GetAll<ToolConfig>()) {
    if (tool->Id == itemId) return tool;
  }
  return nullptr;
}

}  // namespace

// The three names are what the animation clips call, so they must match the clips' events. One
// name is enough to test, because all three are declared together.
void DeclareInteractionClipMethods(engine::World& world) {
  // The declarations are the world's and outlive its statics (the app's in-process reload).
  if (world.ClipMethods().IsDeclared("ChopMineResource")) return;
  world.ClipMethods().Declare("ChopMineResource", &CharacterInteractionController::ChopMineResource);
  world.ClipMethods().Declare("PickUp", &CharacterInteractionController::PickUp);
  world.ClipMethods().Declare("EndUsing", &CharacterInteractionController::EndUsing);
}

// The target in view decides; without one, the kind the controller last started is used.
User::UseID StartedUseKind(const AimingTarget* currentUsableTarget, const CharacterInteractionController& interaction) {
  return currentUsableTarget != nullptr ? currentUsableTarget->InteractionID() : interaction.StartedUseID();
}

CharacterInteractionController::CharacterInteractionController() = default;
CharacterInteractionController::~CharacterInteractionController() = default;

// Throws instead of returning null, so callers use the result unchecked. StopUse reaches it only
// when a weapon has to be restored, and otherwise works without a core.
Commands& CharacterInteractionController::Facade() const {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) {
    throw std::logic_error("the interaction controller uses objects before the game core is initialised");
  }
  return core->SharedLogicCommands();
}

// Repeats the lookup while the Ref is empty, so an animator that is added later or replaced is
// still found. It can return null.
AnimatorSyncContext* CharacterInteractionController::Anim() {
  if (!_anim) _anim = GetComponent<AnimatorSyncContext>();
  return _anim.Get();
}

// ---- lifecycle ----

void CharacterInteractionController::OnEnable() {
  // Comes before the core check, so the clips find their methods even when no events can be
  // subscribed.
  DeclareInteractionClipMethods(GetWorld());
  _anim = GetComponent<AnimatorSyncContext>();
  GameCore* core = GameCore::Instance(GetWorld());
  // Leaves _subscribed false, so OnDisable will not try to remove handlers that were never added.
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&CharacterInteractionController::OnEquipmentEndUsing<EquipmentModule::EndUsing>>(this));
  events.SubscribeTo(BindEventHandler<&CharacterInteractionController::OnPlayerDamageReceive>(this));
  events.SubscribeTo(BindEventHandler<&CharacterInteractionController::OnPlayerDie>(this));
  events.SubscribeTo(BindEventHandler<&CharacterInteractionController::OnWeaponChange>(this));
  events.SubscribeTo(BindEventHandler<&CharacterInteractionController::StartInteractWithResource>(this));
  _subscribed = true;
}

void CharacterInteractionController::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  // This list has to mirror the one in OnEnable: a handler left out here would stay bound to a
  // disabled component.
  events.UnSubscribeTo(BindEventHandler<&CharacterInteractionController::OnEquipmentEndUsing<EquipmentModule::EndUsing>>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterInteractionController::OnPlayerDamageReceive>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterInteractionController::OnPlayerDie>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterInteractionController::OnWeaponChange>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterInteractionController::StartInteractWithResource>(this));
}

// Writes the state every frame, so StartUse only sets fields and the animator follows at the next
// update.
void CharacterInteractionController::Update() { Using(_isUse, _useID); }

// ---- operations ----

bool CharacterInteractionController::IsUsing() {
  // Asks the animator, not _isUse, so this can still be false just after StartUse, until the
  // animator's own flag is set.
  AnimatorSyncContext* anim = Anim();
  return anim != nullptr && anim->ExecuteForMainGetBool(UsingStateBehaviour::InUseState);
}

// Target and usable are replaced together or not at all: a null target, or one without a usable,
// leaves the previous pair in place.
void CharacterInteractionController::SetUsable(AimingTarget* target) {
  if (target == nullptr) return;
  User::IUsable* usable = target->GetUsable();
  if (usable == nullptr) return;
  _currentAimingTarget = target;
  _currentUsable = usable;
}

// Expects SetUsable to have been called, as both the tool switch and the dialogue work on
// _currentUsable. A call during a running use is ignored, without raising OnStartUsing.
void CharacterInteractionController::StartUse(User::UseID usableType) {
  if (IsUsing()) return;
  switch (usableType) {
    case User::UseID::ChopAxe:
    case User::UseID::ChopPickAxe:
    case User::UseID::Kick:
      // The flag goes up before the switch, so that the weapon change the switch causes is not
      // taken by OnWeaponChange for the player's own and does not cancel the use. SwitchWeapon
      // lowers it again when the right tool is already in hand.
      if (!_switchWeaponBack) {
        _switchWeaponBack = true;
        _switchInHands = false;
        SwitchWeapon();
      }
      break;
    case User::UseID::Dialogue:
      // A dialogue acts at once, as no clip event follows to trigger it.
      if (User::IUsable* usable = _currentUsable.Get(); usable != nullptr && Anim() != nullptr) {
        usable->Using(*Anim(), true, User::UseID::Dialogue);
      }
      break;
    case User::UseID::PickUp:
    case User::UseID::LongPickUp:
      break;  // the pick-up itself comes from the clip's PickUp
  }
  _useID = usableType;
  _isUse = true;
  OnStartUsing();
}

// Does not ask whether a use is running, so listeners of OnStopUsing must cope with a call that
// had no start before it.
void CharacterInteractionController::StopUse() {
  if (User::IUsable* usable = _currentUsable.Get(); usable != nullptr && Anim() != nullptr) {
    // Told first, while the usable can still be given the kind of use being cancelled.
    usable->CancelUsing(*Anim(), _useID);
  }
  _isUse = false;
  RestoreAfterUse();
  // Written at once instead of at the next Update: StartUse refuses while InUseState is set, and
  // StartInteractWithResource calls it right after this.
  if (AnimatorSyncContext* anim = Anim()) {
    anim->ExecuteSetBool(UsingStateBehaviour::InUseState, false);
    anim->ExecuteSetBool(AnimatorHashes::IsUse, false);
  }
  OnStopUsing();
}

void CharacterInteractionController::Using(bool isUse, User::UseID usableType) {
  AnimatorSyncContext* anim = Anim();
  if (anim == nullptr) return;
  anim->ExecuteSetBool(AnimatorHashes::IsUse, isUse);
  anim->ExecuteSetInteger(AnimatorHashes::UseID, static_cast<int>(usableType));
}

void CharacterInteractionController::ChopMineResource() {
  if (User::IUsable* usable = _currentUsable.Get(); usable != nullptr && Anim() != nullptr) {
    usable->Using(*Anim(), true, User::UseID::ChopPickAxe);
  }
}

void CharacterInteractionController::PickUp() {
  // The clip may still reach its event after the use was cancelled; the check keeps that late
  // event from taking the object.
  if (!_isUse) return;
  if (User::IUsable* usable = _currentUsable.Get(); usable != nullptr && Anim() != nullptr) {
    usable->Using(*Anim(), true, User::UseID::PickUp);
  }
}

// ---- tools ----

void CharacterInteractionController::SwitchWeapon() {
  // Works out which tool the current object needs. Objects that are neither a resource nor a door,
  // or have no definition, leave the hands as they are.
  User::IUsable* usable = _currentUsable.Get();
  if (usable == nullptr) return;
  GameCore* core = GameCore::Instance(GetWorld());
  const Definitions& definitions = *core->GetDefinitions();
  const IslandSpawnable* spawnable = nullptr;
  if (!definitions.TryGetValue<IslandSpawnable>(usable->GetUsableID(), spawnable)) return;
  if (const auto* resource = dynamic_cast<const IslandPrefabs*>(spawnable)) {
    SwitchWeapon(resource->ToolType, resource->Level);
  } else if (const auto* door = dynamic_cast<const LocationDoorDef*>(spawnable)) {
    // The door names one tool by id, but only its type and level are passed on, so another tool of
    // that type and at least that level can be taken from the inventory.
    if (const ToolConfig* tool = ToolOf(definitions, door->InteractionToolId)) SwitchWeapon(tool->Type, tool->Level);
  }
}

// Looks in the main hand, then the offhand, then the inventory, and stops at the first fit. What
// it records on the way tells RestoreAfterUse how to undo it: nothing to do, swap hands again, or
// equip from a slot.
void CharacterInteractionController::SwitchWeapon(ToolTypes type, int level) {
  Commands& commands = Facade();
  const auto& objects = MemberOf<LocationObjectsModuleCmd>(commands);
  auto& equipment = MemberOf<EquipmentModuleCmd>(commands);
  const Weapon* main = equipment->GetMainHandWeapon();
  if (objects->IsCorrectTool(main != nullptr ? main->Id : std::string(), type, level)) {
    _switchWeaponBack = false;  // the tool is in hand already: nothing to restore
    return;
  }
  const Weapon* off = equipment->GetOffhandWeapon();
  // The offhand tool counts only if the logic allows a swap now; otherwise the search goes on in
  // the inventory.
  if (objects->IsCorrectTool(off != nullptr ? off->Id : std::string(), type, level) && equipment->CanSwitchWeapon()) {
    equipment.SwitchWeapon();
    _switchWeaponBack = true;
    _switchInHands = true;
    return;
  }
  // -1 means no tool was taken from the inventory; it stays so when the loop finds none.
  _slotIndexInInventoryMainWeapon = -1;
  const Definitions& definitions = *GameCore::Instance(GetWorld())->GetDefinitions();
  const auto& inventory = MemberOf<PlayerInventoryModuleCmd>(commands);
  // The slots are read anew: the equip below changes them.
  const std::size_t slots = inventory->GetAllElements().size();
  for (std::size_t i = 0; i < slots; ++i) {
    const std::optional<std::string_view> id = inventory->GetAllElements()[i].ItemId();
    if (!id) continue;
    const ToolConfig* tool = ToolOf(definitions, *id);
    // Takes the first fit, not the best. For level 2, a level 1 tool is passed over, and a level 3
    // tool in an earlier slot is taken before a level 2 one further on.
    if (tool == nullptr || tool->Type != type || tool->Level < level) continue;
    const std::string itemId(*id);
    _slotIndexInInventoryMainWeapon = inventory->GetIndexOf(itemId);
    // Equipping exchanges hand and slot, so the slot's index is also where the old weapon now
    // lies. With a sword in hand and the axe in slot 4, the sword ends up in slot 4, and equipping
    // slot 4 again brings it back.
    equipment.EquipWeapon(kPlayerInventory, _slotIndexInInventoryMainWeapon);
    // An empty slot afterwards: the hand held nothing before.
    _switchBackInEmptySlot = inventory->GetAt(_slotIndexInInventoryMainWeapon).IsEmpty();
    return;
  }
}

void CharacterInteractionController::SwitchWeaponBack() {
  Commands& commands = Facade();
  const auto& inventory = MemberOf<PlayerInventoryModuleCmd>(commands);
  if (_switchBackInEmptySlot) {
    // For a hand that was bare, going back means equipping an empty slot so the tool moves into
    // it. The tool's old slot may have been filled by what was gathered: if slot 3 is now taken
    // and 5 is free, 5 is used.
    if (const int32_t free = inventory->GetFreeStackIndex(); free >= 0) _slotIndexInInventoryMainWeapon = free;
  }
  if (_slotIndexInInventoryMainWeapon == -1) {
    GetWorld().Log().Log("<color=#966a9c>Attention! Can not switch weapon back because no free slot.</color>");
    return;
  }
  // An empty slot is right only when the hand was bare before. Otherwise the old weapon has left
  // its slot, and the tool stays in hand.
  if (_switchBackInEmptySlot || !inventory->GetAt(_slotIndexInInventoryMainWeapon).IsEmpty()) {
    MemberOf<EquipmentModuleCmd>(commands).EquipWeapon(kPlayerInventory, _slotIndexInInventoryMainWeapon);
  } else {
    GetWorld().Log().Log("<color=#966a9c>Can not switch weapon back because no item in slot.</color>");
  }
}

void CharacterInteractionController::RestoreAfterUse() {
  // Makes a second call harmless: after one restore the flag is down, and there is nothing left to
  // undo.
  if (!_switchWeaponBack) return;
  if (_switchInHands) {
    MemberOf<EquipmentModuleCmd>(Facade()).SwitchWeapon();
  } else {
    SwitchWeaponBack();
  }
  // Lowered only after the weapon is back, because OnWeaponChange relies on it to ignore the
  // change made by the restore itself.
  _switchWeaponBack = false;
  _switchInHands = false;
}

// ---- the end of a cycle ----

bool CharacterInteractionController::CanContinueUsing() {
  AnimatorSyncContext* anim = Anim();
  // An aggressive state ends the gathering even while the button is held.
  if (anim != nullptr && anim->ExecuteForMainGetBool(AnimatorHashes::AggroState)) return false;
  AimingTarget* target = _currentAimingTarget.Get();
  User::IUsable* usable = target != nullptr ? target->GetUsable() : nullptr;
  // The target may have been destroyed or lost its usable during the cycle, so both are read again
  // here.
  if (usable == nullptr) return false;
  const std::string id = usable->GetUsableID();
  if (id.empty()) return false;
  // Not silent: the logic tells the player about a full inventory or a missing tool.
  const bool canCollect = MemberOf<LocationObjectsModuleCmd>(Facade()).CheckCanStartCollectResource(id, false) ==
                          LocationObjectsModule::CanCollectCheckCase::CanCollect;
  const bool held = engine::Input::Of(GetWorld()).GetButton("Using");
  const float distance = engine::Vector3::Distance(GetTransform().Position(), target->GetTransform().Position());
  // All three must hold; standing at exactly kContinueUsingDistance already ends the use.
  return canCollect && held && distance < kContinueUsingDistance;
}

void CharacterInteractionController::HandleEndUsing() {
  // Continuing skips the restore, so chopping for three cycles switches the tool once at the start
  // and back once at the end.
  if (CanContinueUsing()) {
    // Read again for each cycle, as the target decides its kind of interaction. CanContinueUsing
    // has just established that the target exists.
    _useID = _currentAimingTarget->InteractionID();
    return;  // the animator keeps "IsUse" and starts the next cycle
  }
  _isUse = false;
  RestoreAfterUse();
  // Marks a use that ran to its end; an interrupted one raises OnStopUsing instead.
  OnEndUsing();
}

// ---- events ----

void CharacterInteractionController::OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e) {
  // Damage that comes from a buff does not interrupt, so the player can go on working under a
  // lasting effect.
  if (!e.IsBuff) StopUse();
}

void CharacterInteractionController::OnPlayerDie(const PlayerStatsDieEvent&) { StopUse(); }

void CharacterInteractionController::OnWeaponChange(const WeaponChangeEvent&) {
  // The changes of this component's own tool switch do not cancel the use.
  if (!_switchWeaponBack) StopUse();
}

void CharacterInteractionController::StartInteractWithResource(const UnlockableObjectUnlock&) {
  // The order matters: StopUse clears the animator's use flag, without which StartUse would return
  // at once, and the empty state cuts off the old clip before the long pick-up begins.
  StopUse();
  if (AnimatorSyncContext* anim = Anim()) anim->PlayAnimation(kEmptyState);
  StartUse(User::UseID::LongPickUp);
}

}  // namespace cairn
