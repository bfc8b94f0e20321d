// A good rating's way to a review: the phone's review sheet on Android phones other than Huawei's
// (requested as the pop-up is prepared, launched after the rating), the store page of the app
// everywhere else and whenever the sheet's request or launch fails. The platform's review is the
// scripted fake, which shows a sheet only for a review it prepared.

#include "client/play/review_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_in_app_review.h"
#include "services/firebase/service_sdks.h"
#include "services/play/application_review.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using engine::RuntimePlatform;
using sdk::ReviewError;

// The package name at its end is the one the table test and the services fixture put in
// Info.Identifier, so a change to either needs the other.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.cairn.survival";

// One row of the table below: the device, the answers scripted for the sheet's two calls, and then
// the exact outcome the row demands.
struct Case {
  const char* name;
  RuntimePlatform platform;
  const char* model;
  bool bound;                        // the phone has the review library
  std::optional<ReviewError> request;  // none: never asked
  std::optional<ReviewError> launch;   // none: never asked
  // What the player meets.
  int requests, launches, sheets;
  // True where there is no request to wait for, so the prepared callback runs inside Prepare()
  // itself; false where it has to wait for the request's answer.
  bool preparedAtOnce;
  // The whole list is compared, so a store page opened twice, or beside a sheet, fails the row
  // too.
  std::vector<std::string> opened;
  std::vector<std::string> errors;
};

