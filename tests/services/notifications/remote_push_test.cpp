// A server's push payloads as read, collected per batch and fanned out, and the quiet hours of
// this layer's local pushes.

#include "services/notifications/remote_push.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/time/time_zone.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace std::chrono;
using Map = std::map<std::string, std::string>;

// Follows a push from its raw text to the handlers in the world, and checks the shift of local
// pushes out of the night. HandleMessage turns one payload into a RemoteData, and a GCMRemote
// gathers these until an empty message hands them on as a batch. On the component side a
// FirebasePushUpdater polls its remote service and passes what it receives to the handlers added
// for that world.
TEST(PushPayloadTest, PairsTitleAndBody) {
  struct Case { const char* payload; const char* title; const char* message; Map data; };
  // Parts are split at commas, then at the first '=', and trimmed on both sides. The two
  // notification keys become title and message; 'from', 'collapse_key', 'google.sent' and
  // 'android.channel' are left out of the data. In the fourth row 'a' is first 'b=c' and then 'd',
  // so 'd' remains.
  const Case cases[] = {
      {" gcm.notification.title = Hello , gcm.notification.body= Come back ,reward = 10", "Hello", "Come back", {{"reward", "10"}}},
      {"from=123,collapse_key=x,google.sent=1,android.channel=a,gold=5", "", "", {{"gold", "5"}}},
      {"", "", "", {}},
      // Bad parts: without "=" skipped, further "=" kept in the value, a repeated key the later.
      {"noequals,a=b=c,,a=d,link=x=1", "", "", {{"a", "d"}, {"link", "x=1"}}},
      {"=v, =", "", "", {{"", ""}}},
      {"gcm.notification.title=a,gcm.notification.title=b", "b", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const RemoteData read = GCMRemote::HandleMessage(c.payload);
    EXPECT_EQ(read.Title, c.title);
    EXPECT_EQ(read.Message, c.message);
    EXPECT_EQ(read.ReceivedData, c.data);
    EXPECT_EQ(read.MessageID, "");
  }
}

TEST(GcmRemoteTest, AnEmptyMessageEndsTheBatch) {
  std::vector<std::vector<RemoteData>> delivered;
  std::vector<std::string> log;
  GCMRemote remote([&](const std::vector<RemoteData>& batch) { delivered.push_back(batch); },
                   [&](const std::string& line) { log.push_back(line); });
  remote.OnMessageLoaded("");  // an empty batch: nothing
  remote.OnMessageLoaded("a=1");
  remote.OnMessageLoaded("b=2");
  EXPECT_TRUE(delivered.empty());
  // Ends the batch: both messages arrive in one call, in the order they were loaded, and nothing
  // stays pending.
  remote.OnMessageLoaded("");
  ASSERT_EQ(delivered.size(), 1u);
  ASSERT_EQ(delivered[0].size(), 2u);
  EXPECT_EQ(delivered[0][1].ReceivedData, (Map{{"b", "2"}}));
  EXPECT_EQ(remote.PendingCount(), 0u);
  // The batch was cleared on delivery, so a second empty message does not deliver it again.
  remote.OnMessageLoaded("");
  EXPECT_EQ(delivered.size(), 1u);

  remote.OnPushReceived("raw", {{"k", "v"}});
  EXPECT_EQ(log, (std::vector<std::string>{"GCM_REMOTE::raw", "GCM_REMOTE::key:k value:v"}));
}

TEST(PushUtilityTest, SetSilentMovesNightTimesToTenInTheZone) {
  // Central European time, two hours ahead of UTC in June: 23:30 local is 21:30 UTC, so hours read
  // in UTC would give other results.
  const engine::TimeZone zone = engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
  const auto local = [&](int day, int hour, int minute = 0) {
    return zone.ToUtc(engine::LocalTime(local_days{year{2025} / 6 / day}.time_since_epoch() + hours(hour) + minutes(minute)));
  };
  const engine::WallTime now = local(15, 12);
  struct Case { engine::WallTime in, out; };
  // Now is noon on the 15th. 23:30 moves to ten the next morning, 3:00 and 7:00 to ten the same
  // day. Both 23:00 and 10:00 exactly stay, so the edges are not part of the night.
  const Case cases[] = {
      {local(15, 23, 30), local(16, 10)}, {local(15, 7), local(15, 10)}, {local(15, 23), local(15, 23)},
      {local(16, 10), local(16, 10)},     {local(16, 3), local(16, 10)}, {local(15, 15), local(15, 15)},
      {local(17, 2), local(17, 2)},  // the night after tomorrow is not this rule's
  };
  for (const Case& c : cases) {
    // SetSilent changes its argument in place, so it works on a copy and the row stays readable
    // for the failure text.
    engine::WallTime fire = c.in;
    PushUtility::SetSilent(fire, now, zone);
    EXPECT_EQ(fire, c.out) << c.in.time_since_epoch().count();
  }
}

class PushComponentsTest : public engine::test::EngineTest {};

class CountingRemote final : public IRemotePushService {
 public:
  void LoadMessage() override { ++loads; }
  int loads = 0;
};

TEST_F(PushComponentsTest, TheUpdaterPollsAndTheListenerHearsWhileEnabled) {
  auto remote = std::make_shared<CountingRemote>();
  auto& updaterObject = world.CreateObject("Pushes");
  auto& updater = updaterObject.AddComponent<FirebasePushUpdater>();
  updater.SetRemoteBehavior(remote);
  auto& listenerObject = world.CreateObject("Listener");
  listenerObject.AddComponent<FirebasePushListener>();
  int heard = 0;
  // Kept in a shared pointer because the same one is passed again to remove the handler.
  auto spy = std::make_shared<const OnMessageReceivedDelegate>([&](const std::vector<RemoteData>&) { ++heard; });
  FirebasePushUpdater::AddOnRemoteMessageReceived(world, spy);
  Step();
  EXPECT_EQ(remote->loads, 1);
  // The first step polls at once; 21 more seconds bring two further polls, not one per frame.
  RunFor(21.0f);
  EXPECT_EQ(remote->loads, 3);

  updater.OnRemoteMsgReceived({RemoteData()});
  EXPECT_EQ(heard, 1);
  FirebasePushUpdater::RemoveOnRemoteMessageReceived(world, spy);
  listenerObject.SetActive(false);
  updater.OnRemoteMsgReceived({RemoteData()});
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace cairn
