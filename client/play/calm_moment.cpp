/*
 * Holds a small state machine that Poll advances: Start arms it, one poll passes, then it waits
 * for a game scene and after that for the chosen play screen to be in front. PlayScreenKey and
 * IsInFront keep no state and can be asked without a wait.
 */
#include "client/play/calm_moment.h"

#include "client/resources/scene_names.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/scene/world.h"

namespace cairn::ui {

std::string_view CalmMomentWait::PlayScreenKey(engine::World& world) {
  return SceneNames::Of(world).IsOnGlobalMap() ? window_keys::kGlobalMapUI : window_keys::kHUDView;
}

bool CalmMomentWait::IsInFront(engine::World& world, std::string_view key) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  if (!type.IsWindow() || !UiWindowsManager::HasInstance(world)) return false;
  return UiWindowsManager::Instance(world).IsLastActiveSibling(type) && !DialogueView::IsShowing(world) &&
         !SpecialViewsShower::Of(world).IsShowProcess();
}

bool CalmMomentWait::Start() {
  if (IsWaiting()) return false;
  step_ = Step::FirstFrame;
  return true;
}

bool CalmMomentWait::Poll(engine::World& world) {
  switch (step_) {
    case Step::Idle: return false;
    case Step::FirstFrame: step_ = Step::GameScene; return false;
    case Step::GameScene:
      if (!SceneNames::Of(world).IsOnGameScene()) return false;
      front_ = PlayScreenKey(world);
      step_ = Step::Front;
      // The screen may be in front already, so it is checked in the same poll; the second poll
      // after Start is the earliest that can return true.
      [[fallthrough]];
    case Step::Front:
      if (!IsInFront(world, front_)) return false;
      step_ = Step::Idle;
      return true;
  }
  return false;
}

}  // namespace cairn::ui
