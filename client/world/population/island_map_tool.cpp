/*
 * Turns an island's stored object map into live scene objects and serves the scene loader's
 * requests for the player, the corpse and the quest trader. Waking clears what the scene brought
 * along, then a routine waits for the game core, asks the logic which map points are registered,
 * places a template for each and finally hands the placed objects to the fogs that cover them. The
 * current tool and the player spawner are kept in the world's statics, so the static methods can
 * find them without a pointer to the tool. Population copes with a core that is still starting;
 * placing the corpse or the trader needs one that is already initialised and throws otherwise.
 */
#include "client/world/population/island_map_tool.h"

#include <stdexcept>
#include <utility>

#include "client/ai/bosses/player_spawn_points_container.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/spawn_points.h"
#include "client/character/dead_player.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "client/world/fog/location_fog.h"
#include "client/world/mobs/mob_groups.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/island_resources.h"
#include "client/world/population/player_spawner.h"
#include "client/world/population/spawn_controller.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/math_text.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/survival/death_module.h"

namespace cairn {
namespace {

constexpr const char* kDeadPlayerTemplate = "MainCharacterDead";
constexpr const char* kQuestTraderTemplate = "QuestTrader";
constexpr const char* kSpawnPointsRoot = "PlayerSpawnPoint_parent";
// The farthest the corpse moves to reach the navigation mesh.
constexpr float kCorpseGroundDistance = 2.0f;

// Instance refers to the tool's object without owning it, while Spawner is owned here and
// therefore outlasts any single tool.
struct IslandMapToolStatics {
  engine::Ref<engine::GameObject> Instance;
  std::unique_ptr<PlayerSpawner> Spawner;
};

IslandMapToolStatics& Statics(engine::World& world) { return world.Statics().Get<IslandMapToolStatics>(); }

// Throws instead of returning null, so callers use the result unchecked. Across the code below,
// the arrow on a command member reads the logic's state and the dot sends it a command.
Commands& ReadyCommands(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("island map tool: the game core is not ready");
  return core->SharedLogicCommands();
}

// The same test as ReadyCommands without the throw, so that a routine can poll it.
bool CoreReady(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->IsInitialized();
}

engine::Vector3 ToVector(const SharedVector3& v) { return {v.X, v.Y, v.Z}; }

// A whole number of degrees 0 to 360, both included.
engine::Quaternion PointRotation(engine::World& world, const LocationMapPointDef& data) {
  // A fixed point uses all three stored angles. Any other gets a random turn about the vertical
  // axis only, so its stored rotation is ignored and two visits may show it facing differently.
  if (data.IsFixedRotation) return engine::Quaternion::Euler(ToVector(data.SpawnRotation));
  const int yaw = world.Random().Range(0, 361);
  return engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f);
}

}  // namespace

std::unique_ptr<IMobsGroupsCollection> MakeIslandMobsGroups() {
  return std::make_unique<MobsGroupsCollection<MobsGroup>>();
}

// ---- BaseMappingTool ----

const Definitions& BaseMappingTool::Defs() {
  // Fetched on first use and kept, so later calls no longer need the core. A failed attempt stores
  // nothing, and the next call tries again.
  if (!_definitions) {
    GameCore* core = GameCore::Instance(GetWorld());
    if (core != nullptr) _definitions = core->GetDefinitions();
    if (!_definitions) throw std::logic_error("mapping tool: the game has no definitions yet");
  }
  return *_definitions;
}

engine::Transform& BaseMappingTool::Root() const { return GetTransform(); }

void BaseMappingTool::ClearAll() {
  // The list is copied because destroying a child at once changes the parent's own list while the
  // loop is walking it.
  const std::vector<engine::Transform*> children = Root().Children();
  for (engine::Transform* child : children) GetWorld().DestroyImmediate(child->GetGameObject());
}

// ---- SpawnData ----

