#pragma once
// The HUD's attack button gives way to the use button while something usable is aimed at. The
// switch listens to the player controller's two targets for the life of its object, and each
// time the target in effect changes it reports it (UseAttackButtonStateSwitchEvent) and follows
// that target's icon changes onto the use button.
//
//   actions.AddComponent<UseAttackButtonSwitcher>() after the two buttons, the use button's
//   InteractionButton among its children; then set _useButton and _attackButton.

#include <string>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class AimingTarget;
struct SetCurrentEnemyAimingTarget;
struct SetCurrentUseAimingTarget;
namespace engine {
class GameObject;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class InteractionButton;

class UseAttackButtonSwitcher final : public engine::Behaviour {
 public:
  UseAttackButtonSwitcher() = default;
  // A copy follows no target yet: it hooks its own listener when it first resolves.
  UseAttackButtonSwitcher(const UseAttackButtonSwitcher& original);

  engine::Ref<engine::GameObject> _useButton;
  engine::Ref<engine::GameObject> _attackButton;

  // The target in effect, or none.
  AimingTarget* CurrentTarget() const;

  void OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e);
  void OnSetCurrentUseAimingTarget(const SetCurrentUseAimingTarget& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Resolve();
  void Hook(AimingTarget* target);
  void Unhook();
  void OnUpdateIcon(const std::string& name);

  engine::Ref<AimingTarget> _useTarget;
  engine::Ref<AimingTarget> _enemyTarget;
  engine::Ref<AimingTarget> _currentTarget;
  engine::Ref<InteractionButton> _interactionButton;
  engine::UiEvent<const std::string&>::Id iconListener_ = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
