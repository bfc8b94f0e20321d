#pragma once
// What the event system hands to UI components, and the handler interfaces they implement to
// hear it. A component implementing a handler hears the event when the event system sends it
// to its object (pointer events go to the front-most element under the pointer and up its
// parents to the first object with a handler of that kind).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"

namespace cairn::engine {

class GameObject;
class Graphic;

// One element found under a screen point.
struct RaycastResult {
  Ref<GameObject> Object;
  Ref<Graphic> Target;
  int SortingOrder = 0;  // of its canvas
  int Depth = 0;         // draw order within its root canvas: later is in front
  Vector2 ScreenPosition;
  // A collider of the scene hit through a camera (PhysicsRaycaster), not a UI element.
  bool InScene = false;
  bool IsValid() const { return Object.Get() != nullptr; }
};

enum class PointerButton : std::uint8_t { Left, Right, Middle };

struct PointerEventData {
  // Fingers by their id; the mouse is -1 (left button), -2 (right), -3 (middle).
  int PointerId = -1;
  PointerButton Button = PointerButton::Left;
  Vector2 Position;
  Vector2 Delta;          // since the previous frame
  Vector2 PressPosition;  // where the press began
  float ClickTime = 0.0f; // unscaled time of the last click
  int ClickCount = 0;     // presses in quick succession on the same object
  bool EligibleForClick = false;
  bool Dragging = false;
  bool UseDragThreshold = true;
  // Handles, empty once their objects are destroyed.
  Ref<GameObject> PointerEnter;     // the front-most object under the pointer
  Ref<GameObject> PointerPress;     // the object that took the press
  Ref<GameObject> RawPointerPress;  // the object pressed, handler or not
  Ref<GameObject> PointerDrag;      // the object being dragged
  Ref<GameObject> LastPress;        // the object that took the previous press
  RaycastResult PointerCurrentRaycast;
  RaycastResult PointerPressRaycast;
  std::vector<Ref<GameObject>> Hovered;       // every object the pointer is in, innermost first
  bool Used = false;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};
// Submit comes from the "Submit" button to the selected object, or from code. It carries the
// pointer's data when a pointer caused it.
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit(PointerEventData* pointer) = 0;
};

// Listeners of a UI notification (a button's click), called in the order added. Listeners
// added or removed while it is invoked take effect from the next invocation, so a listener may
// remove every listener, itself included.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  // False when no listener has that id.
  bool RemoveListener(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) entry.second(args...);
  }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id lastId_ = 0;
};

}  // namespace cairn::engine
