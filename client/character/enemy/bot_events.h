#pragma once
// What an enemy body tells the views over it: the client events it pushes when its health
// changes and when it takes a hit, its kind for colours, and its damage notification, raised
// with the total of every hit taken while alive after its health has been lowered.

#include <cstdint>
#include <functional>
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

// Listeners chain: read the notification, set one that calls it and then your own.
class IDamageReceiver {
 public:
  virtual ~IDamageReceiver() = default;
  virtual std::function<void(float)> OnReceiveDamage() const = 0;
  virtual void SetOnReceiveDamage(std::function<void(float)> onReceiveDamage) = 0;
};

}  // namespace cairn
