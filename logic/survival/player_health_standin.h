#pragma once
// Stand-in for the player's health and damage modules until they join the game: what the
// survival modules ask of them. The stamina module reads the current health at session start
// (a dead player is refilled instead of regenerated); hunger and thirst deal their starvation
// hits through the damage module. The real modules implement this and are resolved under it.
// Until then the game registers no implementer: the player counts as alive and starvation hits
// land nowhere (their events are still pushed); tests register a fake.

#include <string>

namespace cairn::health_standin {

class IPlayerHealth {
 public:
  virtual ~IPlayerHealth() = default;
  // The player's current health; 0 or less is dead.
  virtual float GetHealth() const = 0;
  // A hit that ignores armour, with the damage-source key ("HUNGER", "THIRST").
  virtual void ProceedCrystalDamage(float damage, const std::string& damageSourceNameKey) = 0;
};

}  // namespace cairn::health_standin
