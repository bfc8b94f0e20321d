/*
 * Registers the template builders for the mobs an island places. Each builder first gives the root
 * its enemy body and AI, then calls AddIslandMobParts, which adds the combined mesh, the minimap
 * marker and IslandMob to that same root. The crab looks have their body set up inline, while the
 * eel and the cannibal kinds pass a pointer to their own builder through AddIslandForm. Everything
 * lands in the resources of the world's application, keyed by template path.
 */
#include "client/world/mobs/island_mob_templates.h"

#include <memory>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/sound/object_sound_controller.h"
#include "client/sound/object_sound_settings.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/island_object.h"
#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// A kind's template with the island's mob parts, at a path of its own.
void AddIslandForm(engine::Resources& resources, const char* path, void (*build)(engine::GameObject&)) {
  // The lambda keeps the builder's pointer by value, so it does not depend on this call's
  // arguments still being there when it runs. The build goes first because the island parts are
  // laid over a finished body.
  resources.AddTemplate(path, [build](engine::GameObject& root) {
    build(root);
    AddIslandMobParts(root);
  });
}

}  // namespace

// The mesh object becomes a child of the root and has its renderer and material before the
// combiner is added, so the target is in place when CombineMeshes runs.
void AddIslandMobParts(engine::GameObject& root) {
  engine::World& world = root.GetWorld();
  engine::GameObject& mesh = world.CreateObject(IslandMob::kCombinedMeshName, &root.GetTransform());
  mesh.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Crab_mtl"));
  // Combined when the template was made, as an island's mobs come.
  root.AddComponent<engine::SkinnedMeshCombiner>().CombineMeshes();
  root.AddComponent<MiniMapReceiver>();
  root.AddComponent<IslandMob>();
}

void InstallIslandMobTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // Both looks share one body, state list and sound set; only the path differs here.
  for (const char* path : {kCrabRedTemplatePath, kCrabBlueTemplatePath}) {
    resources.AddTemplate(path, [](engine::GameObject& root) {
      // A melee bot: it waits, walks its patrol, and fights the player it notices or its group
      // calls it to.
      BuildBotTemplate(root, 0.6f, BloodType::Normal, EelStatesAsset(),
                       {BotAllStates::Idle, BotAllStates::Patrol, BotAllStates::MeleeAttack, BotAllStates::Evade,
                        BotAllStates::Stun, BotAllStates::Dead});
      root.AddComponent<ObjectSoundController>().SetSoundSettings(CrabSoundSettings());
      AddIslandMobParts(root);
    });
  }
  AddIslandForm(resources, kEelMobPath, &BuildEelTemplate);
  DeclareBotAiClipMethods(world);
}

void InstallCannibalMobTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  AddIslandForm(resources, kCannibalWarchiefMobPath, &BuildCannibalWarchiefTemplate);
  AddIslandForm(resources, kCannibalTankMobPath, &BuildCannibalTankTemplate);
  AddIslandForm(resources, kShamanMobPath, &BuildShamanTemplate);
  AddIslandForm(resources, kBeastMobPath, &BuildBeastTemplate);
}

}  // namespace cairn
