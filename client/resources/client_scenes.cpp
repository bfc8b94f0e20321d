#include "client/resources/client_scenes.h"

#include <string>

#include "client/boot/tick_controllers.h"
#include "client/resources/loading_screen.h"
#include "client/resources/scene_names.h"
#include "client/world/population/island_scenes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

void BuildHomeScene(engine::World& world) {
  world.CreateObject(kHomeStatsObject).AddComponent<StatsTicker>();
  BuildIslandScene(world);
  // ---- the home's building part ----
  // Its installer (the build manager and what it places on home's regions) is called here.
}

void RegisterClientScenes(engine::World& world) {
  // The headless game registers a start screen that signs in by itself (headless_start_screen.h).
  if (!world.HasScene(SceneNames::StartScene)) {
    world.RegisterScene(std::string(SceneNames::StartScene), [](engine::World& w) { w.CreateObject(kStartScreenObject); });
  }
  RegisterLoadingScene(world);
  world.RegisterScene(std::string(SceneNames::HomeScene), &BuildHomeScene);
  world.RegisterScene(std::string(SceneNames::GlobalMapScene), [](engine::World&) {});
  RegisterIslandScenes(world);
}

}  // namespace cairn