// Takes each row through the same two steps, Prepare() and then Review(), with enough frames after
// each for a scripted answer to arrive.
TEST(ReviewHandler, EveryDeviceAndAnswerEndsInTheSheetOrTheStorePage) {
  const std::vector<Case> cases = {
      {"an Android phone", RuntimePlatform::Android, "Pixel 7", true, ReviewError::None, ReviewError::None, 1, 1, 1,
       false, {}, {}},
      {"a failed request still shows the pop-up, then the store page", RuntimePlatform::Android, "Pixel 7", true,
       ReviewError::Internal, std::nullopt, 1, 0, 0, false, {kStorePage},
       {"[ReviewHandler] RequestReviewFlow error: Internal"}},
      {"a failed launch falls back to the store page", RuntimePlatform::Android, "Pixel 7", true, ReviewError::None,
       ReviewError::PlayStoreNotFound, 1, 1, 0, false, {kStorePage},
       {"[ReviewHandler] LaunchReviewFlow error: PlayStoreNotFound, falling back to GoToStore"}},
      {"a Huawei phone, in any letter case", RuntimePlatform::Android, "hUaWeI P30", true, std::nullopt, std::nullopt,
       0, 0, 0, true, {kStorePage}, {}},
      {"the desktop", RuntimePlatform::LinuxPlayer, "Pixel 7", true, std::nullopt, std::nullopt, 0, 0, 0, true,
       {kStorePage}, {}},
      {"an Android phone without the review library", RuntimePlatform::Android, "Pixel 7", false, std::nullopt,
       std::nullopt, 0, 0, 0, true, {kStorePage}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own engine, so opened addresses, logged errors and call counts start empty
    // and no row sees the last one's.
    engine::test::EngineHarness engine([&](engine::ApplicationSettings& s) {
      s.Info.Platform = c.platform;
      s.Info.Identifier = "com.cairn.survival";
      s.Device.Model = c.model;
    });
    engine::MainLoopAnswers answers{engine.mainLoop};
    auto review = std::make_shared<sdk::FakeInAppReview>(answers, test::FailTheTest());
    // Two frames of latency leave a gap between the call and its answer, which the check straight
    // after Prepare() looks into; the four frames stepped later outlast it.
    if (c.request) review->ScriptRequest({*c.request, sdk::Latency::Frames(2)});
    if (c.launch) review->ScriptLaunch({*c.launch, sdk::Latency::Frames(2)});
    // An unbound fake is still held by the test, so its call counts can be read and must be 0.
    if (c.bound) ServiceSdks::Of(engine.world).InAppReview = review;

    int prepared = 0;
    client::ReviewHandler handler(engine.world, [&] { ++prepared; });
    handler.Prepare();
    // Read before any frame is stepped: a row with a request scripted still stands at 0 here, the
    // others are already at 1.
    EXPECT_EQ(prepared, c.preparedAtOnce ? 1 : 0);
    engine.driver.StepFrames(4);
    EXPECT_EQ(prepared, 1) << "the pop-up is shown whatever the request gave";
    // Even a failed request opens nothing yet. The store page has to wait for Review(), since the
    // player has not rated at this point.
    EXPECT_TRUE(engine.host->OpenedUrls.empty());

    // After a failed request there is no review to launch, so this goes straight to the store
    // page: 0 launches, 1 address. After a failed launch it is 1 launch, 0 sheets and 1 address.
    handler.Review();
    engine.driver.StepFrames(4);
    EXPECT_EQ(static_cast<int>(review->CallCount("RequestReviewFlow")), c.requests);
    EXPECT_EQ(static_cast<int>(review->CallCount("LaunchReviewFlow")), c.launches);
    EXPECT_EQ(review->Shown(), c.sheets);
    EXPECT_EQ(engine.host->OpenedUrls, c.opened);
    EXPECT_FALSE(handler.HasPreparedReview()) << "a launch uses the review up";
    // Only a failed request or launch is an error. A device that has no sheet to offer reaches the
    // store page without logging one.
    EXPECT_EQ(engine.TakeErrors(), c.errors);
  }
}

// Follows one handler through two preparations and then destroys it during a third, while the
// answer is still on its way.
TEST(ReviewHandler, EachPreparationDropsTheLastReviewAndAnAnswerAfterTheHandlerChangesNothing) {
  engine::test::EngineHarness engine([](engine::ApplicationSettings& s) { s.Info.Platform = RuntimePlatform::Android; });
  engine::MainLoopAnswers answers{engine.mainLoop};
  auto review = std::make_shared<sdk::FakeInAppReview>(answers, test::FailTheTest());
  review->ScriptRequest({ReviewError::None, sdk::Latency::Frames(1)});
  review->ScriptLaunch({ReviewError::None, sdk::Latency::Frames(1)});
  ServiceSdks::Of(engine.world).InAppReview = review;

  int prepared = 0;
  // Held by pointer so that the test can end the handler's life at a chosen moment.
  auto handler = std::make_unique<client::ReviewHandler>(engine.world, [&] { ++prepared; });
  handler->Prepare();
  engine.driver.StepFrames(3);
  ASSERT_TRUE(handler->HasPreparedReview());
  handler->Prepare();
  // No frame has passed since the second Prepare(), so the old review is dropped by the call
  // itself and not by the new answer.
  EXPECT_FALSE(handler->HasPreparedReview()) << "the new preparation drops the old review";
  engine.driver.StepFrames(3);
  EXPECT_TRUE(handler->HasPreparedReview());
  EXPECT_EQ(prepared, 2);

  handler->Prepare();
  // The answer is due a frame after the request, so the handler goes while it is pending. Were it
  // still delivered, prepared would reach 3.
  handler.reset();
  engine.driver.StepFrames(3);
  EXPECT_EQ(prepared, 2) << "the answer came after the handler";
  EXPECT_EQ(review->Shown(), 0);
}

TEST(FakeInAppReview, ShowsASheetOnlyForAReviewItPreparedAndOnlyOnce) {
  // Answers come inside the call, so this test needs no engine and can read each result on the
  // next line.
  sdk::ImmediateAnswers answers;
  sdk::FakeInAppReview review(answers, test::FailTheTest());
  review.ScriptRequest({ReviewError::None});
  review.ScriptLaunch({ReviewError::None});
  std::optional<sdk::PreparedReview> prepared;
  review.RequestReviewFlow([&](std::optional<sdk::PreparedReview> r, ReviewError) { prepared = r; });
  ASSERT_TRUE(prepared.has_value());
  std::vector<ReviewError> launched;
  const auto launch = [&](sdk::PreparedReview r) { review.LaunchReviewFlow(r, [&](ReviewError e) { launched.push_back(e); }); };
  // An id the fake never gave out is refused although the script says None. It goes first to show
  // that a refused launch does not use up the real review launched next.
  launch(sdk::PreparedReview{prepared->Id + 100});
  launch(*prepared);
  launch(*prepared);
  EXPECT_EQ(launched, (std::vector<ReviewError>{ReviewError::Internal, ReviewError::None, ReviewError::Internal}));
  EXPECT_EQ(review.Shown(), 1);
}


// The review through the services: ready only when the application review says it can (a store
// link for the running platform), a frame after it is asked; a review that is not ready is said.
class ServicesReviewHandlerTest : public test::ServicesTest {
 protected:
  // TEST_F builds its fixture without arguments, so the platform needs a default; Android matches
  // the links the tests pass to Start.
  explicit ServicesReviewHandlerTest(RuntimePlatform platform = RuntimePlatform::Android)
      : ServicesTest([platform](engine::ApplicationSettings& s) {
          s.Info.Platform = platform;
          s.Info.Identifier = "com.cairn.survival";
        }) {}
  // Has to run before a handler is made, as the application review is added, loaded and
  // initialized here. A failed ASSERT leaves only this helper, not the test that called it.
  void Start(std::vector<ApplicationReviewSettings::ReviewLink> links) {
    auto settings = std::make_shared<ApplicationReviewSettings>();
    settings->links = std::move(links);
    const auto review = Add(std::make_shared<ApplicationReview>(), {settings});
    Load();
    ASSERT_TRUE(Finish(review->Initialize()));
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : engine.log->Lines())
      if (line.Text == text) return true;
    return false;
  }
};

