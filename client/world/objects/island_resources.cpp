/*
 * Carries resources, collectables and chests from binding to their end. Bind keeps the ids and
 * component references, while GetState looks the state up anew, so an object follows what the
 * commands have changed. Init hangs callbacks on the ResourceInteraction; a use sends a command to
 * LocationObjectsModuleCmd, and resources and collectables then reread the state to die, hide or
 * change their look. The chest spreads this over time: OnUse opens the storage or takes everything
 * and raises flags, and Update acts on them once no storage window is shown.
 */
#include "client/world/objects/island_resources.h"

#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/object_visuals.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"

namespace cairn {
namespace {

// The record of that id as a T, none when the id names a record of another class; an id with no
// record at all throws, as every definition lookup does.
template <class T>
const T* DefinitionAs(engine::World& world, const std::string& id) {
  const Definitions* definitions = IslandObjectDefinitions(world);
  if (definitions == nullptr) throw std::logic_error("an island object is bound before the game core has definitions");
  return definitions->Get<T>(id);
}

}  // namespace

// ---- shared ----

engine::Vector3 IslandObjectBase::Position() const { return GetTransform().Position(); }

bool IslandObjectBase::IsAlive() const {
  const LocationObjectState* state = GetState();
  return state != nullptr && state->IsAlive;
}

void IslandObjectBase::Bind(int32_t objectId, const std::string& islandName, const std::string& locationId,
                            const std::string& configId) {
  _objectId = objectId;
  _islandName = islandName;
  _locationId = locationId;
  _configId = configId;
  // Looked up once, so the components must be on the root by now. An absent one leaves an empty
  // Ref, which is why the users of these members test Get().
  _aiming = GetComponent<AimingTarget>();
  _miniMapReceiver = GetComponent<MiniMapReceiver>();
  _interaction = GetComponent<ResourceInteraction>();
}

// Searches on each call and stores no pointer in the object, so a record changed or removed by a
// command shows at the next call.
const LocationObjectState* IslandObjectBase::GetState() const { return IslandObjectState(GetWorld(), _islandName, _objectId); }

void IslandObjectBase::ReportWrongDefinition(const char* kind) const {
  GetWorld().Log().LogError("the object " + std::to_string(_objectId) + " of the island " + _islandName + " names " +
                            _configId + ", which is no " + kind + ": it stays inert");
}

// ---- resource ----

void IslandResource::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                          const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  // This comes before the state is checked, since a resource that is already dead needs a
  // controller for SetDeadState. The raw interface pointer cannot tell whether its component still
  // exists, so _dieOwner holds the same object as a Ref to be tested first.
  if (auto* own = GetComponent<IIslandObjectDieController>()) {
    _dieController = own;
    _dieOwner = dynamic_cast<engine::Component*>(own);
  } else {
    auto& destroyer = GetGameObject().AddComponent<SimpleIslandObjectDestroyer>();
    _dieController = &destroyer;
    _dieOwner = &destroyer;
  }
  _location = DefinitionAs<Location>(GetWorld(), locationId);
  const LocationObjectState* state = GetState();
  if (state == nullptr || !state->IsAlive) {
    // A resource found dead at binding either goes altogether or dies with the immediate flag set;
    // deaths found in OnUse and RefreshState pass false instead.
    if (_location != nullptr && _location->DestroyResourcesOnReload) {
      GetWorld().Destroy(GetGameObject());
    } else {
      SetDeadState(true);
    }
    return;
  }
  _config = DefinitionAs<IslandPrefabs>(GetWorld(), configId);
  if (_config == nullptr) {
    ReportWrongDefinition("resource");
    return;
  }
  if (AimingTarget* aiming = _aiming.Get()) aiming->SetOverrideReachDistance(_config->Distance);
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    auto& visual = GetGameObject().AddComponent<ResourceVisualController>();
    _visual = &visual;
    _visualOwner = &visual;
    visual.Init(dynamic_cast<const LocationResourceObjectState*>(state));
    User::AddOnUse(*interaction, [self = engine::Ref<IslandResource>(this)] {
      if (IslandResource* resource = self.Get()) resource->OnUse();
    });
    if (auto* sound = GetComponent<UsableSoundController>()) sound->Setup(*interaction);
  }
  // Replaces the kind set by the template: a palm built with ChopAxe switches to PickUp if its
  // definition asks for no tool.
  if (AimingTarget* aiming = _aiming.Get(); aiming != nullptr && _config->ToolType == ToolTypes::None) {
    aiming->SetUseType(User::UseID::PickUp);
  }
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);
}

