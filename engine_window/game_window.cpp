/*
 * Shows a World in an SDL window and turns SDL's events into the engine's own. Open starts SDL
 * video, scales the window to the display and hands the SDL handles to a GameWindow. Run then
 * repeats one cycle until the loop has quit: PumpEvents posts input, the loop steps, and Present
 * draws the world's picture, centred and scaled to fit. Drawing and pointer conversion both use
 * FitOf, so a click lands on what is shown under it. SDL measures y downward and the game's screen
 * upward; the point conversions flip it.
 */
#include "engine_window/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <cmath>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/input/input.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scene_picture.h"

namespace cairn::engine {

namespace {

// Each zoom step multiplies or divides by this factor, so a step in and a step out cancel, except
// where a limit cuts one short: 40 goes to 50 and back to 40.
constexpr float kZoomStep = 1.25f;
constexpr float kMinZoom = 2.0f;
constexpr float kMaxZoom = 200.0f;
// One notch of the wheel on the "Mouse ScrollWheel" axis.
constexpr float kScrollAxisPerNotch = 0.1f;

// Video is counted once per window; SDL itself counts its subsystems.
bool InitVideo(std::string& error) {
  // On true the caller owes one SDL_QuitSubSystem; on false nothing is owed, since each failure
  // after this call gives its own start back.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return false;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // SDL falls back to drivers that show nothing; a window there would be one nobody sees, so
  // only a driver asked for by name (SDL_VIDEODRIVER) may be one of them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset, the dummy driver is refused; with it set to "dummy", the names
  // match and the window may open on it.
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "no display to open a window on (neither an X11 nor a Wayland session was found)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// Keys the game reads as keys, not as named buttons. The back key of a phone or keyboard counts as
// Escape; a key outside the table gives none and posts no KeyEvent.
std::optional<KeyCode> EngineKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_1: return KeyCode::Alpha1;
    case SDLK_2: return KeyCode::Alpha2;
    case SDLK_u: return KeyCode::U;
    case SDLK_i: return KeyCode::I;
    case SDLK_o: return KeyCode::O;
    case SDLK_j: return KeyCode::J;
    case SDLK_k: return KeyCode::K;
    case SDLK_l: return KeyCode::L;
    default: return std::nullopt;
  }
}

// Keys that stand for a named input button; null for the rest, which OnKey then looks up in
// EngineKeyOf.
const char* ButtonOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_f: return "Fire1";
    case SDLK_r: return "Fire2";
    case SDLK_t: return "Fire3";
    case SDLK_e: return "Using";
    case SDLK_q: return "Auto";
    default: return nullptr;
  }
}

}  // namespace

// Owns the SDL handles and one start of the video subsystem. Create it only after InitVideo has
// succeeded, because the destructor always gives that start back. TextureWidth and TextureHeight
// hold the size last asked for the texture, which Draw compares with the next picture.
struct GameWindow::Sdl {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int TextureWidth = 0;
  int TextureHeight = 0;

