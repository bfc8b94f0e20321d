#pragma once
// The island map tool: the one component of an island scene that turns the island's object map
// (the definitions' LocationObjectsMapDef named after the scene) and the logic's object states
// into scene objects. When it starts it
//   creates the island's object states through a command when the logic has none,
//   spawns every registered point's template in the map's order (all in the first frame),
//   waits a physics step, a frame, pushes the scene to physics, waits another physics step,
//   hands every live object to the fog volumes that cover it,
//   releases resource data no longer needed, and is loaded (IsLoaded), then the spawn
//   controller reads the location's spawns.
// A point whose config id names no record gets no object: an error names scene, point and id,
// and the rest of the island still comes up.
//
// The scene loader places the player, the corpse and the quest trader through the statics
// SpawnPlayer, SpawnPlayerCorpse and SpawnTrader once the island scene is active.
//
//   IslandMapTool::GetOrCreate(world);                // in an island scene's build
//   IslandMapTool::SpawnPlayer(world, false);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/locations/island_maps.h"

namespace cairn {

class Definitions;
class IIslandObject;
class IMobsGroupsCollection;
class IslandSpawnable;
class MotorcycleHomePoint;
class PlayerSpawnPoint;
class PlayerSpawner;
struct LocationObjectState;
namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

// The marker of the mapping tools.
class IMappingTool {
 public:
  virtual ~IMappingTool() = default;
};

class BaseMappingTool : public engine::Behaviour, public IMappingTool {
 public:
  // The game core's definitions, taken on first use; std::logic_error without them.
  const Definitions& Defs();
  void ResetDefs() { _definitions.reset(); }
  engine::Transform& Root() const;
  // Destroys every child node at once.
  void ClearAll();

 protected:
  BaseMappingTool() = default;
  BaseMappingTool(const BaseMappingTool& original) : engine::Behaviour(original) {}

 private:
  std::shared_ptr<Definitions> _definitions;
};

class IslandMapTool final : public BaseMappingTool {
 public:
  // One spawned point, shared with the fogs that cover it: the live object (none while a fog
  // hides it), the point, the location id and the point's state. The state is read afresh from
  // the logic on every use: the module may have replaced the record since the spawn.
  struct SpawnData {
    engine::Ref<engine::GameObject> ObjRef;
    LocationMapPointDef Def;
    std::string Locationid;
    std::string IslandName;

    // The live object's island-object component, or none.
    IIslandObject* Obj() const;
    void SetObj(IIslandObject* obj);
    // The point's state now, or none when the logic no longer has it.
    const LocationObjectState* State(engine::World& world) const;
  };

  // The kind of definition a point may hold.
  enum class PointsFilter : int32_t {
    None = 0,
    Mobs = 1,
    Resources = 2,
    Chests = 4,
    Factories = 8,
    Trade = 16,
    SpawnPoint = 32,
    CollectableItem = 64,
    PlanePoint = 128,
    Door = 256,
    Fog = 512,
    Trigger = 1024,
    Lever = 2048,
    Trap = 4096,
    ResourcesTrader = 8192,
    BubbleNpc = 16384,
    Elevator = 32768,
  };
  // The flag of one definition; std::out_of_range for none or a kind of no flag.
  static PointsFilter ToFilter(const IslandSpawnable* def);
  static constexpr int32_t kShowAllFilter = 0xFFFF;
  static constexpr int32_t kDefaultGroundLayers = 2048;

  IslandMapTool();
  IslandMapTool(const IslandMapTool& original);
  ~IslandMapTool() override;

  // The tool of the current island: the last one made, none once it is gone.
  static IslandMapTool* Instance(engine::World& world);
  // The scene's tool by a scene search; none without one.
  static IslandMapTool* Get(engine::World& world);
  // A new node "IslandMapTool" with the tool.
  static IslandMapTool& Create(engine::World& world);
  static IslandMapTool& GetOrCreate(engine::World& world);

  // The scene loader's roads (see the top of the file).
  static void SpawnPlayer(engine::World& world, bool fromSubLoc);
  static void SpawnPlayerCorpse(engine::World& world);
  static void SpawnTrader(engine::World& world);
  static PlayerSpawner& GetPlayerSpawner(engine::World& world);

  // A fresh object for a point, initialised; none when the point gets none (no template, an
  // inactive resources trader, a template without an island object).
  IIslandObject* SpawnIslandObject(const LocationMapPointDef& data, const std::string& locationId,
                                   const LocationObjectState& state);
  // The player spawn point node of a record (the spawner's), and the motorcycle home point's.
  PlayerSpawnPoint& GeneratePlayerSpawnPoint(const PlayerSpawnPointDef& data);
  MotorcycleHomePoint& GenerateMotorcycleHomePoint(const MotorcycleHomePointDef& data);

  // The child of rootParent with that name, or a new active node of it marked as a container.
  static engine::Transform& GetOrCreateRoot(const std::string& rootName, engine::Transform& rootParent);

  bool IsLoaded() const { return _isLoaded; }
  // The name of the scene that holds the tool: the island's name in the logic and the maps.
  std::string SceneName() const;
  // The points recorded for the fogs, in the map's order.
  const std::vector<std::shared_ptr<SpawnData>>& Spawned() const { return spawned_; }
  IMobsGroupsCollection* MobsGroups() const { return _mobsGroups.get(); }

  int32_t _groundLayers = kDefaultGroundLayers;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  async::Task<void> PopulateIsland();
  void SpawnPoints(const LocationObjectsMapVariant& map, const std::string& islandName, const std::string& locationId);
  void HandToFogs();
  void TryInitMobData(const LocationMapPointDef& data, IIslandObject& obj);
  engine::GameObject* PlaceTemplate(const std::string& templateName, const LocationMapPointDef& data,
                                    const std::string& rootName);

  bool _isLoaded = false;
  std::unique_ptr<IMobsGroupsCollection> _mobsGroups;
  std::vector<std::shared_ptr<SpawnData>> spawned_;
};

constexpr IslandMapTool::PointsFilter operator|(IslandMapTool::PointsFilter a, IslandMapTool::PointsFilter b) {
  return static_cast<IslandMapTool::PointsFilter>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// The island's mob groups: none for group id 0, else the group of that id, made on first ask.
// The mobs' own code supplies the groups; until it does, no id gives a group.
std::unique_ptr<IMobsGroupsCollection> MakeIslandMobsGroups();

}  // namespace cairn