TEST_F(ServicesReviewHandlerTest, AStoreLinkIsReadyAFrameLaterAndItsReviewOpensTheLink) {
  Start({{RuntimePlatform::Android, "com.cairn.survival", kStorePage}});
  int prepared = 0;
  client::ServicesReviewHandler handler(world, [&] { ++prepared; }, manager.get());
  handler.Prepare();
  EXPECT_EQ(prepared, 0) << "not within the frame it was asked";
  Frames(3);
  EXPECT_EQ(prepared, 1);
  handler.Review();
  // The link is opened over the following frames, so the address is read only after stepping them.
  Frames(3);
  EXPECT_EQ(engine.host->OpenedUrls, std::vector<std::string>{kStorePage});
  EXPECT_TRUE(Logged("[ServicesReviewHandler] Review finished, status:False")) << "a store page tells of no review";
}

TEST_F(ServicesReviewHandlerTest, WithoutALinkNothingIsPreparedAndTheReviewIsNotReady) {
  Start({});
  int prepared = 0;
  client::ServicesReviewHandler handler(world, [&] { ++prepared; }, manager.get());
  handler.Prepare();
  Frames(3);
  // Unlike ReviewHandler, which calls back in each row of its table, this handler stays silent
  // when no review can be had, so a caller cannot count on the callback.
  EXPECT_EQ(prepared, 0);
  handler.Review();
  Frames(3);
  EXPECT_TRUE(engine.host->OpenedUrls.empty());
  EXPECT_TRUE(Logged("[ServicesReviewHandler] Review error: Review is not ready!"));
}

TEST_F(ServicesReviewHandlerTest, AHandlerGoneBeforeItsFrameNeitherPreparesNorReviews) {
  Start({{RuntimePlatform::Android, "com.cairn.survival", kStorePage}});
  int prepared = 0;
  auto handler = std::make_unique<client::ServicesReviewHandler>(world, [&] { ++prepared; }, manager.get());
  handler->Prepare();
  handler->Review();
  // Both calls are still waiting for their frame here. If either went on without the handler,
  // prepared would be 1 or the link would be opened.
  handler.reset();
  Frames(3);
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(engine.host->OpenedUrls.empty());
}

}  // namespace
}  // namespace cairn
