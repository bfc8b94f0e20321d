#pragma once
// What the HUD's use/attack switch tells others: the target whose button is now in effect (the
// usable target while the use button shows, else the enemy target; none when there is none).

#include "core/events/event.h"

namespace cairn {

class AimingTarget;

struct UseAttackButtonStateSwitchEvent {
  UseAttackButtonStateSwitchEvent() = default;
  explicit UseAttackButtonStateSwitchEvent(cairn::AimingTarget* target) : AimingTarget(target) {}
  cairn::AimingTarget* AimingTarget = nullptr;
  CAIRN_EVENT(UseAttackButtonStateSwitchEvent, "SimpleUI");
};

}  // namespace cairn