IIslandObject* IslandMapTool::SpawnData::Obj() const {
  // The reference is to the scene object and the interface is looked up on every call, so callers
  // must be ready for null each time, even for a point that had an object earlier.
  engine::GameObject* object = ObjRef.Get();
  return object != nullptr ? object->GetComponent<IIslandObject>() : nullptr;
}

void IslandMapTool::SpawnData::SetObj(IIslandObject* obj) {
  if (obj == nullptr) {
    ObjRef.Reset();
  } else {
    ObjRef = obj->GetSceneObject();
  }
}

const LocationObjectState* IslandMapTool::SpawnData::State(engine::World& world) const {
  // Looked up by island name and point id on each call, so it reflects the logic's present state
  // and not the state at spawning.
  return IslandObjectState(world, IslandName, Def.Id);
}

// ---- IslandMapTool ----

IslandMapTool::IslandMapTool() : _mobsGroups(MakeIslandMobsGroups()) {}
// A copy takes over the ground layers but gets a mob group collection of its own, so mobs of two
// tools never land in the same groups. Its list of spawned points starts empty.
IslandMapTool::IslandMapTool(const IslandMapTool& original)
    : BaseMappingTool(original), _groundLayers(original._groundLayers), _mobsGroups(MakeIslandMobsGroups()) {}
IslandMapTool::~IslandMapTool() = default;

// The first match from the top wins, so a record type that derives from another one listed here
// must be tested before its base. A new kind of record needs a line here, or it ends in the throw
// at the bottom, as a null record does at the top.
IslandMapTool::PointsFilter IslandMapTool::ToFilter(const IslandSpawnable* def) {
  if (def == nullptr) throw std::out_of_range("island map tool: no definition to filter");
  if (dynamic_cast<const EnemyConfig*>(def)) return PointsFilter::Mobs;
  if (dynamic_cast<const IslandPrefabs*>(def)) return PointsFilter::Resources;
  if (dynamic_cast<const IslandChests*>(def)) return PointsFilter::Chests;
  if (dynamic_cast<const IslandFactory*>(def)) return PointsFilter::Factories;
  if (dynamic_cast<const IslandTrade*>(def)) return PointsFilter::Trade;
  if (dynamic_cast<const IslandSpawnPoint*>(def)) return PointsFilter::SpawnPoint;
  if (dynamic_cast<const CollectableItemDefinition*>(def)) return PointsFilter::CollectableItem;
  if (dynamic_cast<const PlaneIslandPoint*>(def)) return PointsFilter::PlanePoint;
  if (dynamic_cast<const LocationDoorDef*>(def)) return PointsFilter::Door;
  if (dynamic_cast<const LocationFog*>(def)) return PointsFilter::Fog;
  if (dynamic_cast<const LocationTrigger*>(def)) return PointsFilter::Trigger;
  if (dynamic_cast<const LocationLever*>(def)) return PointsFilter::Lever;
  if (dynamic_cast<const LocationTrapDef*>(def)) return PointsFilter::Trap;
  if (dynamic_cast<const ResourcesTraderType*>(def)) return PointsFilter::ResourcesTrader;
  if (dynamic_cast<const BubbleNpcDef*>(def)) return PointsFilter::BubbleNpc;
  if (dynamic_cast<const LocationElevatorDef*>(def)) return PointsFilter::Elevator;
  throw std::out_of_range("island map tool: \"" + def->Id + "\" is of no point kind");
}

// Answers from the reference that Awake stores, so it is null until a tool has woken. Get searches
// the world instead and does not depend on that reference.
IslandMapTool* IslandMapTool::Instance(engine::World& world) {
  engine::GameObject* object = Statics(world).Instance.Get();
  return object != nullptr ? object->GetComponent<IslandMapTool>() : nullptr;
}

IslandMapTool* IslandMapTool::Get(engine::World& world) { return world.FindObjectOfType<IslandMapTool>(); }

IslandMapTool& IslandMapTool::Create(engine::World& world) {
  return world.CreateObject("IslandMapTool").AddComponent<IslandMapTool>();
}

