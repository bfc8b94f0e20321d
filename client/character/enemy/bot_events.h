#pragma once
// What an enemy body shares with the views over it: the client events it pushes when its
// health changes and when it takes a hit, its kind for colours, and the part a slicing blow
// cuts off.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

class AimingTarget;

enum class BotType : std::int32_t {
  Neutral = 0,
  Aggressive = 1,
};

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
  BotType TypeOfBot = BotType::Neutral;
  CAIRN_EVENT(BotDamageEvent, "");
};

// A part of an enemy's model that a slicing blow cuts off.
class IDismemberedElement {
 public:
  virtual ~IDismemberedElement() = default;
  virtual void Slice() = 0;
};

}  // namespace cairn
