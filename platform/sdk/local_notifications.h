#pragma once
// The phone's local notifications as the game calls them: the app's notification package
// (cancel every notification of the app, register a channel, the intent of the notification that
// last opened the app, send one at a fire time), and the system's notification settings for the
// app (whether they are on, opening the app's page of them). The target's bindings implement
// them; FakeLocalNotifications and FakeNotificationSettings (fake_local_notifications.h) keep
// what a phone keeps. None of them is present on the desktop.

#include <cstdint>
#include <optional>
#include <string>

namespace cairn::sdk {

enum class NotificationImportance : std::int32_t { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationVisibility : std::int32_t { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  NotificationImportance Importance = NotificationImportance::Default;
  std::string Group;  // empty: none
  bool CanBypassDnd = false;
  bool CanShowBadge = true;
  bool EnableLights = false;
  bool EnableVibration = false;
  NotificationVisibility LockScreenVisibility = NotificationVisibility::Public;
  bool operator==(const NotificationChannel&) const = default;
};

// The fire time is the device's clock time (local, as minutes and seconds since 1970 of that
// clock), so a zone change moves it with the clock, as the phone does.
struct LocalNotification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  std::int64_t FireTimeLocalSeconds = 0;
  std::string IntentData;
  bool operator==(const LocalNotification&) const = default;
};

// The notification that opened the app: the system's id of it and the data it was sent with.
struct NotificationIntent {
  std::int32_t Id = 0;
  std::string IntentData;
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void CancelAllNotifications() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // None when the app was not opened from one of its notifications.
  virtual std::optional<NotificationIntent> LastNotificationIntent() = 0;
  // The system's id of the notification; a channel never registered refuses it (std::nullopt).
  virtual std::optional<std::int32_t> SendNotification(const LocalNotification& notification,
                                                       const std::string& channelId) = 0;
};

class INotificationSettings {
 public:
  virtual ~INotificationSettings() = default;
  virtual bool AreNotificationsEnabled() = 0;
  // The system's page of the app's notification settings, for the package (and, before API
  // level 26, the app's user id).
  virtual void OpenAppNotificationSettings(const std::string& packageName, int apiLevel) = 0;
};

}  // namespace cairn::sdk
