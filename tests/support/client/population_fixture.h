#pragma once
// The fixture of the island population tests: a game on both cores over the bundled
// definitions (with a fog and a trigger record added), standing on "driftwood_isle", and the
// island's scene built in code (ground, navigation mesh, map tool) opened as the scene loader
// opens it. The island's templates are probes that keep how they were set up; the crab's also
// take mob data.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "client/world/objects/island_object.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/locations/location_object_states.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
class Commands;
class Definitions;
class IslandMapTool;
struct LocationObjectsMapVariant;
namespace engine {
class GameObject;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

inline constexpr const char* kDriftwood = "driftwood_isle";
inline constexpr const char* kDriftwoodScene = "driftwood_isle_scene";

// An island object that keeps its Init.
class ProbeIslandObject final : public engine::Behaviour, public IIslandObject {
 public:
  ProbeIslandObject() = default;
  ProbeIslandObject(const ProbeIslandObject& original) : engine::Behaviour(original), Alive(original.Alive) {}
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override { return Alive; }
  engine::GameObject& GetSceneObject() override;

  bool Alive = true;
  int32_t ObjectId = -1;
  std::vector<std::string> Inits;
};

// A mob's data handler that keeps what the population gave it.
class ProbeMobData final : public engine::Behaviour, public IMobDataHandler {
 public:
  ProbeMobData() = default;
  ProbeMobData(const ProbeMobData& original) : engine::Behaviour(original) {}
  IGroupedMob* GroupedMob() const override { return nullptr; }
  IMobPatrolProcessor* Patrol() const override { return nullptr; }
  void SetGroupData(const MobGroupData* data, IMobsGroupsCollection& groups) override;
  void SetPatrolData(const MobPatrolData* data, engine::Vector3 spawnPosition) override;
  std::vector<int> GroupIds;
  std::vector<int> PatrolTypes;
  IMobsGroupsCollection* Groups = nullptr;
  engine::Vector3 PatrolFrom{};
};

// The bundled document with a fog record and a trigger record of the test's own.
std::shared_ptr<Definitions> DefinitionsWithFogAndTrigger();

class PopulationTest : public engine::test::EngineTest {
 protected:
  PopulationTest();
  ~PopulationTest() override;

  // The island's templates as probes, but those the test registered itself with OwnTemplate.
  void InstallProbes();
  // Registers a template of the island's in place of its probe.
  void OwnTemplate(const std::string& name, std::function<void(engine::GameObject&)> build);

  Commands& Cmd() { return game.Facade(); }

  // Opens the driftwood isle's scene; before is built into it ahead of the map tool.
  void Open(std::function<void(engine::World&)> before = {});
  IslandMapTool& Tool();
  bool Loaded();
  void OpenAndLoad(std::function<void(engine::World&)> before = {});

  // The probes in the scene by object id.
  std::vector<ProbeIslandObject*> Probes(int32_t objectId);

  // Edits the island's saved states alike on both cores, as a saved game read back would hold them.
  void EditIsland(const std::function<void(Dictionary<int32_t, Poly<LocationObjectState>>&)>& edit);

  const LocationObjectsMapVariant& Map();

  LocalGame game;

 private:
  std::vector<std::string> ownTemplates_;
};

}  // namespace cairn::testsupport
