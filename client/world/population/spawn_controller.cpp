/*
 * Runs the triggered mob waves of the current island, between the logic's spawn trigger module and
 * the scene. GetLocationData rebuilds the island's spawn points and tracked triggers, which
 * Update, the chest handler and the mob death handler then work from. Those three fire triggers by
 * command, and SpawnNextWave turns a fired trigger into mobs through TryGetSpawnPoint and
 * SpawnEnemy. Each mob's death handler reports back to the module, so its count of survivors can
 * be restored at a later visit by SpawnRemainingEnemies.
 */
#include "client/world/population/spawn_controller.h"

#include <limits>
#include <optional>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_ai.h"
#include "client/character/player_controller.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/world/fog/location_fog.h"
#include "client/world/mobs/add_mob.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/random/shared_logic_random.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/spawn_trigger_module.h"

namespace cairn {
namespace {

constexpr int32_t kWalkableArea = 1;

engine::Vector3 ToVector(const SharedVector3& v) { return {v.X, v.Y, v.Z}; }

}  // namespace

void SpawnController::OnAwake() {
  // The core may be ready already or become so later; in the second case OnGameCoreInitialize does
  // the setup.
  SetUpNowOrOnCoreInitialize<&SpawnController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void SpawnController::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  // The flag keeps the subscriptions single. Subscribing twice would handle each chest opening
  // twice, with two rolls and possibly two waves.
  if (!_setUp) Setup();
}

void SpawnController::Setup() {
  // Needs a core instance in the world, which is why setup waits for the core.
  InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
  events.SubscribeTo(BindEventHandler<&SpawnController::OnStartInteractBox>(this));
  events.SubscribeTo(BindEventHandler<&SpawnController::OnMobDeath>(this));
  events.SubscribeTo(BindEventHandler<&SpawnController::OnGameCorePause>(this));
  _setUp = true;
}

Commands* SpawnController::Facade() { return reach::Facade(GetWorld()); }

void SpawnController::Info(const std::string& line) { GetWorld().Log().Log("SpawnController: " + line); }

std::vector<std::string> SpawnController::TrackedTriggers() const {
  std::vector<std::string> ids;
  for (const SpawnTrigger* trigger : _spawnTrigger) ids.push_back(trigger->Id);
  return ids;
}

void SpawnController::GetLocationData() {
  // Emptied before the first early return, so that on the global map or at an unknown location no
  // trigger of the previous island stays tracked and Update has nothing to do.
  _spawnTrigger.clear();
  Commands* commands = Facade();
  if (commands == nullptr) return;
  _locationId = MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId().value_or("");
  engine::World& world = GetWorld();
  if (SceneNames::Of(world).IsOnGlobalMap() || _locationId.empty()) return;
  const Definitions& defs = *GameCore::Instance(world)->GetDefinitions();
  const Location* location = nullptr;
  if (!defs.TryGetValue<Location>(_locationId, location)) return;
  _sceneName = location->SceneName;

  const auto& objects = MemberOf<LocationObjectsModuleCmd>(*commands);
  // Points of the previous island must go before the new ones are gathered, or its mobs could be
  // placed at coordinates of another map.
  _spawnPoints.clear();
  const LocationObjectsMapDef* map = nullptr;
  if (defs.TryGetValue<LocationObjectsMapDef>(_sceneName, map)) {
    for (const auto& [id, point] : map->GetMap().Objects) {
      // A map entry counts as a spawn point when its object is registered on the island and the
      // config id in its state names an IslandSpawnPoint. The map alone does not tell, since the
      // same list holds other kinds of objects.
      if (!objects->IsObjectRegistered(_sceneName, point.Id)) continue;
      const LocationObjectState* state = objects->GetIslandObjectInfo(_sceneName, point.Id);
      const IslandSpawnPoint* spawnPoint = nullptr;
      if (state != nullptr && defs.TryGetValue<IslandSpawnPoint>(state->ConfigID.value_or(""), spawnPoint)) {
        _spawnPoints.push_back(point);
      }
    }
  }

  // Has to follow the gathering of points, because the survivors are placed on them.
  SpawnRemainingEnemies(MemberOf<SpawnTriggerModuleCmd>(*commands)->GetRemainingEnemies(_locationId));

  std::string variant;
  if (const LocationState* info = objects->GetIslandInfo(_sceneName)) variant = info->SpawnVariant.value_or("");
  const auto& spawns = MemberOf<SpawnTriggerModuleCmd>(*commands);
  for (const SpawnTrigger* trigger : AllOrNone<SpawnTrigger>(defs)) {
    // A trigger is tracked for its own location and, on that location, for the variant the island
    // was created with.
    if (trigger->LocationId != _locationId || !trigger->CanTrackOnVariant(variant)) continue;
    // Interact triggers are kept even while unavailable: OnStartInteractBox checks their count and
    // cooldown at the moment a chest is opened. The other kinds are dropped here until the island
    // is read again.
    if (spawns->TriggerAvailable(trigger->Id) || trigger->Action == ActionType::Interact) _spawnTrigger.push_back(trigger);
  }
  // The start of the clock for TimeAfterIslandEntered triggers, taken in game time after the
  // island has been read.
  _enterTime = world.Time().Time();
}

void SpawnController::SpawnRemainingEnemies(const Dictionary<std::string, int32_t>& enemies) {
  engine::World& world = GetWorld();
  // Each survivor draws its own point. For an enemy with count 3 and four points there are three
  // draws from 0 to 3, and two mobs may share a point.
  for (const auto& [enemyId, count] : enemies) {
    if (count < 1) continue;
    // Survivors stay counted: they come back at the next visit of an island that has a point.
    if (_spawnPoints.empty()) {
      world.Log().LogError("SpawnController: the location " + _locationId + " has no spawn point for its " +
                           std::to_string(count) + " remaining " + enemyId);
      continue;
    }
    for (int32_t i = 0; i < count; ++i) {
      // Any point, the last one too (the whole-number draw leaves out its upper end).
      const int index = world.Random().Range(0, static_cast<int>(_spawnPoints.size()));
      SpawnEnemy(enemyId, ToVector(_spawnPoints[static_cast<size_t>(index)].SpawnPosition));
    }
  }
}

void SpawnController::Update() {
  engine::World& world = GetWorld();
  if (_spawnTrigger.empty() || SceneNames::Of(world).IsOnGlobalMap()) return;
  PlayerController* player = PlayerController::Instance(world);
  if (player == nullptr || player->GetGameObject().IsDestroyed()) return;
  // The facade can be absent while the core is not available, so it is asked for each frame
  // instead of being kept.
  Commands* commands = Facade();
  if (commands == nullptr) return;
  const auto& spawns = MemberOf<SpawnTriggerModuleCmd>(*commands);
  // A copy: a wave's commands may lead back into the list.
  const std::vector<const SpawnTrigger*> triggers = _spawnTrigger;
  for (const SpawnTrigger* trigger : triggers) {
    // A trigger that has not fired since the island was re-created has no wave to send, and the
    // logic refuses the question for one that never fired.
    if (!spawns->CanTrigger(trigger->Id) && spawns->CanSpawnNextWave(trigger->Id)) SpawnNextWave(*trigger);
    // Counter is in seconds here. With an entry at 100 and a Counter of 30, the trigger fires in
    // the first frame whose time is 130 or more, if the module still allows it. Its wave is not
    // sent by this branch: the check above picks it up in a later frame.
    if (trigger->Action == ActionType::TimeAfterIslandEntered &&
        world.Time().Time() - _enterTime >= static_cast<float>(trigger->Counter) && spawns->CanTrigger(trigger->Id)) {
      MemberOf<SpawnTriggerModuleCmd>(*commands).Trigger(trigger->Id);
    }
  }
}

void SpawnController::OnStartInteractBox(const StartInteractBoxEvent& e) {
  // Later openings of the same chest call no mobs, whatever the first roll gave.
  if (!e.IsFirstInteract) return;
  Info("handle start interact " + e.ResourceId);
  GameCore* core = GameCore::Instance(GetWorld());
  Commands* commands = Facade();
  if (commands == nullptr) return;
  const IslandChests* chest = nullptr;
  // Chests without a definition or with no chance leave before the roll. Written as a negated
  // comparison, the test also turns away a probability that is not a number.
  if (!core->GetDefinitions()->TryGetValue<IslandChests>(e.ResourceId, chest) ||
      !(chest->FirstInteractionMobSpawnProbability > 0.0f)) {
    return;
  }
  Info("interact " + e.ResourceId + " check probability");
  const float roll = GetWorld().Random().Value();
  // A probability of 0.25 passes with a roll of 0.2 or exactly 0.25 and fails with 0.3.
  if (chest->FirstInteractionMobSpawnProbability < roll) {
    Info("interact " + e.ResourceId + " : spawn mob chance failed");
    return;
  }
  Info("interact " + e.ResourceId + " : spawn mob chance success");
  bool fired = false;
  // Iterates over a copy for the same reason as Update: the commands below may change the tracked
  // list. One roll serves all Interact triggers of the island, so several can fire from one chest.
  const std::vector<const SpawnTrigger*> triggers = _spawnTrigger;
  for (const SpawnTrigger* trigger : triggers) {
    if (trigger->Action != ActionType::Interact) continue;
    const auto& spawns = MemberOf<SpawnTriggerModuleCmd>(*commands);
    // Count and cooldown are asked separately so that the log says which of them held the trigger
    // back.
    if (!spawns->CanProcessTriggerByCount(trigger->Id)) {
      Info("can not trigger " + trigger->Id + " cause count");
      continue;
    }
    if (!spawns->CanProcessTriggerByCd(trigger->Id)) {
      Info("can not trigger " + trigger->Id + " cause cd");
      continue;
    }
    Info("trigger " + trigger->Id);
    MemberOf<SpawnTriggerModuleCmd>(*commands).Trigger(trigger->Id);
    // The first wave goes out at once instead of in the next Update. If no point is free now, the
    // wave is not recorded as sent and Update can try it again.
    SpawnNextWave(*trigger);
    fired = true;
  }
  if (!fired) Info("interact " + e.ResourceId + " : no spawn trigger on location " + _locationId);
}

void SpawnController::OnMobDeath(const OnMobDeathRegistrationEvent&) {
  Commands* commands = Facade();
  if (commands == nullptr) return;
  // Counted once for the whole loop, since no trigger changes the number before the handler
  // returns.
  const int32_t alive = GetAliveMobsCount();
  for (const SpawnTrigger* trigger : _spawnTrigger) {
    // With a Counter of 3 the trigger is skipped while 4 mobs live and becomes due at 3 or fewer.
    if (trigger->Action != ActionType::MobsLeft || trigger->Counter < alive) continue;
    if (!MemberOf<SpawnTriggerModuleCmd>(*commands)->CanTrigger(trigger->Id)) continue;
    MemberOf<SpawnTriggerModuleCmd>(*commands).Trigger(trigger->Id);
    // At most one trigger fires for one death. Leaving right after the command also means the loop
    // does not go on over a list that the command may have changed.
    return;
  }
}

void SpawnController::OnGameCorePause(const GameCorePauseEvent& e) {
  // Acts on resume and not on the pause itself. Resetting the last wave time then keeps the time
  // spent paused from counting towards the next wave.
  if (e.IsPause || _locationId.empty()) return;
  if (Commands* commands = Facade()) MemberOf<SpawnTriggerModuleCmd>(*commands).ResetLastWaveTime(_locationId);
}

int32_t SpawnController::GetAliveMobsCount() {
  Commands* commands = Facade();
  const LocationState* info =
      commands != nullptr ? MemberOf<LocationObjectsModuleCmd>(*commands)->GetIslandInfo(_sceneName) : nullptr;
  if (info == nullptr || !info->Objects) return std::numeric_limits<int32_t>::max();
  int32_t alive = 0;
  for (const auto& [id, object] : *info->Objects) {
    // The island's states hold objects of many kinds; those that are not mobs fail the cast and
    // are passed over, as are mobs marked dead.
    const auto* mob = dynamic_cast<const LocationMobObjectState*>(object.Get());
    if (mob != nullptr && mob->IsAlive) ++alive;
  }
  return alive;
}

// The position is found before the module is asked or told anything, so a wave without a point
// stays the next one. The command that records the wave comes last, after its mobs and the event.
void SpawnController::SpawnNextWave(const SpawnTrigger& trigger) {
  engine::Vector3 position{};
  if (!TryGetSpawnPoint(position, true)) {
    Info("can not spawn " + trigger.Id + " : no point");
    return;
  }
  Commands* commands = Facade();
  if (commands == nullptr) return;
  const int32_t index = MemberOf<SpawnTriggerModuleCmd>(*commands)->GetNextWaveIndex(trigger.Id);
  // An index outside the list means there is no wave to send. For three waves the valid indices
  // are 0 to 2.
  if (index < 0 || index >= static_cast<int32_t>(trigger.SpawnWaves.size())) return;
  const std::string& waveId = trigger.SpawnWaves[static_cast<size_t>(index)];
  const SpawnTriggerWave* wave = nullptr;
  // A wave without a definition leaves before the event and the command, so nothing is announced
  // or recorded for it.
  if (!GameCore::Instance(GetWorld())->GetDefinitions()->TryGetValue<SpawnTriggerWave>(waveId, wave)) {
    GetWorld().Log().LogError("SpawnController: the trigger " + trigger.Id + " names no wave " + waveId);
    return;
  }
  // The whole wave shares one point. The mobs are kept from standing in exactly the same place by
  // the random offset in SpawnEnemy.
  for (const auto& [enemyId, count] : wave->EnemiesList) {
    for (int32_t i = 0; i < count; ++i) SpawnEnemy(enemyId, position);
  }
  GameCore::Instance(GetWorld())->GameEvents().PushEvent(SpawnData{trigger.Id, index});
  MemberOf<SpawnTriggerModuleCmd>(*commands).SpawnEnemies(trigger.Id, waveId);
}

// Each failure is logged and skips just this mob; the caller goes on with the rest of its list.
void SpawnController::SpawnEnemy(const std::string& enemyId, engine::Vector3 position) {
  engine::World& world = GetWorld();
  const EnemyConfig* config = nullptr;
  if (!GameCore::Instance(world)->GetDefinitions()->TryGetValue<EnemyConfig>(enemyId, config)) {
    world.Log().LogError("SpawnController: no enemy " + enemyId);
    return;
  }
  SharedLogicRandom random;  // a look only: nothing of the logic reads it
  const std::string templateName = config->GetRandomPrefabName(random).value_or("");
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templateName);
  if (original == nullptr) {
    world.Log().LogError("prefab " + templateName + " not exists");
    return;
  }
  // Where it stands is known before it is made, so that its body starts there.
  const engine::Vector2 u = world.Random().InsideUnitCircle();
  const engine::Vector3 near{position.x + u.x, position.y + u.y, position.z};
  // Off the mesh the mob stays on its point rather than at a meaningless place.
  const std::optional<engine::NavMeshHit> hit =
      engine::Navigation::Of(world).SamplePosition(near, kSampleDistance, kWalkableArea);
  const engine::Vector3 at = hit ? hit->Position : position;
  engine::GameObject& made = world.Instantiate(*original, at, engine::Quaternion::Identity());
  // A template may already carry the component; it is added just when missing, so Init works on a
  // single one either way.
  AddMob* add = made.GetComponent<AddMob>();
  if (add == nullptr) add = &made.AddComponent<AddMob>();
  add->Init(enemyId, 0, nullptr);
  // The mob's first destination is the place where it was made, so it does not set off for some
  // other point at the start.
  if (BotAi* ai = made.GetComponent<BotAi>()) ai->SetDestinationPoint(at);

