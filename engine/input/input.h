#pragma once
// Input: what the player does with the device, as scene code reads it during a frame.
//
// One Input per world (Input::Of(world)), made again when the world reloads. Everything that
// happens between two frames arrives as InputEvents: from the platform (Post, or a Feed on any
// thread), from the on-screen joystick and button
// widgets (the virtual registry below), or from a script (InputScript, for tests and replays).
// The input phase of each frame (SystemPhase::Input) applies them in the order they came, so the
// state scene code reads stays the same for the whole frame, whoever reads first.
//
// Edges are per frame: a button (or key, or mouse button) that went down shows GetButtonDown in
// exactly one frame and GetButtonUp in exactly one later frame. A control changes at most once
// per frame: when a press and its release arrive between the same two frames, the release (and
// whatever follows it for that control) waits for the next frame, so the press is never lost. A
// touch likewise shows its Began frame alone; moves within a frame add up into one delta.
//
// Named axes and buttons have two sources, the device and the virtual registry: an axis reads
// whichever value is further from zero, a button is held while either holds it.
//
// With multi-touch off (for the whole application) only one finger is followed: the first one
// down while no touch was followed; other fingers are ignored until they lift, also after
// multi-touch is switched on again.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/signal.h"

namespace cairn::engine {

class World;

enum class KeyCode : std::uint8_t {
  Escape,  // the back key of a phone
  Space,
  Alpha1,  // the digit keys of a development machine's keyboard
  Alpha2,
  U,  // letter keys of a development machine's keyboard (developer tools)
  I,
  O,
  J,
  K,
  L,
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  Vector2 Position;       // screen pixels, origin at the bottom left
  Vector2 DeltaPosition;  // movement since the previous frame; zero in the Began frame
  TouchPhase Phase = TouchPhase::Began;
};

enum class InputSource : std::uint8_t { Device, Virtual };

// ---- events ----
struct AxisEvent {
  std::string Name;
  float Value = 0.0f;  // clamped to -1..1
  InputSource Source = InputSource::Device;
};
struct ButtonEvent {
  std::string Name;
  bool Down = true;
  InputSource Source = InputSource::Device;
};
struct KeyEvent {
  KeyCode Key = KeyCode::Escape;
  bool Down = true;
};
struct MouseMoveEvent {
  Vector2 Position;
};
struct MouseButtonEvent {
  int Button = 0;  // 0 left, 1 right, 2 middle
  bool Down = true;
};
struct ScrollEvent {
  Vector2 Delta;
};
// Began, Moved, Ended or Canceled (Stationary is what a frame without a move shows).
struct TouchEvent {
  int FingerId = 0;
  TouchPhase Phase = TouchPhase::Began;
  Vector2 Position;
};
// Text the keyboard typed (UTF-8; '\b' a backspace, '\n' the enter key): what a frame's texts
// add up to goes to the focused input field (engine/ui/input_field.h).
struct TextEvent {
  std::string Text;
};
using InputEvent =
    std::variant<AxisEvent, ButtonEvent, KeyEvent, MouseMoveEvent, MouseButtonEvent, ScrollEvent, TouchEvent, TextEvent>;

// Events to apply at the starts of coming frames. Frame 1 is the first frame after Play.
class InputScript {
 public:
  InputScript& At(int frame, InputEvent event);
  InputScript& Press(int frame, std::string_view button) { return At(frame, ButtonEvent{std::string(button), true}); }
  InputScript& Release(int frame, std::string_view button) { return At(frame, ButtonEvent{std::string(button), false}); }
  InputScript& Axis(int frame, std::string_view axis, float value) { return At(frame, AxisEvent{std::string(axis), value}); }
  InputScript& Key(int frame, KeyCode key, bool down) { return At(frame, KeyEvent{key, down}); }
  InputScript& Type(int frame, std::string_view text) { return At(frame, TextEvent{std::string(text)}); }
  // A finger down at from in frame first, moved in equal steps over the frames up to last, and
  // lifted there in frame last + 1.
  InputScript& Drag(int fingerId, int first, int last, Vector2 from, Vector2 to);
  InputScript& Tap(int frame, int fingerId, Vector2 at);

  struct Entry {
    int Frame;
    InputEvent Event;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

namespace detail {
struct InputShared;
}

namespace detail {
enum class VirtualKind : std::uint8_t { Axis, Button };

// A registration of a name in the virtual registry, held by a widget.
class VirtualHandle {
 public:
  VirtualHandle() = default;
  VirtualHandle(VirtualHandle&& other) noexcept { *this = std::move(other); }
  VirtualHandle& operator=(VirtualHandle&& other) noexcept;
  ~VirtualHandle() { Drop(); }

  const std::string& Name() const { return name_; }
  // False once replaced, dropped, or the input it belongs to is gone.
  bool IsRegistered() const;