  ~Sdl() {
    // Children go before parents: the texture belongs to the renderer and the renderer to the
    // window, and all of them need video still running.
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// Runs the same check as Open without making a window, then returns its start of video, so SDL's
// count ends as it began. An empty answer means video can start.
std::string GameWindow::Unavailable() {
  std::string error;
  if (!InitVideo(error)) return error;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return {};
}

std::unique_ptr<GameWindow> GameWindow::Open(World& world, const GameWindowSettings& settings, std::string& error) {
  // Written as "not greater than" so that NaN is refused along with zero and negatives. It comes
  // before InitVideo, so there is nothing to undo here.
  if (!(settings.Zoom > 0.0f) || !(settings.DisplayShare > 0.0f)) {
    error = "a window needs a positive zoom and share of the display";
    return nullptr;
  }
  if (!InitVideo(error)) return nullptr;
  // From here on sdl owns the video start, so an early return closes whatever was opened.
  auto sdl = std::make_unique<Sdl>();
  const Screen& screen = world.App().Screen();
  // The game's screen scaled down to fit the display, never up.
  float scale = 1.0f;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // With a share of 0.9, a 1920x1080 screen and 1600x900 usable, both ratios come to 0.75 and
    // the window is 1440x810. The 1.0 in the list keeps a small screen at its own size, and so
    // does a failed bounds query.
    scale = std::min({1.0f, settings.DisplayShare * static_cast<float>(usable.w) / static_cast<float>(screen.Width()),
                      settings.DisplayShare * static_cast<float>(usable.h) / static_cast<float>(screen.Height())});
  }
  // Rounding a very small scale could give 0, so each side is at least one pixel.
  const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.Width()) * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.Height()) * scale)));
  sdl->Window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE);
  if (!sdl->Window) {
    error = std::string("the window cannot open: ") + SDL_GetError();
    return nullptr;
  }
  sdl->Renderer = SDL_CreateRenderer(sdl->Window, -1, 0);
  // The first call lets SDL choose a driver; software rendering is tried only when that fails.
  if (!sdl->Renderer) sdl->Renderer = SDL_CreateRenderer(sdl->Window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl->Renderer) {
    error = std::string("the window cannot draw: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first Draw makes
  // one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The scale the window shows the screen at: what the window manager gave, not what was asked.
  int shownWidth = width;
  int shownHeight = height;
  // The asked size is the starting value, so it stands if SDL cannot tell the output size.
  SDL_GetRendererOutputSize(sdl->Renderer, &shownWidth, &shownHeight);
  scale = std::min(static_cast<float>(shownWidth) / static_cast<float>(screen.Width()),
                   static_cast<float>(shownHeight) / static_cast<float>(screen.Height()));
  return std::unique_ptr<GameWindow>(new GameWindow(world, settings, std::move(sdl), scale));
}

// The settings are copied, so later zooming changes the window's copy and not the caller's.
// PumpEvents divides by scale_, hence the fallback to 1 for a scale that is not positive.
GameWindow::GameWindow(World& world, const GameWindowSettings& settings, std::unique_ptr<Sdl> sdl, float scale)
    : world_(world), settings_(settings), sdl_(std::move(sdl)), scale_(scale > 0.0f ? scale : 1.0f) {}

// Defined here because destroying sdl_ needs the complete Sdl type, which only this source file
// has.
GameWindow::~GameWindow() = default;

unsigned GameWindow::WindowId() const { return SDL_GetWindowID(sdl_->Window); }

// The renderer's output size, which on a high-density display can be larger than the window size
// that mouse events use.
Vector2 GameWindow::SizeInPixels() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(sdl_->Renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The screen is shown centred, scaled to fit; the rest of the window stays dark.
namespace {
struct Fit {
  float Scale;
  float Left;
  float Top;
};
// The smaller ratio wins, so the whole screen fits and the spare space is split evenly. A 1600x900
// screen in a 1000x600 window gets scale 0.625 and is 562.5 high, with Left 0 and Top 18.75.
Fit FitOf(Vector2 window, const Screen& screen) {
  const float sw = static_cast<float>(screen.Width());
  const float sh = static_cast<float>(screen.Height());
  const float scale = std::min(window.x / sw, window.y / sh);
  return {scale, (window.x - sw * scale) / 2.0f, (window.y - sh * scale) / 2.0f};
}
}  // namespace

// The inverse of ScreenPointOf for points on the screen, except that it answers in pixels rather
// than window coordinates. In the 1000x600 example, the screen's top middle (800, 900) maps to
// (500, 18.75).
Vector2 GameWindow::WindowPointOf(Vector2 screen) const {
  const Screen& s = world_.App().Screen();
  const Fit fit = FitOf(SizeInPixels(), s);
  return {fit.Left + screen.x * fit.Scale, fit.Top + (static_cast<float>(s.Height()) - screen.y) * fit.Scale};
}

Vector2 GameWindow::ScreenPointOf(int windowX, int windowY) const {
  // Mouse events come in window coordinates, which differ from pixels on high-density displays.
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(sdl_->Window, &ww, &wh);
  const Vector2 pixels = SizeInPixels();
  // If the window is 800 wide and its output 1600 pixels, an event at x 100 lies at pixel 200. A
  // zero window size gives 0 instead of a division by zero.
  const float px = ww > 0 ? static_cast<float>(windowX) * pixels.x / static_cast<float>(ww) : 0.0f;
  const float py = wh > 0 ? static_cast<float>(windowY) * pixels.y / static_cast<float>(wh) : 0.0f;
  const Screen& s = world_.App().Screen();
  const Fit fit = FitOf(pixels, s);
  // A pointer over the dark borders is held to the nearest edge of the screen, so callers get a
  // point within it.
  const float x = std::clamp((px - fit.Left) / fit.Scale, 0.0f, static_cast<float>(s.Width()));
  const float y = std::clamp((py - fit.Top) / fit.Scale, 0.0f, static_cast<float>(s.Height()));
  return {x, static_cast<float>(s.Height()) - y};
}

// Posts both axes from the held directions, whichever changed. Opposite directions held together
// cancel to 0; right alone gives 1 and left alone -1.
void GameWindow::PostMovementAxes() {
  Input& input = Input::Of(world_);
  input.Post(AxisEvent{"Horizontal", static_cast<float>(right_) - static_cast<float>(left_)});
  input.Post(AxisEvent{"Vertical", static_cast<float>(up_) - static_cast<float>(down_)});
}

// Takes a key's press or release. Direction keys act on both, since a release must bring the axis
// back; zoom, the debug view and the editing keys act on the press only. Keys handled in the
// switch never reach the button and key tables below it.
void GameWindow::OnKey(int key, bool down) {
  Input& input = Input::Of(world_);
  switch (key) {
    case SDLK_a:
    case SDLK_LEFT: left_ = down; return PostMovementAxes();
    case SDLK_d:
    case SDLK_RIGHT: right_ = down; return PostMovementAxes();
    case SDLK_w:
    case SDLK_UP: up_ = down; return PostMovementAxes();
    case SDLK_s:
    case SDLK_DOWN: down_ = down; return PostMovementAxes();
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      if (down) settings_.Zoom = std::min(kMaxZoom, settings_.Zoom * kZoomStep);
      return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      if (down) settings_.Zoom = std::max(kMinZoom, settings_.Zoom / kZoomStep);
      return;
    // The scene's debug view: trigger volumes, leave zones, the navigation mesh and paths.
    case SDLK_F3:
      if (down) ui::SceneDebugView::Of(world_).Shown = !ui::SceneDebugView::Of(world_).Shown;
      return;
    // The keyboard's editing keys type into the focused field as a phone's keyboard does.
    case SDLK_BACKSPACE:
      if (down) input.Post(TextEvent{"\b"});
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (down) input.Post(TextEvent{"\n"});
      return;
    default: break;
  }
  // A named button ends the search, so a key put in both tables would post only its ButtonEvent.
  if (const char* button = ButtonOf(key)) return input.Post(ButtonEvent{button, down});
  if (const auto engineKey = EngineKeyOf(key)) input.Post(KeyEvent{*engineKey, down});
}

void GameWindow::PumpEvents() {
  Input& input = Input::Of(world_);
  // The pointer reaches the UI through the world's event system, made here when no scene code
  // has asked for it yet (and again after a reload).
  EventSystem::Of(world_);
  // The wheel's axis holds for the frame after its notches only.
  if (scrollAxisSet_) {
    // Posted before the events are polled, so a notch arriving in this same pump comes after the
    // zero and is not wiped out by it.
    input.Post(AxisEvent{"Mouse ScrollWheel", 0.0f});
    scrollAxisSet_ = false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        world_.App().Quit();
        break;
      case SDL_WINDOWEVENT:
        // Close, minimise, restore and resize count only for this window; SDL reports those of any
        // other window of the process here too.
        if (e.window.windowID != WindowId()) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          closeRequested_ = true;
          world_.App().Quit();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          world_.SetPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          world_.SetPaused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const Vector2 pixels = SizeInPixels();
          // A resize changes the game's screen size and leaves scale_ as Open set it, so the view
          // gains or loses room instead of being magnified. At scale_ 0.75, an output of 1200x810
          // pixels makes a 1600x1080 screen.
          const int w = std::max(1, static_cast<int>(std::lround(pixels.x / scale_)));
          const int h = std::max(1, static_cast<int>(std::lround(pixels.y / scale_)));
          world_.App().Screen().SetSize(w, h);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeats are dropped, so a held key gives one press and one release, and the F3 view
        // does not flicker while the key is down.
        if (e.key.repeat == 0) OnKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
        break;
      // What the keyboard types (the system's text input, on by default on a desktop).
      case SDL_TEXTINPUT: input.Post(TextEvent{e.text.text}); break;
      case SDL_MOUSEMOTION: {
        const Vector2 at = ScreenPointOf(e.motion.x, e.motion.y);
        input.Post(MouseMoveEvent{at});
        // The left button doubles as finger 0: dragging with it held also posts touch moves, while
        // plain hovering posts none.
        if (fingerDown_) input.Post(TouchEvent{0, TouchPhase::Moved, at});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 at = ScreenPointOf(e.button.x, e.button.y);
        // The engine's numbers are 0 for left and 1 for right; the middle button and any extra
        // ones share 2.
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // The position goes first, so that the press that follows it in order belongs to the place
        // clicked.
        input.Post(MouseMoveEvent{at});
        input.Post(MouseButtonEvent{button, pressed});
        // Only a change of the left button's state goes on, so Began and Ended strictly alternate
        // even if SDL repeats a press or a release.
        if (button != 0 || pressed == fingerDown_) break;
        fingerDown_ = pressed;
        input.Post(TouchEvent{0, pressed ? TouchPhase::Began : TouchPhase::Ended, at});
        break;
      }
      case SDL_MOUSEWHEEL: {
        // With the direction reported as flipped, SDL's values have the opposite sign; multiplying
        // by -1 gives the same sign for both settings.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const Vector2 delta{flip * e.wheel.preciseX, flip * e.wheel.preciseY};
        input.Post(ScrollEvent{delta});
        input.Post(AxisEvent{"Mouse ScrollWheel", delta.y * kScrollAxisPerNotch});
        scrollAxisSet_ = true;
        // Over the scene (the island or the global map, where no UI lies under the pointer) the
        // wheel zooms the view as + and - do; over the UI it only scrolls.
        int mouseX = 0, mouseY = 0;
        SDL_GetMouseState(&mouseX, &mouseY);
        if (delta.y != 0.0f && EventSystem::Of(world_).RaycastAll(ScreenPointOf(mouseX, mouseY)).empty()) {
          // The exponent lets fractional notches zoom in proportion: two notches up take 40 to
          // 62.5, one down takes it to 32.
          settings_.Zoom = std::clamp(settings_.Zoom * std::pow(kZoomStep, delta.y), kMinZoom, kMaxZoom);
        }
        break;
      }
      default: break;
    }
  }
}

void GameWindow::Draw() {
  const Screen& screen = world_.App().Screen();
  const ui::UiPicture& picture = ui::DrawWindowPicture(world_, SizeInPixels(), settings_.Zoom, settings_.Centre);
  // The texture is kept from frame to frame and remade only when the picture's size changes. After
  // a failed creation it is null, so the next Draw tries again.
  if (!sdl_->Texture || sdl_->TextureWidth != picture.Width || sdl_->TextureHeight != picture.Height) {
    if (sdl_->Texture) SDL_DestroyTexture(sdl_->Texture);
    sdl_->Texture = SDL_CreateTexture(sdl_->Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      picture.Width, picture.Height);
    sdl_->TextureWidth = picture.Width;
    sdl_->TextureHeight = picture.Height;
  }
  // The clear paints the borders black and covers the last frame; without a texture the frame
  // stays black.
  SDL_SetRenderDrawColor(sdl_->Renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_->Renderer);
  if (!sdl_->Texture) return;
  // The row length is in bytes: four for each ARGB pixel, with no padding between rows.
  SDL_UpdateTexture(sdl_->Texture, nullptr, picture.Pixels.data(), picture.Width * 4);
  const Fit fit = FitOf(SizeInPixels(), screen);
  const SDL_Rect target{static_cast<int>(std::lround(fit.Left)), static_cast<int>(std::lround(fit.Top)),
                        static_cast<int>(std::lround(static_cast<float>(screen.Width()) * fit.Scale)),
                        static_cast<int>(std::lround(static_cast<float>(screen.Height()) * fit.Scale))};
  SDL_RenderCopy(sdl_->Renderer, sdl_->Texture, nullptr, &target);
}

void GameWindow::Present() {
  Draw();
  SDL_RenderPresent(sdl_->Renderer);
}

ui::UiPicture GameWindow::ReadPixels() {
  // What a present leaves in the back buffer is undefined: draw again, read, then show.
  Draw();
  const Vector2 size = SizeInPixels();
  ui::UiPicture shown;
  shown.Width = static_cast<int>(size.x);
  shown.Height = static_cast<int>(size.y);
  shown.Pixels.assign(static_cast<std::size_t>(shown.Width) * static_cast<std::size_t>(shown.Height), 0u);
  // Must come before the present below. A failure throws, and the frame just drawn is then not
  // shown.
  if (SDL_RenderReadPixels(sdl_->Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.Pixels.data(), shown.Width * 4) != 0) {
    throw std::runtime_error(std::string("the window's pixels cannot be read: ") + SDL_GetError());
  }
  SDL_RenderPresent(sdl_->Renderer);
  return shown;
}

// Runs until the loop quits, then records the totals in shown_. Pacing uses the loop's clock,
// while the statistics use the steady clock.
void GameWindow::Run(FrameLoop& loop) {
  const Clock& clock = loop.GetClock();
  using Steady = std::chrono::steady_clock;
  const Steady::time_point opened = Steady::now();
  Steady::duration working{};
  long shown = 0;
  while (!loop.HasQuit()) {
    const Clock::Duration begun = clock.Now();
    const Steady::time_point workBegun = Steady::now();
    // Read anew for each frame, so a changed target takes effect from the next one.
    const auto length = std::chrono::duration_cast<Clock::Duration>(world_.App().TargetFrameTime());
    PumpEvents();
    const bool stepped = loop.Step();
    // A quit raised by the events or by the step leaves here, before drawing; that last pass adds
    // neither a frame nor its work to the totals.
    if (loop.HasQuit()) break;
    if (stepped) {
      Present();
      ++shown;
    }
    working += Steady::now() - workBegun;
    // Sleeps for what is left of the frame: a 20 ms target with 6 ms of work waits 14 ms. A frame
    // that overruns does not sleep, and its delay is not made up later, since the next one starts
    // from its own begin time.
    const Clock::Duration left = begun + length - clock.Now();
    if (left.count() > 0) std::this_thread::sleep_for(left);
  }
  shown_.Frames = shown;
  shown_.Seconds = std::chrono::duration<double>(Steady::now() - opened).count();
  // Work without the sleeps, averaged over the frames shown: 1500 ms over 300 frames gives 5.
  // Passes that did not step add their time but no frame; with no frame shown the average is 0.
  shown_.WorkMilliseconds = shown > 0 ? std::chrono::duration<double, std::milli>(working).count() / static_cast<double>(shown) : 0.0;
}

}  // namespace cairn::engine
