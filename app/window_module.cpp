#include "app/window_module.h"

#include <cstdio>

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
  // Told as the window closes: what a person saw, frames a second, and the frame thread's work.
  const engine::GameWindow::Shown& shown = window->LastRun();
  if (shown.Frames > 0 && shown.Seconds > 0.0) {
    std::printf("cairn: the window showed %ld frames in %.1f s: %.1f frames a second, %.2f ms of work each\n", shown.Frames,
                shown.Seconds, static_cast<double>(shown.Frames) / shown.Seconds, shown.WorkMilliseconds);
  }
  return {};
}

void SavePicture(engine::World& world, const std::filesystem::path& path) { engine::ui::SaveScenePicture(world, path); }

constexpr WindowModule kModule{kWindowModuleVersion, &engine::GameWindow::Unavailable, &RunWindow, &SavePicture};

}  // namespace
}  // namespace cairn

extern "C" __attribute__((visibility("default"))) const cairn::WindowModule* cairn_window_module() {
  return &cairn::kModule;
}
