/*
 * Registers the waiting pop-up in two places: its template with the app's resources and its window
 * type with the world.
 */
#include "client/ui/shell/shell_install.h"

#include "client/ui/shell/waiting_pop_up.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace cairn::ui {

void InstallShell(engine::World& world) {
  RegisterWaitingPopUp(world.App().Resources());
  WindowTypes::Of(world).Register<WaitingPopUp>();
}

}  // namespace cairn::ui
