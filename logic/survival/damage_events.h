#pragma once
// The hit the player received, apart from the health module so that what wears on a hit (the
// armour) hears it without seeing the health module.

#include "core/events/event.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

struct PlayerDamageReceiveEvent {
  cairn::Damage Damage;
  bool IsBuff = false;
  CAIRN_EVENT(PlayerDamageReceiveEvent, "CommonModules");
};

}  // namespace cairn
