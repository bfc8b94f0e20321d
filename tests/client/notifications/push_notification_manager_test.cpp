// The local notifications through the real facade: a scripted day on an Android phone (the
// notifications fake and the notification settings), the ask-to-enable dialog, the passes of the
// loop and a restart; and the desktop player, which has none.

#include "client/notifications/push_notification_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/config.h"
#include "client/boot/singleton_component.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_on_pop_up_tracker.h"
#include "client/notifications/push_providers.h"
#include "client/ui/special_views_shower.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/time/time_zone.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "platform/sdk/fake_local_notifications.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using namespace std::chrono;

// What the manager and the tracker report, in order.
struct Recorder {
  std::vector<std::string> lines;
  void Note(const std::string& kind, const std::string& id) { lines.push_back(kind + " " + id); }
  void OnOpen(const PushNotificationOpenEvent& e) { Note("open", e.Id); }
  void OnSend(const PushNotificationSendEvent& e) { Note("send", e.Id); }
  void OnShown(const PushNotificationShownEvent& e) { Note("shown", e.Id); }
  void OnWorks(const PushNotificationWorksEvent& e) { Note("works", e.Id); }
  void OnDisable(const PushNotificationDisableEvent& e) { Note("disable", e.Id); }
  void OnPopUp(const PushesOnPopUpShow& e) { Note("popup", std::to_string(e.ShownCount) + " " + e.ItemId); }
  void OnPopUpClose(const PushesOnPopUpClose& e) { Note(e.IsAgree ? "agree" : "close", e.ItemId); }
  void Listen(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&Recorder::OnOpen>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnSend>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnShown>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnWorks>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnDisable>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnPopUp>(this));
    events.SubscribeTo(BindEventHandler<&Recorder::OnPopUpClose>(this));
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

// The phone: what outlives a run of the app (its notifications, its settings, the app's
// preferences file).
struct Phone {
  std::shared_ptr<sdk::FakeLocalNotifications> notifications = std::make_shared<sdk::FakeLocalNotifications>();
  std::shared_ptr<sdk::FakeNotificationSettings> settings = std::make_shared<sdk::FakeNotificationSettings>();
  test::TempFolder data{"push-phone"};
};

// One run of the app on the phone: a world of the platform, the game, the manager set up.
struct AppRun {
  AppRun(Phone& phone, engine::RuntimePlatform platform, engine::WallTime utcNow)
      : engine([&](engine::ApplicationSettings& s) {
          s.Info.Platform = platform;
          s.Info.Identifier = "com.cairn.game";
          s.Info.PersistentDataPath = phone.data.Path();
          s.Device.ApiLevel = platform == engine::RuntimePlatform::Android ? 30 : 0;
          s.PrefsInDataFolder = true;
        }) {
    engine.wallClock->SetUtcNow(utcNow);
    engine.wallClock->SetLocalZone(engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
    ServiceSdks& sdks = ServiceSdks::Of(world);
    if (platform == engine::RuntimePlatform::Android) {
      sdks.LocalNotifications = phone.notifications;
      sdks.NotificationSettings = phone.settings;
    }
    for (const char* scene : {"GlobalMap2", "Location_Home"}) world.RegisterScene(scene, [](engine::World&) {});
    game = std::make_unique<testsupport::LocalGame>(world);
    recorder.Listen(game->Root().GameEvents());
    config = std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, world.App());
    PushNotificationManager& manager = PushNotificationManager::Instance(world);
    Commands* facade = &game->Facade();
    manager.Setup(game->Root(), game->Root().GameEvents(), [facade] { return facade; }, config);
    if (PushAndroidHelper::IsOreoOrAboveOrEditor(world)) SingletonComponents::Create<client::PushOnPopUpTracker>(world);
    engine.driver.Step();
  }
  ~AppRun() {
    world.App().Prefs().Save();
    world.DestroyAllObjects();
  }
  void Scene(const char* name) {
    world.LoadScene(name);
    engine.driver.Step();
  }
  void Travel(const std::string& to, TravelType type, bool enoughEnergyForRun) {
    StartTravelEvent e;
    e.To = to;
    e._travelType = type;
    e.IsEnoughEnergyForRun = enoughEnergyForRun;
    game->Root().GameEvents().PushEvent(e);
    engine.driver.StepFrames(2);
  }
  void RefusedWalk(const std::string& to) { Travel(to, TravelType::Walk, false); }
  // The notifications waiting on the phone: "<id>@<local fire time>".
  static std::vector<std::string> Pending(const Phone& phone) {
    std::vector<std::string> pending;
    for (const auto& p : phone.notifications->Pending()) {
      const auto amp = p.Notification.IntentData.find('&');
      pending.push_back(p.Notification.IntentData.substr(0, amp) + "@" + std::to_string(p.Notification.FireTimeLocalSeconds));
    }
    return pending;
  }

  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  std::unique_ptr<testsupport::LocalGame> game;
  std::shared_ptr<Config> config;
  Recorder recorder;
};

// 2025-06-15 11:30 in Berlin (summer time).
constexpr engine::WallTime kMorning = engine::test::kWallClockStart;

std::int64_t LocalSeconds(int day, int hour, int minute) {
  return duration_cast<seconds>((local_days{year{2025} / 6 / day} + hours(hour) + minutes(minute)).time_since_epoch()).count();
}

TEST(PushNotificationManagerTest, AScriptedDayOnAnAndroidPhone) {
  Phone phone;
  phone.settings->Enabled = false;
  std::int32_t firstReminderId = 0;
  {
    AppRun run(phone, engine::RuntimePlatform::Android, kMorning);
    // A first start: the channel, the first start noted, nothing to report.
    ASSERT_TRUE(phone.notifications->Channels().contains("com.cairn.game"));
    const sdk::NotificationChannel& channel = phone.notifications->Channels().at("com.cairn.game");
    EXPECT_EQ(channel.Description, "com.cairn.game Notifications");
    EXPECT_EQ(channel.Importance, sdk::NotificationImportance::High);
    EXPECT_EQ(channel.LockScreenVisibility, sdk::NotificationVisibility::Private);
    EXPECT_FALSE(channel.CanShowBadge || channel.EnableLights || channel.EnableVibration);
    EXPECT_EQ(run.world.App().Prefs().GetString(PushNotificationManager::kGameStartKey), "2025-06-15T11:30:00.0000000+02:00");
    EXPECT_TRUE(run.recorder.Take().empty());

    // A walk refused for energy on the map: the dialog once; agreeing opens the settings.
    run.Scene("Location_Home");
    run.Scene("GlobalMap2");
    BootstrapUi& ui = BootstrapUi::Of(run.world);
    ui.globalMapOrHudOnTop = true;
    run.RefusedWalk("driftwood_isle");
    ASSERT_TRUE(ui.OpenDialog().has_value());
    EXPECT_EQ(ui.OpenDialog()->Title, "push_notifications_on_dialog_title");
    EXPECT_EQ(ui.OpenDialog()->YesButton, "push_notifications_on_agree_btn_key");
    EXPECT_EQ(ui.OpenDialog()->NoButton, "");
    ui.PressYes();
    EXPECT_EQ(phone.settings->OpenedCount, 1);
    EXPECT_EQ(run.recorder.Take(), (std::vector<std::string>{"popup 1 driftwood_isle", "agree driftwood_isle"}));
    run.RefusedWalk("driftwood_isle");  // within the cool-down
    EXPECT_FALSE(ui.OpenDialog().has_value());
    EXPECT_EQ(client::PushOnPopUpTracker::PushesOnPopUpShownCount(run.world), 1);

    // Nothing is scheduled before the first pass, 30 s after set-up.
    run.engine.driver.RunFor(25.0f);
    EXPECT_TRUE(phone.notifications->Pending().empty());
    run.engine.driver.RunFor(6.0f);
    // A new game: the five reminders from the first start, in the table's order.
    const std::vector<std::string> reminders = {
        "push_reminder_d7@" + std::to_string(LocalSeconds(22, 11, 30)), "push_reminder_d5@" + std::to_string(LocalSeconds(20, 11, 30)),
        "push_reminder_d3@" + std::to_string(LocalSeconds(18, 11, 30)), "push_reminder_d2@" + std::to_string(LocalSeconds(17, 11, 30)),
        "push_reminder_d1@" + std::to_string(LocalSeconds(16, 11, 30))};
    std::vector<std::string> pending = AppRun::Pending(phone);
    ASSERT_GE(pending.size(), reminders.size());
    for (const std::string& reminder : reminders) {
      EXPECT_NE(std::find(pending.begin(), pending.end(), reminder), pending.end()) << reminder;
    }
    std::vector<std::string> sends;
    for (const std::string& p : pending) sends.push_back("send " + p.substr(0, p.find('@')));
    EXPECT_EQ(run.recorder.Take(), sends);
    for (const auto& p : phone.notifications->Pending()) {
      EXPECT_EQ(p.ChannelId, "com.cairn.game");
      EXPECT_EQ(p.Notification.SmallIcon, "notification_small_icon");
      EXPECT_EQ(p.Notification.LargeIcon, "notification_icon_0");
    }

    // The next pass 9 min 30 s later replaces them all by the same list.
    run.engine.driver.RunFor(9 * 60.0f + 25.0f);
    EXPECT_EQ(AppRun::Pending(phone), pending);
    // A kind that fell due meanwhile is in the sent record now and waits out its cool-down (a new
    // game's daily quests read as renewed long ago); the reminders are scheduled again.
    run.engine.driver.RunFor(10.0f);
    const std::vector<std::string> again = AppRun::Pending(phone);
    ASSERT_GE(again.size(), reminders.size());
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 5), reminders);
    for (const auto& [id, sent] : PushNotificationManager::Instance(run.world).SentPushes()) {
      EXPECT_EQ(std::count_if(again.begin(), again.end(), [&](const std::string& p) { return p.rfind(id + "@", 0) == 0; }), 0) << id;
    }
    EXPECT_EQ(phone.notifications->CallCount("CancelAllNotifications"), 3u);
    for (const auto& p : phone.notifications->Pending()) {
      if (p.Notification.IntentData.rfind("push_reminder_d1&", 0) == 0) firstReminderId = p.Id;
    }
  }
  // A day and a half later the player opens the app from the first reminder.
  ASSERT_NE(firstReminderId, 0);
  phone.notifications->OpenFrom(firstReminderId);
  AppRun next(phone, engine::RuntimePlatform::Android, kMorning + hours(36));
  const std::vector<std::string> reported = next.recorder.Take();
  ASSERT_GE(reported.size(), 4u);
  EXPECT_EQ(reported[0], "open push_reminder_d1");
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "shown push_reminder_d1"), 1);
  EXPECT_EQ(reported[reported.size() - 2], "works push_reminder_d1");
  EXPECT_EQ(reported.back(), "disable push_reminder_d7");
  EXPECT_EQ(next.world.App().Prefs().GetString(PushNotificationManager::kGameStartKey), "2025-06-15T11:30:00.0000000+02:00");
  // The loop's resets see the same intent again: it is reported once.
  next.engine.driver.RunFor(31.0f);
  for (const std::string& line : next.recorder.Take()) EXPECT_NE(line, "open push_reminder_d1");
  // The first reminder fell due: it is in the record and not scheduled again.
  EXPECT_TRUE(PushNotificationManager::Instance(next.world).SentPushes().contains("push_reminder_d1"));
  for (const std::string& p : AppRun::Pending(phone)) EXPECT_EQ(p.find("push_reminder_d1@"), std::string::npos) << p;
}