// Creates a tool only when the search finds none, so repeated calls do not add a second one.
IslandMapTool& IslandMapTool::GetOrCreate(engine::World& world) {
  IslandMapTool* found = Get(world);
  return found != nullptr ? *found : Create(world);
}

// Made on first request and then kept; the returned reference stays good when the tool that asked
// for it is destroyed.
PlayerSpawner& IslandMapTool::GetPlayerSpawner(engine::World& world) {
  IslandMapToolStatics& statics = Statics(world);
  if (!statics.Spawner) statics.Spawner = std::make_unique<PlayerSpawner>();
  return *statics.Spawner;
}

// The name of the scene that holds this tool, which need not be the active one when several are
// loaded. It doubles as the island name: the object map and the logic's object states are looked
// up by it. The active scene is only the fallback when the tool's own scene is not in the loaded
// list.
std::string IslandMapTool::SceneName() const {
  const engine::SceneId scene = GetGameObject().Scene();
  for (const engine::SceneInfo& info : GetWorld().LoadedScenes()) {
    if (info.Id == scene) return info.Name;
  }
  return GetWorld().ActiveScene().Name;
}

void IslandMapTool::Awake() {
  // The tool that woke last is the current one. This and the clearing below come before Start, so
  // the population never has its own objects swept away.
  Statics(GetWorld()).Instance = GetGameObject();
  GetPlayerSpawner(GetWorld());
  // Authoring points saved with a scene do not come into play.
  ClearAll();
}

// Population spans several frames, so the island is not filled when Start returns.
void IslandMapTool::Start() { StartRoutine(PopulateIsland()); }

void IslandMapTool::OnDestroy() {
  IslandMapToolStatics& statics = Statics(GetWorld());
  // When another tool has already woken and registered itself, the reference is no longer ours and
  // must stay as it is.
  if (statics.Instance.Get() == &GetGameObject()) statics.Instance.Reset();
}

// Groups objects under one named child per kind; a config id "palm" gathers under "palm_parent".
// Only direct children are compared, by exact name, so the first object of a kind creates the root
// and later ones reuse it.
engine::Transform& IslandMapTool::GetOrCreateRoot(const std::string& rootName, engine::Transform& rootParent) {
  for (engine::Transform* child : rootParent.Children()) {
    if (child->GetGameObject().Name() == rootName) return *child;
  }
  // Every new root gets the container component, including roots that hold resources or mobs.
  engine::GameObject& root = rootParent.GetGameObject().GetWorld().CreateObject(rootName, &rootParent);
  root.AddComponent<PlayerSpawnPointsContainer>();
  return root.GetTransform();
}

engine::GameObject* IslandMapTool::PlaceTemplate(const std::string& templateName, const LocationMapPointDef& data,
                                                 const std::string& rootName) {
  // An empty name means that there is nothing to place and is passed over silently. A name that
  // loads no template is logged. Both give null, so callers need a single check.
  if (templateName.empty()) return nullptr;
  engine::World& world = GetWorld();
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templateName);
  if (original == nullptr) {
    world.Log().LogError("prefab " + templateName + " not exists");
    return nullptr;
  }
  engine::Transform& root = GetOrCreateRoot(rootName, Root());
  engine::GameObject& made = world.Instantiate(*original, &root, true);
  engine::Transform& at = made.GetTransform();
  at.SetPosition(ToVector(data.SpawnPosition));
  at.SetRotation(PointRotation(world, data));
  // The point's scale multiplies the template's own, axis by axis, and does not replace it: a
  // template of (2, 2, 2) at a point of scale (1.5, 1, 1) ends up as (3, 2, 2).
  const engine::Vector3 own = original->GetTransform().LocalScale();
  const engine::Vector3 scale = ToVector(data.SpawnScale);
  at.SetLocalScale({own.x * scale.x, own.y * scale.y, own.z * scale.z});
  return &made;
}

