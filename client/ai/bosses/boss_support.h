#pragma once
// What the bosses share: the player as every boss of a world reads it, and the way a boss
// refuses a state list it cannot run.
//
// The player is the world's "Player"-tagged object, one handle for every boss; once that object
// is gone the handle reads empty and the next read looks for it again (a new player body).
//
//   engine::Transform* chest = BossPlayerChest(world);   // none without a player
//   if (std::string missing = MissingBossStates(listed, {Attack, Dead}, Name); !missing.empty()) ...
//
// Main thread only.

#include <initializer_list>
#include <string>
#include <vector>

namespace cairn {

class BotStatesVariant;
class IDamageable;
class InGameEventManager;
class MobSpawnBehaviorVariants;
namespace engine {
class Transform;
class World;
}  // namespace engine

engine::Transform* BossPlayerChest(engine::World& world);
// The player's damage receiver, on the chest's object or above it; none without a player.
IDamageable* BossPlayerDamageable(engine::World& world);

// The records of a boss's states variant and spawn behaviour; none, with the error logged, for an
// id the definitions lack or before they are loaded.
const BotStatesVariant* FindBossStatesVariant(engine::World& world, const std::string& id);
const MobSpawnBehaviorVariants* FindBossSpawnBehaviour(engine::World& world, const std::string& id);

// "it lists no Dead state" (or "no Attack or Dead state") for the needed states the list lacks;
// empty when it lists them all.
template <class State, class NameOf>
std::string MissingBossStates(const std::vector<State>& listed, std::initializer_list<State> needed, NameOf nameOf) {
  std::vector<std::string> missing;
  for (State state : needed) {
    bool found = false;
    for (State s : listed) found = found || s == state;
    if (!found) missing.push_back(nameOf(state));
  }
  if (missing.empty()) return {};
  std::string text = "it lists no ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) text += i + 1 == missing.size() ? " or " : ", ";
    text += missing[i];
  }
  return text + (missing.size() == 1 ? " state" : " states");
}

// The error of a boss that cannot start: names the enemy, its states variant and spawn behaviour.
std::string BossRefusalMessage(const std::string& bossName, const std::string& configId, const std::string& statesVariantId,
                               const std::string& spawnBehaviourId, const std::string& reason);

}  // namespace cairn
