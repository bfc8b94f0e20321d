/*
 * Carries out the summoning, teleport and effect steps of an NPC's special attacks through the
 * AlliesSpawner among its components. SpawnAllies creates the bodies switched off, and the later
 * steps work on the list the spawner keeps, so they find no ally until something has been spawned.
 * Placing comes before showing, so that the player does not see the allies at their spawn point.
 * Effects are not played here but pushed as events to the game core.
 */
#include "client/ai/npc/special_states.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/allies_spawner.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/effects/effects_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/async/task.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

using EffectType = EffectsController::EffectType;

// Without a core or its game events the effect is dropped, not queued for later.
void PushEffect(engine::World& world, EffectType type, engine::Vector3 at) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(EffectsController::SpawnEffectEvent(type, at));
}

// References that yield null are skipped, so the list can be shorter than the number summoned. The
// pointers are raw and meant for use at once, not for keeping.
std::vector<engine::GameObject*> Allies(const AlliesSpawner& spawner) {
  std::vector<engine::GameObject*> allies;
  for (const engine::Ref<BotController>& ally : spawner.SpawnedMobs()) {
    if (BotController* body = ally.Get()) allies.push_back(&body->GetGameObject());
  }
  return allies;
}

// Null stands both for a missing tracker and for a tracker without a player, so callers test one
// result for both.
engine::Transform* PlayerOf(const StateControllerComponents& components) {
  return components.PlayerTracker != nullptr ? components.PlayerTracker->PlayerTransform() : nullptr;
}

// The position is read after the wait, so the effect appears where the host stands at that moment,
// not where it stood when the effect was asked for.
async::Task<void> EffectLater(AlliesSpawner& host, EffectType type, float time) {
  co_await host.WaitSeconds(time);
  PushEffect(host.GetWorld(), type, host.GetTransform().Position());
}

}  // namespace

void SpecialStatesExtensions::ShowEffect(StateControllerComponents& components, const IEffectShowConfig& config) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  if (spawner == nullptr) return;
  PushEffect(spawner->GetWorld(), config.EffectType(), spawner->GetTransform().Position());
}

void SpecialStatesExtensions::ShowEffectAfterTime(StateControllerComponents& components, const IEffectShowConfig& config,
                                                  float time) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  if (spawner == nullptr) return;
  // On the NPC's own component: it outlives the state that asked.
  spawner->StartRoutine(EffectLater(*spawner, config.EffectType(), std::max(time, 0.0f)));
}

void SpecialStatesExtensions::ShowEffectsForAllies(StateControllerComponents& components,
                                                   const IEffectShowConfig& config) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  if (spawner == nullptr) return;
  for (engine::GameObject* ally : Allies(*spawner)) {
    PushEffect(spawner->GetWorld(), config.EffectType(), ally->GetTransform().Position());
  }
}

void SpecialStatesExtensions::SpawnAllies(StateControllerComponents& components, const IBaseSpawnConfig& config) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  if (spawner == nullptr) return;
  engine::Resources& resources = spawner->GetWorld().App().Resources();
  std::vector<const engine::GameObject*> templates;
  for (const AddMobTemplate& name : config.Prefabs()) {
    // Empty names and failed loads drop out before the turns are dealt. With two of three
    // templates loaded and a Count of 5, the picks are 0, 1, 0, 1, 0.
    if (name.empty()) continue;
    if (const engine::GameObject* found = resources.Load<engine::GameObject>(name)) templates.push_back(found);
  }
  // The loop takes i modulo the number of templates, so an empty list has to end here.
  if (templates.empty()) return;
  engine::Transform* parent = spawner->GetTransform().Parent();
  const engine::Transform* player = PlayerOf(components);
  for (int i = 0; i < config.Count(); ++i) {
    const engine::GameObject* from = templates[static_cast<std::size_t>(i) % templates.size()];
    BotController* ally = spawner->Spawn(config.Id(), from, parent, engine::Vector3{});
    // A failed spawn still uses up its turn, so fewer than Count allies may result.
    if (ally == nullptr) continue;
    ally->GetGameObject().SetActive(false);
    if (player != nullptr) ally->GetTransform().LookAt(player->Position());
  }
}

void SpecialStatesExtensions::SetupTeleportPositions(StateControllerComponents& components,
                                                     const IBaseSpawnConfig& config) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  const engine::Transform* player = PlayerOf(components);
  if (spawner == nullptr || player == nullptr) return;
  std::vector<engine::GameObject*> placed = Allies(*spawner);
  // The NPC goes last and takes the final angle. It also keeps the list from being empty, so the
  // division for step has at least 1 below the line.
  placed.push_back(&spawner->GetGameObject());
  engine::World& world = spawner->GetWorld();
  // -1 has every bit set, so without a movement handler no area is excluded.
  const std::int32_t areaMask = components.MovementHandler != nullptr ? components.MovementHandler->AreaMask() : -1;
  const float step = 360.0f / static_cast<float>(placed.size());
  // Starting within one step is enough to cover every arrangement of the circle. Three allies and
  // the NPC give a step of 90; a start of 30 puts the allies at 30, 120 and 210 and the NPC at
  // 300.
  float angle = world.Random().Range(0.0f, step);
  const engine::Vector3 centre = player->Position();
  const engine::Vector3 ahead = player->Forward() * config.Distance();
  for (engine::GameObject* object : placed) {
    engine::Vector3 point = centre + engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()) * ahead;
    // Without mesh in reach the computed point is used as it is, so an object can end up off the
    // mesh.
    if (const std::optional<engine::NavMeshHit> hit =
            engine::Navigation::Of(world).SamplePosition(point, kTeleportSnapDistance, areaMask)) {
      point = hit->Position;
    }
    engine::NavMeshAgent* agent = object->GetComponent<engine::NavMeshAgent>();
    // Warp is tried only on an active agent. Allies still switched off have none, so they are
    // moved through the transform, as is an object whose Warp returns false.
    if (agent == nullptr || !agent->IsActiveAndEnabled() || !agent->Warp(point)) object->GetTransform().SetPosition(point);
    // Facing is set after the move, since the direction to the centre depends on the new position.
    object->GetTransform().LookAt(centre);
    angle += step;
  }
}

void SpecialStatesExtensions::ShowAllies(StateControllerComponents& components) {
  AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>();
  if (spawner == nullptr) return;
  for (engine::GameObject* ally : Allies(*spawner)) ally->SetActive(true);
}

void SpecialStatesExtensions::ReleaseAllies(StateControllerComponents& components) {
  if (AlliesSpawner* spawner = components.GetComponent<AlliesSpawner>()) spawner->ReleaseAllies();
}

}  // namespace cairn
