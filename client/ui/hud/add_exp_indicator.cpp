/*
 * Shows experience gains one after another. Events heard while the component is enabled put their
 * amounts in a queue, and Update takes the oldest one out whenever the notification is free.
 */
#include "client/ui/hud/add_exp_indicator.h"

#include <string>

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui::hud {

AddExpIndicator::AddExpIndicator() {
  _notificationXPSettings.ShowTime = 0.5f;
  _notificationXPSettings.DelayTime = 0.5f;
  _notificationXPSettings.HideTime = 0.5f;
  _notificationXPSettings.MovementTime = 0.5f;
  _notificationXPSettings.MovementStartPos = {0.0f, -30.0f, 0.0f};
  _notificationXPSettings.DeactivateOnComplete = true;
}

void AddExpIndicator::OnEnable() {
  Follow<&AddExpIndicator::OnXp>(*this, true);
}

// Ends the subscription made in OnEnable; amounts already queued stay and are shown once updates
// resume.
void AddExpIndicator::OnDisable() {
  Follow<&AddExpIndicator::OnXp>(*this, false);
}

void AddExpIndicator::OnXp(const XPUpdateEvent& e) {
  // Events flagged as maximum level are dropped and leave no notification.
  if (!e.IsMaxLvl) _showQueue.push_back(e.Count);
}

void AddExpIndicator::Update() {
  // A gain waits in the queue while another is showing. Gains are not summed: 5 and then 10 appear
  // as two notifications.
  if (_showQueue.empty() || !_notificationXP || _notificationXP->IsShowing()) return;
  const int gain = _showQueue.front();
  _showQueue.pop_front();
  std::string text = GameLocalization::Of(GetWorld()).LocalizeFormat("hud_experience_gain_key", {FormatArg(gain)});
  Commands* facade = reach::Facade(GetWorld());
  // The boost is read when the gain is shown, not when it was earned. Without a facade the text
  // keeps its plain colour.
  if (facade != nullptr && MemberOf<ExpBoostModuleCmd>(*facade)->IsActive())
    text = UIExtensions::Colorize(text, _xpBoostColor);
  _notificationXP->Show(_notificationXPSettings, text, NotificationType::None, nullptr, [] {});
}

}  // namespace cairn::ui::hud
