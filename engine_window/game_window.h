#pragma once
// A desktop window showing the game: the scene top down with the UI of the frame over it (the
// scene painter, engine/ui/scene_picture.h), scaled to fit the window, and the window's mouse and
// keyboard turned into the engine's input events, which the next frame's input phase applies as
// it applies a phone's touches:
//
//   the left mouse button      one finger (began, moved, ended), and the mouse button and pointer
//   the wheel                  scroll events and the "Mouse ScrollWheel" axis
//   W A S D and the arrows     the axes "Horizontal" and "Vertical"
//   F, R, T                    the buttons "Fire1", "Fire2", "Fire3"
//   E, Q                       the buttons "Using" and "Auto"
//   Escape, Space              the back key and the space key (also 1, 2, U, I, O, J, K, L)
//   + and -                    zoom the view in and out
//
// Resizing the window resizes the engine's screen at the scale the window opened with, so the
// UI lays out anew; closing it quits the application (its quit hooks run); minimising pauses
// the world, as a phone's home button would, and restoring resumes it.
//
// Only the main job and this library's tests use it; nothing of the game sees SDL.

#include <memory>
#include <optional>
#include <string>

#include "engine/math/vector.h"
#include "engine/ui/ui_picture.h"

namespace cairn::engine {

class FrameLoop;
class World;

struct GameWindowSettings {
  std::string Title = "Cairn";
  // Pixels of the game's screen per world unit; + and - change it.
  float Zoom = 20.0f;
  // A fixed ground point (x, z) at the view's centre; the player's when unset.
  std::optional<Vector2> Centre;
  // The window's largest share of the display's usable area as it opens.
  float DisplayShare = 0.9f;
};

class GameWindow {
 public:
  // Why no window can open here (no display, SDL's video refused), or empty when one can.
  static std::string Unavailable();
  // The window over the world's screen, or nothing with the reason in error.
  static std::unique_ptr<GameWindow> Open(World& world, const GameWindowSettings& settings, std::string& error);

  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow();

  // Takes every window event since the last call: input as events for the next frame, a new
  // size to the screen, minimising to the world's pause, closing to the application's quit.
  void PumpEvents();
  // Draws the world as it stands and shows it.
  void Present();
  // What the window shows, read back from it (drawn again first, as Present would).
  ui::UiPicture ReadPixels();
  // The main job's loop: events, a frame, the picture, each frame begun at most once per the
  // application's target frame time on the loop's clock, until the world quits.
  void Run(FrameLoop& loop);

  // What the last Run showed: its frames, over how long, and the frame thread's own work per
  // frame (its events, the frame and the picture, not the wait for the next frame's time).
  struct Shown {
    long Frames = 0;
    double Seconds = 0.0;
    double WorkMilliseconds = 0.0;
  };
  const Shown& LastRun() const { return shown_; }

  bool CloseRequested() const { return closeRequested_; }
  float Zoom() const { return settings_.Zoom; }
  // The SDL window's id (for events a test pushes) and its size in pixels.
  unsigned WindowId() const;
  Vector2 SizeInPixels() const;
  // The window pixel (from the top left) where a screen pixel (from the bottom left) shows.
  Vector2 WindowPointOf(Vector2 screen) const;

 private:
  struct Sdl;
  GameWindow(World& world, const GameWindowSettings& settings, std::unique_ptr<Sdl> sdl, float scale);
  void Draw();
  Vector2 ScreenPointOf(int windowX, int windowY) const;
  void OnKey(int key, bool down);
  void PostMovementAxes();

  World& world_;
  GameWindowSettings settings_;
  std::unique_ptr<Sdl> sdl_;
  float scale_;  // window pixels per screen pixel, kept across resizes
  Shown shown_;
  bool closeRequested_ = false;
  bool fingerDown_ = false;
  bool scrollAxisSet_ = false;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
};

}  // namespace cairn::engine
