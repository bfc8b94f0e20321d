#pragma once
// What an NPC's AI reaches of the world object that placed it (the island's mobs and adds, their
// groups and patrols): small interfaces, implemented by the island population's objects.

#include <string>

namespace cairn {

// A patrol route of a mob; the patrol data processor reads it.
class IMobPatrolProcessor;

// A mob's membership of its group.
class IGroupedMob {
 public:
  virtual ~IGroupedMob() = default;
  // The group has asked this mob to become aggressive.
  virtual bool NeedAggression() const = 0;
  // Stores the flag as the need and tells the group.
  virtual void SetAggressionState(bool state) = 0;
  // Clears the need without telling anyone.
  virtual void ResetAggressionNeed() = 0;
};

// On a mob's template: its group membership and patrol, either may be none.
class IMobDataHandler {
 public:
  virtual ~IMobDataHandler() = default;
  virtual IGroupedMob* GroupedMob() const = 0;
  virtual IMobPatrolProcessor* Patrol() const = 0;
};

// An additional mob (a summoned add): Init sets up its body with the definition id and registers
// it among the scene's live adds.
class IAddMob {
 public:
  virtual ~IAddMob() = default;
  // overrideSpawnBehaviourId: none for the definition's own.
  virtual void Init(const std::string& configId, int exp, const std::string* overrideSpawnBehaviourId) = 0;
};

}  // namespace cairn
