#pragma once
// Asking for a window by its key: the simple name of the window class, which the part of the
// client that owns the window registers (WindowTypes::Register) when it installs its template
// "UI/" + that name. Code that opens another part's window asks this way, so that it builds and
// runs before that part exists: a key nobody registered, a missing template or a template
// without the class is an error on the world's log naming the key and who asked, the ask gives
// nothing back, and nothing is thrown, so the use or tap that asked ends as it would after the
// window. Every key is a constant of window_keys.h, so that one spelling serves every caller.
//
//   OpenWindowByKey(world, window_keys::kQuestUI, "the quest tab");   // its opener when it has one, else shown
//   if (auto* storage = WindowByKey<OtherStorageUI>(world, window_keys::kOtherStorageUI, "the chest's use"))
//     storage->ShowForStorage(id, config, items, icon);
//   ShowWindowByKey(world, UpgradePopUpData{containerId}, true, "the decoration's use");
//
// A screen that implements a window class another part asks for registers the key of that class
// (the asked one, not its own subclass) and a template at that class's path. Main thread only.

#include <string>
#include <string_view>
#include <typeinfo>

#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"

namespace cairn::ui {

// Logs, as an error, that what asked for the window of key could not have it, and why.
void LogWindowNotHad(engine::World& world, std::string_view key, std::string_view askedBy, std::string_view why);

// The key's window, made (hidden) when it is not yet; null when it cannot be had.
IUiWindow* WindowByKey(engine::World& world, std::string_view key, std::string_view askedBy);

// As WindowByKey, as the class or interface I the asker calls; null as well when the window is
// no I.
template <class I>
I* WindowByKey(engine::World& world, std::string_view key, std::string_view askedBy) {
  IUiWindow* window = WindowByKey(world, key, askedBy);
  if (window == nullptr) return nullptr;
  I* typed = dynamic_cast<I*>(window);
  if (typed == nullptr) LogWindowNotHad(world, key, askedBy, "it is no " + engine::detail::SimpleTypeName(typeid(I)));
  return typed;
}

// The key's window shown in front (a plain show, as the manager's Show); null when it cannot be.
IUiWindow* ShowWindowByKey(engine::World& world, std::string_view key, std::string_view askedBy);

// The parameter show of the record's window (its key the name of the record's Window class), as
// the manager's Show(parameters, rewriteIfAlreadyShown); false when the window cannot be had.
template <class TP>
bool ShowWindowByKey(engine::World& world, const TP& parameters, bool rewriteIfAlreadyShown, std::string_view askedBy) {
  if (WindowByKey(world, WindowType::Of<typename TP::Window>().Name(), askedBy) == nullptr) return false;
  UiWindowsManager::Instance(world).Show(parameters, rewriteIfAlreadyShown);
  return true;
}

// Opens the key's window as the view buttons do: by the opener registered for it when there is
// one, else a plain show. False when it cannot be had.
bool OpenWindowByKey(engine::World& world, std::string_view key, std::string_view askedBy);

}  // namespace cairn::ui
