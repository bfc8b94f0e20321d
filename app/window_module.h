#pragma once
// What cairn loads only when a person plays in a window or a picture of the UI is asked for: the
// desktop window (SDL2) and the pictures (cairo) bring the display's and the sound server's
// libraries with them, which a headless run never loads. The module is
// "libcairn_window_module.so", beside the game's libraries; it hands out one table of entry
// points by an unmangled name, so the game finds it with dlsym.

#include <filesystem>
#include <string>

namespace cairn {

namespace engine {
class FrameLoop;
class World;
}  // namespace engine

struct WindowModule {
  // The table's layout; a module of another build is refused rather than called.
  int Version;
  // Why no window can open here (no display), or empty.
  std::string (*Unavailable)();
  // Opens the window over the world and runs the frame loop in it until the world quits; why it
  // could not open, or empty.
  std::string (*RunWindow)(engine::World& world, engine::FrameLoop& loop);
  // The PNG of the UI over the scene, top down about the player; throws when it cannot be written.
  void (*SaveScenePicture)(engine::World& world, const std::filesystem::path& path);
};

inline constexpr int kWindowModuleVersion = 1;
inline constexpr const char* kWindowModuleEntry = "cairn_window_module";
using WindowModuleEntry = const WindowModule* (*)();

}  // namespace cairn
