#pragma once
// What the buff caster needs of a character's buff holder (the player's and each bot's), found
// among the components of the enemy target's object.

#include <string>

namespace cairn {

class ITemporaryEffectHandler {
 public:
  virtual ~ITemporaryEffectHandler() = default;
  // Gives the character the buff with this id.
  virtual void AddEffect(const std::string& id) = 0;
};

}  // namespace cairn
