#pragma once
// What the survival modules ask of the player's health: the stamina module reads the current
// health at session start (a dead player is refilled instead of regenerated); hunger and thirst
// deal their starvation hits through it. PlayerHealthAccess answers it in the game.

#include <string>

namespace cairn {

class IPlayerHealth {
 public:
  virtual ~IPlayerHealth() = default;
  // The player's current health; 0 or less is dead.
  virtual float GetHealth() const = 0;
  // A hit that ignores armour, with the damage-source key ("HUNGER", "THIRST").
  virtual void ProceedCrystalDamage(float damage, const std::string& damageSourceNameKey) = 0;
};

}  // namespace cairn
