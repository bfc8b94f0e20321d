/*
 * Runs the waiting visuals frame by frame: a spinner window with a one-time notice, a small
 * spinner, and an icon that swaps places with that spinner while a load task runs. The window must
 * get its parameters after it was last disabled, because disabling clears them.
 */
#include "client/ui/wait_view.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

void WaitView::SetUp(engine::Transform* toRotate, float speed) {
  toRotate_ = toRotate;
  speed_ = speed;
}

void WaitView::SetParameters(const WaitViewShowParams& parameters) {
  // Rearms the notice, so a repeated call restarts the countdown from the full time.
  sent_ = false;
  sendLongShowingNotif_ = parameters.SendLongShowingNotif;
  time_ = parameters.SendAfterTime;
}

void WaitView::Update() {
  // Real time between this frame and the last is the unscaled frame time (the clock's advance).
  const float dt = GetWorld().Time().UnscaledDeltaTime();
  // Turned before the early return, so the wheel spins even when no notice was asked for. At speed
  // 360, a frame of 0.5 s turns it by -180 degrees.
  if (engine::Transform* wheel = toRotate_.Get()) wheel->Rotate({0, 0, -speed_ * dt});
  if (!sendLongShowingNotif_ || sent_) return;
  time_ -= dt;
  if (time_ > 0.0f) return;
  // Set before the core is looked up, so the attempt is made once; with no core at that moment the
  // notice is not retried.
  sent_ = true;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(LongShowingWaitView{});
}

void WaitView::OnDisable() {
  time_ = 0.0f;
  sent_ = false;
  // Without this, a later show without parameters would carry on with the previous request.
  sendLongShowingNotif_ = false;
}

void WaitingUIUnit::SetImage(engine::Image* image) { image_ = image; }

void WaitingUIUnit::ChangeSprite(std::shared_ptr<const engine::Sprite> sprite) {
  if (engine::Image* image = image_.Get()) {
    image->SetSprite(std::move(sprite));
    image->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  }
}

void WaitingUIUnit::Update() {
  if (engine::Image* image = image_.Get()) {
    image->GetTransform().Rotate({0, 0, rotationSpeed_ * GetWorld().Time().DeltaTime()});
  }
}

AsyncSpriteChanger::AsyncSpriteChanger(const AsyncSpriteChanger& original)
    : engine::Behaviour(original), icon_(original.icon_), waitingUnit_(original.waitingUnit_) {}

void AsyncSpriteChanger::SetUp(engine::Image* icon, WaitingUIUnit* waitingUnit) {
  icon_ = icon;
  waitingUnit_ = waitingUnit;
}

void AsyncSpriteChanger::ChangeSpriteAsync(SpriteTask task) {
  spriteLoadTask_ = std::move(task);
  // The disabled icon also marks the load as pending: Update acts only while it is off, and
  // enabling it there ends the work.
  if (icon_) icon_->SetEnabled(false);
  if (waitingUnit_) waitingUnit_->SetEnabled(true);
}

void AsyncSpriteChanger::Update() {
  engine::Image* icon = icon_.Get();
  if (icon == nullptr || icon->Enabled() || !spriteLoadTask_.IsValid() || !spriteLoadTask_.IsCompleted()) return;
  if (waitingUnit_) waitingUnit_->SetEnabled(false);
  icon->SetEnabled(true);
  // A load that failed leaves the icon without a picture rather than raising in every frame.
  icon->SetSprite(spriteLoadTask_.IsCompletedSuccessfully() ? spriteLoadTask_.Result() : nullptr);
}

}  // namespace cairn::ui
