// The local notifications through the real facade: a scripted day on an Android phone (the
// notifications fake and the notification settings), the ask-to-enable dialog, the passes of the
// loop and a restart; and the desktop player, which has none.

#include "client/notifications/push_notification_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/time/time_zone.h"
#include "engine/time/wall_time_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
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
    // As the game core does on every start: the daily renewals run.
    MemberOf<SessionStartSystemModuleCmd>(game->Facade()).RegisterSessionStart();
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

    // A real walk of an hour through the facade: the logic says there was energy enough, so it
    // is no moment for the dialog; its end is a notification.
    const std::int64_t walkStart =
        duration_cast<seconds>(run.world.App().WallClock().LocalNow().Local.time_since_epoch()).count();
    ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(run.game->Facade()).StartTravelTo("driftwood_isle", 3600, TravelType::Walk));
    run.engine.driver.StepFrames(2);
    EXPECT_FALSE(ui.OpenDialog().has_value());

    // Nothing is scheduled before the first pass, 30 s after set-up.
    run.engine.driver.RunFor(25.0f);
    EXPECT_TRUE(phone.notifications->Pending().empty());
    run.engine.driver.RunFor(6.0f);
    // A new game: the journey's end, the five reminders from the first start and the daily
    // quests renewed at 03:00 (kept to 09:00), in the table's order.
    const std::vector<std::string> expected = {
        "push_map_journey_end@" + std::to_string(walkStart + 3600),
        "push_reminder_d7@" + std::to_string(LocalSeconds(22, 11, 30)), "push_reminder_d5@" + std::to_string(LocalSeconds(20, 11, 30)),
        "push_reminder_d3@" + std::to_string(LocalSeconds(18, 11, 30)), "push_reminder_d2@" + std::to_string(LocalSeconds(17, 11, 30)),
        "push_reminder_d1@" + std::to_string(LocalSeconds(16, 11, 30)),
        "push_daily_quest_updated@" + std::to_string(LocalSeconds(16, 9, 0))};
    const std::vector<std::string> pending = AppRun::Pending(phone);
    EXPECT_EQ(pending, expected);
    std::vector<std::string> sends;
    for (const std::string& p : pending) sends.push_back("send " + p.substr(0, p.find('@')));
    EXPECT_EQ(run.recorder.Take(), sends);
    for (const auto& p : phone.notifications->Pending()) {
      EXPECT_EQ(p.ChannelId, "com.cairn.game");
      EXPECT_EQ(p.Notification.SmallIcon, "notification_small_icon");
      EXPECT_EQ(p.Notification.LargeIcon, "notification_icon_0");
    }

    // The next pass 9 min 30 s later cancels them all and schedules the same list again.
    run.engine.driver.RunFor(9 * 60.0f + 25.0f);
    EXPECT_EQ(phone.notifications->CallCount("CancelAllNotifications"), 2u);
    run.engine.driver.RunFor(10.0f);
    EXPECT_EQ(AppRun::Pending(phone), expected);
    EXPECT_TRUE(PushNotificationManager::Instance(run.world).SentPushes().empty()) << "none fell due yet";
    EXPECT_EQ(phone.notifications->CallCount("CancelAllNotifications"), 3u);
    for (const auto& p : phone.notifications->Pending()) {
      if (p.Notification.IntentData.rfind("push_reminder_d1&", 0) == 0) firstReminderId = p.Id;
    }
  }
  // A day and a half later the player opens the app from the first reminder.
  ASSERT_NE(firstReminderId, 0);
  phone.notifications->OpenFrom(firstReminderId);
  AppRun next(phone, engine::RuntimePlatform::Android, kMorning + hours(36));
  // The opening, every stored one that passed, the one due most recently, and (notifications
  // being off) the latest of the list.
  EXPECT_EQ(next.recorder.Take(),
            (std::vector<std::string>{"open push_reminder_d1", "shown push_map_journey_end", "shown push_reminder_d1",
                                      "shown push_daily_quest_updated", "works push_reminder_d1",
                                      "disable push_reminder_d7"}));
  EXPECT_EQ(next.world.App().Prefs().GetString(PushNotificationManager::kGameStartKey), "2025-06-15T11:30:00.0000000+02:00");
  // The loop's resets see the same intent again: it is reported once.
  next.engine.driver.RunFor(31.0f);
  for (const std::string& line : next.recorder.Take()) EXPECT_NE(line, "open push_reminder_d1");
  // The first reminder fell due: it is in the record and not scheduled again.
  EXPECT_TRUE(PushNotificationManager::Instance(next.world).SentPushes().contains("push_reminder_d1"));
  for (const std::string& p : AppRun::Pending(phone)) EXPECT_EQ(p.find("push_reminder_d1@"), std::string::npos) << p;
}