IIslandObject* IslandMapTool::SpawnIslandObject(const LocationMapPointDef& data, const std::string& locationId,
                                                const LocationObjectState& state) {
  engine::World& world = GetWorld();
  const std::string configId = state.ConfigID.value_or("");
  // Throws DefinitionNotFoundError for an id no record has; the population catches it.
  const IslandSpawnable* spawnable = Defs().Get<IslandSpawnable>(configId);
  const std::string rootName = configId + "_parent";
  const std::string island = SceneName();
  Commands& commands = ReadyCommands(world);

  // For a trader point the config id names a type of trader, and the logic decides which trader of
  // that type is present now. This branch returns on its own, so the mob and chest steps further
  // down do not apply to traders.
  if (const auto* traderType = dynamic_cast<const ResourcesTraderType*>(spawnable)) {
    const ResourcesTraderTypeState& trader = MemberOf<ResourcesTraderModuleCmd>(commands)->GetTraderTypeState(configId);
    std::string templateName;
    const ResourcesTrader* record = nullptr;
    // With no active trader, or one without a record, the name stays empty, PlaceTemplate returns
    // null without logging and the point stays vacant.
    if (trader.IsActive() && Defs().TryGetValue<ResourcesTrader>(trader.TraderId.Value, record)) {
      templateName = record->PrefabName;
    }
    engine::GameObject* made = PlaceTemplate(templateName, data, rootName);
    if (made == nullptr) return nullptr;
    IIslandObject* npc = made->GetComponent<IIslandObject>();
    // Receives the id of the trader type, not that of the trader whose template was placed.
    if (npc != nullptr) npc->Init(data.Id, island, locationId, traderType->Id, data.SpawnBehaviourVariantId);
    return npc;
  }

  std::string templateName;
  // A template name stored in the object's state comes first; an empty one counts as not set. Only
  // then is the logic asked, and when it has no answer either, the name stays empty and nothing is
  // placed.
  if (state.PrefabName && !state.PrefabName->empty()) {
    templateName = *state.PrefabName;
  } else if (spawnable != nullptr) {
    templateName = MemberOf<LocationObjectsModuleCmd>(commands)->GetPrefabName(state).value_or("");
  }
  engine::GameObject* made = PlaceTemplate(templateName, data, rootName);
  if (made == nullptr) return nullptr;
  IIslandObject* obj = made->GetComponent<IIslandObject>();
  // The placed object stays in the scene, but null keeps it out of the list that SpawnPoints
  // builds, so no fog will be given it.
  if (obj == nullptr) return nullptr;
  obj->Init(data.Id, island, locationId, configId, data.SpawnBehaviourVariantId);
  TryInitMobData(data, *obj);
  if (const auto* chests = dynamic_cast<const IslandChests*>(spawnable)) {
    // The icon is chosen by the template actually placed, since one chest record can give
    // different icons for different templates.
    if (auto* chest = made->GetComponent<IslandChest>()) {
      chest->OverrideStorageIcon = chests->GetOverrideIconName(templateName).value_or("");
    }
  }
  return obj;
}

// Does nothing for objects without a mob data handler, so SpawnIslandObject can call it for every
// kind. All mobs of this tool share one group collection, which is what lets separate points refer
// to the same group.
void IslandMapTool::TryInitMobData(const LocationMapPointDef& data, IIslandObject& obj) {
  auto* handler = obj.GetSceneObject().GetComponent<IMobDataHandler>();
  if (handler == nullptr) return;
  // The group and patrol are passed as addresses inside the caller's data, not as copies, so a
  // caller should pass the map's own record and not a temporary.
  handler->SetGroupData(&data.MobData.Group, *_mobsGroups);
  handler->SetPatrolData(&data.MobData.Patrol, ToVector(data.SpawnPosition));
}

