/*
 * Carries notifications to the phone or the log, depending on the platform
 * MakePlatformPushProvider finds. On Android a pass begins with Reset, which clears what was
 * scheduled and registers the channel, and goes on with SchedulePush, which lets CanSend filter by
 * title before it sends. The id and the UTC time travel inside the notification's intent data, so
 * that a later Reset can report which one opened the app. Sent and opened notifications both
 * become events, pushed to the manager the getter answers at that moment.
 */
#include "client/notifications/push_providers.h"

#include <optional>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_errors.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/time/wall_time_text.h"
#include "platform/sdk/local_notifications.h"
#include "services/firebase/service_sdks.h"

namespace cairn {
namespace {

using namespace std::chrono;

constexpr const char* kBlue = "0000FFFF";
// The rest of the preference key is the notification's title, not its id, because SchedulePush
// hands CanSend the title.
constexpr const char* kPushDatePrefix = "pushDate_";

engine::LocalTime LocalNow(engine::World& world) { return world.App().WallClock().LocalNow().Local; }

}  // namespace

namespace PushAndroidHelper {

// Editors, the iPhone and the web build all reach the default case and answer true. On Android,
// level 25 answers false and 26 true.
bool IsOreoOrAboveOrEditor(engine::World& world) {
  switch (world.App().Platform()) {
    case engine::RuntimePlatform::Android: return world.App().Device().ApiLevel > 25;
    case engine::RuntimePlatform::LinuxPlayer:
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::OSXPlayer: return false;
    default: return true;
  }
}

bool GetNotificationsEnabled(engine::World& world) {
  if (world.App().Platform() != engine::RuntimePlatform::Android) return false;
  const auto settings = ServiceSdks::Of(world).NotificationSettings;
  return settings && settings->AreNotificationsEnabled();
}

void RedirectToAppNotificationSettings(engine::World& world) {
  if (world.App().Platform() != engine::RuntimePlatform::Android) return;
  const auto settings = ServiceSdks::Of(world).NotificationSettings;
  if (!settings) {
    world.Log().LogWarning("[PushAndroidHelper] the phone's notification settings cannot be opened here");
    return;
  }
  settings->OpenAppNotificationSettings(world.App().Info().Identifier, world.App().Device().ApiLevel);
}

}  // namespace PushAndroidHelper

// The converted time is wrapped as a LocalTime again only because FormatGeneral is given that
// type; the text is a UTC reading. In a zone three hours ahead of UTC, 21:00 gives a text of
// 18:00.
std::string PushTimeText(engine::World& world, engine::LocalTime time) {
  const engine::WallTime utc = world.App().WallClock().LocalZone().ToUtc(time);
  return engine::FormatGeneral(engine::LocalTime(utc.time_since_epoch()));
}

PushProviderAndroid::PushProviderAndroid(engine::World& world, PushEventsGetter events,
                                         std::function<std::string()> channelName)
    : world_(world), events_(std::move(events)), channelName_(std::move(channelName)) {
  // A clock that throws does not stop construction. timeStarted_ then keeps its zero value, no
  // later stored date counts as earlier than it, and CanSend lets every such title through.
  try {
    timeStarted_ = LocalNow(world);
  } catch (const std::exception& e) {
    world.Log().LogError("Fail to initialize PushProviderAndroid " + std::string(e.what()));
  }
}

void PushProviderAndroid::Reset(const std::string& gameName) {
  const auto notifications = ServiceSdks::Of(world_).LocalNotifications;
  if (!notifications) {
    world_.Log().LogWarning("[PushProviderAndroid] the phone's notifications are not bound: nothing is scheduled");
    return;
  }
  // Cancelling comes before anything new is scheduled, so a pass replaces the previous one instead
  // of adding to it.
  notifications->CancelAllNotifications();
  sdk::NotificationChannel channel;
  // SchedulePush sends on the channel that channelName_ answers, so that name has to match the
  // gameName registered here: from API level 26, Android shows nothing posted to an unknown
  // channel.
  channel.Id = gameName;
  channel.Name = gameName;
  channel.Description = gameName + " Notifications";
  channel.Importance = sdk::NotificationImportance::High;
  channel.CanBypassDnd = false;
  channel.CanShowBadge = false;
  channel.EnableLights = false;
  channel.EnableVibration = false;
  channel.LockScreenVisibility = sdk::NotificationVisibility::Private;
  notifications->RegisterChannel(channel);

  const std::optional<sdk::NotificationIntent> intent = notifications->LastNotificationIntent();
  // The last intent can be the same one on every pass; comparing its Id with the remembered one
  // keeps a single opening from being reported again.
  if (!intent || intent->Id == lastOpenedPushId_) return;
  const std::string& data = intent->IntentData;
  const std::size_t amp = data.find('&');
  // Exactly one '&' is accepted, the form SchedulePush writes. Data with none, or with two as in
  // "a&b&c", is left unreported and its Id is not remembered.
  if (amp == std::string::npos || data.find('&', amp + 1) != std::string::npos) return;
  if (InGameEventManager* events = events_ ? events_() : nullptr) {
    events->PushEvent(PushNotificationOpenEvent{data.substr(0, amp), data.substr(amp + 1)});
  }
  lastOpenedPushId_ = intent->Id;
}

// Not a pure question, since it stores time under the name: with 10:00 stored, a start at 11:00
// and a time of 13:00 it answers false, but a second identical call finds 13:00 stored, which is
// after the start, and answers true. Call it once for each notification.
bool PushProviderAndroid::CanSend(const std::string& name, engine::LocalTime time) {
  engine::PlayerPrefs& prefs = world_.App().Prefs();
  const std::string key = kPushDatePrefix + name;
  bool can = true;
  if (prefs.HasKey(key)) {
    const std::optional<engine::LocalTime> stored = engine::ParseGeneral(prefs.GetString(key));
    // A stored time at or after this run's start does not block, so passes within one run can
    // schedule the same title again. Text that does not parse does not block either. With 10:00
    // stored before the start, 13:59 is refused and 14:00 passes.
    if (stored && *stored < timeStarted_) can = time >= *stored + hours(4);
  }
  prefs.SetString(key, engine::FormatGeneral(time));
  return can;
}

void PushProviderAndroid::SchedulePush(const std::string& id, const std::string& title, const std::string& description,
                                       engine::LocalTime time) {
  // Runs before the binding is looked up, so the fire time is stored even when nothing can be
  // sent. Two ids with the same title share one stored time.
  if (!CanSend(title, time)) return;
  const auto notifications = ServiceSdks::Of(world_).LocalNotifications;
  if (!notifications) return;
  // The icon name below uses the lowest index only; raising the count stops the build here until a
  // choice among icons is written.
  static_assert(LargeIconsCount - LargeIconsMinIndex == 1, "one large icon: no draw needed");
  const std::string pushTime = PushTimeText(world_, time);
  sdk::LocalNotification notification;
  notification.Title = title;
  notification.Text = description;
  notification.SmallIcon = SmallIconName;
  notification.LargeIcon = LargeIconNameTemplate + std::to_string(LargeIconsMinIndex);
  // Seconds of the local clock reading, without conversion to UTC, while the text in the intent
  // data is UTC.
  notification.FireTimeLocalSeconds = duration_cast<seconds>(time.time_since_epoch()).count();
  // Reset splits this at the '&', so an id must not contain one.
  notification.IntentData = id + "&" + pushTime;
  // The send event is pushed only once the notification is accepted; a refusal ends here with a
  // warning.
  if (!notifications->SendNotification(notification, channelName_())) {
    world_.Log().LogWarning("[PushProviderAndroid] the phone refused the notification " + id);
    return;
  }
  if (InGameEventManager* events = events_ ? events_() : nullptr) events->PushEvent(PushNotificationSendEvent{id, pushTime});
}

void EditorPushProvider::Reset(const std::string&) {
  world_.Log().Log(std::string("<color=#") + kBlue + ">Push notifications reset</color>");
}

void EditorPushProvider::SchedulePush(const std::string&, const std::string& title, const std::string& description,
                                      engine::LocalTime time) {
  world_.Log().Log(std::string("<color=#") + kBlue + ">Scheduling push " + title + " " + description + " " +
                   engine::FormatGeneral(time) + "</color>");
}

void PushProviderIphone::Reset(const std::string&) { throw NotImplementedError("Not implemented"); }

void PushProviderIphone::SchedulePush(const std::string&, const std::string&, const std::string&, engine::LocalTime) {
  throw NotImplementedError("Not implemented");
}

// The getter and the channel name are used by the Android provider alone. The default case gives a
// null pointer, so a caller has to test the result before using it.
std::unique_ptr<IPushProvider> MakePlatformPushProvider(engine::World& world, PushEventsGetter events,
                                                        std::function<std::string()> channelName) {
  switch (world.App().Platform()) {
    case engine::RuntimePlatform::OSXEditor:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::LinuxEditor: return std::make_unique<EditorPushProvider>(world);
    case engine::RuntimePlatform::IPhonePlayer: return std::make_unique<PushProviderIphone>();
    case engine::RuntimePlatform::Android:
      return std::make_unique<PushProviderAndroid>(world, std::move(events), std::move(channelName));
    case engine::RuntimePlatform::WebGLPlayer: return std::make_unique<PushProviderMock>();
    default: return nullptr;
  }
}

}  // namespace cairn
