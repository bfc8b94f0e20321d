/*
 * Keeps a sent notification twice: in the pending list, which a cancel empties, and in a record by
 * id that outlives it, from which an opening takes its intent data. A channel has to be registered
 * before a send on it.
 */
#include "platform/sdk/fake_local_notifications.h"

#include <algorithm>
#include <utility>

namespace cairn::sdk {

void FakeLocalNotifications::CancelAllNotifications() {
  Add("CancelAllNotifications");
  pending_.clear();
}

void FakeLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  Add("RegisterChannel", channel.Id);
  channels_[channel.Id] = channel;
}

std::optional<std::int32_t> FakeLocalNotifications::SendNotification(const LocalNotification& notification,
                                                                     const std::string& channelId) {
  Add("SendNotification", channelId + " " + notification.Title + " " + notification.IntentData);
  // Refused after logging but before an id is taken, so a refused send shows in the log and leaves
  // no gap in the ids.
  if (!channels_.contains(channelId)) return std::nullopt;
  Scheduled made{nextId_++, channelId, notification};
  pending_.push_back(made);
  sent_[made.Id] = made;
  return made.Id;
}

void FakeLocalNotifications::OpenFrom(std::int32_t id) {
  const auto found = sent_.find(id);
  // An unknown id leaves the last intent as it was.
  if (found == sent_.end()) return;
  lastIntent_ = NotificationIntent{id, found->second.Notification.IntentData};
}

bool FakeNotificationSettings::AreNotificationsEnabled() {
  Add("AreNotificationsEnabled");
  return Enabled;
}

void FakeNotificationSettings::OpenAppNotificationSettings(const std::string& packageName, int apiLevel) {
  Add("OpenAppNotificationSettings", packageName + " " + std::to_string(apiLevel));
  ++OpenedCount;
}

}  // namespace cairn::sdk
