/*
 * Resolves a key to its registered type and the type to a window of the world's manager, turning
 * failures on the way into a logged error and an empty result. Showing first goes through
 * WindowByKey, while opening prefers the registered opener and falls back to showing.
 */
#include "client/ui/window_by_key.h"

#include <exception>
#include <functional>

#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn::ui {
namespace {

// The key's registered type; none (logged) when nobody registered it.
WindowType RegisteredType(engine::World& world, std::string_view key, std::string_view askedBy) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  if (!type.IsWindow()) LogWindowNotHad(world, key, askedBy, "no part of this game registered it");
  return type.IsWindow() ? type : WindowType();
}

}  // namespace

void LogWindowNotHad(engine::World& world, std::string_view key, std::string_view askedBy, std::string_view why) {
  world.Log().LogError("[Windows] " + std::string(askedBy) + " asked for the window \"" + std::string(key) +
                       "\", which it cannot have: " + std::string(why));
}

IUiWindow* WindowByKey(engine::World& world, std::string_view key, std::string_view askedBy) {
  const WindowType type = RegisteredType(world, key, askedBy);
  if (!type) return nullptr;
  // GetOrCreate can throw as well as return null; both end in the same log and a null result.
  try {
    IUiWindow* window = UiWindowsManager::Instance(world).GetOrCreate(type);
    if (window == nullptr) LogWindowNotHad(world, key, askedBy, "its template holds no " + type.Name());
    return window;
  } catch (const std::exception& e) {
    // A registered key without its template: the installer's fault, told the same way, so that
    // what asked still ends cleanly.
    LogWindowNotHad(world, key, askedBy, e.what());
    return nullptr;
  }
}

IUiWindow* ShowWindowByKey(engine::World& world, std::string_view key, std::string_view askedBy) {
  // Makes the window first, so that a failure to create it is caught and logged there, before Show
  // is asked.
  if (WindowByKey(world, key, askedBy) == nullptr) return nullptr;
  return UiWindowsManager::Instance(world).Show(WindowTypes::Of(world).Find(key));
}

bool OpenWindowByKey(engine::World& world, std::string_view key, std::string_view askedBy) {
  const WindowTypes& types = WindowTypes::Of(world);
  const WindowType type = RegisteredType(world, key, askedBy);
  if (!type) return false;
  if (const std::function<void()>* open = types.FindOpener(type)) {
    (*open)();
    // True says that the opener ran; whether it showed a window is not checked.
    return true;
  }
  return ShowWindowByKey(world, key, askedBy) != nullptr;
}

}  // namespace cairn::ui