PlayerSpawnPoint& IslandMapTool::GeneratePlayerSpawnPoint(const PlayerSpawnPointDef& data) {
  engine::Transform& root = GetOrCreateRoot(kSpawnPointsRoot, Root());
  // The number is the count of children before this one is added, starting at 0. Spawn points and
  // motorcycle home points share the root and so the numbering: after two spawn points, a home
  // point is named "[MotorcycleHomePoint]_2".
  const std::string name = "[PlayerSpawnPoint]_" + std::to_string(root.Children().size());
  engine::GameObject& node = GetWorld().CreateObject(name, &root);
  node.GetTransform().SetPosition(ToVector(data.SpawnPosition));
  node.GetTransform().SetEulerAngles(ToVector(data.SpawnRotation));
  PlayerSpawnPoint& point = node.AddComponent<PlayerSpawnPoint>();
  point.IsFromSubLoc = data.IsFromSubLocPoint;
  point.CanSpawnMotorcycle = data.CanSpawnMotorcyclePoint;
  // The motorcycle point is created even when the flag above is false; the flag, not the presence
  // of the point, tells whether a motorcycle may appear.
  point.CreateMotorcyclePoint(ToVector(data.MotorcycleSpawnPosition), ToVector(data.MotorcycleSpawnRotation));
  return point;
}

MotorcycleHomePoint& IslandMapTool::GenerateMotorcycleHomePoint(const MotorcycleHomePointDef& data) {
  engine::Transform& root = GetOrCreateRoot(kSpawnPointsRoot, Root());
  const std::string name = "[MotorcycleHomePoint]_" + std::to_string(root.Children().size());
  engine::GameObject& node = GetWorld().CreateObject(name, &root);
  node.GetTransform().SetPosition(ToVector(data.SpawnPosition));
  node.GetTransform().SetEulerAngles(ToVector(data.SpawnRotation));
  return node.AddComponent<MotorcycleHomePoint>();
}

// ---- the population ----

async::Task<void> IslandMapTool::PopulateIsland() {
  // The order matters throughout: core, island info, map, objects, physics, fogs, and only then
  // the loaded flag. Each step relies on what the previous ones left behind.
  engine::World& world = GetWorld();
  const std::string islandName = SceneName();
  // Cleared before the first wait, so entries from an earlier island are gone while this one is
  // still waiting for the core.
  SpawnController::Instance(world).Clear();
  // A scene opened while start-up still runs waits for the logic it is made from.
  if (!CoreReady(world)) co_await WaitUntil([&world] { return CoreReady(world); });
  // Fetched after the wait, because ReadyCommands throws while the core is still starting.
  Commands& commands = ReadyCommands(world);
  const std::string locationId = MemberOf<LocationsGeneratorModuleCmd>(commands)->GetCurrentLocationId().value_or("");
  // Created only when the logic knows nothing of the island yet, so coming back to one keeps its
  // recorded object states. This must precede SpawnPoints, which skips every point the logic has
  // not registered.
  if (MemberOf<LocationObjectsModuleCmd>(commands)->GetIslandInfo(islandName) == nullptr) {
    MemberOf<LocationObjectsModuleCmd>(commands).CreateIslandInfo(locationId);
  }
  const LocationObjectsMapDef* mapDef = nullptr;
  if (!Defs().TryGetValue<LocationObjectsMapDef>(islandName, mapDef)) {
    // Nothing to place; the island stays unloaded, as it cannot be played.
    world.Log().LogError("island map tool: no object map for the scene \"" + islandName + "\"");
    co_return;
  }
  spawned_.clear();
  SpawnPoints(mapDef->GetMap(), islandName, locationId);

  // Let the fog volumes and the spawned objects settle in physics.
  co_await WaitPhysicsStep();
  co_await WaitNextFrame();
  // Transforms changed during the frame just waited for are passed to physics here, so that the
  // second step works with the final positions.
  engine::PhysicsWorld::Of(world).SyncTransforms();
  co_await WaitPhysicsStep();

  // Must follow the waits above, as fogs are matched by testing positions against their bounds.
  HandToFogs();
  if (GameCore* core = GameCore::Instance(world)) {
    if (auto resources = core->GetService<ResourceManager>()) resources->Unload(false);
  }
  // Set only once objects are placed and fogs filled, so whoever reads the flag does not see a
  // half-populated island.
  _isLoaded = true;
  SpawnController::Instance(world).GetLocationData();
}

