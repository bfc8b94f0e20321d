/*
 * Shows short notifications from pools of reusable views. Each controller fills its pool in Awake,
 * and its Show hands a message to a view that is not showing. They differ when all views are busy:
 * the log controller refuses the message, while the small-log controller gives it to its first
 * view. A NotificationElement runs its own fades through tweens tagged with Tag(), and its
 * isShowing_ flag is what tells the log controller that the view is free again.
 */
#include "client/ui/hud/notification_controllers.h"

#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

// ---- log view ----

void NotificationElement::Awake() {
  ResetView();
  GetGameObject().SetActive(false);
}

// The first live group speaks for all, since SetCanvasGroupAlpha writes the same value to each;
// without a group the alpha reads as 0.
float NotificationElement::Alpha() const {
  for (const engine::Ref<engine::CanvasGroup>& group : _canvasGroups) {
    if (group) return group->GetAlpha();
  }
  return 0.0f;
}

void NotificationElement::SetCanvasGroupAlpha(float alpha) {
  for (engine::Ref<engine::CanvasGroup>& group : _canvasGroups) {
    if (group) group->SetAlpha(alpha);
  }
}

// The fades are killed before the alpha is set, or a running one would overwrite the zero.
void NotificationElement::ResetView() {
  engine::Tweens::Of(GetWorld()).Kill(Tag());
  SetCanvasGroupAlpha(0.0f);
}

// Starts the fade-in, the slide to the local origin and, if asked for, the fade-out all at once.
// Without DeactivateOnComplete the view stays up until it is cancelled or shown again, and
// onComplete is not called.
void NotificationElement::Show(const NotificationViewData& data, const NotificationSettings& settings,
                               std::function<void()> onComplete) {
  GetGameObject().SetActive(true);
  // Drops the fades of an earlier message, whose end would otherwise hide the new one.
  ResetView();
  if (engine::Text* label = _label.Get()) {
    label->SetText(settings.Text);
    label->SetAlignment(settings.Alignment);
  }
  isShowing_ = true;
  if (engine::Button* button = _redirectBtn.Get()) {
    // Only this notification's action: a view reused after a tappable one keeps none of its.
    button->OnClick().RemoveAllListeners();
    if (settings.ClickCallback) button->OnClick().AddListener(settings.ClickCallback);
  }
  notificationType_ = settings.Type;
  if (engine::Image* icon = _icon.Get()) {
    icon->SetSprite(settings.TypeSprite);
    // A message without a sprite hides the icon object, and the next one with a sprite brings it
    // back.
    icon->GetGameObject().SetActive(settings.TypeSprite != nullptr);
  }
  engine::Transform& moving = _transformToMove ? *_transformToMove : GetTransform();
  moving.SetLocalPosition(data.MovementStartPos);
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  auto get = [this] { return Alpha(); };
  auto set = [this](float alpha) { SetCanvasGroupAlpha(alpha); };
  tweens.To<float>(get, set, 1.0f, data.ShowTime).SetId(Tag());
  if (data.DeactivateOnComplete) {
    tweens.To<float>(get, set, 0.0f, data.HideTime)
        .SetDelay(data.DelayTime)
        .SetId(Tag())
        .OnComplete([this, onComplete = std::move(onComplete)] {
          // The view is marked free and hidden before the callback, so the callback may already
          // use it for another message.
          isShowing_ = false;
          GetGameObject().SetActive(false);
          if (onComplete) onComplete();
        });
  }
  tweens.LocalMove(moving, engine::Vector3{0, 0, 0}, data.MovementTime);
}

void NotificationElement::Cancel() {
  // An idle view is left alone, so CancelAll can call this on the whole pool.
  if (!isShowing_) return;
  ResetView();
  (_transformToMove ? *_transformToMove : GetTransform()).SetLocalPosition({0, 0, 0});
  isShowing_ = false;
  GetGameObject().SetActive(false);
}

// ---- log controller ----

void LogNotificationsController::Awake() {
  if (!_viewPrefab) return;
  engine::Transform* parent = _root ? _root.Get() : &GetTransform();
  for (int i = 0; i < _notificationsCacheCount; ++i) {
    _notifications.emplace_back(&GetWorld().Instantiate(*_viewPrefab, parent));
  }
}

// Takes the first child of the root that holds an idle NotificationElement. When none is free it
// returns false and the message is not queued, so the caller decides what happens to it.
bool LogNotificationsController::Show(const NotificationSettings& settings) {
  engine::Transform* parent = _root ? _root.Get() : &GetTransform();
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    NotificationElement* view = parent->GetChild(i).GetGameObject().GetComponent<NotificationElement>();
    if (view == nullptr || view->IsShowing()) continue;
    view->Show(_notificationSettings, settings, [] {});
    return true;
  }
  return false;
}

bool LogNotificationsController::ShowsAny() const {
  for (const engine::Ref<NotificationElement>& view : _notifications) {
    if (view && view->IsShowing()) return true;
  }
  return false;
}

bool LogNotificationsController::ShowsType(NotificationType type) const {
  for (const engine::Ref<NotificationElement>& view : _notifications) {
    // A view keeps the type of its last message after hiding, so the type counts only while it is
    // showing.
    if (view && view->IsShowing() && view->GetNotificationType() == type) return true;
  }
  return false;
}

void LogNotificationsController::CancelAll() {
  for (engine::Ref<NotificationElement>& view : _notifications) {
    if (view) view->Cancel();
  }
}

// ---- small-log controller ----

void SmallLogNotificationsController::Awake() {
  // Emptied first, so the early return below leaves no views and Show then throws.
  _notificationViews.clear();
  if (_notificationsCacheCount < 1 || !_notificationViewPrefab) return;
  engine::Transform* parent = _notificationContentRoot ? _notificationContentRoot.Get() : &GetTransform();
  for (int i = 0; i < _notificationsCacheCount; ++i) {
    _notificationViews.emplace_back(&GetWorld().Instantiate(*_notificationViewPrefab, parent));
  }
}

// Throws std::logic_error when there are no views or no settings. A false result means the view's
// parent is inactive in the hierarchy and nothing was changed.
bool SmallLogNotificationsController::Show(const NotificationSettings& settings) {
  if (_notificationViews.empty() || _notificationSettings == nullptr) throw std::logic_error(kNotSetUpError);
  NotificationView* chosen = nullptr;
  for (engine::Ref<NotificationView>& view : _notificationViews) {
    if (view && !view->IsShowing()) {
      chosen = view.Get();
      break;
    }
  }
  // All busy: the first one takes the new message.
  if (chosen == nullptr) chosen = _notificationViews.front().Get();
  if (chosen == nullptr) throw std::logic_error(kNotSetUpError);
  engine::Transform* parent = chosen->GetTransform().Parent();
  if (parent != nullptr && !parent->GetGameObject().ActiveInHierarchy()) return false;
  chosen->Show(*_notificationSettings, settings.Text, settings.Type, settings.Sprite, [] {});
  return true;
}

bool SmallLogNotificationsController::ShowsAny() const {
  for (const engine::Ref<NotificationView>& view : _notificationViews) {
    if (view && view->IsShowing()) return true;
  }
  return false;
}

bool SmallLogNotificationsController::ShowsType(NotificationType type) const {
  for (const engine::Ref<NotificationView>& view : _notificationViews) {
    if (view && view->IsShowing() && view->GetNotificationType() == type) return true;
  }
  return false;
}

void SmallLogNotificationsController::CancelAll() {
  for (engine::Ref<NotificationView>& view : _notificationViews) {
    if (view) view->Cancel();
  }
}

}  // namespace cairn::ui
