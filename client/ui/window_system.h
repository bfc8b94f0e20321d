#pragma once
// Puts the window system into an app: the templates of its own windows and of the question
// dialog among the resources (once per app), its window types in the world's registry, and its
// form of the world's BootstrapUi (bootstrap_dialogs.h), so start-up's dialogs and the root's
// back key reach the question dialog and the window manager.
// Start-up calls it before the first window is shown; UI tests call it in their fixture.

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallWindowSystem(engine::World& world);

}  // namespace cairn::ui
