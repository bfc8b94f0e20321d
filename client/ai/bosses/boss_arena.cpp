/*
 * Reacts to the player and the warchief on the gate, and turns spawn requests into walking adds.
 * The gate holds two one-way changes: the trigger shuts it and records the player as inside, and
 * the death event opens it and leaves that record alone. The corpse query combines the record with
 * a search for a living warchief each time it is asked. The spawn point keeps a request count and
 * a running flag: SpawnEnemy starts a run, ReleaseDue makes one pass over the count, and
 * ReleaseRest repeats the pass once per frame until it reports an empty queue.
 */
#include "client/ai/bosses/boss_arena.h"

#include "client/core/core_reach.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/boss_support.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/app/application.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

// ---- the gate ----

BossArenaDoor::BossArenaDoor(const BossArenaDoor& original)
    : engine::Behaviour(original),
      _navMeshObstacle(original._navMeshObstacle),
      _triggerBoxCollider(original._triggerBoxCollider),
      _deadPlayerSpawnPoint(original._deadPlayerSpawnPoint) {}

IGateDoor* BossArenaDoor::Door() const { return GetComponent<IGateDoor>(); }
IObjectSoundController* BossArenaDoor::Sounds() const { return GetComponent<IObjectSoundController>(); }

void BossArenaDoor::OnEnable() {
  InGameEventManager* events = reach::Events(GetWorld());
  // Without the event manager _subscribed stays false, so OnDisable has nothing to undo; the
  // trigger still shuts the gate.
  if (events == nullptr) {
    GetWorld().Log().LogError("the boss arena's gate has no game events: the warchief's death will not open it");
    return;
  }
  events->SubscribeTo(BindEventHandler<&BossArenaDoor::OnWarchiefDie>(this));
  _subscribed = true;
}

void BossArenaDoor::OnDisable() {
  if (!_subscribed) return;
  // The flag is cleared even when the manager is already gone, so the next OnEnable starts from a
  // clean state.
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) events->UnSubscribeTo(BindEventHandler<&BossArenaDoor::OnWarchiefDie>(this));
}

void BossArenaDoor::OnTriggerEnter(engine::Collider& other) {
  // The collider that crosses may sit on a child of the player's body, so the controller is
  // searched for upwards; other bodies leave the gate as it is.
  if (other.GetGameObject().GetComponentInParent<PlayerController>() == nullptr) return;
  engine::BoxCollider* trigger = _triggerBoxCollider.Get();
  // The gate reacts once: a second crossing in the same step finds the trigger off.
  if (trigger != nullptr && !trigger->Enabled()) return;
  if (IObjectSoundController* sounds = Sounds()) sounds->PlaySound(static_cast<int32_t>(SoundSettingsObject::SoundType::GateClose));
  if (IGateDoor* door = Door()) door->SetState(false, false);
  if (trigger != nullptr) trigger->SetEnabled(false);
  // The obstacle goes on together with the closed door, so that navigation treats the gateway as
  // blocked while it is shut.
  if (engine::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) obstacle->SetEnabled(true);
  _playerEntered = true;
}

void BossArenaDoor::OnWarchiefDie(const CannibalWarchiefAI::OnCannibalWarchiefDie&) {
  if (IGateDoor* door = Door()) door->SetState(true, false);
  // Turning the trigger off here matters when the boss dies before the player has walked in:
  // otherwise the first crossing would shut the opened gate again.
  if (engine::BoxCollider* trigger = _triggerBoxCollider.Get()) trigger->SetEnabled(false);
  if (engine::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) obstacle->SetEnabled(false);
}

engine::Vector3 BossArenaDoor::GetPlayerCorpsePosition() const {
  // Falls back to the gate's own position when the scene sets no corpse point.
  // ActiveCorpsePosition never gets that far without a point, so the fallback serves direct
  // callers.
  const engine::Transform* point = _deadPlayerSpawnPoint.Get();
  return point != nullptr ? point->Position() : GetTransform().Position();
}

