/*
 * Looks windows up by class in a small table, creating a missing one from its template, and takes
 * them through show, hide and destroy. Both ways of showing end in ShowBase and both ways of
 * hiding in HideStep, so ordering and events stay in one place each. The table holds references
 * that can go dead while their entry remains, so lookups test the window as well as the entry. The
 * safe-area parent must be set, by SetUp or OnAwake, before a window can be created.
 */
#include "client/ui/ui_windows_manager.h"

#include <algorithm>
#include <stdexcept>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/safe_area_setter.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

using engine::GameObject;
using engine::RectTransform;

// True for null, for a destroyed window and for one that is no engine object at all. The cast goes
// sideways from the window interface to the engine base, which is where the destroyed state can be
// asked.
bool IsNullOrDestroyed(const IUiWindow* window) {
  if (window == nullptr) return true;
  const auto* object = dynamic_cast<const engine::EngineObject*>(window);
  return object == nullptr || object->IsDestroyed();
}

// The window table and the signal's listeners are left out, so a copy starts with no windows
// instead of sharing those of the original.
UiWindowsManager::UiWindowsManager(const UiWindowsManager& original)
    : SingletonComponent(original), canvas_(original.canvas_), safeTransform_(original.safeTransform_) {}

void UiWindowsManager::SetUp(engine::Canvas& canvas, RectTransform& safeTransform) {
  canvas_ = &canvas;
  safeTransform_ = &safeTransform;
}

void UiWindowsManager::OnAwake() {
  // Both references are needed to skip the build. With only one set, the code below runs and its
  // SetUp overwrites both.
  if (canvas_ && safeTransform_) return;
  // Made without its template: a screen canvas of its own, scaled to the reference phone screen,
  // with the safe-area parent stretched over it.
  GameObject& self = GetGameObject();
  auto* canvas = self.GetComponent<engine::Canvas>();
  // A canvas already on the object keeps its own scaling; the scaler is configured only for a
  // canvas made here.
  if (canvas == nullptr) {
    self.AddComponent<RectTransform>();
    canvas = &self.AddComponent<engine::Canvas>();
    auto& scaler = self.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0);
  }
  RectTransform& safe = engine::ui::CreateElement(canvas->Rect(), "Safe");
  safe.SetAnchorMin({0, 0});
  safe.SetAnchorMax({1, 1});
  safe.SetOffsetMin({0, 0});
  safe.SetOffsetMax({0, 0});
  safe.GetGameObject().AddComponent<SafeAreaSetter>();
  SetUp(*canvas, safe);
}

engine::Canvas* UiWindowsManager::GetCanvas() const { return canvas_.Get(); }

RectTransform& UiWindowsManager::SafeTransform() const {
  // The result is a reference, so there is no null to return. Creating a window before SetUp or
  // OnAwake has run ends here.
  if (!safeTransform_) throw std::logic_error("the window manager has no safe-area parent");
  return *safeTransform_;
}

// Returns the entry even when its window is gone, so ShowInstance can refill it; LiveEntry gives
// null in that case. The pointer leads into the vector and holds only until an entry is added or
// erased.
UiWindowsManager::Entry* UiWindowsManager::FindEntry(WindowType type) {
  for (Entry& e : views_) {
    if (e.Type == type) return &e;
  }
  return nullptr;
}

IUiWindow* UiWindowsManager::LiveEntry(WindowType type) const {
  for (const Entry& e : views_) {
    if (e.Type == type) return e.Window.Get();
  }
  return nullptr;
}

IUiWindow* UiWindowsManager::GetOrCreate(WindowType type) {
  if (!type.IsWindow()) throw std::invalid_argument("Try to show not assignable from IUiwindow window " + type.Name());
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->Type != type) continue;
    if (IUiWindow* live = it->Window.Get()) return live;
    // The dead entry goes before the new one is appended, otherwise lookups would keep stopping at
    // the dead one. Erasing invalidates the iterator, hence the break.
    views_.erase(it);
    break;
  }
  const std::string path = type.ResourcePath();
  engine::World& world = GetWorld();
  GameObject* original = world.App().Resources().Load<GameObject>(path);
  if (original == nullptr) throw std::runtime_error("There is not ui prefab in path \"" + path + "\"");
  // Active under the parent, so its creation hooks run, then switched off at once.
  GameObject& made = world.Instantiate(*original, &SafeTransform().GetTransform(), false);
  made.SetActive(true);
  made.SetActive(false);
  IUiWindow* window = type.FindOn(made);
  if (window == nullptr) {
    world.Log().LogError("There is not component \"" + type.Name() + "\" on instance of \"" + path + "\"");
    return nullptr;
  }
  // Stored only once the component is found, so a failed creation is not remembered and the next
  // call tries again.
  views_.push_back({type, engine::Ref<IUiWindow>(window)});
  return window;
}

IUiWindow& UiWindowsManager::ShowBase(IUiWindow& window) {
  // Moved to the front before activation, so hooks that run on activation already see the final
  // order. The signal and the event follow once the object is switched on.
  window.WindowTransform().SetAsLastSibling();
  window.WindowObject().SetActive(true);
  const WindowType own = window.OwnWindowType();
  onSetAsLastSibling_.Raise(own);
  Push(WindowOpenEvent{own});
  return window;
}

IUiWindow* UiWindowsManager::Show(WindowType type) {
  IUiWindow* window = GetOrCreate(type);
  if (window == nullptr) return nullptr;
  return &ShowBase(*window);
}

