#pragma once
// The names of the scenes code refers to by name, and which scene is active now and which was
// before. Code all over the client reads its flags to tell whether it runs on a game scene, an
// island, the global map or the loading scene. The state is the world's (made on first use from
// the active scene) and follows the world's active-scene notification; a reload starts it
// afresh. Main thread only.
//
//   const SceneNames& scenes = SceneNames::Of(world);
//   if (scenes.IsOnLocationScene()) ...

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/signal.h"

namespace cairn {

namespace engine {
class World;
struct SceneInfo;
}  // namespace engine

class SceneNames {
 public:
  static constexpr std::string_view LoadingScene = "SceneLoader";
  static constexpr std::string_view GlobalMapScene = "GlobalMap2";
  static constexpr std::string_view DevPrefix = "[DEV]";
  static constexpr std::string_view StartScene = "StartScene";
  static constexpr std::string_view TutorialScene = "Location_Tutorial";
  static constexpr std::string_view HomeScene = "Location_Home";

  // The world's state; listens from its first use on.
  static SceneNames& Of(engine::World& world);

  explicit SceneNames(engine::World& world);
  ~SceneNames();
  SceneNames(const SceneNames&) = delete;
  SceneNames& operator=(const SceneNames&) = delete;

  // Empty before the first change.
  const std::string& PrevSceneName() const { return prevSceneName_; }
  const std::string& CurrentSceneName() const { return currentSceneName_; }
  bool IsOnGameScene() const { return isOnGameScene_; }
  bool IsOnLocationScene() const { return isOnLocationScene_; }
  bool IsOnGlobalMap() const { return isOnGlobalMap_; }
  bool IsOnSceneLoader() const { return isOnSceneLoader_; }
  bool IsPrevSceneLocation() const { return isPrevSceneLocation_; }

  // After every change: (previous name, current name).
  engine::Signal<const std::string&, const std::string&>& OnSceneChanged() { return onSceneChanged_; }

  // Works the flags out again from the two names (compared exactly).
  void CheckIsOnGameScene();

 private:
  void OnActiveSceneChanged(const engine::SceneInfo& to);

  engine::World& world_;
  engine::Signal<>::Connection listening_ = 0;
  std::string prevSceneName_;
  std::string currentSceneName_;
  bool isOnGameScene_ = false;
  bool isOnLocationScene_ = false;
  bool isOnGlobalMap_ = false;
  bool isOnSceneLoader_ = false;
  bool isPrevSceneLocation_ = false;
  engine::Signal<const std::string&, const std::string&> onSceneChanged_;
};

}  // namespace cairn