 protected:
  VirtualHandle(std::weak_ptr<InputShared> shared, VirtualKind kind, std::string name, std::uint64_t id)
      : shared_(std::move(shared)), kind_(kind), name_(std::move(name)), id_(id) {}
  // Queues the event while this is the name's registration.
  void Write(InputEvent event) const;

 private:
  void Drop();
  std::weak_ptr<InputShared> shared_;
  VirtualKind kind_ = VirtualKind::Axis;
  std::string name_;
  std::uint64_t id_ = 0;
};
}  // namespace detail

// A named axis or button of an on-screen widget, registered while the widget lives. Registering
// a name again replaces the earlier registration, whose writes then do nothing. Writes take
// effect at the next frame's start. Dropping a registration releases its button and zeroes its
// axis.
class VirtualAxis : public detail::VirtualHandle {
 public:
  VirtualAxis() = default;
  void Update(float value) const { Write(AxisEvent{Name(), value, InputSource::Virtual}); }

 private:
  friend class VirtualInput;
  using VirtualHandle::VirtualHandle;
};

class VirtualButton : public detail::VirtualHandle {
 public:
  VirtualButton() = default;
  void Pressed() const { Write(ButtonEvent{Name(), true, InputSource::Virtual}); }
  void Released() const { Write(ButtonEvent{Name(), false, InputSource::Virtual}); }

 private:
  friend class VirtualInput;
  using VirtualHandle::VirtualHandle;
};

// Where the platform's threads deliver events. It refers to the input it was taken from without
// keeping it: a reload of the world makes a new input, and a feed of the old one then takes
// nothing (Post says so), so the platform takes a new feed.
class InputFeed {
 public:
  InputFeed() = default;
  // Queues an event for the next frame's start. Any thread. False when the input is gone.
  bool Post(InputEvent event) const;

 private:
  friend class Input;
  explicit InputFeed(std::weak_ptr<detail::InputShared> shared) : shared_(std::move(shared)) {}
  std::weak_ptr<detail::InputShared> shared_;
};

// The registry that on-screen joystick and button widgets write.
class VirtualInput {
 public:
  explicit VirtualInput(std::shared_ptr<detail::InputShared> shared) : shared_(std::move(shared)) {}
  VirtualAxis RegisterAxis(std::string_view name);
  VirtualButton RegisterButton(std::string_view name);
  bool AxisExists(std::string_view name) const;
  bool ButtonExists(std::string_view name) const;

 private:
  std::shared_ptr<detail::InputShared> shared_;
};

class Input {
 public:
  static Input& Of(World& world);

  explicit Input(World& world);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input();

  // ---- the platform's side ----
  // Queues an event for the next frame's start (main thread; other threads use a feed).
  void Post(InputEvent event);
  InputFeed Feed() const { return InputFeed(shared_); }
  // Queues a script; its frame 1 is the next frame. Scripts played together merge.
  void Play(const InputScript& script);
  VirtualInput& Virtual() { return virtual_; }

  // ---- what scene code reads ----
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;

  Vector3 MousePosition() const { return {mousePosition_.x, mousePosition_.y, 0.0f}; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MouseScrollDelta() const { return scrollDelta_; }
  // The text the keyboard typed since the last frame, in order; empty when none.
  const std::string& TypedText() const { return typed_; }

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside 0..TouchCount()-1.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }

  bool MultiTouchEnabled() const { return multiTouch_; }
  // Takes effect at the next frame's start; switching off keeps only the first touch.
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

 private:
  struct Control {
    bool Held = false;
    bool Down = false;  // went down this frame
    bool Up = false;    // went up this frame
    bool Changed = false;
  };
  struct NamedButton {
    bool DeviceHeld = false;
    bool VirtualHeld = false;
    Control State;
  };
  struct NamedAxis {
    float Device = 0.0f;
    float Virtual = 0.0f;
  };
  struct TrackedTouch {
    Touch T;
    bool BeganThisFrame = false;
    bool EndedThisFrame = false;
  };

  void BeginFrame();
  // False when the event must wait for the next frame.
  bool Apply(const InputEvent& event);
  bool ApplyTouch(const TouchEvent& event);
  static bool Change(Control& control, bool held);
  static std::string ControlKey(const InputEvent& event);

  World& world_;
  std::shared_ptr<detail::InputShared> shared_;
  VirtualInput virtual_;
  Signal<>::Connection system_;

  std::vector<InputEvent> deferred_;
  std::multimap<std::int64_t, InputEvent> scripted_;  // by world frame

  std::map<std::string, NamedButton, std::less<>> buttons_;
  std::map<std::string, NamedAxis, std::less<>> axes_;
  std::map<KeyCode, Control> keys_;
  std::map<int, Control> mouseButtons_;
  Vector2 mousePosition_;
  Vector2 scrollDelta_;
  std::string typed_;
  std::vector<TrackedTouch> tracked_;
  std::set<int> ignoredFingers_;
  std::vector<Touch> touches_;
  bool multiTouch_ = true;
};

}  // namespace cairn::engine
