#pragma once
// The red light over the whole screen when the player is hurt: a window of its own, shown with
// the HUD on every location scene, that stays behind every window except while it blinks. A
// blink lifts it to the front and swells and fades its light over the time given (sin of the
// remaining share times pi), then sends it back. Hunger and thirst hits always blink it; combat
// hits only while another window or a question covers the HUD (on the bare HUD the bars show the
// hit). A second hit restarts the blink.
//
//   UiWindowsManager::Instance(world).Show<PlayerDamageLight>();
//   light.RunBlinking(0.5f);

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
struct Damage;
struct PlayerDamageReceiveEvent;
namespace engine {
class Image;
}
}  // namespace cairn

namespace cairn::ui {

class PlayerDamageLight final : public UiWindow<PlayerDamageLight> {
 public:
  static constexpr float kBlinkSeconds = 0.5f;

  PlayerDamageLight() = default;
  PlayerDamageLight(const PlayerDamageLight& original) = default;

  engine::Ref<engine::Image> _light;
  engine::Color _color{1, 1, 1, 1};

  bool IgnoreAsSibling() const override { return true; }

  // Nothing while the window is hidden: a hidden light has nothing to blink.
  void RunBlinking(float timeInSeconds);
  bool IsBlinking() const { return _blinking.IsRunning(); }
  // A hit that lands with any of the five damages; never a miss.
  static bool HasDamage(const Damage& damage);

  void OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e);
  template <class E>
  void OnHungerOrThirstDamage(const E& e) {
    if (e.DamageAmount != 0) RunBlinking(kBlinkSeconds);
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  async::Task<void> Blink(float time, async::CancellationToken stop);
  engine::Routine _blinking;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
