// The internet probe: its attempts, what counts as an answer, the wait for Retry after a failure
// and the re-probe that gives it, a failed request of another service, and the game's own list
// of services on the addresses given, or on none.

#include "services/checks/internet_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "services/checks/check_version_service.h"
#include "services/play/time_service.h"
#include "services/services_types.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using engine::WebResponse;

// Both helpers build what the web fake hands back. This one has status code 0, no body and an
// error text. Answer() fills in a body and leaves the error text empty whatever the code, so its
// 200 and its 404 differ in the code alone.
WebResponse Unreachable() { return WebResponse{0, {}, "Cannot connect to destination host", false}; }
WebResponse Answer(int code) { return WebResponse{code, "2025-06-15T09:30:00.0000000Z", {}, false}; }

std::shared_ptr<InternetSettings> Settings(std::string server, int attempts) {
  auto settings = std::make_shared<InternetSettings>();
  settings->SyncServer = std::move(server);
  settings->SyncAttempts = attempts;
  return settings;
}

class InternetServiceTest : public test::ServicesTest {
 protected:
  // Answers each request the probe sends with the next response, frame by frame.
  bool Probe(InternetService& internet, const std::vector<WebResponse>& responses) {
    // The task is started and not yet waited for: it cannot end before the loop below has answered
    // its requests.
    const async::Task<bool> probe = internet.Initialize();
    for (const WebResponse& response : responses) {
      // The second condition ends the wait when the probe finishes early. In the case "the second
      // answers" the probe is done after two responses, no request is pending, and the break
      // leaves the third response unused.
      engine.driver.RunUntil([&] { return web.PendingCount() > 0 || probe.IsCompleted(); }, 10);
      if (web.PendingCount() == 0) break;
      web.Respond(response);
    }
    return Finish(probe);
  }
};

TEST_F(InternetServiceTest, AProbeTriesUpToItsAttemptsAndOnlyAnAnswerWithoutErrorCounts) {
  struct Case {
    const char* name;
    std::vector<WebResponse> responses;
    bool online;
    std::size_t requests;
  };
  const std::vector<Case> cases = {
      {"all unreachable", {Unreachable(), Unreachable(), Unreachable()}, false, 3},
      {"the second answers", {Unreachable(), Answer(200), Answer(200)}, true, 2},
      {"an error status", {Answer(404), Answer(500), Answer(404)}, false, 3},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the entry of the case before is dropped; otherwise its
    // service would still be in the list that Load() works from.
    test::ServicesTest::entries.clear();
    auto internet = Add(std::make_shared<InternetService>(), {Settings("https://time.test/api/datetime", 3)});
    Load();
    // The web fake outlives each case and keeps what was sent, so the requests are counted from
    // here. When the second case starts, Sent() still holds the three of the first.
    const std::size_t before = web.Sent().size();
    EXPECT_EQ(Probe(*internet, c.responses), c.online) << c.name;
    EXPECT_EQ(internet->State(), c.online ? ServiceState::Success : ServiceState::Failed) << c.name;
    EXPECT_EQ(web.Sent().size() - before, c.requests) << c.name;
    EXPECT_EQ(web.Sent().back().Url, "https://time.test/api/datetime") << c.name;
  }
}

TEST_F(InternetServiceTest, WithoutSettingsItAsksItsOwnAddressFifteenTimes) {
  auto internet = Add(std::make_shared<InternetService>());
  // With no settings entry, the address put on the service itself before Load() is the one asked.
  internet->SyncServer = "https://time.test/api/datetime";
  Load();
  // Twenty responses are on hand for fifteen requests, so it is the service that stops and not the
  // test that runs out of answers.
  EXPECT_FALSE(Probe(*internet, std::vector<WebResponse>(20, Unreachable())));
  EXPECT_EQ(web.Sent().size(), 15u);
  EXPECT_EQ(web.Sent().front().Url, "https://time.test/api/datetime");
}

