#include "client/world/population/island_scenes.h"

#include <string>

#include "client/character/components/spawn_points.h"
#include "client/character/dead_player.h"
#include "client/character/rendering/character_look_content.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/text_mesh_wrapper.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "client/world/building/building_templates.h"
#include "client/world/leave/location_leave.h"
#include "client/world/transport/motorcycle.h"
#include "core/defs/definitions.h"
#include "client/world/population/arena_island_scene.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/minimap/location_screen_tool.h"
#include "client/world/objects/advertiser.h"
#include "client/world/objects/bubble_npc.h"
#include "client/world/objects/trader_npcs.h"
#include "client/world/objects/tutorial_npcs.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

void BuildCorpse(engine::GameObject& root) {
  root.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.4f, 1.8f});
  root.AddComponent<DeadPlayer>();
}

// Bakes the island's navigation mesh once the scene's colliders are live.
class IslandGroundNavMesh final : public engine::Behaviour {
 public:
  IslandGroundNavMesh() = default;
  IslandGroundNavMesh(const IslandGroundNavMesh& original) : engine::Behaviour(original) {}

 protected:
  void Awake() override {
    engine::World& world = GetWorld();
    const engine::LayerMask solid{engine::LayerMask::Of(kIslandGroundLayer).Value | engine::LayerMask::Of(kIslandWallsLayer).Value};
    engine::Navigation::Of(world).BuildNavMesh({}, engine::CollectSources(world, solid));
  }
};

// The lagoon's scene holds the advertiser, a pair standing in the scene itself rather than on
// the island's object table.
void BuildLagoonIsleScene(engine::World& world) {
  BuildIslandScene(world);
  const engine::GameObject* pair = world.App().Resources().Load<engine::GameObject>(kAdvertiserTemplate);
  if (pair == nullptr) {
    world.Log().LogError(std::string("prefab ") + kAdvertiserTemplate + " not exists");
    return;
  }
  world.Instantiate(*pair, nullptr, true).GetTransform().SetPosition(kLagoonAdvertiserAt);
}

}  // namespace

void BuildIslandScene(engine::World& world) {
  if (world.Layers().LayerToName(kIslandGroundLayer).empty()) world.Layers().Define(kIslandGroundLayer, "Ground");
  engine::GameObject& ground = world.CreateObject("Ground");
  ground.SetLayer(kIslandGroundLayer);
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({2 * kIslandGroundHalfSize, 1.0f, 2 * kIslandGroundHalfSize});
  ground.AddComponent<IslandGroundNavMesh>();
  // The way off the island on foot: the global map, whose trip and shore buttons bring the
  // player to an island again.
  BuildZoneLeave(world, kIslandGroundHalfSize);
  IslandMapTool::Create(world);
  // The camera over the island that gives the HUD's minimap its picture.
  AddLocationScreenTool(world);
  // The player's eye: the main camera, which the player's top-down camera follows and through
  // which taps on the island (build mode's) and the screen points of its objects are found.
  engine::GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition({0.0f, 20.0f, -14.0f});
  eye.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
  eye.AddComponent<engine::Camera>();
}

void InstallIslandPopulationContent(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("MainCharacterDead", &BuildCorpse);
  InstallTraderTemplates(resources);
  InstallAdvertiserTemplate(world);
  InstallTutorialNpcTemplates(world);  // for the tutorial's scene to place
  resources.AddTemplate(kLagoonFisherTemplate, &BuildBubbleNpcTemplate);
  RegisterLightingProfiles(resources);
  rendering::RegisterSpeechBubble3DTemplate(resources);
}

void InstallIslandDefinedContent(engine::World& world, const Definitions& definitions) {
  InstallCharacterLookContent(world, definitions);
  // The motorcycle a player spawn point parks beside the player.
  InstallMotorcycleContent(world, definitions);
  InstallBuildingTemplates(world, definitions);
}

void RegisterIslandScenes(engine::World& world) {
  for (const char* scene : kBundledIslandScenes) {
    if (world.HasScene(scene)) continue;
    world.RegisterScene(scene, std::string_view(scene) == kLagoonIsleScene ? &BuildLagoonIsleScene : &BuildIslandScene);
  }
  if (!world.HasScene(kArenaIslandScene)) world.RegisterScene(kArenaIslandScene, &BuildArenaIslandScene);
}

}  // namespace cairn