  if (BotController* body = made.GetComponent<BotController>()) {
    // The handler already on the body is moved into the new one and called first, so whatever it
    // did on death still happens before the death is reported here.
    auto before = std::move(body->OnDie);
    // The mob keeps this handler for its whole life and may outlast the controller. The reference
    // then yields null and the report is dropped, where a bare this would dangle.
    const engine::Ref<SpawnController> self(this);
    body->OnDie = [self, enemyId, before = std::move(before)](const std::optional<std::string>& item, ItemType type) {
      if (before) before(item, type);
      SpawnController* controller = self.Get();
      if (controller == nullptr) return;
      if (Commands* commands = controller->Facade()) {
        MemberOf<SpawnTriggerModuleCmd>(*commands).EnemyDied(controller->_locationId, enemyId);
      }
    };
  }
}

// The result is the nearest candidate that passes the tests. The point is zeroed at the start and
// carries a usable position only when the method returns true.
bool SpawnController::TryGetSpawnPoint(engine::Vector3& point, bool outsideCamera) {
  point = engine::Vector3{};
  engine::World& world = GetWorld();
  PlayerController* player = PlayerController::Instance(world);
  if (player == nullptr) return false;
  const engine::Vector3 from = player->GetCurrentPosition();
  float best = std::numeric_limits<float>::max();
  const LocationMapPointDef* chosen = nullptr;
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
  for (const LocationMapPointDef& candidate : _spawnPoints) {
    const engine::Vector3 at = ToVector(candidate.SpawnPosition);
    const float distance = engine::Vector3::Distance(from, at);
    // Distance is tested first, so the projection and the fog search are spared for points that
    // could not win. Among points at 30, 12 and 12 the first of the two at 12 is taken, as an
    // equal distance does not replace it.
    if (!(distance < best)) continue;
    // Only the first camera decides what is on screen. Without a camera the test is left out and
    // distance and fog alone choose.
    if (outsideCamera && !cameras.empty() &&
        !IsTrackedObjOutOfScreen(world, cameras.front()->WorldToScreenPoint(at), 0.0f)) {
      continue;
    }
    if (IsInsideFog(at)) continue;
    best = distance;
    chosen = &candidate;
  }
  if (chosen == nullptr) return false;
  point = ToVector(chosen->SpawnPosition);
  return true;
}

// The position is in pixels. With margin 0 on a screen 1920 wide, x from 0 to 1920 counts as on
// screen. A positive margin shrinks that range: with 50, an x of 40 is already outside.
bool SpawnController::IsTrackedObjOutOfScreen(engine::World& world, engine::Vector3 screenPos, float m) {
  const engine::Screen& screen = world.App().Screen();
  return screenPos.x < m || screenPos.x > static_cast<float>(screen.Width()) - m || screenPos.y < m ||
         screenPos.y > static_cast<float>(screen.Height()) - m;
}

bool SpawnController::IsVisible(engine::Vector3 position) {
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(GetWorld());
  // Without a camera nothing counts as visible.
  if (cameras.empty()) return false;
  return !IsTrackedObjOutOfScreen(GetWorld(), cameras.front()->WorldToScreenPoint(position), 0.0f);
}

bool SpawnController::IsInsideFog(engine::Vector3 position) {
  for (const LocationFogBehaviour* fog : LocationFogBehaviour::AllFog(GetWorld())) {
    // One fog area containing the position is enough; null entries in the list are passed over.
    if (fog != nullptr && fog->IsObjectInBounds(position)) return true;
  }
  return false;
}

}  // namespace cairn
