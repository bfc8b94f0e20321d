// The preferences sync: a 15 s poll of game time that merges the local values with the cloud's
// and never writes over a slot it could not read; pushes on pause and destroy.

#include <gtest/gtest.h>

#include <string>

#include "client/cloud/cloud_prefs_sync.h"
#include "client/cloud/synced_prefs.h"
#include "engine/prefs/player_prefs.h"
#include "tests/client/cloud/cloud_test_support.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;

// Sets local preferences and slot contents, lets the sync run on its poll or on a pause or destroy
// event, and checks the slot's text, the commits and the log. A push reads the slot first, merges
// the local values into what it found and writes the result. SetUp registers a single key, so an
// entry under another name can only have come from the slot.
class PrefsSyncTest : public cloudtest::CloudWatchersTest {
 protected:
  void SetUp() override { SyncedPrefs::Of(world).RegisterKey("TutorialCompleted", SyncedPrefType::Int); }
  size_t Reads() const { return device.platform->CallCount("ReadBinaryData"); }
};

TEST_F(PrefsSyncTest, WithoutValuesNothingTravelsAndALocalValueReachesTheCloudOnThePoll) {
  CloudPrefsSync sync(world, events, device.store);
  // 16 s takes in one poll, and with no values set even that makes no platform call, not so much
  // as a read.
  RunFor(16.0f, 0.25f);
  EXPECT_EQ(device.platform->Calls().size(), 0u);

  app.Prefs().SetInt("TutorialCompleted", 1);
  // The clock goes from 16 s to 31 s, past the second poll at 30 s.
  RunFor(15.0f, 0.25f);
  EXPECT_EQ(SlotText("player_prefs"), R"({"version":1,"entries":[{"key":"TutorialCompleted","type":0,"value":"1"}]})");
  EXPECT_EQ(Logged("[CloudPrefsSync] Pushed (poll) 1 synced prefs to cloud.").size(), 1u);
  RunFor(30.0f, 0.25f);
  EXPECT_EQ(Commits(), 1u) << "unchanged local values are not pushed again";
}

TEST_F(PrefsSyncTest, TheCloudsValuesAreMergedAndNeverLostToAReadThatFailed) {
  // This key is not registered here, yet it has to survive the merge.
  PutSlot("player_prefs", R"({"version":1,"entries":[{"key":"fromTheOtherPhone","type":0,"value":"7"}]})");
  app.Prefs().SetInt("TutorialCompleted", 1);
  CloudPrefsSync sync(world, events, device.store);

  device.platform->Script(GamesCall::ReadBinaryData, FakeAnswer::Failure());
  events->PushEvent(GameCorePauseEvent{true});
  // Waits until the read was asked for, then gives three more frames in which a wrong commit would
  // show.
  RunUntil([&] { return Reads() == 1; }, 10);
  StepFrames(3);
  EXPECT_EQ(Commits(), 0u);
  EXPECT_EQ(Logged("[CloudPrefsSync] Cloud read before push failed:").size(), 1u);

  device.platform->Script(GamesCall::ReadBinaryData, FakeAnswer::Success());
  // No new event is pushed: the poll alone picks up the value that the failed push left behind.
  RunFor(16.0f, 0.25f);
  EXPECT_EQ(SlotText("player_prefs"),
            R"({"version":1,"entries":[{"key":"fromTheOtherPhone","type":0,"value":"7"},)"
            R"({"key":"TutorialCompleted","type":0,"value":"1"}]})");
}

TEST_F(PrefsSyncTest, APayloadThatIsNoSnapshotIsReplaced) {
  // The read succeeds here but its text cannot be parsed, so unlike after a failed read, the slot
  // is written over.
  PutSlot("player_prefs", "{damaged");
  app.Prefs().SetInt("TutorialCompleted", 2);
  CloudPrefsSync sync(world, events, device.store);
  events->PushEvent(GameCoreDestroyEvent{});
  RunUntil([&] { return !Logged("[CloudPrefsSync] Pushed (destroy) 1 synced prefs to cloud.").empty(); }, 10);
  EXPECT_EQ(SlotText("player_prefs"), R"({"version":1,"entries":[{"key":"TutorialCompleted","type":0,"value":"2"}]})");
}

}  // namespace
}  // namespace cairn
