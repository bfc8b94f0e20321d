/*
 * Registers the window system's templates, then its window type, and last sets the world's
 * start-up dialogs.
 */
#include "client/ui/window_system.h"

#include <memory>

#include "client/ui/bootstrap_dialogs.h"
#include "client/ui/wait_view.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace cairn::ui {

void InstallWindowSystem(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  RegisterYesNoDialog(resources);
  RegisterWaitView(resources);
  WindowTypes::Of(world).Register<WaitView>();
  // A repeated call finds its own form already set and keeps that object with its state.
  if (dynamic_cast<WindowSystemBootstrapUi*>(&BootstrapUi::Of(world)) == nullptr) {
    BootstrapUi::Set(world, std::make_shared<WindowSystemBootstrapUi>(world));
  }
}

}  // namespace cairn::ui
