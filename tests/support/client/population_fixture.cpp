/*
 * Opens an island scene over a local game, with probes in place of the placed objects and mobs.
 * The constructor enters the location and installs the island's other content; a test may then add
 * its own templates or edit the island's state. Open fills the remaining names with probes,
 * registers the scene and loads it, and OpenAndLoad also waits for the map tool to finish. Probes
 * record the calls they receive, and tests find them by object id.
 */
#include "tests/support/client/population_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "client/core/game_core.h"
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
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/location_objects_module.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::testsupport {

// ObjectId keeps the latest call's id while Inits keeps one line per call, so a repeated
// initialisation shows up as a second line. An empty override ends the line with "[]".
void ProbeIslandObject::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                             const std::string& configId, const std::string& overrideSpawnBehaviourId) {
  ObjectId = objectId;
  Inits.push_back(std::to_string(objectId) + " " + islandName + " " + locationId + " " + configId + " [" +
                  overrideSpawnBehaviourId + "]");
}

engine::Vector3 ProbeIslandObject::Position() const { return GetTransform().Position(); }

engine::GameObject& ProbeIslandObject::GetSceneObject() { return GetGameObject(); }

// Null data is recorded as -1, which tells a call without a group from no call at all.
void ProbeMobData::SetGroupData(const MobGroupData* data, IMobsGroupsCollection& groups) {
  GroupIds.push_back(data != nullptr ? data->GroupId : -1);
  Groups = &groups;
}

// As with groups, -1 stands for null data; the position is overwritten by each call.
void ProbeMobData::SetPatrolData(const MobPatrolData* data, engine::Vector3 spawnPosition) {
  PatrolTypes.push_back(data != nullptr ? static_cast<int>(data->Type) : -1);
  PatrolFrom = spawnPosition;
}

// The two type blocks go in just before the text's first opening brace, ahead of the existing
// entries. The trailing comma and space join them to the entry that follows.
std::shared_ptr<Definitions> DefinitionsWithFogAndTrigger() {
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

PopulationTest::PopulationTest() : game(world, DefinitionsWithFogAndTrigger()) {
  MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation(kDriftwood);
  // What the islands place besides their objects and mobs (probes stand in for those), as the
  // game installs it.
  InstallIslandPopulationContent(world);
  // Takes the definitions from the running game, so the added fog and trigger are among those it
  // is given.
  InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
}

PopulationTest::~PopulationTest() = default;

// Call this before Open: the name is remembered so that InstallProbes leaves it alone and does not
// register a second template for it.
void PopulationTest::OwnTemplate(const std::string& name, std::function<void(engine::GameObject&)> build) {
  app.Resources().AddTemplate(name, std::move(build));
  ownTemplates_.push_back(name);
}

void PopulationTest::InstallProbes() {
  engine::Resources& resources = app.Resources();
  const auto own = [this](const char* name) {
    return std::find(ownTemplates_.begin(), ownTemplates_.end(), name) != ownTemplates_.end();
  };
  for (const char* name : {"palm_a", "palm_b", "rock_a", "chest_driftwood", "driftwood_gate_model", "sea_star_model",
                           "spawn_point_marker", "trade_point_altar", "lion_location", "island_workbench_model"}) {
    if (own(name)) continue;
    resources.AddTemplate(name, [](engine::GameObject& root) {
      root.AddComponent<ProbeIslandObject>();
      root.AddComponent<engine::BoxCollider>();  // something to see from above
    });
  }
  // Mobs carry a second probe for their group and patrol data, besides the one all the placed
  // objects get.
  for (const char* name : {"crab_red", "crab_blue"}) {
    if (own(name)) continue;
    resources.AddTemplate(name, [](engine::GameObject& root) {
      root.AddComponent<ProbeIslandObject>();
      root.AddComponent<ProbeMobData>();
      root.AddComponent<engine::BoxCollider>();
    });
  }
}

// The callback is copied into the scene's builder and runs there ahead of the island itself, so
// what it creates already exists when the island is built. An empty function is skipped.
void PopulationTest::Open(std::function<void(engine::World&)> before) {
  InstallProbes();
  world.RegisterScene(kDriftwoodScene, [before](engine::World& w) {
    if (before) before(w);
    BuildIslandScene(w);
  });
  world.LoadScene(kDriftwoodScene);
  Step();  // the scene activates at the end of this frame; the tool starts in the next
}

IslandMapTool& PopulationTest::Tool() { return *IslandMapTool::Get(world); }

// False also while no tool exists yet, so it can be polled from the first frame after loading
// begins.
bool PopulationTest::Loaded() {
  IslandMapTool* tool = IslandMapTool::Get(world);
  return tool != nullptr && tool->IsLoaded();
}

void PopulationTest::OpenAndLoad(std::function<void(engine::World&)> before) {
  Open(std::move(before));
  // A failed assertion returns from this method only; the caller runs on with the test already
  // marked as failed.
  ASSERT_TRUE(RunUntil([this] { return Loaded(); }, 10));
}

std::vector<ProbeIslandObject*> PopulationTest::Probes(int32_t objectId) {
  std::vector<ProbeIslandObject*> found;
  for (ProbeIslandObject* probe : world.FindObjectsOfType<ProbeIslandObject>()) {
    // Objects already marked destroyed are left out, so a removed object gives an empty list and a
    // replaced one gives just its successor.
    if (probe->ObjectId == objectId && !probe->GetGameObject().IsDestroyed()) found.push_back(probe);
  }
  return found;
}

// Applied to both cores so that their states stay equal. The edit therefore runs twice, on
// separate states, and must make the same change each time. It writes the state directly, without
// a command.
void PopulationTest::EditIsland(const std::function<void(Dictionary<int32_t, Poly<LocationObjectState>>&)>& edit) {
  for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
    auto& state = static_cast<LocationObjectsModuleState&>(core->Get<LocationObjectsModule>()->ModuleState());
    edit(*(*state.Info)[kDriftwoodScene]->Objects);
  }
}

const LocationObjectsMapVariant& PopulationTest::Map() {
  return game.Root().GetDefinitions()->Get<LocationObjectsMapDef>(kDriftwoodScene)->GetMap();
}

}  // namespace cairn::testsupport
