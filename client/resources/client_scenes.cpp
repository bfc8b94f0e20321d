#include "client/resources/client_scenes.h"

#include <string>

#include "client/resources/scene_names.h"
#include "engine/scene/world.h"

namespace cairn {

void RegisterClientScenes(engine::World& world) {
  world.RegisterScene(std::string(SceneNames::StartScene), [](engine::World& w) { w.CreateObject(kStartScreenObject); });
}

}  // namespace cairn