// Instantiates a new object on every call, even when the class has a live window, and reports a
// missing template with null where GetOrCreate throws.
IUiWindow* UiWindowsManager::ShowInstance(WindowType type, std::string_view name) {
  const std::string path = "UI/" + std::string(name);
  engine::World& world = GetWorld();
  GameObject* original = world.App().Resources().Load<GameObject>(path);
  if (original == nullptr) {
    world.Log().LogError("[UiWindowsManager] Prefab not found at \"" + path + "\"");
    return nullptr;
  }
  GameObject& made = world.Instantiate(*original, &SafeTransform().GetTransform(), false);
  made.SetActive(true);
  IUiWindow* window = type.FindOn(made);
  if (window == nullptr) {
    world.Log().LogError("[UiWindowsManager] Component \"" + type.Name() + "\" not found on \"" + path + "\"");
    world.Destroy(made);
    return nullptr;
  }
  // Switched off again so that ShowBase activates it after the move to the front, as it does for a
  // stored window.
  made.SetActive(false);
  if (Entry* entry = FindEntry(type)) {
    // The old window is destroyed only after the new one has proved usable, so a wrong name leaves
    // the stored window in place. It does not pass through HideStep, so no close event is pushed
    // for it.
    if (IUiWindow* old = entry->Window.Get()) world.Destroy(old->WindowObject());
    entry->Window = window;
  } else {
    views_.push_back({type, engine::Ref<IUiWindow>(window)});
  }
  return &ShowBase(*window);
}

void UiWindowsManager::HideStep(IUiWindow* window) {
  // Accepts the null that LiveEntry gives for an unknown class. A window already hidden returns
  // here too, so hiding twice pushes one close event.
  if (IsNullOrDestroyed(window) || !window->WindowObject().ActiveInHierarchy()) return;
  window->WindowObject().SetActive(false);
  Push(WindowCloseEvent{window->OwnWindowType()});
}

void UiWindowsManager::Hide(WindowType type) { HideStep(LiveEntry(type)); }

void UiWindowsManager::HideAll() {
  // Works on a copy because hooks and listeners run while hiding and may change the table, which
  // would invalidate its iterators. The order is last stored first: entries A, B, C are hidden as
  // C, B, A, whatever their sibling order.
  std::vector<engine::Ref<IUiWindow>> windows;
  for (const Entry& e : views_) windows.push_back(e.Window);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) HideStep(it->Get());
}

void UiWindowsManager::Destroy(WindowType type) {
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->Type != type) continue;
    if (IUiWindow* live = it->Window.Get()) {
      GetWorld().Destroy(live->WindowObject());
      views_.erase(it);
    }
    return;
  }
}

bool UiWindowsManager::IsActive(WindowType type) const {
  const IUiWindow* window = LiveEntry(type);
  return window != nullptr && window->WindowObject().ActiveInHierarchy();
}

bool UiWindowsManager::IsLastActiveSibling(WindowType type) const {
  const IUiWindow* window = LiveEntry(type);
  if (window == nullptr || !window->WindowObject().ActiveInHierarchy()) return false;
  const int index = window->WindowTransform().GetSiblingIndex();
  for (const Entry& e : views_) {
    const IUiWindow* other = e.Window.Get();
    if (other == nullptr || other == window || !other->WindowObject().ActiveInHierarchy()) continue;
    // With the asked window at index 2, an active window at index 5 makes the answer false, unless
    // it ignores sibling order.
    if (other->WindowTransform().GetSiblingIndex() > index && !other->IgnoreAsSibling()) return false;
  }
  return !YesNoDialog::IsActive(GetWorld());
}

void UiWindowsManager::UnregisterInstance(WindowType type, const IUiWindow& window) {
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    // The identity test matters after ShowInstance has replaced a window: the old one may
    // unregister late and must not remove its successor's entry.
    if (it->Type == type && it->Window.Get() == &window) {
      views_.erase(it);
      return;
    }
  }
}

bool UiWindowsManager::HasPrefab(std::string_view name) const {
  return GetWorld().App().Resources().Load<GameObject>("UI/" + std::string(name)) != nullptr;
}

void UiWindowsManager::HandleButtonBack() {
  std::vector<IUiWindow*> active;
  for (const Entry& e : views_) {
    IUiWindow* window = e.Window.Get();
    if (window != nullptr && window->WindowObject().ActiveInHierarchy()) active.push_back(window);
  }
  if (active.empty()) return;
  // Windows that ignore sibling order rank -1, below any real index. Active windows at 1, 3 and an
  // ignoring one at 4 rank 1, 3 and -1, so the one at 3 gets the key. If all rank -1, nothing
  // happens.
  auto rank = [](const IUiWindow* w) { return w->IgnoreAsSibling() ? -1 : w->WindowTransform().GetSiblingIndex(); };
  int highest = -1;
  for (const IUiWindow* w : active) highest = std::max(highest, rank(w));
  if (highest == -1) return;
  for (IUiWindow* w : active) {
    if (w->WindowTransform().GetSiblingIndex() != highest) continue;
    if (auto* handler = dynamic_cast<IBackButtonHandler*>(w)) {
      handler->HandleBackButton();
    } else {
      HideStep(w);
    }
    return;
  }
}

template <class E>
void UiWindowsManager::Push(const E& event) {
  GameCore* core = GameCore::Instance(GetWorld());
  // Without a game core or its event manager the event is dropped silently; showing and hiding
  // still work.
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

}  // namespace cairn::ui
