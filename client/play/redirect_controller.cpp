/*
 * Opens the window named by a redirect item when that item is used. Setup subscribes to the use
 * event once the core is initialized; the handler looks the item up by id and passes its window
 * name and parameter to RedirectToWindow, which can also be called directly with a world.
 */
#include "client/play/redirect_controller.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_using_module.h"

namespace cairn::client {
namespace {

std::string FullName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free. If it fails, the raw type
  // name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

// The registered window of that full class name: its key is the class's simple name, and the
// class of the window made under that key must have the whole name.
ui::IUiWindow* WindowOfFullName(engine::World& world, std::string_view fullName) {
  // For "cairn::ui::RateUsPopUp" the last "::" is at 9, so the key starts at 11: "RateUsPopUp".
  const size_t colon = fullName.rfind("::");
  const std::string_view simple = colon == std::string_view::npos ? fullName : fullName.substr(colon + 2);
  if (simple.empty() || !ui::WindowTypes::Of(world).Find(simple).IsWindow()) return nullptr;
  ui::IUiWindow* window = ui::WindowByKey(world, simple, "a redirect item");
  // The key drops the namespace, so "other::RateUsPopUp" would find the same window; comparing the
  // whole name rejects it.
  if (window == nullptr || FullName(typeid(*window)) != fullName) return nullptr;
  return window;
}

}  // namespace

RedirectController::~RedirectController() = default;

void RedirectController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&RedirectController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void RedirectController::Setup() {
  // A second subscription would handle each item use twice.
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  // Set only once the core is ready, so a call that came too early does not block a later one.
  setUp_ = true;
  core->GameEvents().SubscribeTo(BindEventHandler<&RedirectController::OnRedirectItemUse>(this));
}

void RedirectController::OnRedirectItemUse(const RedirectItemUseEvent& e) {
  const IDefinitions* definitions = ui::hud::Definitions(GetWorld());
  const RedirectItem* item = nullptr;
  // An id that is not a redirect item is ignored without a log entry.
  if (definitions == nullptr || !definitions->TryGetValue<RedirectItem>(e.Id, item)) return;
  RedirectToWindow(GetWorld(), item->WindowToOpen, item->WindowShowParam);
}

// True means the window was shown, even if it could not take the parameter.
bool RedirectController::RedirectToWindow(engine::World& world, std::string_view windowType,
                                          const std::string& windowParameter) {
  ui::IUiWindow* window = WindowOfFullName(world, windowType);
  if (window == nullptr) {
    world.Log().LogError("Cant find type " + std::string(windowType));
    return false;
  }
  // Shown first, so Setup receives the parameter with the window already requested.
  ui::UiWindowsManager::Instance(world).Show(window->OwnWindowType());
  if (windowParameter.empty()) return true;
  if (auto* parametrized = dynamic_cast<ui::IStringParametrizedWindow*>(window)) {
    parametrized->Setup(windowParameter);
  } else {
    world.Log().LogError("the window " + std::string(windowType) + " takes no parameter: \"" + windowParameter +
                         "\" was not given to it");
  }
  return true;
}

}  // namespace cairn::client
