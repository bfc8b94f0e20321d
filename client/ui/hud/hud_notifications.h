#pragma once
// The HUD's notifications: the log controller with its pool of tappable notification views,
// under the place "Notifications" above the middle of the screen, clear of the buttons, which hands its controllers to the
// notifications manager when the HUD is made.
//
//   AddHudNotifications(hudRoot);   // while the HUD's template is built

namespace cairn::engine {
class GameObject;
}

namespace cairn::ui {

inline constexpr const char* kHudNotifications = "Notifications";

void AddHudNotifications(engine::GameObject& hudRoot);

}  // namespace cairn::ui
