#pragma once
// Fakes of local_notifications.h. FakeLocalNotifications keeps what the phone keeps: the
// registered channels, the notifications waiting to fire (cancelled all at once), and the
// intent the app was last opened with, which a test sets as a tap on a notification would
// (OpenFrom). A notification on a channel never registered is refused, as Android drops it.
// FakeNotificationSettings answers whether notifications are on as the test sets it, and
// records each opening of the settings page. Both log every call.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/fake_service_sdks.h"
#include "platform/sdk/local_notifications.h"

namespace cairn::sdk {

class FakeLocalNotifications final : public ILocalNotifications, public SdkCallLog {
 public:
  struct Scheduled {
    std::int32_t Id = 0;
    std::string ChannelId;
    LocalNotification Notification;
  };

  void CancelAllNotifications() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  std::optional<NotificationIntent> LastNotificationIntent() override { return lastIntent_; }
  std::optional<std::int32_t> SendNotification(const LocalNotification& notification, const std::string& channelId) override;

  // The player opened the app from a notification sent earlier (by its id), or from one with
  // this data.
  void OpenFrom(std::int32_t id);
  void OpenFrom(NotificationIntent intent) { lastIntent_ = std::move(intent); }

  const std::vector<Scheduled>& Pending() const { return pending_; }
  const std::map<std::string, NotificationChannel>& Channels() const { return channels_; }
  // Every notification ever sent, by id (kept after cancelling, so a test can open one).
  const std::map<std::int32_t, Scheduled>& Sent() const { return sent_; }

 private:
  std::map<std::string, NotificationChannel> channels_;
  std::vector<Scheduled> pending_;
  std::map<std::int32_t, Scheduled> sent_;
  std::optional<NotificationIntent> lastIntent_;
  std::int32_t nextId_ = 1;
};

class FakeNotificationSettings final : public INotificationSettings, public SdkCallLog {
 public:
  bool AreNotificationsEnabled() override;
  void OpenAppNotificationSettings(const std::string& packageName, int apiLevel) override;

  bool Enabled = true;
  int OpenedCount = 0;
};

}  // namespace cairn::sdk