bool IslandResource::IsBrokenWallResource() const { return _config != nullptr && _config->Id == "ground_broken_wall"; }

// _isDead keeps OnUse from starting the death a second time. The controller is called last, and
// only while its component still exists.
void IslandResource::SetDeadState(bool immediately) {
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
  _isDead = true;
  if (_dieOwner.Get() != nullptr && _dieController != nullptr) _dieController->Die(immediately);
}

std::string IslandResource::CurrentWeaponId() const {
  Commands* commands = reach::Facade(GetWorld());
  const Weapon* weapon = commands != nullptr ? MemberOf<EquipmentModuleCmd>(*commands)->GetCurrentWeapon() : nullptr;
  return weapon != nullptr ? weapon->Id : std::string();
}

// Trace of a felling blow: the state is alive, the command uses up the resource, and RefreshState
// rereads the state, finds it dead and calls SetDeadState(false). The else branch serves a
// resource whose state died by other means: the first use starts the death and later ones do
// nothing. The _isSpecialUse sent here was decided by CheckLastUse after an earlier use.
void IslandResource::OnUse() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || _config == nullptr) return;
  const LocationObjectState* state = GetState();
  if (state != nullptr && state->IsAlive) {
    MemberOf<LocationObjectsModuleCmd>(*commands).ProcessIslandSpawnableInteraction(_islandName, _locationId, _objectId,
                                                                                    CurrentWeaponId(), _isSpecialUse);
    RefreshState();
  } else if (!_isDead) {
    SetDeadState(false);
  }
}

void IslandResource::RefreshState() {
  const LocationObjectState* state = GetState();
  if (state == nullptr || !state->IsAlive) {
    SetDeadState(false);
    return;
  }
  if (_visualOwner.Get() != nullptr && _visual != nullptr) _visual->UpdateState();
  CheckLastUse();
}

// Prepares the next use, not the one just done. The flag is reset first, so a finishing kick has
// to be rolled anew each time. RollFinishingKick gets the chance from the definition and whether
// the next blow, with the weapon now in hand, would be the last. Resources without a tool are left
// out.
void IslandResource::CheckLastUse() {
  _isSpecialUse = false;
  if (_config == nullptr || _config->ToolType == ToolTypes::None) return;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  const bool last = MemberOf<LocationObjectsModuleCmd>(*commands)->IsLastIslandPrefabInteraction(_islandName, _objectId,
                                                                                                 CurrentWeaponId());
  if (RollFinishingKick(GetWorld(), last, _config->SpecialFinishChance)) {
    _isSpecialUse = true;
    if (AimingTarget* aiming = _aiming.Get()) aiming->SetUseType(User::UseID::Kick);
  }
}

// ---- collectable ----

void CollectableResource::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                               const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    User::AddOnUse(*interaction, [self = engine::Ref<CollectableResource>(this)] {
      if (CollectableResource* collectable = self.Get()) collectable->ProcessUse();
    });
  }
  // Runs even without an interaction, so an object collected before starts out hidden. Unlike a
  // chest, a dead collectable is not destroyed.
  UpdateData();
}

// Works in both directions: a dead state hides the parts and switches off aiming, and a live one
// brings both back the next time this runs.
void CollectableResource::UpdateData() {
  const LocationObjectState* state = GetState();
  const bool alive = state != nullptr && state->IsAlive;
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetEnabled(alive);
    if (!alive) aiming->SetSelected(false);
  }
  for (const auto& part : _toDisable) {
    if (engine::GameObject* o = part.Get()) o->SetActive(alive);
  }
}

void CollectableResource::ProcessUse() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  MemberOf<LocationObjectsModuleCmd>(*commands).ProcessIslandSpawnableInteraction(_islandName, _locationId, _objectId,
                                                                                  "", false);
  UpdateData();
}

// ---- chest ----

IslandChest::IslandChest(const IslandChest& original)
    : IslandObjectBase(original), Id(original.Id), OverrideStorageIcon(original.OverrideStorageIcon) {}
