/*
 * Keeps the weapon models in step with game events. OnEnable subscribes to the event bus, and the
 * handlers either call Rebuild, which replaces the models and hands the left one's parts to the
 * mesh combiner and the attacker, or change visibility through SetWeaponActive. A crossbow's
 * return goes through a delayed routine, of which at most one is kept pending. _weapon is a
 * borrowed pointer that only Rebuild refreshes, and the crossbow checks rely on it.
 */
#include "client/character/combat/weapon_in_hand.h"

#include <stdexcept>
#include <string>

#include "client/character/combat/character_attacker.h"
#include "client/character/combat/scene_weapons.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/use_events.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/items/item_types.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {
namespace {

using Items = ui::GameItemExtensions;

}  // namespace

// Either component may be absent; the code that uses them tests the references first.
void WeaponInHand::Awake() {
  _characterAttacker = GetComponent<CharacterAttacker>();
  _skinnedMeshCombiner = GetComponent<engine::SkinnedMeshCombiner>();
}

void WeaponInHand::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // Without a game core or its events nothing is subscribed, and the next try comes only when the
  // component is enabled again.
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnStartUse>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnStopUse>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnEndUse>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnStartLongUse>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnEndLongUse>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnWeaponChange>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnSwitchWeaponSlot>(this));
  events.SubscribeTo(BindEventHandler<&WeaponInHand::OnTransportChange>(this));
  _subscribed = true;
  // Catches up with weapon changes made while this was disabled. Rebuild reads the shared logic,
  // so before the core is initialized the models wait for the first weapon event.
  if (core->IsInitialized()) Rebuild();
}

void WeaponInHand::OnDisable() {
  if (!_subscribed) return;
  // Cleared before the core is looked up, so the flag is right even when the core went away first.
  // The list below has to mirror the one in OnEnable: an event added there needs its line here.
  _subscribed = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnStartUse>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnStopUse>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnEndUse>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnStartLongUse>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnEndLongUse>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnWeaponChange>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnSwitchWeaponSlot>(this));
  events.UnSubscribeTo(BindEventHandler<&WeaponInHand::OnTransportChange>(this));
}

void WeaponInHand::OnDestroy() {
  // The pending routine captures this and would touch the models after its wait, so it must not
  // outlive the component.
  _showLater.Stop();
  SetWeaponActive(true);
}

// ---- showing and hiding ----

void WeaponInHand::SetWeaponActive(bool value) {
  // _ignoreHidingWeapon turns a request to hide into one to show: with it set,
  // SetWeaponActive(false) activates the models.
  const bool active = value || _ignoreHidingWeapon;
  if (engine::GameObject* left = _weaponViewLeft.Get()) left->SetActive(active);
  if (engine::GameObject* right = _weaponViewRight.Get()) right->SetActive(active);
}

bool WeaponInHand::IsCrossbowInHand() const { return _weapon != nullptr && ItemTypeExt::IsCrossbow(_weapon->ItemType); }

bool WeaponInHand::IsOnMotorcycle() const {
  GameCore* core = GameCore::Instance(GetWorld());
  // Before the core is initialized the player counts as not riding, which leaves the weapon
  // visible.
  return core != nullptr && core->IsInitialized() &&
         MemberOf<MotorcycleModuleCmd>(core->SharedLogicCommands())->IsPlayerOnMotorcycle();
}

void WeaponInHand::OnStartUse(const StartUseEvent& e) {
  if (IsCrossbowInHand() && e.UseId != User::UseID::Dialogue) SetWeaponActive(false);
}

void WeaponInHand::OnEndLongUse(const EndLongUseEvent&) {
  // A long use hides every kind of weapon, so every kind has to be brought back here: a crossbow
  // after its delay, the others at once, and neither while riding.
  if (IsCrossbowInHand()) {
    ShowCrossbowLater();
  } else {
    SetWeaponActive(!IsOnMotorcycle());
  }
}

// Takes the new state from the event and does not ask the motorcycle module.
void WeaponInHand::OnTransportChange(const CharacterChangeTransportStateEvent& e) { SetWeaponActive(!e.OnTransport); }

void WeaponInHand::ShowCrossbowLater() {
  if (!IsCrossbowInHand() || !IsActiveAndEnabled()) return;
  // Both the stop and the end of a use lead here, and the later one restarts the wait: a stop at 0
  // s and an end at 0.05 s show the crossbow at about 0.175 s.
  _showLater.Stop();
  _showLater = StartRoutine([this](async::CancellationToken stop) { return ShowCrossbowRoutine(stop); });
}

async::Task<void> WeaponInHand::ShowCrossbowRoutine(async::CancellationToken stop) {
  // The wait is made before it is awaited: no temporary with a handle lives in the await.
  async::Task<void> wait = WaitSeconds(kCrossbowReturnAfterUsingDelay, stop);
  co_await wait;
  // Riding is checked after the wait, so mounting the motorcycle during the delay keeps the
  // crossbow hidden.
  SetWeaponActive(!IsOnMotorcycle());
}

// ---- models ----