// The ask-to-enable dialog's rules, each from a fresh phone: the moments that count, the
// phone's answer, the count and the cool-down, and the calm moment it waits for.
TEST(PushOnPopUpTrackerTest, WhenTheDialogIsOfferedAndWhenItWaits) {
  struct Case {
    const char* what;
    void (*before)(Phone&, AppRun&);
    void (*moment)(AppRun&);
    bool shows;
  };
  const auto refused = [](AppRun& run) { run.RefusedWalk("driftwood_isle"); };
  const Case cases[] = {
      {"a refused walk", [](Phone&, AppRun&) {}, refused, true},
      {"notifications on", [](Phone& phone, AppRun&) { phone.settings->Enabled = true; }, refused, false},
      {"shown three times", [](Phone&, AppRun& run) { client::PushOnPopUpTracker::SetPushesOnPopUpShownCount(run.world, 3); }, refused, false},
      {"shown an hour ago",
       [](Phone&, AppRun& run) {
         run.world.App().Prefs().SetString(client::PushOnPopUpTracker::kShowDateKey, "2025-06-15T10:30:00.0000000+02:00");
       },
       refused, false},
      {"shown two days ago",
       [](Phone&, AppRun& run) {
         run.world.App().Prefs().SetString(client::PushOnPopUpTracker::kShowDateKey, "2025-06-13T11:30:00.0000000+02:00");
       },
       refused, true},
      {"a run", [](Phone&, AppRun&) {}, [](AppRun& run) { run.Travel("driftwood_isle", TravelType::Run, false); }, false},
      {"a walk with energy enough", [](Phone&, AppRun&) {},
       [](AppRun& run) { run.Travel("driftwood_isle", TravelType::Walk, true); }, false},
      {"leaving a location", [](Phone&, AppRun&) {},
       [](AppRun& run) {
         OnGlobalMapEnterEvent e;
         e.LastEnteredLocationId = std::string("driftwood_isle");
         run.game->Root().GameEvents().PushEvent(e);
         run.engine.driver.StepFrames(2);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Phone phone;
    phone.settings->Enabled = false;
    AppRun run(phone, engine::RuntimePlatform::Android, kMorning);
    c.before(phone, run);
    run.Scene("Location_Home");
    run.Scene("GlobalMap2");
    BootstrapUi& ui = BootstrapUi::Of(run.world);
    ui.globalMapOrHudOnTop = true;
    c.moment(run);
    EXPECT_EQ(ui.OpenDialog().has_value(), c.shows);
  }

  // A waiting dialog waits for the start's views to close and the map or the HUD to be on top.
  Phone phone;
  phone.settings->Enabled = false;
  AppRun run(phone, engine::RuntimePlatform::Android, kMorning);
  run.Scene("GlobalMap2");
  BootstrapUi& ui = BootstrapUi::Of(run.world);
  SpecialViewsShower::Of(run.world).ShowProcess = true;
  run.RefusedWalk("driftwood_isle");
  EXPECT_FALSE(ui.OpenDialog().has_value());
  SpecialViewsShower::Of(run.world).ShowProcess = false;
  run.engine.driver.StepFrames(2);
  EXPECT_FALSE(ui.OpenDialog().has_value()) << "another window is on top";
  EXPECT_TRUE(client::PushOnPopUpTracker::Instance(run.world).IsDialogWaiting());
  ui.globalMapOrHudOnTop = true;
  run.engine.driver.Step();
  ASSERT_TRUE(ui.OpenDialog().has_value());
  ui.PressClose();
  EXPECT_EQ(phone.settings->OpenedCount, 0);
  EXPECT_EQ(run.recorder.Take(), std::vector<std::string>{"popup 1 driftwood_isle"}) << "closing reports nothing";
}

TEST(PushNotificationManagerTest, TheDesktopPlayerHasNoLocalNotifications) {
  Phone phone;
  phone.settings->Enabled = false;
  AppRun run(phone, engine::RuntimePlatform::LinuxPlayer, kMorning);
  EXPECT_FALSE(PushNotificationManager::Instance(run.world).IsSetupComplete());
  EXPECT_EQ(PushNotificationManager::Instance(run.world).PlatformPushProvider(), nullptr);
  EXPECT_FALSE(client::PushOnPopUpTracker::HasInstance(run.world));
  run.Scene("Location_Home");
  run.Scene("GlobalMap2");
  BootstrapUi::Of(run.world).globalMapOrHudOnTop = true;
  run.RefusedWalk("driftwood_isle");
  run.engine.driver.RunFor(40.0f);
  EXPECT_FALSE(BootstrapUi::Of(run.world).OpenDialog().has_value());
  EXPECT_TRUE(phone.notifications->Calls().empty());
  EXPECT_TRUE(run.recorder.Take().empty());
}

// Android before 8.0: no notifications and no tracker, like the desktop player.
TEST(PushNotificationManagerTest, AndroidBelowApiLevel26SchedulesNothing) {
  engine::test::EngineHarness engine([](engine::ApplicationSettings& s) {
    s.Info.Platform = engine::RuntimePlatform::Android;
    s.Device.ApiLevel = 25;
  });
  EXPECT_FALSE(PushAndroidHelper::IsOreoOrAboveOrEditor(engine.world));
  auto notifications = std::make_shared<sdk::FakeLocalNotifications>();
  ServiceSdks::Of(engine.world).LocalNotifications = notifications;
  testsupport::LocalGame game(engine.world);
  Commands* facade = &game.Facade();
  PushNotificationManager::Instance(engine.world)
      .Setup(game.Root(), game.Root().GameEvents(), [facade] { return facade; },
             std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, engine.world.App()));
  engine.driver.RunFor(31.0f);
  EXPECT_FALSE(PushNotificationManager::Instance(engine.world).IsSetupComplete());
  EXPECT_TRUE(notifications->Calls().empty());
  engine.world.DestroyAllObjects();
}

}  // namespace
}  // namespace cairn
