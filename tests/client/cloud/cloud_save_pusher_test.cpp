// The save pusher: a 5 s poll, a 30 s debounce, a hash that skips unchanged content, pushes on
// pause and destroy, one at a time, never before the start-up read the slot. Time is the world's
// game time, run in frames.

#include <gtest/gtest.h>

#include <string>

#include "client/cloud/cloud_save_pusher.h"
#include "tests/client/cloud/cloud_test_support.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;

using CloudPushersTest = cloudtest::CloudWatchersTest;

// Writes a local save file and checks when its bytes reach the cloud slot and when an attempt is
// turned away with a log line. Attempts start from the poll after its debounce, from a pause
// event, or from TryPushNow, whose task a test can await. Reconciled has to come before any push
// that should go through.
TEST_F(CloudPushersTest, NothingIsPushedBeforeTheStartUpReadTheSlot) {
  WriteSave("[local]");
  PutSlot("game_save", "[the player's other device]");
  CloudSavePusher pusher(world, savePath, events, device.store);
  events->PushEvent(GameCorePauseEvent{true});
  Await(pusher.TryPushNow("destroy"));
  EXPECT_EQ(SlotText("game_save"), "[the player's other device]");
  EXPECT_EQ(Logged("[CloudSavePusher] TryPush (pause) skipped: the cloud save was not read at start.").size(), 1u);
  EXPECT_EQ(Commits(), 0u);

  Reconciled();
  events->PushEvent(GameCorePauseEvent{true});
  RunUntil([&] { return SlotText("game_save") == "[local]"; }, 10);
  EXPECT_EQ(Logged("[CloudSavePusher] Pushing (pause) 7 bytes to cloud...").size(), 1u);
  EXPECT_EQ(Logged("[CloudSavePusher] Pushed 7 bytes to cloud.").size(), 1u);
  EXPECT_EQ(Logged("[CloudSavePusher] OnGameCorePause IsPause=True").size(), 2u);
}

TEST_F(CloudPushersTest, TheSaveIsPushedOnceItSettlesAndOnlyWhenItsContentChanged) {
  Reconciled();
  WriteSave("[first]");
  CloudSavePusher pusher(world, savePath, events, device.store);
  // 20 s is shorter than the debounce, so the commit count alone proves little; the single
  // debounce line counted below shows that "[first]" started no wait.
  RunFor(20.0f, 0.25f);
  EXPECT_EQ(Commits(), 0u) << "a save there at the start counts as seen";

  WriteSave("[second]");
  // "[second]" is written at 20 s, seen by a poll within 5 s and due by about 55 s. The writes at
  // 30 s fall inside that wait, and the run ends at 60 s: one push, with the file as it is when
  // the wait ends.
  RunFor(10.0f, 0.25f);
  WriteSave("[third]");
  WriteSave("[fourth]");
  RunFor(30.0f, 0.25f);
  EXPECT_EQ(Commits(), 1u);
  EXPECT_EQ(SlotText("game_save"), "[fourth]");
  EXPECT_EQ(Logged("Debouncing push by 30s.").size(), 1u);

  WriteSave("[fourth]");  // the same bytes again
  // 40 s covers a poll and the whole debounce (5 + 30), so the rewrite is noticed and waited for,
  // and only then stopped by its hash.
  RunFor(40.0f, 0.25f);
  EXPECT_EQ(Commits(), 1u);
  EXPECT_EQ(Logged("[CloudSavePusher] TryPush (debounce) skipped: content unchanged since last push.").size(), 1u);
  RunFor(40.0f, 0.25f);
  EXPECT_EQ(Logged("Debouncing push by 30s.").size(), 2u) << "the unchanged write is seen once";

  events->PushEvent(GameCorePauseEvent{false});
  Step();
  EXPECT_EQ(Commits(), 1u) << "a resume only logs";
}

TEST_F(CloudPushersTest, ATriggerDuringAnUploadIsDroppedAndAFailedWriteIsTriedAgain) {
  Reconciled();
  CloudSavePusher pusher(world, savePath, events, device.store);
  Await(pusher.TryPushNow("pause"));
  EXPECT_EQ(Logged("[CloudSavePusher] TryPush (pause) skipped: local save missing.").size(), 1u);

  WriteSave("[save]");
  // Fails a single commit. The same bytes must go up on the next try, so a failed write may not
  // count as the last push.
  device.platform->ScriptOnce(GamesCall::CommitUpdate, FakeAnswer::Failure());
  Await(pusher.TryPushNow("pause"));
  EXPECT_EQ(Logged("[CloudSavePusher] WriteAsync returned false (pause).").size(), 1u);

  device.platform->ScriptOnce(GamesCall::CommitUpdate, FakeAnswer::Success(sdk::Latency::Frames(5)));
  // Kept without awaiting: the five frames of latency hold this upload open while the next call
  // arrives.
  const async::Task<void> first = pusher.TryPushNow("pause");
  Await(pusher.TryPushNow("destroy"));
  EXPECT_EQ(Logged("[CloudSavePusher] TryPush (destroy) skipped: disposed=False pushInFlight=True").size(), 1u);
  Await(first);
  EXPECT_EQ(SlotText("game_save"), "[save]");

  pusher.Dispose();
  // A second Dispose must change nothing.
  pusher.Dispose();
  Await(pusher.TryPushNow("pause"));
  EXPECT_EQ(Logged("skipped: disposed=True pushInFlight=False").size(), 1u);
}

}  // namespace
}  // namespace cairn
