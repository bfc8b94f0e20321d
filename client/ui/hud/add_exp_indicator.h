#pragma once
// The experience toast of the HUD: every gain below the maximum level is queued and shown as
// "+25XP", one toast at a time, each for its whole time; while an experience boost runs the text
// takes the boost's colour. Gains queued while the HUD is hidden are kept; none are heard then.

#include <deque>

#include "client/ui/notification_view.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn {
struct XPUpdateEvent;
}  // namespace cairn

namespace cairn::ui::hud {

class AddExpIndicator final : public engine::Behaviour {
 public:
  AddExpIndicator();
  AddExpIndicator(const AddExpIndicator&) = default;

  engine::Ref<NotificationView> _notificationXP;

  const NotificationViewData& Settings() const { return _notificationXPSettings; }
  static constexpr engine::Color _xpBoostColor{72.0f / 255.0f, 116.0f / 255.0f, 5.0f / 255.0f, 1.0f};
  std::size_t Queued() const { return _showQueue.size(); }
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnXp(const XPUpdateEvent& e);

  NotificationViewData _notificationXPSettings;
  std::deque<int> _showQueue;
  Lifetime _lifetime;
};

}  // namespace cairn::ui::hud
