// The server time: the endpoint's answer, the corrected clock in UTC, the per-frame step and its
// re-reads, and repeated initialisations.

#include "services/play/time_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/time/wall_time_text.h"
#include "engine/web/web_request.h"
#include "platform/errors/error_text.h"
#include "services/checks/internet_service.h"
#include "services/play/server_time_text.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;
using engine::WallTime;

// Adds the clock fields to midnight UTC of the date, so no time zone enters the instants the tests
// compare.
WallTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return WallTime(std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
                  std::chrono::minutes{mi} + std::chrono::seconds{s});
}

// An empty optional means the body must be refused. Comparing whole optionals makes a row fail
// both when a malformed body is read and when a good one gives the wrong instant.
TEST(ServerTimeTextTest, OnlyTheRoundTripFormWithSevenFractionDigitsReads) {
  // POSIX rules count offsets westward, so CET-1 is UTC+1, and CEST is UTC+2 from the last Sunday
  // of March to that of October. 15 June is therefore summer time, and the row without an offset
  // reads 11:30 - 2 h = 09:30 UTC.
  const engine::TimeZone berlin = engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* body;
    std::optional<WallTime> instant;
  };
  const WallTime nine = At(2025, 6, 15, 9, 30, 0);
  for (const Case& c : std::vector<Case>{{R"("2025-06-15T09:30:00.0000000Z")", nine},
                                         {"2025-06-15T09:30:00.0000000Z", nine},
                                         {"2025-06-15T11:30:00.0000000+02:00", nine},
                                         {"2025-06-15T11:30:00.0000000", nine},  // the device's zone
                                         {R"("2025-06-15T09:30:00.000Z")", std::nullopt},
                                         {"2025-06-15 09:30:00Z", std::nullopt},
                                         {"", std::nullopt},
                                         {R"("")", std::nullopt}}) {
    EXPECT_EQ(ParseServerTime(c.body, berlin), c.instant) << c.body;
  }
}

class TimeServiceTest : public test::ServicesTest {
 protected:
  // Loads the services but does not initialise the time service, so a test can set or read the
  // clock before the first sync.
  std::shared_ptr<TimeService> Make(std::shared_ptr<ITimeServiceBehaviour> behaviour) {
    auto settings = std::make_shared<InternetSettings>();
    settings->SyncServer = "https://time.test/api/datetime";
    Add(std::make_shared<InternetService>(), {settings});
    auto time = Add(std::make_shared<TimeService>(std::move(behaviour)));
    Load();
    return time;
  }
  std::int64_t WallMillis() { return Utils::ToEpochTime(engine.wallClock->UtcNow()); }
  // Initialises the service, answering its request with the body after frames frames.
  bool Sync(TimeService& time, const std::string& body, int frames = 3) {
    // The task is kept rather than finished here: the request has to be out when Respond answers
    // it, and the frames between stand for the server's delay.
    const async::Task<bool> synced = time.Initialize();
    Frames(frames);
    web.Respond(200, body);
    return Finish(synced);
  }
};

TEST_F(TimeServiceTest, TheCorrectedClockRunsFiveSecondsBehindTheServerAsItWasWhenTheRequestLeft) {
  auto time = Make(std::make_shared<StandardTimeServiceBehaviour>());
  EXPECT_EQ(TimeService::getTimestamp(world), 0);
  // Mended: the service's own date read 1970-01-01 before the first reading, the world's the zero date.
  EXPECT_EQ(TimeService::getDateTimestamp(world), engine::kYearOne);
  EXPECT_EQ(time->GetDateTimestamp(), engine::kYearOne);
  // Read before Initialize, so that elapsed covers the whole time from the request's departure to
  // the check.
  const std::int64_t requestLeft = WallMillis();
  // The device runs 10 s ahead of the server.
  const WallTime server = engine.wallClock->UtcNow() - 10s;
  const async::Task<bool> synced = time->Initialize();
  EXPECT_EQ(TimeService::getDateTimestamp(world), engine::kYearOne) << "while the request is out";
  Frames(3);
  web.Respond(200, "\"" + engine::FormatRoundTrip(server) + "\"");
  ASSERT_TRUE(Finish(synced));
  // With the server 10 s behind the device, server + elapsed - 5000 comes to the device's present
  // time less 15 s. A clock that took the reading as the time of arrival would fall short by the
  // request's travel time.
  const std::int64_t elapsed = WallMillis() - requestLeft;
  EXPECT_EQ(time->State(), ServiceState::Success);
  // Within one frame's step: the frame that brought the answer may have stepped the clock too.
  EXPECT_NEAR(static_cast<double>(time->GetTimestamp()), static_cast<double>(Utils::ToEpochTime(server) + elapsed - 5000),
              17.0);
  EXPECT_EQ(TimeService::getTimestamp(world), time->GetTimestamp());
  EXPECT_EQ(time->GetDateTimestamp(), Utils::ToEpochDateTime(time->GetTimestamp()));
  EXPECT_EQ(web.Sent().back().Url, "https://time.test/api/datetime");
}

