#pragma once
// Stand-ins for the two modules the player's health asks at a session start that are not built
// yet: the global-map travel module (where the player last travelled to) and the decoration
// abilities of the home (whether one regenerates health). Until they land the game registers no
// implementer, so no offline regeneration happens; tests register fakes.

#include <cstdint>

#include "logic/progression/hashed_ids.h"

namespace cairn::health_standin {

class ITravelDestination {
 public:
  virtual ~ITravelDestination() = default;
  // The id of the current or last travel destination.
  virtual LocationItemHashName GetToTravel() const = 0;
};

class IDecorAbilities {
 public:
  virtual ~IDecorAbilities() = default;
  // Rebuilds the home's decoration abilities.
  virtual void FullRegen() = 0;
  // Whether an active decoration ability has the effect type.
  virtual bool HasActiveEffect(int32_t effectType) const = 0;
};

}  // namespace cairn::health_standin
