#pragma once
// Puts the shell's own windows into an app: the waiting pop-up's template (once per app) and its
// window type. Start-up calls it beside InstallWindowSystem; UI tests call it in their fixture.

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallShell(engine::World& world);

}  // namespace cairn::ui
