/*
 * Blinks a full-screen image when the player takes damage. While enabled it listens on the world's
 * event manager, and the two kinds of hit pass different filters before both reach RunBlinking.
 * That stops the blink in progress and starts Blink, a routine that writes the alpha once a frame.
 * Successive blinks share _color and _light, so they must run one at a time.
 */
#include "client/ui/hud/player_damage_light.h"

#include <cmath>
#include <numbers>

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn::ui {

namespace {
using StarvationHit = HungerAndThirstModule::DamageReceiveByThirstOrHunger;
}

bool PlayerDamageLight::HasDamage(const Damage& damage) {
  if (damage.IsMiss) return false;
  return damage.PhysicalDamage != 0 || damage.ElementalDamage != 0 || damage.PierceDamage != 0 ||
         damage.PoisonDamage != 0 || damage.BleedingDamage != 0;
}

void PlayerDamageLight::OnEnable() {
  // The flag is set only when the event manager was there, so a later enable tries again and
  // OnDisable undoes just what was done.
  if (InGameEventManager* events = hud::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&PlayerDamageLight::OnPlayerDamageReceive>(this));
    events->SubscribeTo(BindEventHandler<&PlayerDamageLight::OnHungerOrThirstDamage<StarvationHit>>(this));
    subscribed_ = true;
  }
  if (engine::Image* light = _light.Get()) light->SetEnabled(false);
}

void PlayerDamageLight::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&PlayerDamageLight::OnPlayerDamageReceive>(this));
    events->UnSubscribeTo(BindEventHandler<&PlayerDamageLight::OnHungerOrThirstDamage<StarvationHit>>(this));
  }
}

void PlayerDamageLight::OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e) {
  if (!HasDamage(e.Damage)) return;
  if (UiWindowsManager::Instance(GetWorld()).IsLastActiveSibling<HUDView>()) return;
  RunBlinking(kBlinkSeconds);
}

void PlayerDamageLight::RunBlinking(float timeInSeconds) {
  if (!IsActiveAndEnabled()) return;
  if (engine::Image* light = _light.Get()) light->SetEnabled(true);
  // Two blinks at once would both write _color, and the first to end would switch the light off
  // under the other.
  _blinking.Stop();
  _blinking = StartRoutine([this, timeInSeconds](async::CancellationToken stop) { return Blink(timeInSeconds, stop); });
}

async::Task<void> PlayerDamageLight::Blink(float time, async::CancellationToken stop) {
  GetTransform().SetAsLastSibling();
  float t = 0.0f;
  while (t <= time) {
    t += GetWorld().Time().DeltaTime();
    // With a time of 0.5: at t 0.125 this is the sine of 0.75 pi, about 0.71; at 0.25 it peaks at
    // 1; at 0.5 it is back to 0.
    const float alpha = std::sin((1.0f - t / time) * std::numbers::pi_v<float>);
    _color.a = alpha;
    if (engine::Image* light = _light.Get()) light->SetColor(_color);
    co_await WaitNextFrame(stop);
  }
  GetTransform().SetAsFirstSibling();
  if (engine::Image* light = _light.Get()) light->SetEnabled(false);
}

}  // namespace cairn::ui
