#pragma once
// The one road of every scene change: the caller names the target (a scene, or a location id)
// and the loading scene "SceneLoader" replaces the open scenes; its SceneLoader component then
//   waits for the game core's start-up when it still runs,
//   draws the location's banner and a loading tip (the GetRandomTip command),
//   hides the windows, releases the previous scene's assets ("Unloading resources..."),
//   enters the location or the global map in the logic (EnterLocation, EnterGlobalMap),
//   loads the start sounds (0.6, "Loading Start Sounds") and the scene's ambients (0.65,
//   "Loading Ambients"), then the scene in the background (0.65 + 0.45 x its progress, "Loading
//   scene" or the bundle download's text),
//   holds the screen for the tip's minimum time (locations only) and while the news is open,
//   lets the scene activate (1) and attaches what shows first on it: one-shot handlers that run
//   once, in the order attached, when the target has become the active scene.
// StartLoaderEvent and EndLoaderEvent frame the routine on the game core's event bridge. A
// scene or unload task that fails shows the start-up failure dialog, whose button reloads the
// app, instead of keeping the loading screen up.
//
// The target, the progress and the status text are the world's statics: they outlive every
// scene, so a LoadScene without a target loads the last one again.
//
//   SceneLoader::LoadSceneByLocationId(world, "isle_k", false);
//   SceneLoader::LoadScene(world, std::nullopt, false);   // the previous target
//
// What the loader asks of parts written later (the game's windows, the sound controller, the
// player spawn, the news window, the session-start windows, the settings) goes through the
// world's SceneLoaderServices, a recording stand-in until they exist.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/loading_screen.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {

class Location;
enum class TimeOfDay : int32_t;
namespace engine {
class SceneLoadOperation;
class World;
}  // namespace engine

// What the loader calls of the windows, the sound, the island population and the settings.
// Until those parts exist the world's is this recording stand-in: each call is one line of
// Journal ("show HUDView", "spawn player from sub-location", "load ambients Location_Home"), the
// sound loads end at once, the news is closed and the session-start windows have not run.
class SceneLoaderServices {
 public:
  virtual ~SceneLoaderServices() = default;
  static SceneLoaderServices& Of(engine::World& world);
  static void Set(engine::World& world, std::shared_ptr<SceneLoaderServices> services);

  // The window manager (UiWindowsManager): made when missing, every window hidden, one shown,
  // the global-map screen destroyed.
  virtual void EnsureWindowManager() { Journal.push_back("window manager"); }
  virtual void HideAllWindows() { Journal.push_back("hide all"); }
  virtual void ShowWindow(std::string_view type) { Journal.push_back("show " + std::string(type)); }
  virtual void DestroyGlobalMapUi() { Journal.push_back("destroy GlobalMapUI"); }
  // The gender choice; exitAction, when set, runs when it closes.
  virtual void ShowChangeGenderView(std::function<void()> exitAction);
  // SettingsController: the stored sound volume, music volume and graphics quality.
  virtual void UpdateVolumeLevel() { Journal.push_back("volume"); }
  virtual void UpdateMusicLevel() { Journal.push_back("music"); }
  virtual void UpdateQualityLevel() { Journal.push_back("quality"); }
  // SoundController.
  virtual async::Task<void> LoadGroupsOnStart();
  virtual async::Task<void> LoadAmbientForScene(std::string sceneName);
  // IslandMapTool and the lighting. The spawns reach the scene's island map tool when it has
  // one.
  virtual void SpawnPlayer(bool fromSubLoc);
  virtual void SpawnPlayerCorpse();
  virtual void SpawnTrader();
  virtual void SetupTime(TimeOfDay timeOfDay);
  // The loading scene's news window.
  virtual bool IsNewsOpened() const { return NewsOpened; }
  // SpecialViewsShower.
  virtual bool SessionStartViewsAlreadyShown() const { return SessionStartShown; }
  virtual void ShowOnSessionStart();
  virtual bool ShowDeathInvitationWindowIfCan();

  std::vector<std::string> Journal;
  bool NewsOpened = false;
  bool SessionStartShown = false;
  // The exit action the last gender view was given, or none.
  std::function<void()> GenderExitAction;

 private:
  engine::World* world_ = nullptr;  // the sound stand-ins end at its next frame
};

class SceneLoader final : public engine::Behaviour {
 public:
  enum class LoadMode : int32_t { BySceneName = 0, ByLocationId = 1 };

  SceneLoader() = default;
  SceneLoader(const SceneLoader& original);

  // Replace the open scenes with the loading scene at once.
  static void LoadSceneByLocationId(engine::World& world, std::string locationIdToLoad, bool isFromSubLoc);
  // No target: the previous one.
  static void LoadScene(engine::World& world, std::optional<std::string> sceneToLoad, bool isFromSubLoc);
  // The loading scene in the background.
  static std::shared_ptr<engine::SceneLoadOperation> LoadSceneAsync(engine::World& world,
                                                                    std::optional<std::string> sceneToLoad);
  // The current scene again through the loader (nothing on the start scene).
  static void SceneLoadHandler(engine::World& world);

  // The bar's fill (the bootstrap adds to it while start-up runs) and the status line.
  static double& LoadingProgress(engine::World& world);
  static std::string& LoadingStatusText(engine::World& world);
  static const std::string& SceneToLoad(engine::World& world);
  static LoadMode CurrentLoadMode(engine::World& world);
  // Whether the target is entered from one of its sub-locations.
  static bool IsFromSubLocation(engine::World& world);

  // "GlobalMap2" while travelling or when the last travel's destination is not the first home
  // location, else "Location_Home".
  static std::string GetDefaultSceneNameToLoad(engine::World& world);
  static std::string GetSceneNameToLoadByLocationId(engine::World& world);

  void SetTipsView(loading::LoaderTipsView* view) { _loaderTipsView = view; }
  bool IsLoading() const { return loading_; }

 protected:
  void Start() override;

 private:
  async::Task<void> LoadSceneCoroutine();
  void StartLoad();
  void SetupSettings();
  void ShowLoadFailure(const std::string& what);

  engine::Ref<loading::LoaderTipsView> _loaderTipsView;
  bool loading_ = false;
  bool started_ = false;
  std::shared_ptr<void> waitForCore_;
};

}  // namespace cairn
