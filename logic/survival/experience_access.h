#pragma once
// What the modules that read the player level or grant experience ask of the experience module
// (crafting, quests, travel, premium, statistics). ExperienceAccess answers both in the game;
// unit tests register fakes.

#include <cstdint>

namespace cairn {

class IExperienceModule {
 public:
  virtual ~IExperienceModule() = default;
  // The player's current level.
  virtual int32_t GetLvl() const = 0;
};

// Why experience was gained.
enum class XPReason : int32_t { Kill = 0, Quest = 1, Interaction = 2, Craft = 3 };

// Granting experience.
class IExperienceGain {
 public:
  virtual ~IExperienceGain() = default;
  virtual void AddExp(int32_t amount, XPReason reason) = 0;
};

}  // namespace cairn
