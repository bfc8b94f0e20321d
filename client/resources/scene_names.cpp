/*
 * Keeps the current and previous scene names and the flags derived from them. Each change of
 * active scene shifts the names, recomputes the flags and only then tells the listeners, so they
 * read a consistent state.
 */
#include "client/resources/scene_names.h"

#include "engine/scene/world.h"

namespace cairn {

SceneNames& SceneNames::Of(engine::World& world) { return world.Statics().Get<SceneNames>(); }

SceneNames::SceneNames(engine::World& world) : world_(world), currentSceneName_(world.ActiveScene().Name) {
  listening_ = world_.ActiveSceneChanged().Add(
      [this](const engine::SceneInfo& /*from*/, const engine::SceneInfo& to) { OnActiveSceneChanged(to); });
  CheckIsOnGameScene();
}

// The handler captures this, so it must be removed before the object goes.
SceneNames::~SceneNames() { world_.ActiveSceneChanged().Remove(listening_); }

void SceneNames::OnActiveSceneChanged(const engine::SceneInfo& to) {
  prevSceneName_ = currentSceneName_;
  currentSceneName_ = to.Name;
  CheckIsOnGameScene();
  if (!onSceneChanged_.Empty()) onSceneChanged_.Raise(prevSceneName_, currentSceneName_);
}

void SceneNames::CheckIsOnGameScene() {
  const std::string& current = currentSceneName_;
  const std::string& previous = prevSceneName_;
  // A location is whatever remains: a named scene that is neither the loader, the start scene nor
  // the global map.
  isOnGameScene_ = !current.empty() && current != LoadingScene && current != StartScene;
  isOnGlobalMap_ = !current.empty() && current == GlobalMapScene;
  isOnSceneLoader_ = !current.empty() && current == LoadingScene;
  isOnLocationScene_ = isOnGameScene_ && !isOnGlobalMap_;
  isPrevSceneLocation_ =
      !previous.empty() && previous != LoadingScene && previous != StartScene && previous != GlobalMapScene;
}

}  // namespace cairn
