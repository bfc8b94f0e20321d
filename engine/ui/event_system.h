#pragma once
// The event system: finds what lies under the pointers and sends them pointer events.
//
// Each frame, in the input phase just after the input is read (engine/input), each touch is a
// pointer (its finger id), and the mouse is one (-1) while no finger is down, once it has moved
// or been pressed. For each pointer:
//   - it casts a ray through every graphic under its position (RaycastAll) and takes the
//     front-most; enter and exit go to the objects it comes into and leaves, with their parents;
//   - a press sends pointer down up the hierarchy from the front-most object to the first that
//     handles it; the object that handles it (or else the first up that handles a click) holds
//     the press; the first object up that handles drags is the drag candidate;
//   - a move beyond the drag threshold from where the press began starts the drag (begin drag,
//     then drag each frame it moves); the press is then no longer a click unless the pressed
//     object is the dragged one;
//   - a release sends pointer up to the object holding the press, a click when the release is
//     over that same object (its first click handler up the hierarchy), drop to what lies under
//     the pointer, and end drag; a finger lifted also leaves everything it was in. A touch the
//     system cancels ends the same way but neither clicks nor drops.
// The "Submit" button, when the input has one, sends submit to the selected object.
//
// When no graphic lies under a pointer, the camera of each enabled PhysicsRaycaster (the main
// camera's first) casts a ray through it into the scene, and the nearest collider of the
// raycaster's layers takes the pointer as a graphic would: scene objects get pointer events
// after the UI, and never through it. A pointer over a scene object is not over the UI.
//
// Ray casts take the graphics that are ray-cast targets, active and enabled, on an enabled
// canvas, not under a canvas group that lets rays through, whose rectangle holds the point and
// whose masks (mask.h) leave the point to it.
// Front-most first: higher canvas sorting orders first, then later in the draw order (the
// hierarchy order) first.
//
// An event handler that throws is logged on the world's log; the others still hear the event.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/signal.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class Camera;
class Graphic;
class World;

// On a camera's object: the event system's pointers reach the scene's colliders through it.
class PhysicsRaycaster final : public Behaviour {
 public:
  PhysicsRaycaster() = default;
  PhysicsRaycaster(const PhysicsRaycaster& original)
      : Behaviour(original), EventMask(original.EventMask), MaxDistance(original.MaxDistance) {}

  LayerMask EventMask = LayerMask::Everything();
  float MaxDistance = 1000.0f;

  // The nearest solid collider of EventMask under the screen point, through the object's
  // camera; no result without a camera.
  RaycastResult Raycast(Vector2 screenPoint) const;
};

class EventSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;  // pixels
  static constexpr float kDoubleClickSeconds = 0.3f;
  static constexpr int kMousePointerId = -1;

  static EventSystem& Of(World& world);
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Every graphic under the screen point that takes rays, front-most first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

  // Whether the pointer (a finger id, or the mouse's -1) is over a UI element now.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
  // Whether any pointer is.
  bool IsPointerOverUi() const;
  // The state of a pointer the system follows, or null.
  const PointerEventData* Pointer(int pointerId) const;

  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }
  // Sends submit to the selected object, up its hierarchy; false when nothing handled it.
  bool Submit(PointerEventData* pointer = nullptr);

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // One frame of pointer processing (the input phase runs it).
  void Process();

  // Sends an event to the enabled handlers of type H on the object; whether there were any.
  template <typename H, typename Call>
  bool Execute(GameObject* object, const Call& call);
  // The first object from object up its parents with an enabled handler of type H.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* object);
  // Execute on GetEventHandler's object; that object, or null.
  template <typename H, typename Call>
  GameObject* ExecuteHierarchy(GameObject* object, const Call& call) {
    GameObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, call);
    return target;
  }

 private:
  template <typename H>
  static bool HasHandler(GameObject& object);
  void LogHandlerError(const GameObject& object, const char* what);

  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool leaves, bool canceled);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void EnterAndExit(PointerEventData& data, GameObject* target);
  void Cast(PointerEventData& data);
  RaycastResult CastScene(Vector2 screenPoint) const;

  World& world_;
  Signal<>::Connection system_;
  // The world's graphics in hierarchy order, as of its structure version: pointers, since a
  // destruction changes the version.
  mutable std::vector<Graphic*> graphics_;
  mutable std::uint64_t graphicsFor_ = 0;
  mutable bool graphicsKnown_ = false;
  mutable std::vector<PhysicsRaycaster*> raycasters_;
  mutable std::uint64_t raycastersFor_ = 0;
  mutable bool raycastersKnown_ = false;
  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  float dragThreshold_ = kDefaultDragThreshold;
  bool mouseSeen_ = false;
  Vector2 lastMouse_;
};

template <typename H>
bool EventSystem::HasHandler(GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!ComponentCast<H>(c)) continue;
    auto* behaviour = ComponentCast<Behaviour>(c);
    if (!behaviour || behaviour->IsActiveAndEnabled()) return true;
  }
  return false;
}

template <typename H>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    if (HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
  }
  return nullptr;
}

template <typename H, typename Call>
bool EventSystem::Execute(GameObject* object, const Call& call) {
  if (!object) return false;
  std::vector<Ref<Component>> handlers;
  for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
    Component& c = object->ComponentAt(i);
    if (ComponentCast<H>(c)) handlers.emplace_back(&c);
  }
  bool any = false;
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (!c) continue;
    if (auto* behaviour = ComponentCast<Behaviour>(*c); behaviour && !behaviour->IsActiveAndEnabled()) continue;
    any = true;
    try {
      call(*ComponentCast<H>(*c));
    } catch (const std::exception& e) {
      LogHandlerError(*object, e.what());
    } catch (...) {
      LogHandlerError(*object, "an exception that is no std::exception");
    }
  }
  return any;
}

}  // namespace cairn::engine
