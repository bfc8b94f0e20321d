#pragma once
// Where combat texts of a character rise from, and the two client events that ask for texts over
// enemies: a bot's damage intake pushes BotDamageReceiveEvent for every hit it takes, and a
// bot's temporary effects push BotTemporaryEffectAddEvent for an effect that took hold. The
// player's texts come from the logic's own events.

#include <string>

#include "core/events/event.h"
#include "engine/math/vector.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

// The reason of a text (CombatIndicateShower::DataType).
enum class CombatIndicateDataType : int32_t {
  PhysicalDamage = 0,
  ElementalDamage = 1,
  PierceDamage = 2,
  PoisonDamage = 3,
  BleedingDamage = 4,
  Heal = 5,
  Miss = 6,
  AddEffect = 7,
  EquipReplace = 8,
  EquipBroken = 9,
  Satiety = 10,
  Stamina = 11,
};

// Implemented by scene components (CombatIndicateShowerTarget), so a text's target can be held
// by a handle that empties when its object goes.
class ICombatIndicateTarget {
 public:
  virtual ~ICombatIndicateTarget() = default;
  virtual engine::Vector3 GetSpawnPosition(CombatIndicateDataType dataType) = 0;
  virtual engine::Vector3 GetCurrentForward() = 0;
};

struct BotDamageReceiveEvent {
  cairn::Damage Damage;
  ICombatIndicateTarget* Target = nullptr;
  bool WithSlice = false;
  CAIRN_EVENT(BotDamageReceiveEvent, "");
};

struct BotTemporaryEffectAddEvent {
  ICombatIndicateTarget* Target = nullptr;
  std::string EffectId;
  CAIRN_EVENT(BotTemporaryEffectAddEvent, "Core.Character.TemporaryEffects");
};

}  // namespace cairn
