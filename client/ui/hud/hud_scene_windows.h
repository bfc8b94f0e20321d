#pragma once
// The scene loader's windows through the window manager and its sounds through the sound
// controller: the loader's "show PlayerDamageLight", "show HUDView" (every location scene but the
// global map and developer scenes), "hide all" and the global map's destroy reach the real
// windows, by the names registered in the world's window types, and its loads of the start
// sounds and of the scene's ambients are the sound controller's, once the game has one. A window that cannot be had (a
// screen not built yet) is logged as such and stays a line of the journal only. Everything else
// the loader asks stays the recording stand-in's.
//
//   InstallHud(world);
//   UseWindowsForSceneLoader(world);
//   SceneLoader::LoadSceneByLocationId(world, "driftwood_isle", false);   // ... the HUD shows

#include <string>
#include <string_view>

#include "client/resources/scene_loader.h"

namespace cairn::ui {

class WindowsSceneLoaderServices : public SceneLoaderServices {
 public:
  explicit WindowsSceneLoaderServices(engine::World& world) : world_(&world) {}

  void EnsureWindowManager() override;
  void HideAllWindows() override;
  void ShowWindow(std::string_view type) override;
  void DestroyGlobalMapUi() override;
  // The gender window, with the exit action on its close and free-choice buttons.
  void ShowChangeGenderView(std::function<void()> exitAction) override;
  // The settings store's volumes and quality level.
  void UpdateVolumeLevel() override;
  void UpdateMusicLevel() override;
  void UpdateQualityLevel() override;
  // The loading scene's news panel.
  bool IsNewsOpened() const override;
  async::Task<void> LoadGroupsOnStart() override;
  async::Task<void> LoadAmbientForScene(std::string sceneName) override;
  // The start sequence of special windows (special_views_shower.h).
  bool SessionStartViewsAlreadyShown() const override;
  void ShowOnSessionStart() override;
  // The logic's invitation after a death, in its pop-up.
  bool ShowDeathInvitationWindowIfCan() override;

 private:
  engine::World* world_;
};

// Sets the world's loader services to the window form, unless they are that already.
void UseWindowsForSceneLoader(engine::World& world);

}  // namespace cairn::ui
