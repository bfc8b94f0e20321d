// The internet probe: its attempts, what counts as an answer, the wait for Retry after a failure
// and the re-probe that gives it, and a failed request of another service.

#include "services/checks/internet_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "services/checks/check_version_service.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using engine::WebResponse;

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
    const async::Task<bool> probe = internet.Initialize();
    for (const WebResponse& response : responses) {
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
    test::ServicesTest::entries.clear();
    auto internet = Add(std::make_shared<InternetService>(), {Settings("https://time.test/api/datetime", 3)});
    Load();
    const std::size_t before = web.Sent().size();
    EXPECT_EQ(Probe(*internet, c.responses), c.online) << c.name;
    EXPECT_EQ(internet->State(), c.online ? ServiceState::Success : ServiceState::Failed) << c.name;
    EXPECT_EQ(web.Sent().size() - before, c.requests) << c.name;
    EXPECT_EQ(web.Sent().back().Url, "https://time.test/api/datetime") << c.name;
  }
}

TEST_F(InternetServiceTest, WithoutSettingsItAsksTheTimeEndpointFifteenTimes) {
  auto internet = Add(std::make_shared<InternetService>());
  Load();
  EXPECT_FALSE(Probe(*internet, std::vector<WebResponse>(20, Unreachable())));
  EXPECT_EQ(web.Sent().size(), 15u);
  EXPECT_EQ(web.Sent().front().Url, std::string(kDefaultTimeEndpoint));
}

TEST_F(InternetServiceTest, AfterAFailureItProbesAgainOnlyAfterAGrowingPauseAndTheLaterServicesThenComeUp) {
  auto internet = Add(std::make_shared<InternetService>(), {Settings("https://time.test/api/datetime", 1)});
  auto version = Add(std::make_shared<CheckVersionService>());  // no address: succeeds at once
  Load();
  const async::Task<void> all = manager->InitializeServices();
  engine.driver.StepFrames(1);
  web.Respond(Unreachable());
  engine.driver.StepFrames(30);
  EXPECT_EQ(internet->State(), ServiceState::Failed);
  EXPECT_EQ(web.PendingCount(), 0u) << "nothing is asked before the pause";
  engine.driver.RunFor(1.0f);
  ASSERT_EQ(web.PendingCount(), 1u) << "the re-probe after 1 s";
  web.Respond(Unreachable());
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
  ASSERT_TRUE(Probe(*internet, {Answer(200)}));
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
