/*
 * Chooses between two remembered targets, one usable and one enemy, and keeps the HUD's two
 * buttons and one icon listener in step with the choice. Both event handlers only store their
 * target and call Resolve, which sets the buttons and, if the target in effect has changed, moves
 * the listener and pushes the switch event. A usable target wins over an enemy. Following starts
 * in Start and ends in OnDestroy, which also drops the listener.
 */
#include "client/ui/hud/use_attack_button_switcher.h"

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/events/player_controller_events.h"
#include "client/events/use_attack_events.h"
#include "client/ui/hud/hud_buttons.h"
#include "client/ui/hud/hud_facade.h"
#include "engine/scene/game_object.h"

namespace cairn::ui {

// The targets and the listener id keep their defaults, since a copied id would name a listener
// that the original added.
UseAttackButtonSwitcher::UseAttackButtonSwitcher(const UseAttackButtonSwitcher& original)
    : engine::Behaviour(original),
      _useButton(original._useButton),
      _attackButton(original._attackButton),
      _interactionButton(original._interactionButton) {}

AimingTarget* UseAttackButtonSwitcher::CurrentTarget() const { return _currentTarget.Get(); }

void UseAttackButtonSwitcher::Awake() {
  // The use button is hidden most of the time, so it is looked for among inactive children too.
  _interactionButton = GetComponentInChildren<InteractionButton>(true);
}

void UseAttackButtonSwitcher::Start() {
  hud::Follow<&UseAttackButtonSwitcher::OnSetCurrentEnemyAimingTarget>(*this, true);
  hud::Follow<&UseAttackButtonSwitcher::OnSetCurrentUseAimingTarget>(*this, true);
  if (engine::GameObject* use = _useButton.Get()) use->SetActive(false);
  if (engine::GameObject* attack = _attackButton.Get()) attack->SetActive(true);
}

void UseAttackButtonSwitcher::OnDestroy() {
  hud::Follow<&UseAttackButtonSwitcher::OnSetCurrentEnemyAimingTarget>(*this, false);
  hud::Follow<&UseAttackButtonSwitcher::OnSetCurrentUseAimingTarget>(*this, false);
  Unhook();
}

void UseAttackButtonSwitcher::OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e) {
  // Stored even while a usable target is in effect: with enemy A and usable B the result is B, and
  // once B is cleared Resolve falls back to A.
  _enemyTarget = e.AimingTarget;
  Resolve();
}

void UseAttackButtonSwitcher::OnSetCurrentUseAimingTarget(const SetCurrentUseAimingTarget& e) {
  _useTarget = e.AimingTarget;
  Resolve();
}

void UseAttackButtonSwitcher::Resolve() {
  const bool attack = _useTarget.Get() == nullptr;
  if (engine::GameObject* button = _attackButton.Get()) button->SetActive(attack);
  if (engine::GameObject* button = _useButton.Get()) button->SetActive(!attack);
  AimingTarget* target = attack ? _enemyTarget.Get() : _useTarget.Get();
  // The buttons are set before this return because equal targets can still need a switch: when the
  // usable target is destroyed and there is no enemy, both sides are null.
  if (target == _currentTarget.Get()) return;
  // Unhook must come first: it removes through _currentTarget and iconListener_, which Hook
  // overwrites.
  Unhook();
  Hook(target);
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->PushEvent(UseAttackButtonStateSwitchEvent(target));
  }
}

void UseAttackButtonSwitcher::Hook(AimingTarget* target) {
  _currentTarget = target;
  if (target == nullptr) return;
  // self is tested before any member is read, so a listener that outlives this component never
  // touches it.
  iconListener_ = target->OnUpdateIcon.AddListener(
      [this, self = engine::Ref<UseAttackButtonSwitcher>(this), from = engine::Ref<AimingTarget>(target)](
          const std::string& name) {
        // A copied target copies its listeners; only the target in effect counts.
        if (self.Get() != nullptr && from.Get() == _currentTarget.Get()) OnUpdateIcon(name);
      });
}

void UseAttackButtonSwitcher::Unhook() {
  // A target destroyed since takes its listeners with it.
  if (AimingTarget* old = _currentTarget.Get()) old->OnUpdateIcon.RemoveListener(iconListener_);
  // Clearing both makes a second Unhook do nothing.
  _currentTarget = nullptr;
  iconListener_ = 0;
}

// The name is ignored; the sprite is read from the target itself.
void UseAttackButtonSwitcher::OnUpdateIcon(const std::string&) {
  AimingTarget* target = _currentTarget.Get();
  InteractionButton* button = _interactionButton.Get();
  if (target != nullptr && button != nullptr) button->UpdateInteractionSprite(target->GetInteractionSprite());
}

}  // namespace cairn::ui
