#include "client/ui/hud/hud_notifications.h"

#include <stdexcept>

#include "client/ui/hud/notification_controllers.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

using engine::RectTransform;

// One view, the place's size: a dark strip with the type's icon at its left and the message; all
// of it the tap area. A long message in some language takes a second line, then shrinks.
NotificationElement& BuildLogNotificationElement(RectTransform& parent, engine::Vector2 size) {
  constexpr float kIconInset = 20;
  constexpr float kIcon = 80;
  RectTransform& rect = Sized(parent, "LogNotification", size);
  auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
  RectTransform& body = Stretched(rect, "Body");
  FlatImage(body, {0.08f, 0.1f, 0.12f, 0.85f}, true);
  auto& button = body.GetGameObject().AddComponent<engine::Button>();
  RectTransform& iconRect = Anchored(body, "Icon", {0, 0.5f}, {kIconInset, 0}, {kIcon, kIcon});
  engine::Image& icon = FlatImage(iconRect, {1, 1, 1, 1});
  // The message takes what the icon leaves, as far in from the right edge as the icon is.
  const float textLeft = kIconInset + kIcon + kIconInset;
  RectTransform& labelRect = Anchored(body, "Text", {0, 0.5f}, {textLeft, 0}, {size.x - textLeft - kIconInset, size.y - 10});
  engine::Text& label = ShrinkToFit(Label(labelRect, "Label", 36, engine::TextAnchor::MiddleCenter), 24);
  auto& element = rect.GetGameObject().AddComponent<NotificationElement>();
  element._icon = &icon;
  element._label = &label;
  element._transformToMove = &body.GetTransform();
  element._canvasGroups = {&group};
  element._redirectBtn = &button;
  return element;
}

}  // namespace

void NotificationControllersRoot::Awake() { NotificationsManager::AttachControllers(GetWorld(), GetGameObject()); }

void AddHudNotifications(engine::GameObject& hudRoot) {
  RectTransform& place = RequireHudPlace(hudRoot, kHudNotifications);
  // Its components wake once they are all set up (at once on a live HUD, when copied from the
  // template otherwise).
  place.GetGameObject().SetActive(false);
  place.GetGameObject().AddComponent<NotificationControllersRoot>();
  // The pool's views stand one under another from the place down: a notification that comes
  // while another still shows is read beside it, not over it.
  constexpr int kViews = 3;
  constexpr float kSpacing = 10;
  const engine::Vector2 view = place.SizeDelta();
  RectTransform& views = Column(place, "Views", {0.5f, 1}, {0, 0}, {view.x, (view.y + kSpacing) * kViews - kSpacing}, kSpacing);
  auto& controller = place.GetGameObject().AddComponent<LogNotificationsController>();
  controller._root = &views.GetTransform();
  controller._notificationsCacheCount = kViews;
  controller._notificationSettings.ShowTime = 0.3f;
  controller._notificationSettings.DelayTime = 2.5f;
  controller._notificationSettings.HideTime = 0.5f;
  controller._notificationSettings.MovementTime = 0.3f;
  controller._notificationSettings.MovementStartPos = {0, 60, 0};
  // The pattern the views are copied from, kept out of the views' parent.
  RectTransform& patterns = Stretched(place, "Pattern");
  patterns.GetGameObject().SetActive(false);
  controller._viewPrefab = &BuildLogNotificationElement(patterns, view);
  place.GetGameObject().SetActive(true);
}

}  // namespace cairn::ui
