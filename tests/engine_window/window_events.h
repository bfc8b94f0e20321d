#pragma once
// SDL events a person's keyboard and mouse would send to the game's window, pushed onto SDL's
// queue for the window's next PumpEvents.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/math/vector.h"
#include "engine_window/game_window.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {

inline void PushKey(const GameWindow& window, SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window.WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The left button at a window point (mouse events are in the window's coordinates).
inline void PushClick(const GameWindow& window, Vector2 at, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window.WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The mouse moved to a window point with the left button held.
inline void PushDrag(const GameWindow& window, Vector2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window.WindowId();
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Window pixels per screen pixel.
inline float WindowScale(const GameWindow& window) {
  return window.WindowPointOf({1, 0}).x - window.WindowPointOf({0, 0}).x;
}

// A test of the game in its window, stepping frames as the main job runs them.
class WindowTest : public EngineTest {
 protected:
  // A frame: the window's events, the frame, the picture.
  void Frame() {
    window->PumpEvents();
    Step();
    window->Present();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames until there() holds, within a limit.
  bool FramesUntil(const std::function<bool()>& there, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (there()) return true;
      Frame();
    }
    return there();
  }

  std::unique_ptr<GameWindow> window;
};

}  // namespace cairn::engine::test
