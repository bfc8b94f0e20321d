#include "client/ui/hud/hud_scene_windows.h"

#include <memory>

#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"

namespace cairn::ui {

void WindowsSceneLoaderServices::EnsureWindowManager() {
  SceneLoaderServices::EnsureWindowManager();
  UiWindowsManager::Instance(*world_);
}

void WindowsSceneLoaderServices::HideAllWindows() {
  SceneLoaderServices::HideAllWindows();
  UiWindowsManager::Instance(*world_).HideAll();
}

void WindowsSceneLoaderServices::ShowWindow(const std::string& type) {
  SceneLoaderServices::ShowWindow(type);
  ShowWindowByKey(*world_, type, "the scene loader");
}

void WindowsSceneLoaderServices::DestroyGlobalMapUi() {
  SceneLoaderServices::DestroyGlobalMapUi();
  const WindowType window = WindowTypes::Of(*world_).Find("GlobalMapUI");
  if (window.IsWindow()) UiWindowsManager::Instance(*world_).Destroy(window);
}

void UseWindowsForSceneLoader(engine::World& world) {
  if (dynamic_cast<WindowsSceneLoaderServices*>(&SceneLoaderServices::Of(world)) != nullptr) return;
  SceneLoaderServices::Set(world, std::make_shared<WindowsSceneLoaderServices>(world));
}

}  // namespace cairn::ui