std::optional<engine::Vector3> BossArenaDoor::ActiveCorpsePosition() const {
  if (!_playerEntered || !_deadPlayerSpawnPoint) return std::nullopt;
  for (const CannibalWarchiefAI* boss : GetWorld().FindObjectsOfType<CannibalWarchiefAI>()) {
    // A boss without a body counts as not living. One living warchief is enough, and with none the
    // answer is empty, even if the player is still inside.
    const BotController* body = boss->GetBotController();
    if (body != nullptr && !body->IsDead()) return GetPlayerCorpsePosition();
  }
  return std::nullopt;
}

// ---- add spawn points ----

BossAdsSpawnPoint::BossAdsSpawnPoint(const BossAdsSpawnPoint& original)
    : engine::Behaviour(original),
      _spawnPoint(original._spawnPoint),
      _positionToMoveTransform(original._positionToMoveTransform),
      _spawnDelayTimer(original._spawnDelayTimer) {}

void BossAdsSpawnPoint::SpawnEnemy(const std::string& templatePath, const std::string& configId) {
  _spawnEnemyPrefab = templatePath;
  _configId = configId;
  ++_spawnCounter;
  // While a run is under way a call only raises the count and replaces the template and id; a
  // second run would release from the same counter.
  if (_spawnCoroutine) return;
  // Starting with a full timer makes the first add due in the pass below, without a wait.
  _currentTimer = _spawnDelayTimer;
  _spawnCoroutine = true;
  // The first pass runs inside this call, and the per-frame routine starts only if that pass
  // leaves requests waiting.
  if (ReleaseDue()) StartRoutine(ReleaseRest());
}

bool BossAdsSpawnPoint::ReleaseDue() {
  // With a positive delay the zeroed timer ends the loop after one add. With a delay of 0 the test
  // 0 >= 0 holds, and the whole queue goes out in one pass.
  while (_spawnCounter > 0 && _currentTimer >= _spawnDelayTimer) {
    ReleaseOne();
    _currentTimer = 0;
    // The request is used up even when ReleaseOne fails, so a missing template logs its error once
    // per request and cannot hold the run open.
    --_spawnCounter;
  }
  if (_spawnCounter <= 0) {
    _spawnCoroutine = false;
    return false;
  }
  _currentTimer += GetWorld().Time().DeltaTime();
  return true;
}

async::Task<void> BossAdsSpawnPoint::ReleaseRest() {
  do {
    // The wait comes before the pass because SpawnEnemy has already made the pass of the current
    // frame.
    co_await WaitEndOfFrame();
  } while (ReleaseDue());
}

// Clearing the flag is what lets SpawnEnemy start again; left true, each later call would return
// early. The count is kept, so two requests left over and one new call make a queue of three.
void BossAdsSpawnPoint::OnDisable() {
  // The run ends with the component; a later call starts a new one.
  _spawnCoroutine = false;
}

void BossAdsSpawnPoint::ReleaseOne() {
  engine::World& world = GetWorld();
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(_spawnEnemyPrefab);
  if (original == nullptr) {
    world.Log().LogError("the boss's add template \"" + _spawnEnemyPrefab + "\" does not exist: no add comes");
    return;
  }
  const engine::Transform* at = _spawnPoint.Get();
  const engine::Vector3 position = at != nullptr ? at->Position() : GetTransform().Position();
  engine::GameObject& add = world.Instantiate(*original, position, engine::Quaternion::Identity());
  IAddMob* mob = add.GetComponent<IAddMob>();
  if (mob == nullptr) {
    world.Log().LogError("the boss's add template \"" + _spawnEnemyPrefab + "\" has no add world object");
    return;
  }
  // The add gets its config id before the bot is given a destination.
  mob->Init(_configId, 0, nullptr);
  const engine::Transform* gather = _positionToMoveTransform.Get();
  const engine::Vector3 target = gather != nullptr ? gather->Position() : position;
  BotAi* bot = add.GetComponent<BotAi>();
  if (bot == nullptr) return;
  // The gathering point may lie off the navigation mesh, so the nearest mesh position within 10
  // units is used; if there is none, the raw point is passed on.
  if (const auto hit = engine::Navigation::Of(world).SamplePosition(target, 10.0f, 1)) {
    bot->SetDestinationPoint(hit->Position);
  } else {
    bot->SetDestinationPoint(target);
  }
}

}  // namespace cairn
