#pragma once
// Stand-in for the experience module until it is built: the player level that the stat
// defaults are looked up by. The name follows the module's own (GetLvl), so the stat modules
// switch to it by dropping the namespace. Until then the game registers no experience module
// and the stat defaults take a new game's level, 1; tests register a fake.

#include <cstdint>

namespace cairn::experience_standin {

class IExperienceModule {
 public:
  virtual ~IExperienceModule() = default;
  // The player's current level.
  virtual int32_t GetLvl() const = 0;
};

}  // namespace cairn::experience_standin

namespace cairn::experience_standin {

// Why experience was gained.
enum class XPReason : int32_t { Kill = 0, Quest = 1, Interaction = 2, Craft = 3 };

// What the crafting modules need of the experience module: granting experience.
class IExperienceGain {
 public:
  virtual ~IExperienceGain() = default;
  virtual void AddExp(int32_t amount, XPReason reason) = 0;
};

}  // namespace cairn::experience_standin
