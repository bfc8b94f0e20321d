#include "client/resources/client_scenes.h"

#include <string>

#include "client/boot/tick_controllers.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/render_manager.h"
#include "client/resources/loading_screen.h"
#include "client/resources/scene_names.h"
#include "client/world/building/home_building.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/trader_npcs.h"
#include "client/world/population/island_scenes.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

void BuildHomeScene(engine::World& world) {
  world.CreateObject(kHomeStatsObject).AddComponent<StatsTicker>();
  BuildIslandScene(world);
  // A scene change tested without the game's core has no base to build; the game always has one.
  if (IslandObjectDefinitions(world) == nullptr) return;
  InstallHomeBuilding(world);
  PlaceHomeTraders(world);
  // The home's lighting, which the scene loader sets to the time of day and the HUD's build
  // button looks for.
  engine::GameObject& lighting = world.CreateObject("Lighting");
  lighting.SetActive(false);
  lighting.AddComponent<renderManager>().pppDefault =
      world.App().Resources().Load<renderPostProcessingProfile>(renderPostProcessingProfile::kIslandProfilePath);
  lighting.SetActive(true);
}

void RegisterClientScenes(engine::World& world) {
  // The headless game registers a start screen that signs in by itself (headless_start_screen.h).
  if (!world.HasScene(SceneNames::StartScene)) {
    world.RegisterScene(std::string(SceneNames::StartScene), [](engine::World& w) { w.CreateObject(kStartScreenObject); });
  }
  RegisterLoadingScene(world);
  world.RegisterScene(std::string(SceneNames::HomeScene), &BuildHomeScene);
  world.RegisterScene(std::string(SceneNames::GlobalMapScene), &global_map::BuildGlobalMapScene);
  RegisterIslandScenes(world);
}

}  // namespace cairn
