/*
 * Each gesture becomes an input script, and the driver then runs the frames the script needs. The
 * event system is fetched before the touch is played, so that it exists when the first frame runs.
 */
#include "tests/support/engine/ui_gestures.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace cairn::engine::test {

void Tap(World& world, LoopDriver& driver, Vector2 at, int finger) {
  EventSystem::Of(world);
  Input::Of(world).Play(InputScript().Tap(1, finger, at));
  driver.StepFrames(2);
}

void Drag(World& world, LoopDriver& driver, Vector2 from, Vector2 to, int frames, int finger) {
  EventSystem::Of(world);
  Input::Of(world).Play(InputScript().Drag(finger, 1, frames, from, to));
  // The extra frame is for the lift: 10 frames of movement take 11 steps.
  driver.StepFrames(frames + 1);
}

void LongPress(World& world, LoopDriver& driver, Vector2 at, float seconds, int finger) {
  EventSystem::Of(world);
  Input& input = Input::Of(world);
  // The hold is given in seconds, not frames, so the lift is played as a second script once RunFor
  // has returned.
  input.Play(InputScript().At(1, TouchEvent{finger, TouchPhase::Began, at}));
  driver.Step();
  driver.RunFor(seconds);
  input.Play(InputScript().At(1, TouchEvent{finger, TouchPhase::Ended, at}));
  driver.Step();
}

}  // namespace cairn::engine::test
