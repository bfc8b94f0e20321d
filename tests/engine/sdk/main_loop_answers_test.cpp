// The SDK fakes on a world: answers wait their latency in frames or seconds of the world's
// clock, arrive with the main-thread posts, and a second device (another world) reads the saved
// games the first committed, stamped by the wall clock.

#include "engine/sdk/main_loop_answers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/time/wall_time_text.h"
#include "platform/sdk/fake_games_platform.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn::engine {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;
using sdk::Latency;
using sdk::SavedGameRequestStatus;

// Runs the fake games platform on a stepped test world, so a scripted answer arrives after an
// exact number of frames or seconds and can be checked to the frame. The platform hands its
// answers to the main loop, and the callbacks run while the world is stepped. Saved games live in
// a cloud object that several platforms can share, which is how one test plays two devices.
class MainLoopAnswersTest : public test::EngineTest {
 protected:
  MainLoopAnswers answers{mainLoop};
  std::shared_ptr<sdk::FakeGamesCloud> cloud = std::make_shared<sdk::FakeGamesCloud>(PlatformClockOf(app.WallClock()));
  // Declared last because it is built from the cloud and the answers above it; members are
  // destroyed in reverse, so it also goes before them.
  sdk::FakeGamesPlatform platform{cloud, answers, cairn::test::FailTheTest()};
};

TEST_F(MainLoopAnswersTest, AnswersWaitTheirFramesOrSecondsOnTheWorldsClock) {
  platform.SetSignedIn(true);
  platform.Script(GamesCall::OpenWithAutomaticConflictResolution, FakeAnswer::Success(Latency::Frames(3)));
  platform.Script(GamesCall::ReadBinaryData, FakeAnswer::Success(Latency::Seconds(1.5)));
  std::vector<std::string> heard;
  const auto frame = [&] { return std::to_string(world.Time().FrameCount()); };
  platform.OpenWithAutomaticConflictResolution(
      "game_save", sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseMostRecentlySaved,
      [&](SavedGameRequestStatus, std::optional<sdk::SavedGameMetadata> game) {
        heard.push_back("opened in frame " + frame());
        // Asked from inside the first answer, so its 1.5 seconds count from frame 3, not from the
        // start of the test.
        platform.ReadBinaryData(*game, [&](SavedGameRequestStatus status, std::vector<std::uint8_t>) {
          heard.push_back("read " + std::string(sdk::SavedGameRequestStatusName(status)) + " in frame " + frame());
        });
      });
  StepFrames(2);
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, std::vector<std::string>{"opened in frame 3"});
  // 1.5 s at 0.25 s a frame: six frames on.
  StepFrames(5, 0.25f);
  EXPECT_EQ(heard.size(), 1u);
  Step(0.25f);
  EXPECT_EQ(heard.back(), "read Success in frame 9");

  // An answer still waiting when the fake goes is dropped.
  {
    // Shares the answers object with the fixture's platform, so the queue outlives this fake and
    // the pending callback could still come due. The two frames stepped afterwards are more than
    // its latency of one, so "late" would have been heard by then.
    sdk::FakeGamesPlatform gone(cloud, answers, cairn::test::FailTheTest());
    gone.Script(GamesCall::SilentSignIn, FakeAnswer::Success(Latency::Frames(1)));
    gone.SilentSignIn([&](sdk::SignInStatus) { heard.push_back("late"); });
  }
  StepFrames(2);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(MainLoopAnswersTest, ASecondDeviceReadsWhatTheFirstCommitted) {
  platform.ScriptAll(FakeAnswer::Success(Latency::Frames(1)));
  platform.SetSignedIn(true);
  // Set before the commit, because the cloud was made with this clock and takes the time of the
  // saved game from it.
  wallClock.SetUtcNow(*ParseUniversalSortable("2025-06-15 21:00:00Z"));
  bool committed = false;
  platform.OpenWithAutomaticConflictResolution(
      "game_save", sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseMostRecentlySaved,
      [&](SavedGameRequestStatus, std::optional<sdk::SavedGameMetadata> game) {
        // The description is text supplied here, while the modification time comes from the clock,
        // so the two checks at the end cover separate paths.
        platform.CommitUpdate(*game, {"Game save 2025-06-15 21:00:00Z", std::nullopt}, {'s', 'a', 'v', 'e'},
                              [&](SavedGameRequestStatus status, auto) { committed = status == SavedGameRequestStatus::Success; });
      });
  ASSERT_TRUE(RunUntil([&] { return committed; }, 10));

  // Another device: its own world, the same player and cloud.
  test::EngineHarness second;
  // Bound to the second harness's main loop, so these answers advance when that world is stepped,
  // not the fixture's.
  MainLoopAnswers secondAnswers(second.mainLoop);
  sdk::FakeGamesPlatform tablet(cloud, secondAnswers, cairn::test::FailTheTest());
  tablet.ScriptAll(FakeAnswer::Success(Latency::Frames(1)));
  tablet.SetSignedIn(true);
  std::optional<std::string> read;
  std::optional<sdk::SavedGameMetadata> seen;
  tablet.OpenWithAutomaticConflictResolution(
      "game_save", sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseMostRecentlySaved,
      [&](SavedGameRequestStatus, std::optional<sdk::SavedGameMetadata> game) {
        seen = game;
        tablet.ReadBinaryData(*game, [&](SavedGameRequestStatus, std::vector<std::uint8_t> data) {
          read = std::string(data.begin(), data.end());
        });
      });
  // The read is asked for after seen is assigned, so once it has arrived seen is filled as well.
  // Stopping here on a timeout keeps the lines below from using an empty one.
  ASSERT_TRUE(second.driver.RunUntil([&] { return read.has_value(); }, 10));
  EXPECT_EQ(read, "save");
  EXPECT_EQ(FormatUniversalSortable(seen->LastModifiedUtc), "2025-06-15 21:00:00Z");
  EXPECT_EQ(seen->Description, "Game save 2025-06-15 21:00:00Z");
}

}  // namespace
}  // namespace cairn::engine
