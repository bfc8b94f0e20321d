#pragma once
// What the crafting modules need of the experience module: the player level and granting
// experience. The experience module answers both through ExperienceAccess; crafting's tests
// register a fake.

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

// Granting experience.
class IExperienceGain {
 public:
  virtual ~IExperienceGain() = default;
  virtual void AddExp(int32_t amount, XPReason reason) = 0;
};

}  // namespace cairn::experience_standin
