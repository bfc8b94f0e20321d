#pragma once
// An enemy's side of the damage calculation as its definition gives it, before any temporary
// effect: the enemy body starts from it, and the headless session's fights use it as it stands.

#include "logic/survival/armor_info.h"

namespace cairn {

class EnemyConfig;

ArmorInfo EnemyArmor(const EnemyConfig& enemy);

}  // namespace cairn
