/*
 * Carries the scene loader's requests on to the window manager, the settings, the news panel, the
 * sound controller and the special views. Most overrides run the base version first and then act
 * on the real target. The sound loads and the session start views write their own journal line
 * instead, and the news query uses the base only as a fallback. UseWindowsForSceneLoader puts this
 * form in place for a world.
 */
#include "client/ui/hud/hud_scene_windows.h"

#include <memory>
#include <utility>

#include "client/sound/sound_controller.h"
#include "client/ui/shell/customization_views.h"
#include "client/ui/shell/news_ui.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"

namespace cairn::ui {

void WindowsSceneLoaderServices::EnsureWindowManager() {
  SceneLoaderServices::EnsureWindowManager();
  UiWindowsManager::Instance(*world_);
}

void WindowsSceneLoaderServices::HideAllWindows() {
  SceneLoaderServices::HideAllWindows();
  UiWindowsManager::Instance(*world_).HideAll();
}

void WindowsSceneLoaderServices::ShowWindow(std::string_view type) {
  SceneLoaderServices::ShowWindow(type);
  ShowWindowByKey(*world_, type, "the scene loader");
}

void WindowsSceneLoaderServices::ShowChangeGenderView(std::function<void()> exitAction) {
  // The base gets a copy, which leaves exitAction whole for the move at the end. If the window
  // cannot be had, this override returns without running or keeping the action.
  SceneLoaderServices::ShowChangeGenderView(exitAction);
  auto* gender = WindowByKey<ChangeGenderView>(*world_, window_keys::kChangeGenderView, "the scene loader");
  if (gender == nullptr) return;
  UiWindowsManager::Instance(*world_).Show<ChangeGenderView>();
  gender->AddExitAction(std::move(exitAction));
}

void WindowsSceneLoaderServices::UpdateVolumeLevel() {
  SceneLoaderServices::UpdateVolumeLevel();
  SettingsController::UpdateVolumeLevel(*world_);
}

void WindowsSceneLoaderServices::UpdateMusicLevel() {
  SceneLoaderServices::UpdateMusicLevel();
  SettingsController::UpdateMusicLevel(*world_);
}

void WindowsSceneLoaderServices::UpdateQualityLevel() {
  SceneLoaderServices::UpdateQualityLevel();
  SettingsController::UpdateQualityLevel(*world_);
}

bool WindowsSceneLoaderServices::IsNewsOpened() const {
  const NewsUi* news = NewsUi::Find(*world_);
  return news != nullptr ? news->IsOpened() : SceneLoaderServices::IsNewsOpened();
}

void WindowsSceneLoaderServices::DestroyGlobalMapUi() {
  SceneLoaderServices::DestroyGlobalMapUi();
  const WindowType window = WindowTypes::Of(*world_).Find(window_keys::kGlobalMapUI);
  // Destroys only when the key resolves to a window type; otherwise the base call is all that
  // happens.
  if (window.IsWindow()) UiWindowsManager::Instance(*world_).Destroy(window);
}

// The game's sound controller is one of the final container's components; a world without one
// (a test of the windows alone) keeps the stand-in's loads.
async::Task<void> WindowsSceneLoaderServices::LoadGroupsOnStart() {
  if (!SoundController::HasInstance(*world_)) return SceneLoaderServices::LoadGroupsOnStart();
  // The base version is not called on this path, since it would run its own loads as well; the
  // journal line is therefore written here.
  Journal.push_back("load start sounds");
  return SoundController::Instance(*world_).LoadGroupsOnStart();
}

async::Task<void> WindowsSceneLoaderServices::LoadAmbientForScene(std::string sceneName) {
  if (!SoundController::HasInstance(*world_)) return SceneLoaderServices::LoadAmbientForScene(std::move(sceneName));
  // The journal line is built before sceneName is moved from on the next line.
  Journal.push_back("load ambients " + sceneName);
  return SoundController::Instance(*world_).LoadAmbientForScene(std::move(sceneName));
}

bool WindowsSceneLoaderServices::SessionStartViewsAlreadyShown() const {
  return SpecialViewsShower::Of(*world_).AlreadyShown;
}

void WindowsSceneLoaderServices::ShowOnSessionStart() {
  Journal.push_back("session start views");
  SpecialViewsShower::ShowOnSessionStart(*world_);
}

bool WindowsSceneLoaderServices::ShowDeathInvitationWindowIfCan() {
  // The base's answer is dropped; the caller gets the one from SpecialViewsShower.
  SceneLoaderServices::ShowDeathInvitationWindowIfCan();
  return SpecialViewsShower::ShowDeathInvitationWindowIfCan(*world_);
}

void UseWindowsForSceneLoader(engine::World& world) {
  // The cast makes a repeated call harmless: services already of this form stay in place, along
  // with the journal they have gathered. Any other form is replaced by a new object.
  if (dynamic_cast<WindowsSceneLoaderServices*>(&SceneLoaderServices::Of(world)) != nullptr) return;
  SceneLoaderServices::Set(world, std::make_shared<WindowsSceneLoaderServices>(world));
}

}  // namespace cairn::ui
