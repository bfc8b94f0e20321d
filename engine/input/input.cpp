/*
 * Collects input events from four places (events deferred by the last frame, the shared queue, due
 * script entries, and the events that virtual handles put into that queue) and turns them into
 * per-frame state once, in BeginFrame. Only the queue and the name registrations sit behind the
 * mutex; the rest of Input's state is read and written without a lock. Apply sends each event to
 * Change or ApplyTouch, and a false result sends it back to the deferred list for the next frame.
 * The reads at the end only look at what BeginFrame left behind.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/scene/world.h"

namespace cairn::engine {

namespace detail {
// What the platform's threads and the widgets' registrations share with the input of a world:
// the events not yet applied and who holds each virtual name.
struct InputShared {
  // Guards all the other fields. Widgets and platform threads reach them through weak pointers, so
  // they may outlive the Input.
  std::mutex Mutex;
  std::vector<InputEvent> Queue;
  std::map<std::string, std::uint64_t, std::less<>> Axes;
  std::map<std::string, std::uint64_t, std::less<>> Buttons;
  // Starts at 1 because id 0 marks a handle without a registration.
  std::uint64_t NextId = 1;

  // Takes the mutex itself, which is not recursive; code that already holds it appends to Queue
  // directly.
  void Push(InputEvent event) {
    std::lock_guard lock(Mutex);
    Queue.push_back(std::move(event));
  }
};
}  // namespace detail

namespace {

float ClampAxis(float value) {
  // std::clamp would let NaN through, and GetAxis could then not compare magnitudes.
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, -1.0f, 1.0f);
}

// The caller must hold the mutex. Ids are not reused, so a replaced handle fails here although its
// name is still in the map.
bool Holds(const std::map<std::string, std::uint64_t, std::less<>>& names, const std::string& name, std::uint64_t id) {
  auto it = names.find(name);
  return it != names.end() && it->second == id;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scripts

InputScript& InputScript::At(int frame, InputEvent event) {
  if (frame < 1) throw std::invalid_argument("input script: frame " + std::to_string(frame) + " is before frame 1");
  entries_.push_back({frame, std::move(event)});
  return *this;
}

// The last move lands exactly on the end point: frames 1 to 5 from x 0 to 100 give moves to 25,
// 50, 75 and 100 in frames 2 to 5, and the lift in frame 6. Equal first and last frames would
// divide by zero, hence the check.
InputScript& InputScript::Drag(int fingerId, int first, int last, Vector2 from, Vector2 to) {
  if (last <= first) throw std::invalid_argument("input script: a drag needs its last frame after its first");
  At(first, TouchEvent{fingerId, TouchPhase::Began, from});
  for (int f = first + 1; f <= last; ++f) {
    const float t = static_cast<float>(f - first) / static_cast<float>(last - first);
    At(f, TouchEvent{fingerId, TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
  }
  return At(last + 1, TouchEvent{fingerId, TouchPhase::Ended, to});
}

// Uses two frames because a touch cannot begin and end in the same one.
InputScript& InputScript::Tap(int frame, int fingerId, Vector2 at) {
  At(frame, TouchEvent{fingerId, TouchPhase::Began, at});
  return At(frame + 1, TouchEvent{fingerId, TouchPhase::Ended, at});
}

// ---------------------------------------------------------------------------------------------
// Virtual registry

namespace detail {

VirtualHandle& VirtualHandle::operator=(VirtualHandle&& other) noexcept {
  if (this != &other) {
    // Must come before the members are overwritten, since Drop releases the old name by name_,
    // kind_ and id_.
    Drop();
    shared_ = std::move(other.shared_);
    kind_ = other.kind_;
    name_ = std::move(other.name_);
    // With id 0 the source's destructor drops nothing, so the registration has one owner.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool VirtualHandle::IsRegistered() const {
  auto shared = shared_.lock();
  if (!shared || id_ == 0) return false;
  std::lock_guard lock(shared->Mutex);
  return Holds(kind_ == VirtualKind::Axis ? shared->Axes : shared->Buttons, name_, id_);
}

void VirtualHandle::Write(InputEvent event) const {
  auto shared = shared_.lock();
  if (!shared || id_ == 0) return;
  // The holder check and the push share one lock, so a handle replaced on another thread cannot
  // slip an event in after its replacement. The lock is declared after the shared pointer and so
  // is released before the state can be freed.
  std::lock_guard lock(shared->Mutex);
  if (Holds(kind_ == VirtualKind::Axis ? shared->Axes : shared->Buttons, name_, id_)) {
    shared->Queue.push_back(std::move(event));
  }
}

void VirtualHandle::Drop() {
  auto shared = shared_.lock();
  if (!shared || id_ == 0) return;
  std::lock_guard lock(shared->Mutex);
  auto& names = kind_ == VirtualKind::Axis ? shared->Axes : shared->Buttons;
  // A handle that was replaced leaves the name alone, as it now belongs to the newer registration.
  if (Holds(names, name_, id_)) {
    names.erase(name_);
    if (kind_ == VirtualKind::Axis) shared->Queue.push_back(AxisEvent{name_, 0.0f, InputSource::Virtual});
    else shared->Queue.push_back(ButtonEvent{name_, false, InputSource::Virtual});
  }
  id_ = 0;
}

}  // namespace detail

VirtualAxis VirtualInput::RegisterAxis(std::string_view name) {
  std::lock_guard lock(shared_->Mutex);
  const std::uint64_t id = shared_->NextId++;
  // Overwriting the id is what disowns the earlier handle; no link to that handle is needed.
  shared_->Axes.insert_or_assign(std::string(name), id);
  return VirtualAxis(shared_, detail::VirtualKind::Axis, std::string(name), id);
}

// The release is queued under the same lock that hands out the new id, so it comes before any
// press of the new button.
VirtualButton VirtualInput::RegisterButton(std::string_view name) {
  std::lock_guard lock(shared_->Mutex);
  const std::uint64_t id = shared_->NextId++;
  // The earlier holder's press would otherwise stay held with no one left to release it.
  if (shared_->Buttons.contains(name)) shared_->Queue.push_back(ButtonEvent{std::string(name), false, InputSource::Virtual});
  shared_->Buttons.insert_or_assign(std::string(name), id);
  return VirtualButton(shared_, detail::VirtualKind::Button, std::string(name), id);
}

bool VirtualInput::AxisExists(std::string_view name) const {
  std::lock_guard lock(shared_->Mutex);
  return shared_->Axes.contains(name);
}

bool VirtualInput::ButtonExists(std::string_view name) const {
  std::lock_guard lock(shared_->Mutex);
  return shared_->Buttons.contains(name);
}

// ---------------------------------------------------------------------------------------------
// Input

Input& Input::Of(World& world) { return world.Statics().Get<Input>(); }

Input::Input(World& world)
    : world_(world), shared_(std::make_shared<detail::InputShared>()), virtual_(shared_) {
  // The callback captures this, so the destructor has to remove the system and the object must
  // stay at one address.
  system_ = world_.AddSystem(SystemPhase::Input, [this] { BeginFrame(); });
}

Input::~Input() { world_.RemoveSystem(SystemPhase::Input, system_); }

void Input::Post(InputEvent event) { shared_->Push(std::move(event)); }

bool InputFeed::Post(InputEvent event) const {
  auto shared = shared_.lock();
  if (!shared) return false;
  shared->Push(std::move(event));
  return true;
}

// Turns script frames into world frames: played at frame count 40, script frame 1 is stored under
// 41. Entries with the same frame keep the order in which they were added.
void Input::Play(const InputScript& script) {
  const std::int64_t base = world_.Time().FrameCount();
  for (const auto& e : script.Entries()) scripted_.emplace(base + e.Frame, e.Event);
}

// Names the control whose events must stay in order. The prefixes keep a button named "1" apart
// from finger 1, and both sources of a named button share one key. An empty key is for events that
// Apply never refuses.
std::string Input::ControlKey(const InputEvent& event) {
  struct Visitor {
    std::string operator()(const ButtonEvent& e) const { return "b:" + e.Name; }
    std::string operator()(const KeyEvent& e) const { return "k:" + std::to_string(static_cast<int>(e.Key)); }
    std::string operator()(const MouseButtonEvent& e) const { return "m:" + std::to_string(e.Button); }
    std::string operator()(const TouchEvent& e) const { return "t:" + std::to_string(e.FingerId); }
    std::string operator()(const AxisEvent&) const { return {}; }
    std::string operator()(const MouseMoveEvent&) const { return {}; }
    std::string operator()(const ScrollEvent&) const { return {}; }
    std::string operator()(const TextEvent&) const { return {}; }
  };
  return std::visit(Visitor{}, event);
}

void Input::BeginFrame() {
  for (auto& [name, b] : buttons_) b.State.Down = b.State.Up = b.State.Changed = false;
  for (auto& [key, c] : keys_) c.Down = c.Up = c.Changed = false;
  for (auto& [button, c] : mouseButtons_) c.Down = c.Up = c.Changed = false;
  scrollDelta_ = {};
  typed_.clear();
  // An ended touch stays tracked through its last frame so that it can be read, and goes only
  // here.
  std::erase_if(tracked_, [](const TrackedTouch& t) { return t.EndedThisFrame; });
  for (auto& t : tracked_) {
    t.T.Phase = TouchPhase::Stationary;
    t.T.DeltaPosition = {};
    t.BeganThisFrame = false;
  }
  if (!multiTouch_ && tracked_.size() > 1) {
    // Runs after the ended touches are gone, so index 0 is the oldest finger still down.
    for (std::size_t i = 1; i < tracked_.size(); ++i) ignoredFingers_.insert(tracked_[i].T.FingerId);
    tracked_.resize(1);
  }

  // Deferred events go first because they are older than anything in the queue.
  std::vector<InputEvent> batch = std::move(deferred_);
  deferred_.clear();
  {
    // Held only while the events are moved out, so posting threads do not wait for them to be
    // applied.
    std::lock_guard lock(shared_->Mutex);
    for (auto& e : shared_->Queue) batch.push_back(std::move(e));
    shared_->Queue.clear();
  }
  const std::int64_t frame = world_.Time().FrameCount();
  for (auto it = scripted_.begin(); it != scripted_.end() && it->first <= frame;) {
    batch.push_back(std::move(it->second));
    it = scripted_.erase(it);
  }

  // Once one event of a control waits, every later one of that control waits behind it.
  std::set<std::string> waiting;
  // Take press, release, press in one batch: the first press applies, the release is refused, and
  // the second press must wait too. Applied at once it would match the held state and vanish,
  // leaving the control released next frame. Instead the three show in three successive frames.
  for (auto& e : batch) {
    std::string key = ControlKey(e);
    if (!key.empty() && waiting.contains(key)) {
      deferred_.push_back(std::move(e));
    } else if (!Apply(e)) {
      waiting.insert(std::move(key));
      deferred_.push_back(std::move(e));
    }
  }

  // Readers get a copy rebuilt once per frame, so a reference from GetTouch or Touches must not be
  // kept into the next frame.
  touches_.clear();
  for (const auto& t : tracked_) touches_.push_back(t.T);
}

bool Input::Change(Control& control, bool held) {
  // Repeating the current state makes no edge and does not use up the frame's one change.
  if (held == control.Held) return true;
  if (control.Changed) return false;
  control.Held = held;
  control.Changed = true;
  (held ? control.Down : control.Up) = true;
  return true;
}

bool Input::Apply(const InputEvent& event) {
  if (const auto* e = std::get_if<AxisEvent>(&event)) {
    auto& axis = axes_[e->Name];
    (e->Source == InputSource::Device ? axis.Device : axis.Virtual) = ClampAxis(e->Value);
    return true;
  }
  if (const auto* e = std::get_if<ButtonEvent>(&event)) {
    auto& b = buttons_[e->Name];
    // Works on copies and stores them only once Change accepts, because a refused event is applied
    // again later. If the device still holds the button, a virtual release leaves the combined
    // state true and shows no edge.
    bool device = b.DeviceHeld;
    bool virt = b.VirtualHeld;
    (e->Source == InputSource::Device ? device : virt) = e->Down;
    if (!Change(b.State, device || virt)) return false;
    b.DeviceHeld = device;
    b.VirtualHeld = virt;
    return true;
  }
  if (const auto* e = std::get_if<KeyEvent>(&event)) return Change(keys_[e->Key], e->Down);
  if (const auto* e = std::get_if<MouseButtonEvent>(&event)) return Change(mouseButtons_[e->Button], e->Down);
  if (const auto* e = std::get_if<MouseMoveEvent>(&event)) {
    mousePosition_ = e->Position;
    return true;
  }
  if (const auto* e = std::get_if<ScrollEvent>(&event)) {
    // Scrolls within a frame add up, while of several mouse moves the last position stays.
    scrollDelta_ = scrollDelta_ + e->Delta;
    return true;
  }
  if (const auto* e = std::get_if<TextEvent>(&event)) {
    typed_ += e->Text;
    return true;
  }
  // TouchEvent is the only alternative left here; a new event type without its own branch above
  // would make std::get throw.
  return ApplyTouch(std::get<TouchEvent>(event));
}

bool Input::ApplyTouch(const TouchEvent& event) {
  // Swallows everything from an ignored finger, and its lift makes it usable again.
  if (ignoredFingers_.contains(event.FingerId)) {
    if (event.Phase == TouchPhase::Ended || event.Phase == TouchPhase::Canceled) ignoredFingers_.erase(event.FingerId);
    return true;
  }
  auto it = std::find_if(tracked_.begin(), tracked_.end(),
                         [&](const TrackedTouch& t) { return t.T.FingerId == event.FingerId; });
  switch (event.Phase) {
    case TouchPhase::Began: {
      if (it != tracked_.end()) {
        if (it->EndedThisFrame) return false;  // the new touch starts in the next frame
        // A finger reported down twice: its end was lost. Follow it where it is now.
        if (!it->BeganThisFrame) {
          it->T.DeltaPosition = it->T.DeltaPosition + (event.Position - it->T.Position);
          it->T.Position = event.Position;
          it->T.Phase = TouchPhase::Moved;
        }
        return true;
      }
      if (!multiTouch_ && !tracked_.empty()) {
        const bool anyActive =
            std::any_of(tracked_.begin(), tracked_.end(), [](const TrackedTouch& t) { return !t.EndedThisFrame; });
        if (!anyActive) return false;  // after the ending touch has been shown
        // Another finger is already followed, so this one stays ignored even if that finger lifts
        // first.
        ignoredFingers_.insert(event.FingerId);
        return true;
      }
      TrackedTouch t;
      t.T = Touch{event.FingerId, event.Position, {}, TouchPhase::Began};
      t.BeganThisFrame = true;
      tracked_.push_back(t);
      return true;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it == tracked_.end()) return true;  // a finger that was never down
      // Waiting keeps the Began frame at its starting position with zero movement. A move that
      // waited behind an ended touch finds no finger next frame and is dropped.
      if (it->BeganThisFrame || it->EndedThisFrame) return false;
      // Sums the steps: from x 10, moves to 14 and 20 give 4 + 6 = 10.
      it->T.DeltaPosition = it->T.DeltaPosition + (event.Position - it->T.Position);
      it->T.Position = event.Position;
      // A Stationary event leaves an earlier Moved of the same frame in place.
      if (event.Phase == TouchPhase::Moved) it->T.Phase = TouchPhase::Moved;
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it == tracked_.end() || it->EndedThisFrame) return true;
      if (it->BeganThisFrame) return false;
      // The lift may be at a new position, so its last step counts in the delta as well.
      it->T.DeltaPosition = it->T.DeltaPosition + (event.Position - it->T.Position);
      it->T.Position = event.Position;
      it->T.Phase = event.Phase;
      it->EndedThisFrame = true;
      return true;
  }
  return true;
}

// ---- reads ----

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  // With device 0.5 and virtual -0.8 this gives -0.8; equal magnitudes go to the device.
  return std::fabs(it->second.Virtual) > std::fabs(it->second.Device) ? it->second.Virtual : it->second.Device;
}

namespace {
// One flag of a control that may never have been touched (then false).
template <typename Map, typename Key, typename Flag>
bool Read(const Map& controls, const Key& key, Flag flag) {
  // Looks up without inserting, so asking for an unknown name adds no entry.
  auto it = controls.find(key);
  return it != controls.end() && flag(it->second);
}
}  // namespace

bool Input::GetButton(std::string_view name) const { return Read(buttons_, name, [](auto& b) { return b.State.Held; }); }
bool Input::GetButtonDown(std::string_view name) const { return Read(buttons_, name, [](auto& b) { return b.State.Down; }); }
bool Input::GetButtonUp(std::string_view name) const { return Read(buttons_, name, [](auto& b) { return b.State.Up; }); }
bool Input::GetKey(KeyCode key) const { return Read(keys_, key, [](auto& c) { return c.Held; }); }
bool Input::GetKeyDown(KeyCode key) const { return Read(keys_, key, [](auto& c) { return c.Down; }); }
bool Input::GetKeyUp(KeyCode key) const { return Read(keys_, key, [](auto& c) { return c.Up; }); }
bool Input::GetMouseButton(int button) const { return Read(mouseButtons_, button, [](auto& c) { return c.Held; }); }
bool Input::GetMouseButtonDown(int button) const { return Read(mouseButtons_, button, [](auto& c) { return c.Down; }); }
bool Input::GetMouseButtonUp(int button) const { return Read(mouseButtons_, button, [](auto& c) { return c.Up; }); }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    throw std::out_of_range("GetTouch: index " + std::to_string(index) + " outside the " +
                            std::to_string(TouchCount()) + " touches");
  }
  return touches_[static_cast<std::size_t>(index)];
}

}  // namespace cairn::engine