// Defined where UnlockableObjectBehaviour is complete, as std::unique_ptr needs for deleting it.
// The copy constructor above does not carry that pointer over, so a copied chest gets its own
// through Init.
IslandChest::~IslandChest() = default;

void IslandChest::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                       const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  const LocationObjectState* state = GetState();
  if (state != nullptr) Id = state->ConfigID.value_or("");
  if (state == nullptr || !state->IsAlive) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  _config = DefinitionAs<IslandChests>(GetWorld(), configId);
  if (_config == nullptr) {
    ReportWrongDefinition("chest");
    return;
  }
  // Makes Update test a single-use chest right after binding, so one emptied earlier goes inactive
  // without another use.
  _needCheckDeactivation = _config->IsSingleUse;
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    const engine::Ref<IslandChest> self(this);
    User::AddOnUse(*interaction, [self] {
      if (IslandChest* chest = self.Get()) chest->OnUse();
    });
    User::AddOnStartUse(*interaction, [self](float duration) {
      if (IslandChest* chest = self.Get()) chest->OnStartUse(duration);
    });
    interaction->AddOnFailUse([self] {
      if (IslandChest* chest = self.Get()) chest->OnFailUse();
    });
    // A try brings the interaction's can-use flag in line with the lock, so a chest unlocked since
    // Init is noticed.
    interaction->AddOnTryUse([self] {
      if (IslandChest* chest = self.Get()) chest->RefreshState();
    });
    if (auto* sound = GetComponent<UsableSoundController>()) sound->Setup(*interaction);
  }
  RefreshMiniMapIcon();
  ConfigureInteraction();
}

void IslandChest::ConfigureInteraction() {
  const LocationObjectState* state = GetState();
  if (state == nullptr || _config == nullptr) return;
  const std::string icon = _config->InteractionIcon.value_or("");
  const auto* lockable = dynamic_cast<const IUnlockableObjectState*>(state);
  std::string shown = icon;
  // A chest shows as locked when its state can be unlocked, its definition asks for a key and it
  // is not open yet. The behaviour receives the ordinary icon, while the aiming target shows
  // InteractionIconIfLocked.
  if (lockable != nullptr && _config->UnlockType == UnlockObjectType::NeedKey && !lockable->GetIsOpen()) {
    _unlockableObjectBehaviour = std::make_unique<UnlockableObjectBehaviour>(*this, _aiming.Get(), _objectId, _islandName, icon);
    shown = InteractionIconIfLocked;
  }
  BuildHelper::TryConfigureAsInteractable(GetTransform(), _config->Id, state->AlreadyInteracted);
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), _config->Id);
  if (AimingTarget* aiming = _aiming.Get()) aiming->SetOverrideInteractionSpriteName(shown);
}

void IslandChest::RefreshState() {
  const auto* lockable = dynamic_cast<const IUnlockableObjectState*>(GetState());
  if (lockable == nullptr) return;
  if (ResourceInteraction* interaction = _interaction.Get()) interaction->SetCanUse(lockable->GetIsOpen());
}

void IslandChest::OnStartUse(float) {
  Commands* commands = reach::Facade(GetWorld());
  const LocationObjectState* state = GetState();
  if (commands == nullptr || state == nullptr) return;
  MemberOf<LocationObjectsModuleCmd>(*commands).ProcessStartBoxInteraction(_islandName, state->Id);
}

void IslandChest::OnUse() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || _config == nullptr || GetState() == nullptr) return;
  MemberOf<LocationObjectsModuleCmd>(*commands).ProcessBoxInteraction(_islandName, _locationId, GetState()->Id);
  if (ResourceInteraction* interaction = _interaction.Get()) interaction->SetProceedTimer(0.0f);
  auto& windows = ui::UiWindowsManager::Instance(GetWorld());
  // With another window above the HUD the use ends here: the box interaction has been sent, but
  // nothing is taken or shown and neither flag is raised.
  if (!windows.IsLastActiveSibling<ui::HUDView>()) return;
  const LocationObjectState* state = GetState();
  if (_autoInteraction) {
    TryTakeAll();
    // Holds for one use; the next one asks for the window unless the flag is set again.
    _autoInteraction = false;
  } else {
    // Without the storage window (its screens not built yet) the ask is logged and the chest
    // goes on as it would once the window opened.
    if (auto* storage = ui::WindowByKey<OtherStorageUI>(GetWorld(), ui::window_keys::kOtherStorageUI, "a chest's use"))
      storage->ShowForStorage(state->InventoryId, _config, _startItems, OverrideStorageIcon);
  }
  // Both checks are left to Update, since the contents can still change while the storage window
  // is open. After an automatic take this method opens no window, so the next Update can do them.
  _needRefreshMiniMapIcon = true;
  _needCheckDeactivation = _config->IsSingleUse;
}

