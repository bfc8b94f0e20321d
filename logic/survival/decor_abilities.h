#pragma once
// What the player's health asks at a session start of the home's decorations: rebuild their
// abilities, and whether one regenerates health. DecorAbilitiesModule answers it in the game.

#include <cstdint>

namespace cairn {

class IDecorAbilities {
 public:
  virtual ~IDecorAbilities() = default;
  // Rebuilds the home's decoration abilities.
  virtual void FullRegen() = 0;
  // Whether an active decoration ability has the effect type.
  virtual bool HasActiveEffect(int32_t effectType) const = 0;
};

}  // namespace cairn
