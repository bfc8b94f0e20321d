#pragma once
// What an aiming target and the target scans read of the world objects on the same scene
// object: the island's mobs, bots, resources and chests implement these (their components come
// with the world objects; tests implement them with small components of their own). Each is
// looked up with GetComponent and held as a handle, so one that goes reads empty.

#include <string>

namespace cairn::engine {
class Transform;
}

namespace cairn {

// A mob of the island: something the player may fight.
class IMob {
 public:
  virtual ~IMob() = default;
  virtual bool IsDead() const = 0;
  virtual engine::Transform& Transform() const = 0;
  virtual std::string ConfigId() const = 0;
};

// The AI of a bot.
class IBot {
 public:
  virtual ~IBot() = default;
  // Attacks the player only once provoked.
  virtual bool IsNeutral() const = 0;
  // What the enemy's body tells its AI.
  virtual void SetStunState() = 0;
  virtual void SetDeadState(bool isDead) = 0;
  // The raw ids of the enemy's states variant and spawn behaviour (either may be empty).
  virtual void OverrideStates(const std::string& statesVariantId) = 0;
  virtual void OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) = 0;
};

// A resource of the island (a tree, a stone, a bush).
class IIslandResource {
 public:
  virtual ~IIslandResource() = default;
  // Gathered.
  virtual bool IsDead() const = 0;
};

// A chest of the island.
class IIslandChest {
 public:
  virtual ~IIslandChest() = default;
  // Opened before and now empty.
  virtual bool IsInteractedAndEmpty() const = 0;
  // Its interaction is usable and it was never opened, or it still holds something that fits
  // into the player's inventory.
  virtual bool CanAutoInteract() const = 0;
  // The next use takes all loot into the inventory instead of opening the storage window.
  virtual bool AutoInteraction() const = 0;
  virtual void SetAutoInteraction(bool value) = 0;
};

}  // namespace cairn
