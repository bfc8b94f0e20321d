#pragma once
// The HUD's notifications: the log controller with its pool of tappable notification views,
// on the HUD's place "Notifications" (kHudNotifications, hud_template.h), which hands its
// controllers to the notifications manager when the HUD is made.
//
//   AddHudNotifications(hudRoot);   // while the HUD's template is built

namespace cairn::engine {
class GameObject;
}

namespace cairn::ui {

void AddHudNotifications(engine::GameObject& hudRoot);

}  // namespace cairn::ui
