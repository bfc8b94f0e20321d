// The advert helpers the controllers bring: preload requests made from a list of units, and the
// cancel wrapper's step when the wrapped source finishes before the step runs or when the token
// is cancelled on another thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/async/main_loop.h"
#include "services/advertisements/advertisement_common.h"
#include "services/advertisements/controllers/ads_preloader.h"
#include "tests/services/advertisements/controllers/ads_controllers_fixture.h"

namespace cairn::test {
namespace {

using ads::AdsPreloadRequest;
using ads::AdvertisementsHelper;

// Checks the helpers around the controllers: building preload requests from a list of units,
// wrapping a task source so that a token can cancel it, and the marks used in log lines. The
// wrapper does its cancelling in a step posted to the main loop, so those tests cancel first, look
// at what has not happened yet, and then run the loop. The log marks need no loop and are tested
// on worlds of their own.
class AdsHelperControllersTest : public AdsControllersTest {};

TEST_F(AdsHelperControllersTest, PreloadRequestsFollowTheListAndDropRepeats) {
  const AdUnit a = MakeAdUnit("a");
  const AdUnit b = MakeAdUnit("b");
  const AdUnit c = MakeAdUnit("c");
  int made = 0;
  // The running number goes into the request's maximum time, so that value tells which call made
  // it: 1 for a, 2 for b.
  const auto create = [&](const AdUnit& u) { return AdsPreloadRequest<AdUnit>(u, static_cast<float>(++made), 30); };
  const auto requests =
      AdvertisementsHelper::CreatePreloadRequest<AdUnit>({a, b, a, c}, [&](const AdUnit& u) { return u != c; }, create);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].request, a);
  EXPECT_EQ(requests[0].maxRequestTime, 1);
  EXPECT_EQ(requests[1].request, b);
  EXPECT_EQ(made, 2) << "a repeat is dropped before it is made";
  EXPECT_TRUE(AdvertisementsHelper::CreatePreloadRequest<AdUnit>({a, b}, [](const AdUnit&) { return false; }, create).empty());
}

// Both halves are about order. First the source finishes between the cancel and its posted step:
// the step still calls cancel once, but the value 5 stands. Then the token is cancelled before
// wrapping: the request is made at once all the same, and the task ends cancelled when the loop
// runs.
TEST_F(AdsHelperControllersTest, TheCancelStepRunsAlsoWhenTheSourceFinishedMeanwhile) {
  async::TaskCompletionSource<int> source;
  async::CancellationTokenSource stop;
  int cancels = 0;
  const auto wrapped = AdvertisementsHelper::WrapCancel<int>(source, stop.Token(), [&] { ++cancels; }, {});
  stop.Cancel();
  source.SetResult(5);  // before the posted step runs
  EXPECT_EQ(Finish(wrapped), 5) << "a finished source keeps its value";
  // The wrapped task may complete before the posted step has run, so the loop is emptied before
  // the calls are counted.
  RunTimersUntil([] { return false; });
  EXPECT_EQ(cancels, 1);

  async::CancellationTokenSource early;
  early.Cancel();
  async::TaskCompletionSource<int> late;
  int requests = 0;
  const auto canceled = AdvertisementsHelper::WrapCancel<int>(late, early.Token(), {}, [&] { ++requests; });
  EXPECT_EQ(requests, 1) << "the request still runs";
  ASSERT_TRUE(RunTimersUntil([&] { return canceled.IsCompleted(); }));
  EXPECT_TRUE(canceled.IsCanceled());
}

// The token may be cancelled on any thread; cancel and the source's cancellation still run on
// the main thread, in that order.
TEST_F(AdsHelperControllersTest, ACancelFromAnotherThreadIsPostedToTheMainThread) {
  async::TaskCompletionSource<int> source;
  async::CancellationTokenSource stop;
  int cancels = 0;
  bool onMain = false;
  bool sourceOpen = false;
  const auto wrapped = AdvertisementsHelper::WrapCancel<int>(source, stop.Token(), [&] {
    ++cancels;
    onMain = mainLoop.IsCurrent();
    // Read inside the callback, since the order of the two can no longer be told once the task has
    // ended.
    sourceOpen = !source.GetTask().IsCompleted();
  }, {});
  // The join ends the other thread before anything is checked, and the loop has not turned since,
  // so a count of zero means that the step is waiting in the queue.
  std::thread([&] { stop.Cancel(); }).join();
  EXPECT_EQ(cancels, 0) << "the other thread only posts";
  ASSERT_TRUE(RunTimersUntil([&] { return wrapped.IsCompleted(); }));
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(sourceOpen) << "cancel runs before the source is cancelled";
  EXPECT_TRUE(wrapped.IsCanceled());
}

// The mark depends on the world passed in: both harnesses are alive at once and differ only in the
// platform set for the second.
TEST(AdsLogHelperTest, TheMarksAreColouredOnlyInsideTheEditor) {
  engine::test::EngineHarness player;
  EXPECT_EQ(ads::AdsLogHelper::SResponse(player.world), "[V]");
  EXPECT_EQ(ads::AdsLogHelper::EResponse(player.world), "[X]");
  engine::test::EngineHarness editor([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::LinuxEditor; });
  EXPECT_EQ(ads::AdsLogHelper::SResponse(editor.world), "<color=green>[V]</color>");
  EXPECT_EQ(ads::AdsLogHelper::EResponse(editor.world), "<color=red>[X]</color>");
}

}  // namespace
}  // namespace cairn::test
