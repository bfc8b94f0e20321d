#pragma once
// What puts a due HUD notification on screen: a controller owns a small pool of views under one
// HUD root and says whether it shows anything. The log controller's views fade as a whole, show
// the notification type's icon and run the notification's action on a tap; the small-log
// controller's views are toasts (notification_view.h) that show the notification's own picture.
//
//   NotificationSettings note(NotificationType::MailStorageAdd, NotificationRootType::Default, "Mail +2 Wood",
//                             woodIcon, mailIcon, engine::TextAnchor::MiddleCenter, openMail);
//   if (!controller.Show(note)) ...   // every view busy (log) or its root inactive (small log)
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/notification_view.h"
#include "engine/scene/component.h"
#include "engine/text/text_anchor.h"

namespace cairn::engine {
class Button;
class CanvasGroup;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace cairn::engine

namespace cairn::ui {

enum class NotificationRootType : std::int32_t { Default = 0 };

struct NotificationSettings {
  NotificationSettings(NotificationType type, NotificationRootType rootType, std::string text,
                       std::shared_ptr<const engine::Sprite> sprite, std::shared_ptr<const engine::Sprite> typeSprite,
                       engine::TextAnchor alignment, std::function<void()> clickCallback)
      : Type(type),
        RootType(rootType),
        Text(std::move(text)),
        Sprite(std::move(sprite)),
        TypeSprite(std::move(typeSprite)),
        Alignment(alignment),
        ClickCallback(std::move(clickCallback)) {}

  NotificationType Type;
  NotificationRootType RootType;
  std::string Text;
  std::shared_ptr<const engine::Sprite> Sprite;      // the notification's own picture
  std::shared_ptr<const engine::Sprite> TypeSprite;  // the type's icon
  engine::TextAnchor Alignment;
  std::function<void()> ClickCallback;  // empty: a tap does nothing
};

class INotifController {
 public:
  virtual ~INotifController() = default;
  virtual NotificationRootType RootType() const = 0;
  virtual bool ShowsAny() const = 0;
  // False when it cannot show it now.
  virtual bool Show(const NotificationSettings& settings) = 0;
  virtual void CancelAll() = 0;
  virtual bool ShowsType(NotificationType type) const = 0;
};

// The component form every controller takes, so that a HUD's controllers are found among its
// components.
class NotifControllerBehaviour : public engine::Behaviour, public INotifController {
 protected:
  NotifControllerBehaviour() = default;
  NotifControllerBehaviour(const NotifControllerBehaviour& original) : engine::Behaviour(original) {}
};

// One view of the log controller.
class NotificationElement final : public engine::Behaviour {
 public:
  NotificationElement() = default;
  NotificationElement(const NotificationElement&) = default;

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _label;
  engine::Ref<engine::Transform> _transformToMove;
  std::vector<engine::Ref<engine::CanvasGroup>> _canvasGroups;
  engine::Ref<engine::Button> _redirectBtn;

  NotificationType GetNotificationType() const { return notificationType_; }
  bool IsShowing() const { return isShowing_; }

  void Show(const NotificationViewData& data, const NotificationSettings& settings, std::function<void()> onComplete);
  void Cancel();
  void SetCanvasGroupAlpha(float alpha);
  // Stops the element's fades and makes it transparent.
  void ResetView();

 protected:
  void Awake() override;

 private:
  const void* Tag() const { return &GetGameObject(); }
  float Alpha() const;

  NotificationType notificationType_ = NotificationType::None;
  bool isShowing_ = false;
};

class LogNotificationsController final : public NotifControllerBehaviour {
 public:
  LogNotificationsController() = default;
  LogNotificationsController(const LogNotificationsController&) = default;

  NotificationRootType _notifType = NotificationRootType::Default;
  int _notificationsCacheCount = 3;
  NotificationViewData _notificationSettings;
  engine::Ref<engine::Transform> _root;
  engine::Ref<NotificationElement> _viewPrefab;

  NotificationRootType RootType() const override { return _notifType; }
  bool ShowsAny() const override;
  bool Show(const NotificationSettings& settings) override;
  void CancelAll() override;
  bool ShowsType(NotificationType type) const override;

  const std::vector<engine::Ref<NotificationElement>>& Views() const { return _notifications; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<NotificationElement>> _notifications;
};

class SmallLogNotificationsController final : public NotifControllerBehaviour {
 public:
  static constexpr const char* kNotSetUpError =
      "Notification view array or settings is null. Please ensure you've setted these values correctly or Awake "
      "was called";

  SmallLogNotificationsController() = default;
  SmallLogNotificationsController(const SmallLogNotificationsController&) = default;

  NotificationRootType _notifType = NotificationRootType::Default;
  // Null: no timing given, and a show is a configuration error.
  std::shared_ptr<const NotificationViewData> _notificationSettings;
  int _notificationsCacheCount = 0;
  engine::Ref<NotificationView> _notificationViewPrefab;
  engine::Ref<engine::Transform> _notificationContentRoot;

  NotificationRootType RootType() const override { return _notifType; }
  bool ShowsAny() const override;
  // Throws std::logic_error (kNotSetUpError) without toasts or timing.
  bool Show(const NotificationSettings& settings) override;
  void CancelAll() override;
  bool ShowsType(NotificationType type) const override;

  const std::vector<engine::Ref<NotificationView>>& Views() const { return _notificationViews; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<NotificationView>> _notificationViews;
};

}  // namespace cairn::ui
