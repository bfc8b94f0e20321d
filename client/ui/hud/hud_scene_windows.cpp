#include "client/ui/hud/hud_scene_windows.h"

#include <memory>
#include <utility>

#include "client/sound/sound_controller.h"
#include "client/ui/ui_window.h"
#include "client/ui/shop/death_trade_invitation_pop_up.h"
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

// The game's sound controller is one of the final container's components; a world without one
// (a test of the windows alone) keeps the stand-in's loads.
async::Task<void> WindowsSceneLoaderServices::LoadGroupsOnStart() {
  if (!SoundController::HasInstance(*world_)) return SceneLoaderServices::LoadGroupsOnStart();
  Journal.push_back("load start sounds");
  return SoundController::Instance(*world_).LoadGroupsOnStart();
}

async::Task<void> WindowsSceneLoaderServices::LoadAmbientForScene(std::string sceneName) {
  if (!SoundController::HasInstance(*world_)) return SceneLoaderServices::LoadAmbientForScene(std::move(sceneName));
  Journal.push_back("load ambients " + sceneName);
  return SoundController::Instance(*world_).LoadAmbientForScene(std::move(sceneName));
}

bool WindowsSceneLoaderServices::ShowDeathInvitationWindowIfCan() {
  SceneLoaderServices::ShowDeathInvitationWindowIfCan();
  return ShowDeathInvitationIfCan(*world_);
}

void UseWindowsForSceneLoader(engine::World& world) {
  if (dynamic_cast<WindowsSceneLoaderServices*>(&SceneLoaderServices::Of(world)) != nullptr) return;
  SceneLoaderServices::Set(world, std::make_shared<WindowsSceneLoaderServices>(world));
}

}  // namespace cairn::ui
