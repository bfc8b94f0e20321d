// The local notifications' fakes keep what a phone keeps and refuse what it refuses; the engine
// services' fake answers a start only as scripted.

#include "platform/sdk/fake_local_notifications.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/fake_engine_services.h"

namespace cairn::sdk {
namespace {

TEST(FakeLocalNotificationsTest, ChannelsPendingNotificationsAndTheOpeningIntent) {
  FakeLocalNotifications phone;
  LocalNotification n;
  n.Title = "t";
  n.IntentData = "push_a&06/15/2025 09:30:00";
  // The refusal is an empty id. The attempt is logged all the same, which is why the count of
  // sends at the end is two.
  EXPECT_FALSE(phone.SendNotification(n, "game")) << "no such channel";
  NotificationChannel channel;
  channel.Id = "game";
  phone.RegisterChannel(channel);
  const auto id = phone.SendNotification(n, "game");
  ASSERT_TRUE(id);
  EXPECT_EQ(phone.Pending().size(), 1u);
  // Cancelling clears what is pending but not the record of what was sent: the same id can still
  // be opened from below.
  phone.CancelAllNotifications();
  EXPECT_TRUE(phone.Pending().empty());
  EXPECT_FALSE(phone.LastNotificationIntent());
  // An id that was never handed out leaves the opening intent unset, so a test cannot start the
  // game from a notification that did not exist.
  phone.OpenFrom(*id + 100);  // never sent: nothing opened
  EXPECT_FALSE(phone.LastNotificationIntent());
  phone.OpenFrom(*id);
  ASSERT_TRUE(phone.LastNotificationIntent());
  EXPECT_EQ(phone.LastNotificationIntent()->IntentData, n.IntentData);
  EXPECT_EQ(phone.CallCount("SendNotification"), 2u);

  FakeNotificationSettings settings;
  settings.Enabled = false;
  EXPECT_FALSE(settings.AreNotificationsEnabled());
  settings.OpenAppNotificationSettings("com.cairn.game", 30);
  EXPECT_EQ(settings.OpenedCount, 1);
}

TEST(FakeEngineServicesTest, AnUnscriptedStartFailsAndIsReported) {
  ImmediateAnswers answers;
  int reported = 0;
  FakeEngineServices core(answers, [&](const SdkCall&) { ++reported; });
  std::string failure;
  // Without a script the start is reported and the failure handler gets a text. The state stays
  // Uninitialized, so the same object can be started again below.
  core.Initialize([] { FAIL() << "not scripted"; }, [&](const std::string& what) { failure = what; });
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(core.State(), EngineServicesState::Uninitialized);

  // A default Answer stands for a start that succeeds.
  core.Script(FakeEngineServices::Answer{});
  bool done = false;
  core.Initialize([&] { done = true; }, [](const std::string&) { FAIL(); });
  EXPECT_TRUE(done);
  EXPECT_EQ(core.State(), EngineServicesState::Initialized);
}

}  // namespace
}  // namespace cairn::sdk
