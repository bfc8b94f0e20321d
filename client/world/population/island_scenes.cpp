#include "client/world/population/island_scenes.h"

#include <string>

#include "client/ai/body/crab_templates.h"
#include "client/ai/bot/bot_templates.h"
#include "client/world/mobs/island_mob_templates.h"
#include "client/character/components/spawn_points.h"
#include "client/character/dead_player.h"
#include "client/character/rendering/character_look_content.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/text_mesh_wrapper.h"
#include "engine/render/renderer.h"
#include "client/core/game_core.h"
#include "client/world/objects/island_object_templates.h"
#include "core/defs/definitions.h"
#include "client/world/population/arena_island_scene.h"
#include "client/world/population/island_map_tool.h"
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

void AddOnce(engine::Resources& resources, const char* name, void (*build)(engine::GameObject&)) {
  if (!resources.Contains(name)) resources.AddTemplate(name, build);
}

void BuildCorpse(engine::GameObject& root) {
  root.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.4f, 1.8f});
  root.AddComponent<DeadPlayer>();
}

void BuildQuestTrader(engine::GameObject& root) {
  engine::BoxCollider& body = root.AddComponent<engine::BoxCollider>();
  body.SetSize({0.8f, 1.8f, 0.8f});
  body.SetCenter({0.0f, 0.9f, 0.0f});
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

}  // namespace

void BuildIslandScene(engine::World& world) {
  InstallIslandPopulationContent(world);
  if (world.Layers().LayerToName(kIslandGroundLayer).empty()) world.Layers().Define(kIslandGroundLayer, "Ground");
  engine::GameObject& ground = world.CreateObject("Ground");
  ground.SetLayer(kIslandGroundLayer);
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({2 * kIslandGroundHalfSize, 1.0f, 2 * kIslandGroundHalfSize});
  ground.AddComponent<IslandGroundNavMesh>();
  IslandMapTool::Create(world);
}

void InstallIslandPopulationContent(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  AddOnce(resources, "MainCharacterDead", &BuildCorpse);
  AddOnce(resources, "QuestTrader", &BuildQuestTrader);
  // What the island's objects, enemies and characters are made of; each keeps what is there.
  InstallIslandObjectTemplates(world);
  // The crabs as island mobs, then the other bots; crabs installed already (a test's probes)
  // stay as they are.
  if (!resources.Contains(kCrabRedTemplatePath) && !resources.Contains(kCrabBlueTemplatePath)) {
    InstallIslandMobTemplates(world);
  } else {
    InstallBotTemplates(world);
  }
  if (!resources.Contains(renderPostProcessingProfile::kIslandProfilePath)) RegisterLightingProfiles(resources);
  rendering::RegisterSpeechBubble3DTemplate(resources);
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->GetDefinitions()) {
    InstallCharacterLookContent(world, *core->GetDefinitions());
    // The motorcycle a player spawn point parks beside the player.
    InstallMotorcycleStandIns(world, *core->GetDefinitions());
  }
}

void RegisterIslandScenes(engine::World& world) {
  for (const char* scene : kBundledIslandScenes) {
    if (!world.HasScene(scene)) world.RegisterScene(scene, &BuildIslandScene);
  }
  if (!world.HasScene(kArenaIslandScene)) world.RegisterScene(kArenaIslandScene, &BuildArenaIslandScene);
}

}  // namespace cairn
