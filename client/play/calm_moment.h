#pragma once
// When a prompt of its own accord (the daily reward, the rate-us question) may come up: on a game
// scene, with the screen the player plays on in front (the heads-up display, or the global map's
// screen on the map), no question dialog or dialogue open and the session's start windows done.
// A controller keeps one wait and polls it each frame; a second start while one runs is refused,
// so two triggers in a row open one prompt.
//
//   if (wait_.Start()) ...                 // in the trigger's handler
//   if (wait_.Poll(GetWorld())) Open();    // in Update
//
// Main thread only.

#include <string>
#include <string_view>

#include "client/ui/window_keys.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

class CalmMomentWait {
 public:
  // The play screen's key for where the player is now (the map's screen on the global map).
  static std::string_view PlayScreenKey(engine::World& world);
  // Whether the window of that key is the front-most one, with no dialog or start window over it.
  static bool IsInFront(engine::World& world, std::string_view key);

  // False, changing nothing, when a wait runs already.
  bool Start();
  bool IsWaiting() const { return step_ != Step::Idle; }
  // One frame of the wait: true once, ending the wait, at the calm moment. The first frame after
  // the start only passes; the play screen is chosen once the player is on a game scene and kept
  // for the rest of the wait.
  bool Poll(engine::World& world);

 private:
  enum class Step { Idle, FirstFrame, GameScene, Front };
  Step step_ = Step::Idle;
  std::string_view front_ = window_keys::kHUDView;
};

}  // namespace cairn::ui
