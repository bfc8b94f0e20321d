#pragma once
// The fixture of the island population tests: a game on both cores over the bundled
// definitions (with a fog and a trigger record added), standing on "driftwood_isle", and the
// island's scene built in code (ground, navigation mesh, map tool) opened as the scene loader
// opens it. The island's templates are probes that keep how they were set up; the crab's also
// take mob data.

#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_object.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/island_scenes.h"
#include "core/defs/definitions.h"
#include "core/logic/shared_logic_core.h"
#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::testsupport {

inline constexpr const char* kDriftwood = "driftwood_isle";
inline constexpr const char* kDriftwoodScene = "driftwood_isle_scene";

// An island object that keeps its Init.
class ProbeIslandObject final : public engine::Behaviour, public IIslandObject {
 public:
  ProbeIslandObject() = default;
  ProbeIslandObject(const ProbeIslandObject& original) : engine::Behaviour(original), Alive(original.Alive) {}
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override {
    ObjectId = objectId;
    Inits.push_back(std::to_string(objectId) + " " + islandName + " " + locationId + " " + configId + " [" +
                    overrideSpawnBehaviourId + "]");
  }
  engine::Vector3 Position() const override { return GetTransform().Position(); }
  bool IsAlive() const override { return Alive; }
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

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
  void SetGroupData(const MobGroupData* data, IMobsGroupsCollection& groups) override {
    GroupIds.push_back(data != nullptr ? data->GroupId : -1);
    Groups = &groups;
  }
  void SetPatrolData(const MobPatrolData* data, engine::Vector3 spawnPosition) override {
    PatrolTypes.push_back(data != nullptr ? static_cast<int>(data->Type) : -1);
    PatrolFrom = spawnPosition;
  }
  std::vector<int> GroupIds;
  std::vector<int> PatrolTypes;
  IMobsGroupsCollection* Groups = nullptr;
  engine::Vector3 PatrolFrom{};
};

// The bundled document with a fog record and a trigger record of the test's own.
inline std::shared_ptr<Definitions> DefinitionsWithFogAndTrigger() {
  std::string text = BundledDefinitionsText();
  const std::size_t first = text.find('{');
  text.insert(first,
              "{\"TypeName\": \"CommonModules.LocationFog\", \"Data\": [{\"id\": \"\\\"sea_fog\\\"\", \"prefabName\": "
              "\"\\\"fog_model\\\"\", \"overrideSelectorColor\": \"null\"}]}, "
              "{\"TypeName\": \"CommonModules.LocationTrigger\", \"Data\": [{\"id\": \"\\\"cave_mouth\\\"\", "
              "\"prefabName\": \"\\\"\\\"\", \"overrideSelectorColor\": \"null\", \"sendAnalytics\": \"true\", "
              "\"analyticsCd\": \"5000\"}]}, ");
  return GameDefinitionsFromText(text);
}

class PopulationTest : public engine::test::EngineTest {
 protected:
  PopulationTest() : game(world, DefinitionsWithFogAndTrigger()) {
    Cmd().LocationsGeneratorModuleCommands.EnterLocation(kDriftwood);
  }

  // The island's templates as probes, but those the test registered itself.
  void InstallProbes() {
    engine::Resources& resources = app.Resources();
    for (const char* name : {"palm_a", "palm_b", "rock_a", "chest_driftwood", "driftwood_gate_model", "sea_star_model"}) {
      if (resources.Contains(name)) continue;
      resources.AddTemplate(name, [](engine::GameObject& root) {
        root.AddComponent<ProbeIslandObject>();
        root.AddComponent<engine::BoxCollider>();  // something to see from above
      });
    }
    for (const char* name : {"crab_red", "crab_blue"}) {
      if (resources.Contains(name)) continue;
      resources.AddTemplate(name, [](engine::GameObject& root) {
        root.AddComponent<ProbeIslandObject>();
        root.AddComponent<ProbeMobData>();
        root.AddComponent<engine::BoxCollider>();
      });
    }
  }

  Commands& Cmd() { return game.Facade(); }

  // Opens the driftwood isle's scene; before is built into it ahead of the map tool.
  void Open(std::function<void(engine::World&)> before = {}) {
    InstallProbes();
    world.RegisterScene(kDriftwoodScene, [before](engine::World& w) {
      if (before) before(w);
      BuildIslandScene(w);
    });
    world.LoadScene(kDriftwoodScene);
    Step();  // the scene activates at the end of this frame; the tool starts in the next
  }
  IslandMapTool& Tool() { return *IslandMapTool::Get(world); }
  bool Loaded() {
    IslandMapTool* tool = IslandMapTool::Get(world);
    return tool != nullptr && tool->IsLoaded();
  }
  void OpenAndLoad(std::function<void(engine::World&)> before = {}) {
    Open(std::move(before));
    ASSERT_TRUE(RunUntil([this] { return Loaded(); }, 10));
  }

  // The probes in the scene by object id.
  std::vector<ProbeIslandObject*> Probes(int32_t objectId) {
    std::vector<ProbeIslandObject*> found;
    for (ProbeIslandObject* probe : world.FindObjectsOfType<ProbeIslandObject>()) {
      if (probe->ObjectId == objectId && !probe->GetGameObject().IsDestroyed()) found.push_back(probe);
    }
    return found;
  }

  // Edits the island's saved states alike on both cores, as a saved game read back would hold them.
  template <class Edit>
  void EditIsland(Edit edit) {
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
      auto& state = static_cast<LocationObjectsModuleState&>(core->Get<LocationObjectsModule>()->ModuleState());
      edit(*(*state.Info)[kDriftwoodScene]->Objects);
    }
  }

  const LocationObjectsMapVariant& Map() {
    return game.Root().GetDefinitions()->Get<LocationObjectsMapDef>(kDriftwoodScene)->GetMap();
  }

  LocalGame game;
};

}  // namespace cairn::testsupport