void IslandChest::TryTakeAll() {
  Commands* commands = reach::Facade(GetWorld());
  const LocationObjectState* state = GetState();
  if (commands == nullptr || state == nullptr) return;
  // Copied out before the command, so the event names the storage without reading the state
  // afterwards. The event does not depend on how much was taken.
  const int32_t storage = state->InventoryId;
  MemberOf<StoragesModuleCmd>(*commands).TakeAllFromToPlayerInventory(storage);
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(OnTakeAllLootFromOtherStorage{storage});
}

// The behaviour exists if ConfigureInteraction found the chest locked; otherwise a failed use
// shows nothing.
void IslandChest::OnFailUse() {
  if (_unlockableObjectBehaviour) _unlockableObjectBehaviour->ShowUnlockUI();
}

void IslandChest::Unlock() {
  if (_unlockableObjectBehaviour) _unlockableObjectBehaviour->Unlock();
}

// Each flag is cleared after one pass, so the storage is not queried every frame. A single-use
// chest left half full is checked when the window closes, stays active, and is checked again after
// the next completed OnUse; once empty it goes inactive.
void IslandChest::Update() {
  if (_config == nullptr) return;
  const bool storageShown = ui::UiWindowsManager::Instance(GetWorld()).IsActive<OtherStorageUI>();
  if (_needRefreshMiniMapIcon && !storageShown) {
    RefreshMiniMapIcon();
    _needRefreshMiniMapIcon = false;
  }
  if (_needCheckDeactivation && !storageShown) {
    if (IsInteractedAndEmpty()) SetInactiveState();
    _needCheckDeactivation = false;
  }
}

void IslandChest::RefreshMiniMapIcon() {
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->OverrideSprite(GetMiniMapIcon());
}

// The contents matter once the chest has been used: an unopened one shows kMiniMapIcon even if its
// storage is empty.
std::string IslandChest::GetMiniMapIcon() const {
  if (!IsInteracted()) return kMiniMapIcon;
  return IsEmpty() ? kMiniMapIconOpenEmpty : kMiniMapIconOpenFull;
}

// The chest stays in the world, but it can no longer be aimed at and leaves the minimap.
void IslandChest::SetInactiveState() {
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetSelected(false);
    aiming->Disable();
  }
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
}

bool IslandChest::IsInteracted() const {
  const LocationObjectState* state = GetState();
  return state != nullptr && state->AlreadyInteracted;
}

int32_t IslandChest::GetInventoryId() const {
  const LocationObjectState* state = GetState();
  return state != nullptr ? state->InventoryId : -1;
}

// Without commands a chest counts as empty, so CanAutoInteract refuses one that was already
// opened.
bool IslandChest::IsEmpty() const {
  Commands* commands = reach::Facade(GetWorld());
  return commands == nullptr || MemberOf<StoragesModuleCmd>(*commands)->IsStorageEmpty(GetInventoryId());
}

// An unopened chest is accepted without a look at its contents. An opened one must hold something
// the player's inventory can take: with items left but none that can be moved, the answer is
// false.
bool IslandChest::CanAutoInteract() const {
  const ResourceInteraction* interaction = _interaction.Get();
  if (interaction != nullptr && !interaction->CanUse()) return false;
  if (!IsInteracted()) return true;
  if (IsEmpty()) return false;
  Commands* commands = reach::Facade(GetWorld());
  return commands != nullptr &&
         MemberOf<StoragesModuleCmd>(*commands)->CanTakeSomethingFromToPlayerInventory(GetInventoryId());
}

// The result is a reference, so with no list to refer to before binding this throws instead of
// returning an empty one.
const std::vector<DropModule::DropResult>& IslandChest::GetPossibleDrop() const {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || _config == nullptr) throw std::logic_error("the chest's drops are read before it is bound");
  return MemberOf<DropModuleCmd>(*commands)->GetAllPossibleDrop(_config->DropTableID);
}

}  // namespace cairn