TEST_F(TimeServiceTest, ADaylightSavingChangeOfTheDeviceDoesNotMoveTheClock) {
  engine.wallClock->SetLocalZone(engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  engine.wallClock->SetUtcNow(At(2025, 10, 26, 0, 59, 0));  // a minute before 03:00 CEST turns 02:00 CET
  auto time = Make(std::make_shared<LocalTimeServiceBehaviour>());
  ASSERT_TRUE(Finish(time->Initialize()));
  const std::int64_t before = time->GetTimestamp();
  EXPECT_EQ(before, WallMillis());
  // Runs from 00:59 to 01:01 UTC in 480 frames, across the change at 01:00 UTC. Local time goes
  // from 02:59 to 02:01, so a clock kept in local time would lose 3480 s instead of gaining 120 s;
  // the 1 s tolerance cannot hide that.
  engine.driver.RunFor(120.0f, 0.25f);
  EXPECT_NEAR(static_cast<double>(time->GetTimestamp() - before), 120000.0, 1000.0);
}

TEST_F(TimeServiceTest, FramesAddTheirTruncatedMillisecondsUntilARereadAfterMoreThanOneSecond) {
  auto time = Make(std::make_shared<LocalTimeServiceBehaviour>());
  ASSERT_TRUE(Finish(time->Initialize()));
  const std::int64_t start = time->GetTimestamp();
  // 59 frames make 0.9853 s, still short of the one second that brings a re-read. Each adds 16 of
  // its 16.7 ms, so by the last one the service has counted 944 ms.
  for (int frame = 1; frame <= 59; ++frame) {
    engine.driver.Step(0.0167f);
    ASSERT_EQ(time->GetTimestamp(), start + 16 * frame) << "frame " << frame;
  }
  engine.driver.Step(0.0167f);  // 1.002 s since the last re-read
  // Sixty truncated steps would give 960 ms; the re-read returns to the device clock and recovers
  // the roughly 42 ms lost.
  EXPECT_EQ(time->GetTimestamp(), WallMillis());
}

TEST_F(TimeServiceTest, AFailedSyncLeavesTheDeviceClockRunningAndALaterSuccessStepsOncePerFrame) {
  auto time = Make(std::make_shared<SharedTimeServiceBehaviour>());
  // The first body arrives with status 200 but has three fraction digits instead of seven; the
  // empty entry stands for a failed connection, not an empty answer.
  for (const char* bad : {"2025-06-15T09:30:00.000Z", ""}) {
    const async::Task<bool> synced = time->Initialize();
    Frames(1);
    if (*bad != '\0') {
      web.Respond(200, bad);
    } else {
      web.Respond(engine::WebResponse{0, {}, "Cannot connect to destination host", false});
    }
    EXPECT_FALSE(Finish(synced)) << bad;
    EXPECT_EQ(time->State(), ServiceState::Failed);
    EXPECT_NEAR(static_cast<double>(time->GetTimestamp()), static_cast<double>(WallMillis()), 17.0);
  }
  const std::int64_t device = time->GetTimestamp();
  // A step attached anew by both failed attempts would add 32 ms here instead of 16.
  engine.driver.Step(0.0167f);
  EXPECT_EQ(TimeService::getTimestamp(world), device + 16);
  ASSERT_TRUE(Sync(*time, engine::FormatRoundTrip(engine.wallClock->UtcNow()), 1));
  const std::int64_t synced = time->GetTimestamp();
  engine.driver.Step(0.0167f);
  EXPECT_EQ(time->GetTimestamp(), synced + 16) << "the step is attached once";
}

TEST_F(TimeServiceTest, WithoutAnyEndpointTheSyncAsksNothingAndTheDeviceClockRuns) {
  // Make is not used because it fills in SyncServer; here the settings keep their defaults.
  Add(std::make_shared<InternetService>(), {std::make_shared<InternetSettings>()});
  auto time = Add(std::make_shared<TimeService>(std::make_shared<StandardTimeServiceBehaviour>()));
  Load();
  EXPECT_FALSE(Finish(time->Initialize()));
  EXPECT_EQ(time->State(), ServiceState::Failed);
  EXPECT_TRUE(web.Sent().empty());
  EXPECT_EQ(time->GetTimestamp(), WallMillis());
}

TEST(TimeServiceSettingsTest, WithoutABehaviourTheSettingsDoNotSuffice) {
  TimeService service;
  std::vector<std::exception_ptr> problems;
  EXPECT_FALSE(service.IsEnoughSettings(nullptr, &problems));
  // Stops the test on a wrong count, since the next line reads problems[0].
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(ErrorText(problems[0]), "Missing behaviour : ITimeServiceBehaviour");
}

}  // namespace
}  // namespace cairn
