#pragma once
// The window contract. Every full screen and most pop-ups are windows: components on a template
// registered under "UI/" + the window class's simple name, created, cached, shown and hidden by
// the window manager (ui_windows_manager.h). A window is visible exactly when its object is
// active in the hierarchy; its sibling index orders it among the others.
//
//   class ShopUI final : public UiWindow<ShopUI>, public ParametrizedWindow<ShopUI::Tab> { ... };
//   UiWindowsManager::Instance(world).Show<ShopUI>();
//
// Windows are keyed by a runtime type (WindowType): the class's simple name, its resource path,
// and how to find the class (or a subclass) among an object's components. A button of one window
// opens a window of another part of the client by its key, once that part registered it
// (WindowTypes::Register).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::ui {

class IUiWindow;

// A class as a window key. Compared by class; a default one names no class.
class WindowType {
 public:
  WindowType() = default;
  template <class T>
  static WindowType Of();

  const std::string& Name() const;
  // "UI/" + the simple name.
  std::string ResourcePath() const { return "UI/" + Name(); }
  // Whether the class is a window at all.
  bool IsWindow() const { return info_ != nullptr && info_->IsWindow; }
  // The object's first component of this class (or a subclass) as a window; null when none or
  // when the class is no window.
  IUiWindow* FindOn(engine::GameObject& object) const {
    return info_ != nullptr && info_->Find != nullptr ? info_->Find(object) : nullptr;
  }
  explicit operator bool() const { return info_ != nullptr; }
  bool operator==(const WindowType& other) const { return info_ == other.info_; }
  bool operator<(const WindowType& other) const { return info_ < other.info_; }

 private:
  struct Info {
    std::string Name;
    bool IsWindow = false;
    IUiWindow* (*Find)(engine::GameObject&) = nullptr;
  };
  explicit WindowType(const Info* info) : info_(info) {}
  const Info* info_ = nullptr;
};

class IUiWindow {
 public:
  virtual ~IUiWindow() = default;
  virtual engine::Transform& WindowTransform() const = 0;
  virtual engine::GameObject& WindowObject() const = 0;
  // True only for overlays that never count as the front window.
  virtual bool IgnoreAsSibling() const { return false; }
  // The window object's own class (the events carry it).
  virtual WindowType OwnWindowType() const = 0;
};

// A window that takes a parameter record TP before it is shown. The record names its window as
// `using Window = TW;`.
template <class TP>
class ParametrizedWindow {
 public:
  virtual ~ParametrizedWindow() = default;
  virtual void SetParameters(const TP& parameters) = 0;
};

// A window that accepts a text parameter.
class IStringParametrizedWindow {
 public:
  virtual ~IStringParametrizedWindow() = default;
  virtual void Setup(const std::string& param) = 0;
};

// The window's own reaction to the back key.
class IBackButtonHandler {
 public:
  virtual ~IBackButtonHandler() = default;
  virtual void HandleBackButton() = 0;
};

// The usual base of a window class TW (its Base a behaviour class, engine::Behaviour unless
// another base such as a pop-up is wanted).
template <class TW, class Base = engine::Behaviour>
class UiWindow : public Base, public IUiWindow {
 public:
  engine::Transform& WindowTransform() const override { return this->GetTransform(); }
  engine::GameObject& WindowObject() const override { return this->GetGameObject(); }
  WindowType OwnWindowType() const override { return WindowType::Of<TW>(); }

 protected:
  UiWindow() = default;
  UiWindow(const UiWindow& original) : Base(original) {}
};

template <class T>
WindowType WindowType::Of() {
  static const Info info = [] {
    Info made;
    made.Name = engine::detail::SimpleTypeName(typeid(T));
    if constexpr (std::is_base_of_v<IUiWindow, T> && std::is_base_of_v<engine::Component, T>) {
      made.IsWindow = true;
      made.Find = [](engine::GameObject& object) -> IUiWindow* { return object.GetComponent<T>(); };
    }
    return made;
  }();
  return WindowType(&info);
}

inline const std::string& WindowType::Name() const {
  static const std::string none;
  return info_ != nullptr ? info_->Name : none;
}

// The world's window keys by simple name, and the operations some windows open with instead of a
// plain show (the quest family's "the one with a counter, else the first"). A part of the client
// registers its windows when it installs its templates.
class WindowTypes {
 public:
  static WindowTypes& Of(engine::World& world) { return world.Statics().Get<WindowTypes>(); }

  template <class T>
  void Register() {
    byName_[WindowType::Of<T>().Name()] = WindowType::Of<T>();
  }
  // The type registered under the name, or a default one.
  WindowType Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? WindowType() : it->second;
  }
  // Every registered name, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : byName_) names.push_back(name);
    return names;
  }
  // How a window is opened when not by a plain show (the operation replaces it).
  void SetOpener(WindowType type, std::function<void()> open) { openers_[type] = std::move(open); }
  const std::function<void()>* FindOpener(WindowType type) const {
    auto it = openers_.find(type);
    return it == openers_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, WindowType, std::less<>> byName_;
  std::map<WindowType, std::function<void()>> openers_;
};

}  // namespace cairn::ui
