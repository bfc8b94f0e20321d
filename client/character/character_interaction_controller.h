#pragma once
// Carries out the player's uses of world objects: chopping, mining, picking up, a long pick-up,
// talking, kicking a door. The player controller chooses the object, walks to it and calls
// SetUsable and StartUse; this component puts the right tool into the hand for the job, drives
// the animator's use parameters ("IsUse", "UseID"), cancels the use when the player is hit,
// dies or changes weapon, decides at the end of each use cycle whether to go on, and puts the
// weapon that was in hand back afterwards. It tells the controller through OnStartUsing,
// OnStopUsing and OnEndUsing.
//
//   interaction.SetUsable(&tree);
//   interaction.StartUse(User::UseID::ChopAxe);   // the axe comes from the inventory
//   ...                                           // "Using" held: cycle after cycle
//   // released, or 3 or more away: OnEndUsing, the axe goes back to its slot
//
// The tool switch lives from StartUse to the restore in StopUse or at the end of the use; while
// it is in effect weapon changes (its own included) do not cancel the use. Every change of the
// equipment is a command through the facade; the tool records are read from the definitions.
//
// The character's use clips call ChopMineResource, PickUp and EndUsing by name
// (DeclareInteractionClipMethods). Main thread only.

#include <cstdint>
#include <functional>

#include "client/character/components/character_components.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class AnimatorSyncContext;
class Commands;
struct PlayerDamageReceiveEvent;
struct PlayerStatsDieEvent;
struct UnlockableObjectUnlock;
struct WeaponChangeEvent;
enum class ToolTypes : int32_t;
namespace engine {
class World;
}

// The use clips' methods, declared once per world.
void DeclareInteractionClipMethods(engine::World& world);

class CharacterInteractionController;

// The kind a start-of-use report names: the current usable target's, or, with none selected (a
// use an unlock started), the kind the controller started.
User::UseID StartedUseKind(const AimingTarget* currentUsableTarget, const CharacterInteractionController& interaction);

class CharacterInteractionController final : public engine::Behaviour {
 public:
  CharacterInteractionController();
  ~CharacterInteractionController() override;
  // The distance from the target below which a held "Using" goes on to the next cycle.
  static constexpr float kContinueUsingDistance = 3.0f;

  // The main animator's "InUseState", set while its using state machine runs.
  bool IsUsing();
  // Keeps the previous usable object when target is null or has none.
  void SetUsable(AimingTarget* target);
  // Nothing while the animator is already using.
  void StartUse(User::UseID usableType);
  // Cancels the running use and restores the weapon.
  void StopUse();
  void Using(bool isUse, User::UseID usableType);

  // ---- called by the use clips ----
  void ChopMineResource();
  void PickUp();
  void EndUsing() {}

  // The kind of the use started last: what a start report names when no usable target is
  // selected (a use started by an unlock has none).
  User::UseID StartedUseID() const { return _useID; }
  bool IsUse() const { return _isUse; }
  // A tool was put into the hand for the running use.
  bool SwitchedWeapon() const { return _switchWeaponBack; }

  // Raised on start, cancel and end; each does nothing until set.
  std::function<void()> OnStartUsing = [] {};
  std::function<void()> OnStopUsing = [] {};
  std::function<void()> OnEndUsing = [] {};

  // The end of a use cycle (the equipment's EndUsing, pushed when the main animator leaves its
  // using state machine).
  void HandleEndUsing();
  template <class EndUsingEvent>
  void OnEquipmentEndUsing(const EndUsingEvent&) {
    HandleEndUsing();
  }
  void OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e);
  void OnPlayerDie(const PlayerStatsDieEvent&);
  void OnWeaponChange(const WeaponChangeEvent&);
  void StartInteractWithResource(const UnlockableObjectUnlock&);

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool CanContinueUsing();
  void SwitchWeapon();
  void SwitchWeapon(ToolTypes type, int level);
  void SwitchWeaponBack();
  void RestoreAfterUse();
  Commands& Facade() const;
  AnimatorSyncContext* Anim();

  engine::Ref<User::IUsable> _currentUsable;
  engine::Ref<AnimatorSyncContext> _anim;
  bool _isUse = false;
  bool _switchWeaponBack = false;
  bool _switchInHands = false;
  bool _switchBackInEmptySlot = false;
  engine::Ref<AimingTarget> _currentAimingTarget;
  User::UseID _useID = User::UseID::ChopAxe;
  int _slotIndexInInventoryMainWeapon = -1;
  bool _subscribed = false;
  Lifetime _lifetime;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn
