#pragma once
// The allies an NPC summons: made from an add's template (or from the enemy definition's own
// templates), set up through their IAddMob, and kept until ReleaseAllies (they stay in the scene
// after it).
//
//   AlliesSpawner& spawner = npc.AddComponent<AlliesSpawner>();
//   BotController* ally = spawner.Spawn("crab", addTemplate, npc.GetTransform().Parent(), at);
//
// Main thread only.

#include <string>
#include <vector>

#include "client/ai/npc/ai_component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class BotController;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AlliesSpawner final : public engine::Behaviour, public IAIComponent {
 public:
  AlliesSpawner() = default;
  // A copy has summoned nobody.
  AlliesSpawner(const AlliesSpawner& original) : engine::Behaviour(original) {}

  // A copy of the add's template at position, unrotated, under parent, initialised with the id,
  // no experience and no spawn behaviour; its body is recorded and returned (none without a
  // template or a body).
  BotController* Spawn(const std::string& configId, const engine::GameObject* mobTemplate, engine::Transform* parent,
                       engine::Vector3 position);
  // One of the enemy definition's templates, picked by weight: a template that does not exist is
  // logged ("prefab <name> not exists"), and a copy without a body is destroyed; either gives
  // none. An unknown id throws the definitions' error.
  BotController* Spawn(const std::string& configId, engine::Transform* parent, engine::Vector3 position,
                       engine::Quaternion rotation);
  void ReleaseAllies() { _spawnedMobs.clear(); }
  // The allies made so far; a destroyed one reads null.
  const std::vector<engine::Ref<BotController>>& SpawnedMobs() const { return _spawnedMobs; }

 private:
  BotController* Adopt(engine::GameObject& made, const std::string& configId);

  std::vector<engine::Ref<BotController>> _spawnedMobs;
};

}  // namespace cairn