// The game's own services, as a person set their addresses: the probe asks its address as often
// as it is told, and the clock the time endpoint, each standing in for the other.
TEST_F(InternetServiceTest, TheBundledServicesAskTheAddressesGiven) {
  struct Case {
    const char* name;
    ServiceAddresses addresses;
    std::string probe;
    std::string time;
  };
  // The addresses are given as time endpoint, probe address and number of attempts, in that order.
  // The attempts differ from case to case (2, 3, 1), so a fixed count in the probe could not pass
  // all three.
  const Case cases[] = {
      {"the time server alone", {"https://time.test/api/datetime", "", 2}, "https://time.test/api/datetime",
       "https://time.test/api/datetime"},
      {"the probe server alone", {"", "https://probe.test/", 3}, "https://probe.test/", "https://probe.test/"},
      {"both", {"https://time.test/api/datetime", "https://probe.test/", 1}, "https://probe.test/",
       "https://time.test/api/datetime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entries = BundledServiceSettings(c.addresses, world.LogPtr())->ServiceSettingsList();
    Load();
    const std::size_t before = web.Sent().size();
    // Five responses exceed the largest number of attempts, 3, so Probe() ends by its break in
    // every case.
    EXPECT_FALSE(Probe(*manager->GetService<InternetService>(), std::vector<WebResponse>(5, Unreachable())));
    ASSERT_EQ(web.Sent().size() - before, static_cast<std::size_t>(c.addresses.ProbeAttempts));
    for (std::size_t i = before; i < web.Sent().size(); ++i) EXPECT_EQ(web.Sent()[i].Url, c.probe);
    const async::Task<bool> sync = manager->GetService<TimeService>()->Initialize();
    ASSERT_TRUE(engine.driver.RunUntil([&] { return web.PendingCount() > 0; }, 10));
    EXPECT_EQ(web.Sent().back().Url, c.time);
    // The clock's request has to be answered before the case ends. Left pending on the shared web
    // fake, it would take the first response meant for the next case's probe.
    web.Respond(Unreachable());
    EXPECT_FALSE(Finish(sync));
  }
}

// Nothing set: the probe fails at once without a request and does not probe again by itself, so
// the services that need the internet wait as after any failed probe. A Retry fails alike.
TEST_F(InternetServiceTest, WithoutAnAddressNothingIsAskedAndTheProbeFailsAtOnce) {
  entries = BundledServiceSettings(ServiceAddresses{}, world.LogPtr())->ServiceSettingsList();
  Load();
  const auto internet = manager->GetService<InternetService>();
  // The pass is held and not finished: it stops at the failed probe, which is why the clock behind
  // it is still in state Null after the long run below.
  const async::Task<void> all = manager->InitializeServices();
  Frames(1);
  EXPECT_EQ(internet->State(), ServiceState::Failed) << "in the first frame";
  // 300 seconds in steps of 0.25 make 1200 frames, far more than the pauses of 1 and 2 seconds
  // after which a probe with an address asks again.
  engine.driver.RunFor(300.0f, 0.25f);
  EXPECT_EQ(manager->GetService<TimeService>()->State(), ServiceState::Null);
  internet->Retry();
  Frames(2);
  EXPECT_EQ(internet->State(), ServiceState::Failed);
  EXPECT_TRUE(web.Sent().empty());
  // Each probe without an address logs one such line, so the count also shows that no probe
  // started by itself during the 300 seconds; that would have added a third.
  std::size_t offline = 0;
  for (const auto& line : engine.log->Lines()) {
    EXPECT_EQ(line.Text.find("No answer from"), std::string::npos) << line.Text;
    if (line.Text.find("No probe address is set: the game plays offline") != std::string::npos) ++offline;
  }
  EXPECT_EQ(offline, 2u) << "once at the start, once for the Retry";
}

TEST_F(InternetServiceTest, AfterAFailureItProbesAgainOnlyAfterAGrowingPauseAndTheLaterServicesThenComeUp) {
  auto internet = Add(std::make_shared<InternetService>(), {Settings("https://time.test/api/datetime", 1)});
  auto version = Add(std::make_shared<CheckVersionService>());  // no address: succeeds at once
  Load();
  const async::Task<void> all = manager->InitializeServices();
  // One frame brings the first request out. With a single attempt in the settings, the one
  // unreachable response is enough to fail the probe.
  engine.driver.StepFrames(1);
  web.Respond(Unreachable());
  engine.driver.StepFrames(30);
  EXPECT_EQ(internet->State(), ServiceState::Failed);
  EXPECT_EQ(web.PendingCount(), 0u) << "nothing is asked before the pause";
  engine.driver.RunFor(1.0f);
  ASSERT_EQ(web.PendingCount(), 1u) << "the re-probe after 1 s";
  web.Respond(Unreachable());
  // The second pause is bracketed: nothing is pending 1.5 s after the second failure, and the
  // request is there after 1.5 + 0.6 = 2.1 s.
  engine.driver.RunFor(1.5f);
  EXPECT_EQ(web.PendingCount(), 0u) << "the second pause is 2 s";
  engine.driver.RunFor(0.6f);
  ASSERT_EQ(web.PendingCount(), 1u);
  web.Respond(Answer(200));
  Finish(all);
  EXPECT_EQ(internet->State(), ServiceState::Success);
  EXPECT_EQ(version->State(), ServiceState::Success);
  EXPECT_EQ(web.Sent().size(), 3u);
}

TEST_F(InternetServiceTest, AFailedRequestOfAnotherServiceMarksTheProbeFailed) {
  auto internet = Add(std::make_shared<InternetService>(), {Settings("https://time.test/api/datetime", 1)});
  Load();
  // The probe has to succeed first, so that the Failed state at the end can only come from the
  // other request.
  ASSERT_TRUE(Probe(*internet, {Answer(200)}));
  // The request goes out through the probe's own service, which is how it learns of the 503 and
  // changes its state without probing again.
  const auto sent = internet->Request(internet->MakeGet("https://version.test/min"));
  Frames(1);
  web.Respond(Answer(503));
  const RequestAnswer answer = Finish(sent);
  EXPECT_FALSE(answer.IsSuccess);
  EXPECT_EQ(answer.Request->ResponseCode(), 503);
  EXPECT_EQ(internet->State(), ServiceState::Failed);
}

}  // namespace
}  // namespace cairn
