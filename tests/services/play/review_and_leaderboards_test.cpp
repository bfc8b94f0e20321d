// The review prompt's choice of store link, the leaderboards front, the engine services' one
// start and the reserved error codes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_engine_services.h"
#include "services/firebase/service_sdks.h"
#include "services/play/application_review.h"
#include "services/play/leaderboards_service.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using engine::RuntimePlatform;
using Link = ApplicationReviewSettings::ReviewLink;

// Platform and identifier are set through the settings hook of the base fixture, because the
// choice of review link depends on both.
class AndroidServicesTest : public test::ServicesTest {
 protected:
  AndroidServicesTest()
      : ServicesTest([](engine::ApplicationSettings& s) {
          s.Info.Platform = RuntimePlatform::Android;
          s.Info.Identifier = "com.cairn.game";
        }) {}

  // Builds a new service with its own settings on each call. Load() has to follow Add(), since a
  // review whose settings were not injected throws on use.
  std::shared_ptr<ApplicationReview> Review(std::vector<Link> links) {
    auto settings = std::make_shared<ApplicationReviewSettings>();
    settings->links = std::move(links);
    auto review = Add(std::make_shared<ApplicationReview>(), {settings});
    Load();
    return review;
  }
};

TEST_F(AndroidServicesTest, ReviewOpensTheLinkOfTheRunningPlatformAndApp) {
  struct Case { const char* what; std::vector<Link> links; std::string opened; };
  // A link is platform, app identifier and address. The platform filters first; a single match
  // wins even under another identifier, as in the first row. Among several the app's own is taken,
  // and if none is the app's, the first in the list.
  const Case cases[] = {
      {"one link", {{RuntimePlatform::IPhonePlayer, "", "ios"}, {RuntimePlatform::Android, "other", "a"}}, "a"},
      {"the app's own of two", {{RuntimePlatform::Android, "other", "a"}, {RuntimePlatform::Android, "com.cairn.game", "b"}}, "b"},
      {"none the app's: the first", {{RuntimePlatform::Android, "x", "a"}, {RuntimePlatform::Android, "y", "b"}}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The services of the previous row must go before the next Load(), and the opened addresses
    // too, because the whole list is compared below.
    entries.clear();
    engine.host->OpenedUrls.clear();
    const auto review = Review(c.links);
    ASSERT_TRUE(Finish(review->Initialize()));
    EXPECT_EQ(review->State(), ServiceState::Success);
    const auto can = Finish(review->CanReview());
    EXPECT_TRUE(can.IsSuccess() && can.Data());
    const Callback<bool> done = Finish(review->Review());
    EXPECT_TRUE(done.IsSuccess());
    EXPECT_FALSE(done.Data());  // a store page says nothing of a review given
    EXPECT_EQ(engine.host->OpenedUrls, std::vector<std::string>{c.opened});
  }
}

TEST_F(AndroidServicesTest, ReviewWithAnEmptyLinkFailsAndOpensNothing) {
  const auto review = Review({{RuntimePlatform::Android, "com.cairn.game", ""}});
  // Review() is called without Initialize() and still answers with a result. The link matches
  // platform and identifier, so only its empty address makes it fail.
  const Callback<bool> done = Finish(review->Review());
  EXPECT_FALSE(done.IsSuccess());
  EXPECT_EQ(done.Error(), "Link for platform Android not found");
  EXPECT_TRUE(engine.host->OpenedUrls.empty());
}

// Without a link for the platform there is no review to offer: it is not reported as shown.
TEST_F(AndroidServicesTest, ReviewWithoutALinkForThePlatformIsNotAvailable) {
  // The identifier matches but the platform does not, which shows that an app match never stands
  // in for the platform.
  const auto review = Review({{RuntimePlatform::IPhonePlayer, "com.cairn.game", "ios"}});
  ASSERT_TRUE(Finish(review->Initialize()));
  const auto can = Finish(review->CanReview());
  // Passes for a failed result as well as for a successful "no"; only an offered review is ruled
  // out.
  EXPECT_FALSE(can.IsSuccess() && can.Data());
  const Callback<bool> done = Finish(review->Review());
  EXPECT_FALSE(done.IsSuccess());
  EXPECT_FALSE(done.Error().empty());
  EXPECT_TRUE(engine.host->OpenedUrls.empty());
  for (const auto& line : engine.log->Lines()) EXPECT_NE(line.Text, "Review popup showed");
}

TEST(ApplicationReviewTest, UseBeforeInjectionNamesIt) {
  ApplicationReview review;
  try {
    review.Api();
    FAIL();
  } catch (const std::logic_error& e) {
    // The text is compared exactly, including the two spaces before "Api".
    EXPECT_STREQ(e.what(), "Not Initialized  Api");
  }
}

TEST_F(AndroidServicesTest, LeaderboardsAreReadyWithoutAProvider) {
  const auto leaderboards = Add(std::make_shared<LeaderboardsService>());
  Load();
  EXPECT_TRUE(Finish(leaderboards->Initialize()));
  EXPECT_EQ(leaderboards->State(), ServiceState::Success);
  EXPECT_FALSE(leaderboards->IsNecessary());
  // Success here means only that start-up is not held back. With no provider there is no board to
  // return, so asking for one throws.
  EXPECT_THROW(leaderboards->Get("best"), std::logic_error);
}

TEST_F(AndroidServicesTest, EngineServicesStartOnceAndMapTheirState) {
  engine::MainLoopAnswers answers(engine.mainLoop);
  struct Case {
    const char* what;
    sdk::EngineServicesState before;
    sdk::FakeEngineServices::Answer answer;
    bool ready;
    ServiceState state;
  };
  // Only an uninitialized core is asked to start. One already starting or already started gets no
  // call and leaves the service Failed, even though the engine services themselves may be running.
  const Case cases[] = {
      {"started", sdk::EngineServicesState::Uninitialized, {true, std::nullopt, sdk::Latency::Frames(3)}, true, ServiceState::Success},
      {"not started", sdk::EngineServicesState::Uninitialized, {false, std::nullopt, sdk::Latency::Seconds(1)}, false, ServiceState::Failed},
      {"already starting", sdk::EngineServicesState::Initializing, {}, false, ServiceState::Failed},
      {"already started", sdk::EngineServicesState::Initialized, {}, false, ServiceState::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries.clear();
    auto core = std::make_shared<sdk::FakeEngineServices>(answers, test::FailTheTest());
    core->SetState(c.before);
    core->Script(c.answer);
    // The core is put in place before the service is added and loaded, so each row's service works
    // with its own fake and its own call count.
    ServiceSdks::Of(world).EngineServices = core;
    const auto service = Add(std::make_shared<EngineServicesService>());
    Load();
    EXPECT_EQ(Finish(service->Initialize()), c.ready);
    EXPECT_EQ(service->State(), c.state);
    EXPECT_EQ(core->CallCount("Initialize"), c.before == sdk::EngineServicesState::Uninitialized ? 1u : 0u);
  }
  // A start that breaks ends the task with its error; without a core the service fails.
  entries.clear();
  auto breaking = std::make_shared<sdk::FakeEngineServices>(answers, test::FailTheTest());
  // The error text outweighs the true beside it: the task ends with an exception, which Finish
  // passes on, instead of returning false as a plain refusal does.
  breaking->Script({true, "no network", sdk::Latency::Frames(1)});
  ServiceSdks::Of(world).EngineServices = breaking;
  const auto service = Add(std::make_shared<EngineServicesService>());
  Load();
  const auto started = service->Initialize();
  EXPECT_THROW(Finish(started), std::runtime_error);
  // Without a core, initialization returns false and does not throw, unlike the broken start
  // above.
  ServiceSdks::Of(world).EngineServices = nullptr;
  entries.clear();
  const auto without = Add(std::make_shared<EngineServicesService>());
  Load();
  EXPECT_FALSE(Finish(without->Initialize()));
}

TEST(ErrorCodesTest, MessagesOfTheThreeCodesOnly) {
  struct Case { int code; const char* message; };
  // The third code has eight digits, not nine like its neighbours. 99999997 has a message while
  // 999999997 counts as unknown and gives an empty text, so evening out the digits would break the
  // lookup.
  const Case cases[] = {{999999999, "Not implemented"}, {999999998, "Has error in initialization flow"},
                        {99999997, "Not authenticated"}, {999999997, ""}, {0, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(ErrorCodes::GetErrorMessage(c.code), c.message) << c.code;
}

}  // namespace
}  // namespace cairn