void IslandMapTool::SpawnPoints(const LocationObjectsMapVariant& map, const std::string& islandName,
                                const std::string& locationId) {
  engine::World& world = GetWorld();
  Commands& commands = ReadyCommands(world);
  for (const auto& [pointId, def] : map.Objects) {
    // The map lists every possible point, while the logic decides which of them exist in this
    // game. Unregistered points and points without a state are normal and are skipped without a
    // log entry.
    if (!MemberOf<LocationObjectsModuleCmd>(commands)->IsObjectRegistered(islandName, def.Id)) continue;
    const LocationObjectState* state =
        MemberOf<LocationObjectsModuleCmd>(commands)->GetIslandObjectInfo(islandName, def.Id);
    if (state == nullptr) continue;
    IIslandObject* obj = nullptr;
    // Only a missing record is forgiven. Any other exception leaves the loop and ends the
    // population, and the island then stays unloaded.
    try {
      obj = SpawnIslandObject(def, locationId, *state);
    } catch (const DefinitionNotFoundError&) {
      // One point without its record must not take the island down with it.
      world.Log().LogError("island map tool: scene \"" + islandName + "\" point " + std::to_string(def.Id) +
                           ": no island object record \"" + state->ConfigID.value_or("") + "\"");
      continue;
    }
    if (obj == nullptr) continue;
    // Fogs are what objects get handed to, so they are not listed as contents themselves. Objects
    // that are no longer alive are left out too; both remain in the scene, but HandToFogs does not
    // see them.
    if (dynamic_cast<LocationFogBehaviour*>(obj) != nullptr || !obj->IsAlive()) continue;
    // Shared, because each fog that takes the object is given the same record that this tool keeps
    // in its list.
    auto data = std::make_shared<SpawnData>();
    data->SetObj(obj);
    data->Def = def;
    data->Locationid = locationId;
    data->IslandName = islandName;
    spawned_.push_back(std::move(data));
  }
}

void IslandMapTool::HandToFogs() {
  engine::World& world = GetWorld();
  for (const std::shared_ptr<SpawnData>& data : spawned_) {
    std::vector<LocationFogBehaviour*> collected;
    // Read before any fog takes the object, since it may be gone by the time the messages below
    // need its position.
    const engine::Vector3 position = data->Obj() != nullptr ? data->Obj()->Position() : engine::Vector3{};
    // A copy: a fog that takes an object may change nothing of the list, but stay safe anyway.
    const std::vector<LocationFogBehaviour*> fogs = LocationFogBehaviour::AllFog(world);
    for (LocationFogBehaviour* fog : fogs) {
      // Checked again for every fog, because the one before may have removed the object on taking
      // it.
      if (data->Obj() == nullptr) break;
      if (fog == nullptr || !fog->IsObjectInBounds(data->Obj()->Position())) continue;
      collected.push_back(fog);
      fog->AddObjectToFog(data);
    }
    // One fog or none is the expected case. With two or more the object has already been added to
    // each of them; what follows only reports the object's position and those of the fogs.
    if (collected.size() < 2) continue;
    const LocationObjectState* state = data->State(world);
    world.Log().LogError("Multi gog in object" + (state != nullptr ? state->ConfigID.value_or("") : std::string()));
    world.Log().LogError(engine::ToString(position));
    for (LocationFogBehaviour* fog : collected) world.Log().LogError(engine::ToString(fog->GetTransform().Position()));
  }
}

// ---- the scene loader's roads ----

void IslandMapTool::SpawnPlayer(engine::World& world, bool fromSubLoc) {
  // Searches the scene instead of using the stored instance, so a tool that has not woken yet is
  // found as well.
  IslandMapTool* tool = Get(world);
  if (tool == nullptr) {
    world.Log().LogError("island map tool: no tool in the scene to place the player");
    return;
  }
  GetPlayerSpawner(world).SpawnPlayer(*tool, fromSubLoc);
}

