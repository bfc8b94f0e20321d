// The slot store on the games platform's fake: the three outcomes of a read, writes that replace,
// deletes that touch one slot, and failures that answer instead of raising.

#include "client/cloud/cloud_save.h"

#include <gtest/gtest.h>

#include "tests/client/cloud/cloud_test_support.h"

namespace cairn {
namespace {

using cloudtest::Bytes;
using cloudtest::CloudTest;
using sdk::FakeAnswer;
using sdk::GamesCall;

using CloudSaveTest = CloudTest;

// Calls the slot store's read, write and delete on the fake platform and checks the answer, the
// slot and the log. A read answers with an outcome, and with a record when the slot held one; a
// write or delete answers with a bool. The calls return tasks, awaited except when signed out,
// where they are already complete. Scripted answers choose the platform step that fails, and one
// failing step can spoil several operations, since all three begin by opening the slot.
TEST_F(CloudSaveTest, SignedOutEveryCallAnswersAtOnceWithoutThePlatform) {
  device.platform->SetSignedIn(false);
  const async::Task<CloudRead> read = store.ReadAsync("game_save");
  const async::Task<bool> write = store.WriteAsync(Bytes("x"), "game_save");
  const async::Task<bool> erase = store.DeleteAsync("game_save");
  // Nothing was awaited and no frame has run, so a completed task means the answer came within the
  // call itself.
  ASSERT_TRUE(read.IsCompleted() && write.IsCompleted() && erase.IsCompleted());
  EXPECT_EQ(read.Result().Outcome, CloudReadOutcome::CouldNotRead);
  EXPECT_FALSE(write.Result());
  EXPECT_FALSE(erase.Result());
  EXPECT_EQ(Logged("[GoogleCloudSave] IsReady=false: not authenticated.").size(), 3u);
  EXPECT_EQ(device.platform->CallCount("OpenWithAutomaticConflictResolution"), 0u);
}

TEST_F(CloudSaveTest, ANeverWrittenSlotIsEmptyAndAWrittenOneARecordOfItsLastWrite) {
  const CloudRead empty = Await(store.ReadAsync("game_save"));
  // Empty is kept apart from CouldNotRead: the first says there is nothing to lose by writing, the
  // second says nothing about the slot.
  EXPECT_EQ(empty.Outcome, CloudReadOutcome::Empty);
  EXPECT_FALSE(empty.Record);
  EXPECT_EQ(Logged("[GoogleCloudSave] Read OK but slot 'game_save' is empty.").size(), 1u);

  EXPECT_TRUE(Await(store.WriteAsync(Bytes("first"), "game_save")));
  // Moves the clock by a minute and a second, so the second write's stamp differs from the
  // first's: the expected 09:31:01 would still read 09:30:00 if the old one had stayed.
  RunFor(61.0f, 1.0f);
  EXPECT_TRUE(Await(store.WriteAsync(Bytes("second"), "game_save")));
  const CloudRead read = Await(store.ReadAsync("game_save"));
  ASSERT_EQ(read.Outcome, CloudReadOutcome::Record);
  EXPECT_EQ(cloudtest::Text(read.Record->Data), "second");
  EXPECT_EQ(read.Record->LastModifiedUtc, cloud->Find("player-1", "game_save")->LastModifiedUtc);
  EXPECT_EQ(cloud->Find("player-1", "game_save")->Description, "Game save 2025-06-15 09:31:01Z");
  // "first" has 5 bytes and "second" 6, so this line matches the second write alone.
  EXPECT_EQ(Logged("[GoogleCloudSave] Wrote 6 bytes to slot 'game_save'.").size(), 1u);
  EXPECT_EQ(Logged("[GoogleCloudSave] Read OK from slot 'game_save': 6 bytes, updated 2025-06-15 09:31:01Z.").size(), 1u);
  // Reads and writes both open the slot, and each opening must use the same source and conflict
  // rule.
  for (const sdk::SdkCall& call : device.platform->Calls()) {
    if (call.Name == "OpenWithAutomaticConflictResolution") {
      EXPECT_EQ(call.Detail, "game_save ReadCacheOrNetwork UseMostRecentlySaved");
    }
  }
}

TEST_F(CloudSaveTest, DeletingTheGameSaveLeavesThePreferences) {
  PutSlot("game_save", "save");
  PutSlot("player_prefs", "prefs");
  EXPECT_TRUE(Await(store.DeleteAsync("game_save")));
  EXPECT_EQ(SlotText("game_save"), "<none>");
  EXPECT_EQ(SlotText("player_prefs"), "prefs");
  EXPECT_EQ(Logged("[GoogleCloudSave] Deleted slot 'game_save'.").size(), 1u);
}

TEST_F(CloudSaveTest, PlatformFailuresAnswerCouldNotReadOrFalseWithTheirWarning) {
  struct Case {
    GamesCall Failing;
    // Matched as a part of the logged line; the delete's text stops before the error's own
    // message.
    std::string Warning;
  };
  for (const Case& c : {Case{GamesCall::OpenWithAutomaticConflictResolution,
                             "[GoogleCloudSave] Open slot 'game_save' failed: TimeoutError"},
                        Case{GamesCall::ReadBinaryData, "[GoogleCloudSave] ReadBinaryData failed: TimeoutError"},
                        Case{GamesCall::CommitUpdate, "[GoogleCloudSave] CommitUpdate failed: TimeoutError"},
                        Case{GamesCall::Delete, "[GoogleCloudSave] Delete threw: "}}) {
    SCOPED_TRACE(std::string(sdk::GamesCallName(c.Failing)));
    // Filled again in each round, because the round before may have overwritten or deleted it.
    PutSlot("game_save", "kept");
    // The order matters: this clears the failure scripted in the round before, and run after the
    // next line it would clear this round's too.
    device.platform->ScriptAll(FakeAnswer::Success());
    device.platform->Script(c.Failing, FakeAnswer::Failure(sdk::SavedGameRequestStatus::TimeoutError));
    // The log grows over the rounds, so only the increase counts. It may be more than one, as a
    // failed opening can warn for each of the three calls.
    const size_t before = Logged(c.Warning).size();
    const CloudRead read = Await(store.ReadAsync("game_save"));
    const bool written = Await(store.WriteAsync(Bytes("new"), "game_save"));
    const bool deleted = Await(store.DeleteAsync("game_save"));
    // Open failing spoils all three answers. ReadBinaryData failing spoils the read only
    // (CouldNotRead, true, true), CommitUpdate the write only (Record, false, true) and Delete the
    // delete only (Record, true, false).
    const bool opens = c.Failing != GamesCall::OpenWithAutomaticConflictResolution;
    EXPECT_EQ(read.Outcome, opens && c.Failing != GamesCall::ReadBinaryData ? CloudReadOutcome::Record
                                                                            : CloudReadOutcome::CouldNotRead);
    EXPECT_EQ(written, opens && c.Failing != GamesCall::CommitUpdate);
    EXPECT_EQ(deleted, opens && c.Failing != GamesCall::Delete);
    EXPECT_GT(Logged(c.Warning).size(), before);
  }
}

}  // namespace
}  // namespace cairn
