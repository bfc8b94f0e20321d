#include "app/window_module.h"

#include "engine/ui/scene_picture.h"
#include "engine_window/game_window.h"

namespace cairn {
namespace {

std::string RunWindow(engine::World& world, engine::FrameLoop& loop) {
  // A person looks at this window: cameras rendering into textures (the minimap's island picture)
  // draw the scene.
  engine::ui::InstallCameraTargetPainter(world);
  std::string error;
  auto window = engine::GameWindow::Open(world, {}, error);
  if (!window) return error;
  window->Run(loop);
  return {};
}

void SavePicture(engine::World& world, const std::filesystem::path& path) { engine::ui::SaveScenePicture(world, path); }

constexpr WindowModule kModule{kWindowModuleVersion, &engine::GameWindow::Unavailable, &RunWindow, &SavePicture};

}  // namespace
}  // namespace cairn

extern "C" __attribute__((visibility("default"))) const cairn::WindowModule* cairn_window_module() {
  return &cairn::kModule;
}
