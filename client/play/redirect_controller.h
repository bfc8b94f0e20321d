#pragma once
// Items that act as links: using one (the logic pushes RedirectItemUseEvent) opens the window its
// definition names by the window class's full name (namespace and class, "cairn::ui::ShopUI"),
// handing the window its text parameter when the definition gives one and the window takes one.
// Only a window the client registered (ui::WindowTypes) whose class has exactly that full name
// opens; any other name is logged and opens nothing.
//
//   SingletonComponent<client::RedirectController>::Instance(world);   // the start-up's
//   RedirectController::RedirectToWindow(world, "cairn::ui::DailyRewardView", "");
//
// Main thread only.

#include <string>
#include <string_view>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"

namespace cairn {

struct GameCoreInitializeEvent;
struct RedirectItemUseEvent;

namespace client {

class RedirectController final : public SingletonComponent<RedirectController> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  RedirectController() = default;
  RedirectController(const RedirectController& original) : SingletonComponent<RedirectController>(original) {}
  ~RedirectController() override;

  // Shows the window of that full class name (to the front when open already) and hands it the
  // parameter when one is given; false, with "Cant find type <name>" logged, when no registered
  // window has that name. A parameter for a window that takes none is logged; the window stays.
  static bool RedirectToWindow(engine::World& world, std::string_view windowType, const std::string& windowParameter);

 protected:
  void OnAwake() override;

 private:
  void Setup();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnRedirectItemUse(const RedirectItemUseEvent& e);

  bool setUp_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace client
}  // namespace cairn