// The Android provider's own rules: a title's fire time from an earlier run holds the next one
// back 4 hours, and the opening intent is reported once, when it reads as "<id>&<time>".
TEST(PushProviderAndroidTest, FourHoursAfterAnEarlierRunsFireAndTheOpeningIntentOnce) {
  Phone phone;
  AppRun run(phone, engine::RuntimePlatform::Android, kMorning);
  run.recorder.Take();
  PushProviderAndroid provider(
      run.world, [&run] { return &run.game->Root().GameEvents(); }, [] { return std::string("com.cairn.game"); });
  const engine::LocalTime started = run.world.App().WallClock().LocalNow().Local;  // 11:30
  struct Case { const char* what; std::optional<std::string> stored; engine::LocalTime time; bool can; };
  const Case cases[] = {
      {"never sent", std::nullopt, started + minutes(1), true},
      {"an earlier run's, 3 h 59 min before", "06/15/2025 08:00:00", started + minutes(29), false},
      {"an earlier run's, 4 h before", "06/15/2025 08:00:00", started + minutes(30), true},
      {"this run's, still to come", "06/15/2025 12:00:00", started + minutes(1), true},
      {"a text that does not read", "yesterday", started + minutes(1), true},
  };
  engine::PlayerPrefs& prefs = run.world.App().Prefs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.DeleteKey("pushDate_Title");
    if (c.stored) prefs.SetString("pushDate_Title", *c.stored);
    EXPECT_EQ(provider.CanSend("Title", c.time), c.can);
    EXPECT_EQ(prefs.GetString("pushDate_Title"), engine::FormatGeneral(c.time)) << "stored either way";
  }

  // Held back: nothing reaches the phone and nothing is reported sent.
  prefs.SetString("pushDate_Held", "06/15/2025 09:00:00");
  provider.Reset("com.cairn.game");
  provider.SchedulePush("push_map_journey_end", "Held", "text", started + hours(1));
  EXPECT_TRUE(phone.notifications->Pending().empty());

  const std::pair<const char*, bool> intents[] = {
      {"push_a&06/15/2025 09:30:00", true}, {"no separator", false}, {"a&b&c", false}, {"&", true}};
  std::int32_t id = 1000;
  for (const auto& [data, opens] : intents) {
    SCOPED_TRACE(data);
    phone.notifications->OpenFrom(sdk::NotificationIntent{++id, data});
    provider.Reset("com.cairn.game");
    provider.Reset("com.cairn.game");  // the same notification again
    run.engine.driver.Step();
    const std::string text(data);
    EXPECT_EQ(run.recorder.Take(),
              opens ? std::vector<std::string>{"open " + text.substr(0, text.find('&'))} : std::vector<std::string>{});
  }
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

// The editors only log what they would schedule; the iPhone's provider is not written, and its
// set-up says so rather than scheduling nothing in silence.
TEST(PushNotificationManagerTest, TheEditorLogsThePassesAndTheIphoneIsNotImplemented) {
  Phone phone;
  {
    AppRun run(phone, engine::RuntimePlatform::LinuxEditor, kMorning);
    EXPECT_TRUE(PushNotificationManager::Instance(run.world).IsSetupComplete());
    EXPECT_TRUE(client::PushOnPopUpTracker::HasInstance(run.world));
    run.engine.driver.RunFor(31.0f);
    std::vector<std::string> resets, scheduled;
    for (const auto& line : run.engine.log->Lines()) {
      if (line.Text == "<color=#0000FFFF>Push notifications reset</color>") resets.push_back(line.Text);
      if (line.Text.rfind("<color=#0000FFFF>Scheduling push ", 0) == 0) scheduled.push_back(line.Text);
    }
    EXPECT_EQ(resets.size(), 2u) << "at set-up and before the pass";
    EXPECT_GE(scheduled.size(), 5u) << "a new game's reminders at least";
    EXPECT_TRUE(phone.notifications->Calls().empty());
  }
  engine::test::EngineHarness iphone([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::IPhonePlayer; });
  testsupport::LocalGame game(iphone.world);
  Commands* facade = &game.Facade();
  EXPECT_THROW(PushNotificationManager::Instance(iphone.world)
                   .Setup(game.Root(), game.Root().GameEvents(), [facade] { return facade; },
                          std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, iphone.world.App())),
               NotImplementedError);
  EXPECT_FALSE(PushNotificationManager::Instance(iphone.world).IsSetupComplete());
  iphone.world.DestroyAllObjects();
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
