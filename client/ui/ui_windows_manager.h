#pragma once
// The window manager: one per app (a singleton component, kept across scene loads) that creates
// each window once from its template "UI/" + its class's simple name, under the safe-area parent,
// and shows, hides and destroys it.
//
//   auto& windows = UiWindowsManager::Instance(world);
//   windows.Show<InventoryUI>();                       // front-most, WindowOpenEvent pushed
//   windows.Show<WaitView>(WaitViewShowParams(true, 15), false);
//   windows.Hide<InventoryUI>();                       // WindowCloseEvent when it was visible
//
// A template is instantiated active, so its creation hooks run, then deactivated at once:
// SetParameters always meets a woken window. The show step runs again for a window already
// visible (to the front again, the event again); a parameter show with rewrite false on a
// visible window does nothing. Pop-ups that animate themselves out deactivate their own object
// and push no close event.
//
// Windows are ordered by their sibling index under the safe-area parent. The back key goes to the
// front-most active window that does not ignore sibling order (its own handler, else it is
// hidden); the question dialog (yes_no_dialog.h) is outside the table but makes every window's
// IsLastActiveSibling false while it is open.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/ui/ui_window.h"
#include "core/events/event.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class Canvas;
class RectTransform;
}  // namespace cairn::engine

namespace cairn::ui {

// Pushed on the client event bus each time the manager shows a window (also one already visible).
struct WindowOpenEvent {
  ::cairn::ui::WindowType WindowType;
  CAIRN_EVENT(WindowOpenEvent, "Core.UI");
};
// Pushed when the manager hides a visible window.
struct WindowCloseEvent {
  ::cairn::ui::WindowType WindowType;
  CAIRN_EVENT(WindowCloseEvent, "Core.UI");
};

class UiWindowsManager final : public SingletonComponent<UiWindowsManager> {
 public:
  static UiWindowsManager& Instance(engine::World& world) { return SingletonComponent::Instance(world); }

  UiWindowsManager() = default;
  UiWindowsManager(const UiWindowsManager& original);

  template <class TW>
  TW* Get() const {
    IUiWindow* window = LiveEntry(WindowType::Of<TW>());
    return window == nullptr ? nullptr : dynamic_cast<TW*>(window);
  }
  template <class TW>
  TW& GetOrCreate() {
    return Cast<TW>(GetOrCreate(WindowType::Of<TW>()));
  }
  // Throws std::invalid_argument for a type that is no window, std::runtime_error when its
  // template is missing; null (logged) when the template has no such component.
  IUiWindow* GetOrCreate(WindowType type);

  template <class TW>
  TW& Show() {
    return Cast<TW>(Show(WindowType::Of<TW>()));
  }
  IUiWindow* Show(WindowType type);
  // SetParameters then the show step, unless the window is visible and rewrite is false.
  template <class TP>
  void Show(const TP& parameters, bool rewriteIfAlreadyShown) {
    using TW = typename TP::Window;
    IUiWindow* window = GetOrCreate(WindowType::Of<TW>());
    if (window == nullptr) return;
    if (!rewriteIfAlreadyShown && window->WindowObject().ActiveInHierarchy()) return;
    static_cast<ParametrizedWindow<TP>&>(Cast<TW>(window)).SetParameters(parameters);
    ShowBase(*window);
  }
  // A window class of which several layouts exist: the template "UI/" + name replaces the
  // stored window of the class. Null (logged) when it is missing or lacks the component.
  template <class TW>
  TW* ShowInstance(std::string_view name) {
    IUiWindow* window = ShowInstance(WindowType::Of<TW>(), name);
    return window == nullptr ? nullptr : &Cast<TW>(window);
  }
  IUiWindow* ShowInstance(WindowType type, std::string_view name);

  template <class TW>
  void Hide() {
    Hide(WindowType::Of<TW>());
  }
  void Hide(WindowType type);
  void HideAll();
  template <class TW>
  void Destroy() {
    Destroy(WindowType::Of<TW>());
  }
  void Destroy(WindowType type);

  template <class TW>
  bool IsActive() const {
    return IsActive(WindowType::Of<TW>());
  }
  bool IsActive(WindowType type) const;
  template <class TW>
  bool IsLastActiveSibling() const {
    return IsLastActiveSibling(WindowType::Of<TW>());
  }
  bool IsLastActiveSibling(WindowType type) const;
  // Forgets the entry of the window's class only when it holds this very window.
  template <class TW>
  void UnregisterInstance(TW& window) {
    UnregisterInstance(WindowType::Of<TW>(), window);
  }
  void UnregisterInstance(WindowType type, const IUiWindow& window);
  bool HasPrefab(std::string_view name) const;
  void HandleButtonBack();

  engine::RectTransform& SafeTransform() const;
  engine::Canvas* GetCanvas() const;
  // Raised with the window object's class each time a window is shown.
  engine::Signal<WindowType>& OnSetAsLastSibling() { return onSetAsLastSibling_; }

  // Set by the template's builder; made by the manager itself when missing.
  void SetUp(engine::Canvas& canvas, engine::RectTransform& safeTransform);

 protected:
  void OnAwake() override;

 private:
  struct Entry {
    WindowType Type;
    engine::Ref<IUiWindow> Window;
  };
  template <class TW>
  static TW& Cast(IUiWindow* window) {
    TW* typed = window == nullptr ? nullptr : dynamic_cast<TW*>(window);
    if (typed == nullptr) throw std::logic_error("the window stored under " + WindowType::Of<TW>().Name() + " is no " +
                                                 WindowType::Of<TW>().Name());
    return *typed;
  }
  IUiWindow* LiveEntry(WindowType type) const;
  Entry* FindEntry(WindowType type);
  IUiWindow& ShowBase(IUiWindow& window);
  void HideStep(IUiWindow* window);
  template <class E>
  void Push(const E& event);

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RectTransform> safeTransform_;
  std::vector<Entry> views_;
  engine::Signal<WindowType> onSetAsLastSibling_;
};

// Whether the window is live: held, an engine object, not destroyed.
bool IsNullOrDestroyed(const IUiWindow* window);

}  // namespace cairn::ui