engine::GameObject* WeaponInHand::Create(engine::GameObject* model, engine::Transform* parent, const Weapon& weapon) {
  // An item without a model gives null, which leaves that hand empty and is no error.
  if (model == nullptr) return nullptr;
  engine::GameObject& made = GetWorld().Instantiate(*model, parent);
  if (auto* preset = made.GetComponentInChildren<WeaponVisualPresetSetter>(true)) preset->SetPreset(weapon.VisualPreset);
  return &made;
}

void WeaponInHand::Rebuild() {
  if (engine::GameObject* left = _weaponViewLeft.Get()) {
    engine::SkinnedMeshCombiner* combiner = _skinnedMeshCombiner.Get();
    if (engine::SkinnedMeshRenderer* renderer = _currentSkinnedMeshRenderer.Get(); renderer != nullptr && combiner) {
      // The renderer must leave the combiner's ignore list while it still exists, hence before its
      // model is destroyed.
      combiner->RemoveFromIgnore(*renderer);
    }
    GetWorld().Destroy(*left);
  }
  if (engine::GameObject* right = _weaponViewRight.Get()) GetWorld().Destroy(*right);
  // Emptied at once, so the code below and the model getters never see the old models, even if no
  // new one is made.
  _weaponViewLeft.Reset();
  _weaponViewRight.Reset();
  _currentSkinnedMeshRenderer.Reset();

  // The core is used without a null test: OnEnable checks it before calling, and the other calls
  // come from events of its bus.
  Commands& commands = GameCore::Instance(GetWorld())->SharedLogicCommands();
  _weapon = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeapon();
  // With no weapon or a bare hand no model is made, but the end of the method still runs and takes
  // the old AnimatedWeapon away from the attacker.
  if (_weapon != nullptr && !ItemTypeExt::IsHand(_weapon->ItemType)) {
    const Weapon& weapon = *_weapon;
    engine::World& world = GetWorld();
    const auto leftUnderLeft = [&] {
      _weaponViewLeft = Create(Items::LoadLeftHandPrefab(world, weapon), _weaponLeftHand.Get(), weapon);
    };
    const auto rightUnderRight = [&] {
      _weaponViewRight = Create(Items::LoadRightHandPrefab(world, weapon), _weaponRightHand.Get(), weapon);
    };
    switch (weapon.ItemType) {
      case ItemType::Bow:
      case ItemType::Slingshot:
      case ItemType::WindPipe:
        leftUnderLeft();
        break;
      case ItemType::OnehandedCrossbow:
      case ItemType::TwohandedCrossbow:
        // Stored as the right view, so the steps for the left model below pass it by: it is not
        // put on the ignore list and gives the attacker no AnimatedWeapon.
        _weaponViewRight = Create(Items::LoadLeftHandPrefab(world, weapon), _weaponRightHand.Get(), weapon);
        break;
      case ItemType::DualCrossbow:
        rightUnderRight();
        leftUnderLeft();
        break;
      case ItemType::OnehandedDistance:
      case ItemType::TwohandedDistance:
      case ItemType::DualDistance:
        leftUnderLeft();  // only when the model exists
        break;
      default:
        // Item types without a case of their own are placed by how they are equipped, so the same
        // type can get one model or two.
        switch (MemberOf<EquipmentModuleCmd>(commands)->GetCurrentEquippedWeaponMode()) {
          case EquippedWeaponMode::Unarmed:
            break;
          case EquippedWeaponMode::TwoHadned:
            _weaponViewRight = Create(Items::LoadPrefab(world, weapon), _twoHandedWeaponTransform.Get(), weapon);
            break;
          case EquippedWeaponMode::Dual:
            rightUnderRight();
            leftUnderLeft();
            break;
          case EquippedWeaponMode::OneHanded:
            rightUnderRight();
            break;
          default:
            throw std::out_of_range("no weapon models for the equipped weapon mode " +
                                    std::to_string(static_cast<int>(
                                        MemberOf<EquipmentModuleCmd>(commands)->GetCurrentEquippedWeaponMode())));
        }
    }
    // New models must take on the riding state themselves, since the transport event may have come
    // before they were made.
    SetWeaponActive(!IsOnMotorcycle());
  }

  engine::GameObject* left = _weaponViewLeft.Get();
  if (left != nullptr) {
    // Remembered so that the next Rebuild can take this same renderer off the ignore list.
    _currentSkinnedMeshRenderer = left->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    engine::SkinnedMeshRenderer* renderer = _currentSkinnedMeshRenderer.Get();
    if (renderer != nullptr && _skinnedMeshCombiner) _skinnedMeshCombiner->AddToIgnore(*renderer);
  }
  AnimatedWeapon* animated = left != nullptr ? left->GetComponent<AnimatedWeapon>() : nullptr;
  // Called with null too, or the attacker would keep a pointer into a destroyed model. Without an
  // attacker the animated part is switched off, as nothing would drive it.
  if (CharacterAttacker* attacker = _characterAttacker.Get()) attacker->SetAnimatedWeapon(animated);
  if (animated != nullptr) animated->SetEnabled(_characterAttacker.Get() != nullptr);
}

}  // namespace cairn
