#pragma once
// Touch gestures for UI tests. Each plays a touch through the world's input and runs the frames
// it takes, so the event system casts its real rays and sends its real events. The event system
// is made first when there is none.

#include "engine/math/vector.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {

// Down in one frame, up in the next.
void Tap(World& world, LoopDriver& driver, Vector2 at, int finger = 0);
// Down at from, moved in equal steps over frames frames to to, up there in the frame after.
void Drag(World& world, LoopDriver& driver, Vector2 from, Vector2 to, int frames = 10, int finger = 0);
// Down, held still for seconds of frames, then up.
void LongPress(World& world, LoopDriver& driver, Vector2 at, float seconds, int finger = 0);

}  // namespace cairn::engine::test
