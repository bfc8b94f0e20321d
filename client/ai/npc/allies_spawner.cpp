/*
 * Puts allied mobs into the world, either from a template the caller supplies or from a prefab
 * drawn from an enemy's config. Both ways end in Adopt, which initialises the new mob and records
 * its body in _spawnedMobs. Callers get the body, or null when no usable mob came out.
 */
#include "client/ai/npc/allies_spawner.h"

#include <stdexcept>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "core/random/shared_logic_random.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

// Init runs before the body is recorded, so a mob in the list already has its config. An object
// without a BotController is not recorded and gives null.
BotController* AlliesSpawner::Adopt(engine::GameObject& made, const std::string& configId) {
  if (auto* add = made.GetComponent<IAddMob>()) add->Init(configId, 0, nullptr);
  BotController* body = made.GetComponent<BotController>();
  if (body != nullptr) _spawnedMobs.emplace_back(body);
  return body;
}

BotController* AlliesSpawner::Spawn(const std::string& configId, const engine::GameObject* mobTemplate,
                                    engine::Transform* parent, engine::Vector3 position) {
  if (mobTemplate == nullptr) return nullptr;
  engine::GameObject& made = GetWorld().Instantiate(*mobTemplate, position, engine::Quaternion::Identity(), parent);
  return Adopt(made, configId);
}

BotController* AlliesSpawner::Spawn(const std::string& configId, engine::Transform* parent, engine::Vector3 position,
                                    engine::Quaternion rotation) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  // The definitions are reached through the core, so spawning by id is possible only after it has
  // been initialised.
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("AlliesSpawner: the game core is not ready");
  const EnemyConfig* config = core->GetDefinitions()->Get<EnemyConfig>(configId);
  // An unknown id throws, whereas a prefab that cannot be loaded is only logged and gives null, so
  // callers have to expect both outcomes.
  if (config == nullptr) throw DefinitionNotFoundError("the definition \"" + configId + "\" is no enemy");
  SharedLogicRandom random;  // seeded from the tick counter
  const Nullable<std::string> name = config->GetRandomPrefabName(random);
  const std::string templateName = name.has_value() ? *name : std::string();
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templateName);
  if (original == nullptr) {
    world.Log().LogError("prefab " + templateName + " not exists");
    return nullptr;
  }
  engine::GameObject& made = world.Instantiate(*original, position, rotation, parent);
  // Tested before Adopt, so an object without a body is never initialised, and removed at once so
  // it does not stay behind in the world.
  if (made.GetComponent<BotController>() == nullptr) {
    world.DestroyImmediate(made);
    return nullptr;
  }
  return Adopt(made, configId);
}

}  // namespace cairn
