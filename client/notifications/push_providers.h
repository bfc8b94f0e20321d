#pragma once
// Where the scheduled local notifications go, by the platform the app runs on: the Android
// provider over the phone's notification package (platform/sdk/local_notifications.h, the
// world's binding in ServiceSdks), the editor's, which only logs, the web build's, which does
// nothing, and the iPhone's, which is not written. PushAndroidHelper answers the system's
// questions about notifications: off Android it touches nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/time/wall_time.h"

namespace cairn {

class InGameEventManager;
namespace engine {
class World;
}  // namespace engine

class IPushProvider {
 public:
  virtual ~IPushProvider() = default;
  // Cancels every notification of the app and makes sure its channel exists.
  virtual void Reset(const std::string& gameName) = 0;
  virtual void SchedulePush(const std::string& id, const std::string& title, const std::string& description,
                            engine::LocalTime time) = 0;
};

namespace PushAndroidHelper {
// False on Android below API level 26 and on the desktop players, which have no local
// notifications; true elsewhere.
bool IsOreoOrAboveOrEditor(engine::World& world);
// Android only: whether the app's notifications are on (false without the binding).
bool GetNotificationsEnabled(engine::World& world);
// Android only: opens the system's page of the app's notification settings.
void RedirectToAppNotificationSettings(engine::World& world);
}  // namespace PushAndroidHelper

// The events' and intents' time text: the local time as UTC, in the general form.
std::string PushTimeText(engine::World& world, engine::LocalTime time);

// The events go through the bridge the getter answers (none before set-up: none pushed).
using PushEventsGetter = std::function<InGameEventManager*()>;

class PushProviderAndroid final : public IPushProvider {
 public:
  static constexpr const char* SmallIconName = "notification_small_icon";
  static constexpr const char* LargeIconNameTemplate = "notification_icon_";
  static constexpr int LargeIconsCount = 1;
  static constexpr int LargeIconsMinIndex = 0;

  // channelName: the channel the notifications go on (the configuration's game name).
  PushProviderAndroid(engine::World& world, PushEventsGetter events, std::function<std::string()> channelName);
  // Also reports, once per notification, the one the app was opened from.
  void Reset(const std::string& gameName) override;
  void SchedulePush(const std::string& id, const std::string& title, const std::string& description,
                    engine::LocalTime time) override;
  // False only when the title's last fire time is from an earlier run and time is less than 4
  // hours after it; the fire time is stored either way.
  bool CanSend(const std::string& name, engine::LocalTime time);

 private:
  engine::World& world_;
  PushEventsGetter events_;
  std::function<std::string()> channelName_;
  engine::LocalTime timeStarted_{};
  std::int32_t lastOpenedPushId_ = 0;
};

class EditorPushProvider final : public IPushProvider {
 public:
  explicit EditorPushProvider(engine::World& world) : world_(world) {}
  void Reset(const std::string& gameName) override;
  void SchedulePush(const std::string& id, const std::string& title, const std::string& description,
                    engine::LocalTime time) override;

 private:
  engine::World& world_;
};

class PushProviderMock final : public IPushProvider {
 public:
  void Reset(const std::string&) override {}
  void SchedulePush(const std::string&, const std::string&, const std::string&, engine::LocalTime) override {}
};

// NotImplementedError from both.
class PushProviderIphone final : public IPushProvider {
 public:
  void Reset(const std::string& gameName) override;
  void SchedulePush(const std::string& id, const std::string& title, const std::string& description,
                    engine::LocalTime time) override;
};

// The platform's provider; none on the desktop players.
std::unique_ptr<IPushProvider> MakePlatformPushProvider(engine::World& world, PushEventsGetter events,
                                                        std::function<std::string()> channelName);

}  // namespace cairn
