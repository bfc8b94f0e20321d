/*
 * Turns the frame's touches or mouse state into pointer events for UI graphics and scene
 * colliders. Process gives each pointer its position and delta, then Cast finds the front-most
 * target, and the press, move and drag steps act on that result in this order. What must outlive a
 * frame, such as the hovered chain, the press holder and the drag candidate, lives in a
 * PointerEventData kept per pointer id. Handlers may destroy objects, so those targets are held as
 * refs and read again after events are sent.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <string>

#include "engine/engine_log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/mask.h"

namespace cairn::engine {

EventSystem& EventSystem::Of(World& world) { return world.Statics().Get<EventSystem>(); }

EventSystem::EventSystem(World& world) : world_(world) {
  // The input is made first, so its system reads the devices before this one runs.
  Input::Of(world_);
  system_ = world_.AddSystem(SystemPhase::Input, [this] { Process(); });
}

// The registered callback holds this, so leaving it in the world would call into a dead object.
EventSystem::~EventSystem() { world_.RemoveSystem(SystemPhase::Input, system_); }

void EventSystem::LogHandlerError(const GameObject& object, const char* what) {
  world_.Log().LogError("UI event handler on " + object.Name() + " failed: " + what);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> hits;
  // The search through the world is repeated only when its structure version changes. Whether a
  // graphic is active, enabled or hit is not cached, so the loop below tests it on each call.
  if (!graphicsKnown_ || graphicsFor_ != world_.StructureVersion()) {
    graphics_ = world_.FindObjectsOfType<Graphic>();
    graphicsFor_ = world_.StructureVersion();
    graphicsKnown_ = true;
  }
  for (std::size_t i = 0; i < graphics_.size(); ++i) {
    Graphic& g = *graphics_[i];
    // The point first: most graphics miss, and the hierarchy lookups cost more.
    if (!g.IsActiveAndEnabled() || !g.RaycastTarget() || !g.Raycast(screenPoint)) continue;
    Canvas* canvas = g.GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    if (!CanvasGroup::AllowsRaycasts(g.GetGameObject())) continue;
    if (!ui::PassesMasks(g.GetGameObject(), screenPoint)) continue;
    RaycastResult hit;
    hit.Object = &g.GetGameObject();
    hit.Target = &g;
    hit.SortingOrder = canvas->EffectiveSortingOrder();
    // graphics_ is in hierarchy order, so the index doubles as draw order. Hits with (order,
    // depth) of (0, 5), (0, 9) and (1, 2) sort to (1, 2), (0, 9), (0, 5).
    hit.Depth = static_cast<int>(i);
    hit.ScreenPosition = screenPoint;
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
    return a.Depth > b.Depth;
  });
  return hits;
}

RaycastResult PhysicsRaycaster::Raycast(Vector2 screenPoint) const {
  RaycastResult result;
  const Camera* camera = GetComponent<Camera>();
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return result;
  const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
  const std::optional<RaycastHit> hit = PhysicsWorld::Of(GetWorld()).Raycast(
      ray.origin, ray.direction, MaxDistance, EventMask, QueryTriggerInteraction::Ignore);
  if (!hit || hit->Collider == nullptr) return result;
  result.Object = &hit->Collider->GetGameObject();
  result.ScreenPosition = screenPoint;
  // Scene objects also become PointerEnter, so this flag is what lets OverUi tell them from
  // graphics.
  result.InScene = true;
  return result;
}

namespace {

bool OverUi(const PointerEventData& data) {
  return data.PointerEnter.Get() != nullptr && !data.PointerCurrentRaycast.InScene;
}

}  // namespace

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  // An id without an entry gives false, and so does a lifted finger: its entry stays in the map,
  // but its PointerEnter has been cleared.
  return it != pointers_.end() && OverUi(it->second);
}

bool EventSystem::IsPointerOverUi() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& entry) { return OverUi(entry.second); });
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Process calls this without a pointer, so submit handlers must accept null.
bool EventSystem::Submit(PointerEventData* pointer) {
  return ExecuteHierarchy<SubmitHandler>(selected_.Get(), [&](SubmitHandler& h) { h.OnSubmit(pointer); }) != nullptr;
}

void EventSystem::Process() {
  Input& input = Input::Of(world_);
  if (input.GetButtonDown("Submit")) Submit();

  for (const Touch& touch : input.Touches()) {
    // Entries stay after release, which keeps LastPress and ClickTime for counting a double tap
    // under the same finger id.
    PointerEventData& data = pointers_[touch.FingerId];
    data.PointerId = touch.FingerId;
    data.Button = PointerButton::Left;
    const bool pressed = touch.Phase == TouchPhase::Began;
    const bool released = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
    data.Delta = pressed ? Vector2{} : Vector2{touch.Position.x - data.Position.x, touch.Position.y - data.Position.y};
    data.Position = touch.Position;
    Cast(data);
    ProcessPress(data, pressed, released, released, touch.Phase == TouchPhase::Canceled);
    // ProcessPress has just sent a lifted finger out of everything; the move step would make it
    // enter the target again.
    if (!released) {
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
  if (input.TouchCount() > 0) return;

  const Vector3 mouse = input.MousePosition();
  const Vector2 position{mouse.x, mouse.y};
  const bool pressed = input.GetMouseButtonDown(0);
  const bool released = input.GetMouseButtonUp(0);
  // The mouse's resting place says nothing until it is used: a phone has none.
  if (position.x != lastMouse_.x || position.y != lastMouse_.y || pressed || released || input.GetMouseButton(0)) {
    mouseSeen_ = true;
  }
  lastMouse_ = position;
  if (!mouseSeen_) return;
  PointerEventData& data = pointers_[kMousePointerId];
  data.PointerId = kMousePointerId;
  data.Button = PointerButton::Left;
  data.Delta = {position.x - data.Position.x, position.y - data.Position.y};
  data.Position = position;
  Cast(data);
  ProcessPress(data, pressed, released, false, false);
  ProcessMove(data);
  ProcessDrag(data);
}

void EventSystem::Cast(PointerEventData& data) {
  const std::vector<RaycastResult> hits = RaycastAll(data.Position);
  data.PointerCurrentRaycast = hits.empty() ? CastScene(data.Position) : hits.front();
}

RaycastResult EventSystem::CastScene(Vector2 screenPoint) const {
  if (!raycastersKnown_ || raycastersFor_ != world_.StructureVersion()) {
    raycasters_ = world_.FindObjectsOfType<PhysicsRaycaster>();
    raycastersFor_ = world_.StructureVersion();
    raycastersKnown_ = true;
  }
  // The main camera's first, so a second camera's raycaster never takes a tap meant for the view.
  std::vector<PhysicsRaycaster*> order = raycasters_;
  const Camera* main = Camera::Main(world_);
  std::stable_partition(order.begin(), order.end(),
                        [&](const PhysicsRaycaster* r) { return r->GetComponent<Camera>() == main; });
  for (const PhysicsRaycaster* raycaster : order) {
    if (!raycaster->IsActiveAndEnabled()) continue;
    RaycastResult hit = raycaster->Raycast(screenPoint);
    if (hit.IsValid()) return hit;
  }
  return {};
}

// When a press and a release arrive in the same frame, the press half runs first, so the release
// half finds a holder and can click at once.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool leaves, bool canceled) {
  GameObject* current = data.PointerCurrentRaycast.Object.Get();
  if (pressed) {
    data.EligibleForClick = true;
    data.Delta = {};
    data.Dragging = false;
    data.Used = false;
    // Set before OnInitializePotentialDrag is sent, so a handler can turn the threshold off for
    // this press alone.
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PointerPressRaycast = data.PointerCurrentRaycast;
    EnterAndExit(data, current);

    GameObject* taker = ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // The object that takes pointer down holds the press, even when a parent handles clicks; the
    // nearest click handler holds it only when nothing took pointer down.
    if (!taker) taker = GetEventHandler<PointerClickHandler>(current);
    const float now = world_.Time().UnscaledTime();
    // Time runs from press to press: clicks on one object pressed at 1.0, 1.2 and 1.6 seconds
    // count 1, 2 and 1, because the last gap of 0.4 is over the limit of 0.3. A press given up to
    // a drag leaves LastPress null, so the next one counts 1.
    if (taker && taker == data.LastPress.Get() && now - data.ClickTime < kDoubleClickSeconds) {
      ++data.ClickCount;
    } else {
      data.ClickCount = 1;
    }
    data.ClickTime = now;
    data.PointerPress = taker;
    data.RawPointerPress = current;
    data.PointerDrag = GetEventHandler<DragHandler>(current);
    Execute<InitializePotentialDragHandler>(data.PointerDrag.Get(), [&](InitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(data);
    });
  }
  if (released) {
    Execute<PointerUpHandler>(data.PointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the press holder itself to be the nearest click handler up from the release
    // point.
    GameObject* clickHandler = GetEventHandler<PointerClickHandler>(current);
    GameObject* press = data.PointerPress.Get();
    if (canceled) {
      // A touch the system took away (a call coming in) is not the player letting go: it
      // neither clicks nor drops.
    } else if (press && press == clickHandler && data.EligibleForClick) {
      Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.PointerDrag.Get() && data.Dragging) {
      // Dragging and PointerDrag are still set here, so a drop handler can read what is being
      // dropped; they are cleared only after OnEndDrag.
      ExecuteHierarchy<DropHandler>(current, [&](DropHandler& h) { h.OnDrop(data); });
    }
    data.EligibleForClick = false;
    data.LastPress = data.PointerPress;
    data.PointerPress = nullptr;
    data.RawPointerPress = nullptr;
    if (data.Dragging) Execute<EndDragHandler>(data.PointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
    data.Dragging = false;
    data.PointerDrag = nullptr;
    EnterAndExit(data, leaves ? nullptr : current);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) { EnterAndExit(data, data.PointerCurrentRaycast.Object.Get()); }

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.PointerDrag.Get();
  if (!drag) return;
  const bool moving = data.Delta.x != 0.0f || data.Delta.y != 0.0f;
  if (!moving) return;
  if (!data.Dragging) {
    const float dx = data.Position.x - data.PressPosition.x;
    const float dy = data.Position.y - data.PressPosition.y;
    // Squared distances are compared, so no root is needed: with a threshold of 10, a move of (6,
    // 7) gives 85 and waits, while (6, 8) gives 100 and starts the drag.
    if (data.UseDragThreshold && dx * dx + dy * dy < dragThreshold_ * dragThreshold_) return;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    data.Dragging = true;
  }
  // When the drag belongs to another object than the press, such as a scroll area around a button,
  // the button gets its pointer up now and loses the click. Clearing PointerPress keeps the
  // release from sending it a second one.
  if (data.PointerPress.Get() != drag) {
    Execute<PointerUpHandler>(data.PointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    data.EligibleForClick = false;
    data.PointerPress = nullptr;
    data.RawPointerPress = nullptr;
  }
  Execute<DragHandler>(data.PointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

// Hovered lists the innermost object first. With Label, Button, Panel hovered and a target whose
// chain is Icon, Button, Panel, the common object is Button: Label gets exit, Icon gets enter, and
// Hovered becomes Icon, Button, Panel.
void EventSystem::EnterAndExit(PointerEventData& data, GameObject* target) {
  // A null target does not return here: PointerEnter also reads null once its object is destroyed,
  // and parents still hovered then need their exit.
  if (target && data.PointerEnter.Get() == target) return;
  // The innermost object the pointer stays in: the first of the target's chain already hovered.
  GameObject* common = nullptr;
  for (Transform* t = target ? &target->GetTransform() : nullptr; t && !common; t = t->Parent()) {
    for (const Ref<GameObject>& h : data.Hovered) {
      if (h.Get() == &t->GetGameObject()) common = h.Get();
    }
  }
  const std::vector<Ref<GameObject>> old = data.Hovered;
  std::vector<Ref<GameObject>> kept;
  bool reached = false;
  for (const Ref<GameObject>& h : old) {
    GameObject* g = h.Get();
    if (!g) continue;
    if (g == common) reached = true;
    if (reached) {
      kept.push_back(h);
    } else {
      Execute<PointerExitHandler>(g, [&](PointerExitHandler& x) { x.OnPointerExit(data); });
    }
  }
  std::vector<Ref<GameObject>> entered;
  for (Transform* t = target ? &target->GetTransform() : nullptr; t && &t->GetGameObject() != common; t = t->Parent()) {
    entered.emplace_back(&t->GetGameObject());
  }
  // Updated between the exits and the enters, so exit handlers see the old PointerEnter and enter
  // handlers the new one.
  data.PointerEnter = target;
  data.Hovered = entered;
  data.Hovered.insert(data.Hovered.end(), kept.begin(), kept.end());
  for (const Ref<GameObject>& e : entered) {
    Execute<PointerEnterHandler>(e.Get(), [&](PointerEnterHandler& x) { x.OnPointerEnter(data); });
  }
}

}  // namespace cairn::engine