void IslandMapTool::SpawnPlayerCorpse(engine::World& world) {
  Commands& commands = ReadyCommands(world);
  const std::string locationId = MemberOf<LocationsGeneratorModuleCmd>(commands)->GetCurrentLocationId().value_or("");
  // The death record is tied to a location, so the corpse appears only on the one where the player
  // died. The check takes the hashed form of the location's name.
  if (!MemberOf<DeathModuleCmd>(commands)->IsDeadPlayerOnLocation(LocationItemHashName(locationId))) return;
  const DeathModuleState& death = MemberOf<DeathModuleCmd>(commands)->GetState();
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kDeadPlayerTemplate);
  if (original == nullptr) {
    world.Log().LogError("prefab " + std::string(kDeadPlayerTemplate) + " not exists");
    return;
  }
  // A death without a recorded position falls back to the world's origin, from where the mesh is
  // then searched.
  engine::Vector3 at = death.Position ? ToVector(*death.Position) : engine::Vector3{};
  // The corpse is moved only when the mesh is within reach: recorded 1.5 above walkable ground it
  // is set down on it, while 3 away from any mesh it stays exactly where it was recorded.
  if (const auto onMesh = engine::Navigation::Of(world).SamplePosition(at, kCorpseGroundDistance, engine::kAllAreas)) {
    at = onMesh->Position;
  }
  engine::GameObject& corpse = world.Instantiate(*original, at, engine::Quaternion::Identity());
  // A template without this component is still placed, but the dead player's storage is then not
  // attached to it.
  if (auto* dead = corpse.GetComponent<DeadPlayer>()) dead->Setup(death.Storage);
}

void IslandMapTool::SpawnTrader(engine::World& world) {
  Commands& commands = ReadyCommands(world);
  auto& trader = MemberOf<QuestTraderModuleCmd>(commands);
  const QuestTraderModule::CheckQuestTraderResult state = trader->GetQuestTraderState();
  if (state == QuestTraderModule::CheckQuestTraderResult::NotActive) return;
  engine::Vector3 reference{};
  // Picks the place the trader should be close to. While a quest can be taken that is the player,
  // found by the controller or else by tag. In the other active states it is the trader's recorded
  // position, so that he reappears near where he stood. When none of these is available the origin
  // serves.
  if (state == QuestTraderModule::CheckQuestTraderResult::CanTakeQuest) {
    if (PlayerController* player = PlayerController::Instance(world)) {
      reference = player->GetCurrentPosition();
    } else if (engine::GameObject* tagged = world.FindWithTag("Player")) {
      reference = tagged->GetTransform().Position();
    }
  } else if (trader->GetTraderPosition()) {
    reference = ToVector(*trader->GetTraderPosition());
  }
  const LocationMapPointDef* nearest = nullptr;
  float best = 0.0f;
  for (const LocationMapPointDef* point : trader->GetAvailableTraderSpawnPoints()) {
    const float distance = engine::Vector3::Distance(ToVector(point->SpawnPosition), reference);
    // The first point is accepted whatever its distance, which is why best may start at 0.
    // Afterwards only a strictly smaller distance wins, so a tie keeps the earlier point:
    // distances 5, 3, 3 choose the second.
    if (nearest == nullptr || distance < best) {
      nearest = point;
      best = distance;
    }
  }
  // Without a free point the trader cannot be shown, so the logic is told to check whether he
  // should be reset, and nothing is placed.
  if (nearest == nullptr) {
    trader.CheckTraderReset();
    return;
  }
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kQuestTraderTemplate);
  if (original == nullptr) {
    world.Log().LogError("prefab " + std::string(kQuestTraderTemplate) + " not exists");
    return;
  }
  // The trader stands directly in the scene, not under a root of the tool, and the point's scale
  // is not applied to him. A point without a fixed rotation turns him at random, as it does for
  // map objects.
  world.Instantiate(*original, ToVector(nearest->SpawnPosition), PointRotation(world, *nearest));
}

}  // namespace cairn
