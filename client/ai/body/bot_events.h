#pragma once
// The events an enemy's body pushes for what shows its health: the selected enemy's status
// (BotDamageEvent, one per hit) and the target's stats (BotHealthChangedEvent, one per change).

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

class AimingTarget;

enum class BotType : int32_t { Neutral = 0, Aggressive = 1 };

struct BotHealthChangedEvent {
  cairn::AimingTarget* AimingTarget = nullptr;
  std::string MobId;
  float CurrentHP = 0;
  float MaxHP = 0;
  CAIRN_EVENT(BotHealthChangedEvent, "");
};

struct BotDamageEvent {
  cairn::AimingTarget* AimingTarget = nullptr;
  std::string MobId;
  float CurrentHP = 0;
  float MaxHP = 0;
  float Damage = 0;
  BotType TypeOfBot = BotType::Aggressive;
  CAIRN_EVENT(BotDamageEvent, "");
};

}  // namespace cairn
