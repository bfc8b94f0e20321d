// Named cloud saves on the games platform: names and keys, the content forms, the service's
// round trip through the platform's fake, its failures, and one request of a kind at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "services/play/saved_game_name.h"
#include "tests/support/services/games_platform_fixture.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;
using sdk::FakeAnswer;
using sdk::GamesCall;
using sdk::SavedGameRequestStatus;

// Copies the view character by character as raw bytes and adds no terminator, so Bytes("x") holds
// one byte and "héllo" six, since é takes two bytes in UTF-8.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Name and time are judged apart. A text outside the form gives neither, while a digit tail too
// large to be a date still matches the form: it keeps the name "camp" and loses only the time.
TEST(SavedGameNameTest, TheNameIsTheShortestPartBeforeTheSeparatorAndDigitsToTheEnd) {
  struct Case {
    const char* text;
    // Unset means the text does not have the form at all, which differs from a name whose date
    // could not be read.
    std::optional<std::string> name;
    std::int64_t ticks;  // -1: the zero date
  };
  for (const Case& c : std::vector<Case>{
           {"camp_Sep_638853966000000000", "camp", 638853966000000000},
           {"camp_Sep_x_Sep_12", "camp_Sep_x", 12},
           {"a_Sep_1_Sep_2", "a_Sep_1", 2},  // "1_Sep_2" is no number: the name runs to the next one
           {"camp", std::nullopt, -1},
           {"camp_Sep_", std::nullopt, -1},
           {"_Sep_12", std::nullopt, -1},
           {"camp_Sep_12a", std::nullopt, -1},
           {"camp_Sep_99999999999999999999", "camp", -1},  // not a 64-bit number
           {"camp_Sep_3155378976000000000", "camp", -1},   // past the largest date
       }) {
    const ParsedSavedGameName parsed = ParseFilename(c.text);
    EXPECT_EQ(parsed.Name, c.name) << c.text;
    // A negative entry expects kYearOne itself, so a missing time and an out-of-range one look the
    // same here; only Name tells the two apart.
    EXPECT_EQ(parsed.Time, c.ticks < 0 ? engine::kYearOne : engine::kYearOne + engine::WallTicks(c.ticks)) << c.text;
  }
}

TEST(SavedGameNameTest, KeysCarryThePlayedTimeInTheConstantForm) {
  EXPECT_EQ(ConstantTimeSpan(engine::WallTicks(0)), "00:00:00");
  // 26 hours become one day and two hours, hence "1.02". The half second prints as seven digits,
  // and both day and fraction vanish when zero, as the line above shows.
  EXPECT_EQ(ConstantTimeSpan(std::chrono::duration_cast<engine::WallTicks>(26h + 3min + 4s + 500ms)),
            "1.02:03:04.5000000");
  sdk::SavedGameMetadata metadata{"camp_Sep_5", "desc", {}, 90s, false};
  // The key is "GP", the file name and the played time with nothing between them. "camp_Sep_5" and
  // 90 seconds, "00:01:30", therefore run together as "_500:01:30"; the 5 belongs to the name and
  // the two zeros are the hours.
  EXPECT_EQ(GooglePlayGamesCloud::GetKey(metadata), "GPcamp_Sep_500:01:30");
}

TEST(CloudValuesTest, SavesAreTheSameByNameAndKeyAndContentComparesByTheFormsHeld) {
  const CloudSave a{false, "camp", "GP1", engine::kYearOne, "x", ""};
  CloudSave b = a;
  // Time and Description change to show that neither counts for equality. The hash has to ignore
  // them too, or equal saves would land in different buckets of a hashed container.
  b.Time += 1h;
  b.Description = "other";
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Hash(), b.Hash());
  b.Key = "GP2";
  EXPECT_FALSE(a == b);

  const CloudResult text = CloudResult::FromText("héllo");
  const CloudResult bytes = CloudResult::FromBytes(Bytes("héllo"));
  // The order of these three checks matters. DataBytes() builds the bytes from the text and the
  // result keeps them, so a read changes how it compares afterwards; called any earlier, it would
  // make this first expectation fail.
  EXPECT_FALSE(text == bytes) << "the text holds no bytes yet";
  EXPECT_EQ(text.DataBytes(), Bytes("héllo"));
  EXPECT_TRUE(text == bytes);
  // The size is in bytes, not letters: five letters give 6 because of the é. The result still
  // reports itself as a string although it now holds bytes as well.
  EXPECT_EQ(text.ToString(), "String: 6");
  EXPECT_EQ(bytes.ToString(), "Bytes: 6");
  EXPECT_EQ(CloudResult().ToString(), "Save is Null");
  EXPECT_TRUE(CloudResult() == CloudResult());
  EXPECT_FALSE(CloudResult() == bytes);
}

TEST(CloudErrorTextTest, EachStatusHasItsText) {
  EXPECT_EQ(GetErrormessageForRequest(SavedGameRequestStatus::BadInputError, "Fetch"), "Fetch invalid request error");
  // The operation's name goes into the other failure texts but not into this one, so the caller
  // cannot tell from it which request was refused.
  EXPECT_EQ(GetErrormessageForRequest(SavedGameRequestStatus::AuthenticationError, "Fetch"), "Authentication was failed");
  EXPECT_EQ(GetErrormessageForRequest(SavedGameRequestStatus::InternalError, "Fetch"), "Cloud service Fetch error");
  EXPECT_EQ(GetErrormessageForRequest(SavedGameRequestStatus::TimeoutError, "Fetch"), "Fetch time out error");
  EXPECT_EQ(GetErrormessageForRequest(SavedGameRequestStatus::Success, "Fetch"), "");
  // Success is 1, not 0, and the failure checked here is negative, so a test for zero would not
  // recognise a success.
  EXPECT_EQ(RequestStatusNumber(SavedGameRequestStatus::Success), 1);
  EXPECT_EQ(RequestStatusNumber(SavedGameRequestStatus::BadInputError), -4);
}

class CloudServiceTest : public test::GamesPlatformTest {
 protected:
  // Success after one frame becomes the standing answer to the platform's calls, so a test scripts
  // only the call that must behave differently. The player is signed in, which lets saves that may
  // not prompt go through.
  void SetUp() override {
    platform->ScriptAll(FakeAnswer::Success(sdk::Latency::Frames(1)));
    platform->SetSignedIn(true);
    StartPlay();
  }
};

TEST_F(CloudServiceTest, ANamedSaveIsWrittenFetchedWithItsNameAndTimeLoadedAndDeleted) {
  // Read before the save because the file name carries this moment in ticks; the name expected
  // below is built from it.
  const engine::WallTime savedAt = time->GetDateTimestamp();
  const Callback<CloudSave> saved = Finish(cloud->Save("camp", CloudResult::FromText("{\"day\":3}"), false));
  ASSERT_TRUE(saved.IsSuccess()) << saved.Error();
  const std::string file = "camp_Sep_" + std::to_string(engine::TicksSinceYearOne(savedAt));
  EXPECT_TRUE(gamesCloud->Find("player-1", file).has_value()) << file;
  EXPECT_EQ(saved.Data().Name, "camp");
  EXPECT_EQ(saved.Data().Time, savedAt);

  // The stale entry shows that a fetch replaces the caller's list instead of adding to it: one
  // save comes back, not two.
  std::vector<CloudSave> saves{CloudSave{false, "old", "GPold", {}, {}, {}}};
  ASSERT_TRUE(Finish(cloud->Fetch(saves)).IsSuccess());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0], saved.Data());
  // Checked by itself because the comparison above covers only name and key and would pass with a
  // wrong time.
  EXPECT_EQ(saves[0].Time, savedAt);

  const Callback<CloudResult> loaded = Finish(cloud->Load(saves[0]));
  ASSERT_TRUE(loaded.IsSuccess()) << loaded.Error();
  EXPECT_EQ(loaded.Data().DataString(), "{\"day\":3}");
  // A plain load leaves the flag unset, which is not the same as setting it to false.
  EXPECT_FALSE(loaded.Data().IsBroken.has_value());

  ASSERT_TRUE(Finish(cloud->Delete(saves[0])).IsSuccess());
  EXPECT_FALSE(gamesCloud->Find("player-1", file).has_value());
  // An empty cloud is a successful fetch that clears the list, not an error.
  ASSERT_TRUE(Finish(cloud->Fetch(saves)).IsSuccess());
  EXPECT_TRUE(saves.empty());
}

TEST_F(CloudServiceTest, SavedGamesNotOfTheFormAreListedWholeWithTheirLastChange) {
  const engine::WallTime now = engine.wallClock->UtcNow();
  // The tails differ in kind. "later" has no digits, so the whole text stays the name; the long
  // number fits the form but is no date, so that save is named "camp" and, lacking a time of its
  // own, takes the last change like the others.
  for (const char* name : {"plain", "camp_Sep_later", "camp_Sep_3155378976000000000"})
    gamesCloud->Store("player-1", name, {}, Bytes("x"));
  std::vector<CloudSave> saves;
  ASSERT_TRUE(Finish(cloud->Fetch(saves)).IsSuccess()) << "a tail past the largest date hides nothing";
  ASSERT_EQ(saves.size(), 3u);
  std::vector<std::string> names;
  for (const CloudSave& save : saves) {
    names.push_back(save.Name);
    // The last change comes back in whole milliseconds, so the finer clock reading is cut down
    // before comparing.
    EXPECT_EQ(save.Time, std::chrono::floor<std::chrono::milliseconds>(now)) << save.Name;
  }
  // The names come back in ascending order, not in the order they were stored.
  EXPECT_EQ(names, (std::vector<std::string>{"camp", "camp_Sep_later", "plain"}));
}

TEST_F(CloudServiceTest, FailuresComeAsResultsAndAFailedFetchKeepsTheList) {
  // The key has the right form, "GP" with "camp_Sep_1" and "00:00:00", but no fetch or save has
  // produced it, so the service has nothing to load or delete for it.
  const CloudSave unseen{false, "camp", "GPcamp_Sep_100:00:00", {}, {}, {}};
  const std::size_t callsBefore = platform->Calls().size();
  EXPECT_EQ(Finish(cloud->Load(unseen)).Error(), "Missing save");
  EXPECT_EQ(Finish(cloud->Delete(unseen)).Error(), "Missing save");
  EXPECT_EQ(platform->Calls().size(), callsBefore) << "nothing asked of the platform";

  platform->ScriptOnce(GamesCall::FetchAllSavedGames, FakeAnswer::Failure(SavedGameRequestStatus::TimeoutError));
  // The list starts with an entry so that a failed fetch which cleared it would show.
  std::vector<CloudSave> saves{unseen};
  EXPECT_EQ(Finish(cloud->Fetch(saves)).Error(), "FetchAllSavedGames time out error");
  EXPECT_EQ(saves, std::vector<CloudSave>{unseen});

  platform->ScriptOnce(GamesCall::CommitUpdate, FakeAnswer::Failure(SavedGameRequestStatus::InternalError));
  EXPECT_EQ(Finish(cloud->Save("camp", CloudResult::FromText("x"), false)).Error(), "Cloud service CommitUpdate error");

  // Signed out and allowed to prompt, the save first tries the silent sign-in. A cancelled sign-in
  // is no error to the authentication, yet the save cannot go on without a player and fails with
  // its own text.
  platform->SetSignedIn(false);
  platform->ScriptOnce(GamesCall::SilentSignIn, FakeAnswer::Failure(sdk::SignInStatus::Canceled));
  EXPECT_EQ(Finish(cloud->Save("camp", CloudResult::FromText("x"), true)).Error(), "User decline");
  // Covers both saves above: neither the refused commit nor the declined sign-in leaves a file
  // behind.
  EXPECT_TRUE(gamesCloud->Names("player-1").empty());
}

// Mended: a delete whose open the platform refused threw, so DeleteSave never called back.
TEST_F(CloudServiceTest, ADeleteWhoseOpenThePlatformRefusesIsAFailedResultAndKeepsTheSave) {
  ASSERT_TRUE(Finish(cloud->Save("camp", CloudResult::FromText("x"), false)).IsSuccess());
  std::vector<CloudSave> saves;
  ASSERT_TRUE(Finish(cloud->Fetch(saves)).IsSuccess());
  ASSERT_EQ(saves.size(), 1u);
  // A delete has to open the saved game first, so a refused open stops it before anything is
  // removed, and the error names the open call rather than the delete.
  platform->ScriptOnce(GamesCall::OpenWithAutomaticConflictResolution,
                       FakeAnswer::Failure(SavedGameRequestStatus::TimeoutError));
  EXPECT_EQ(Finish(cloud->Delete(saves[0])).Error(), "OpenWithAutomaticConflictResolution time out error");
  platform->ScriptOnce(GamesCall::OpenWithAutomaticConflictResolution,
                       FakeAnswer::Failure(SavedGameRequestStatus::AuthenticationError));
  std::optional<Callback<>> deleted;
  cloud->DeleteSave(saves[0], [&](Callback<> result) { deleted = result; });
  // Asserted before the result is read, since without a callback the optional would be empty.
  ASSERT_TRUE(engine.driver.RunUntil([&] { return deleted.has_value(); }, 30)) << "the callback is called";
  EXPECT_EQ(deleted->Error(), "Authentication was failed");
  EXPECT_EQ(gamesCloud->Names("player-1").size(), 1u) << "nothing deleted";
  ASSERT_TRUE(Finish(cloud->Delete(saves[0])).IsSuccess()) << "a later open that succeeds deletes it";
  EXPECT_TRUE(gamesCloud->Names("player-1").empty());
}

TEST_F(CloudServiceTest, TwoFetchesReachThePlatformOneAfterTheOther) {
  // Five frames keep the first fetch in flight while the test looks after two. A single call by
  // then means the second fetch is waiting its turn, not merely slow to answer.
  platform->Script(GamesCall::FetchAllSavedGames, FakeAnswer::Success(sdk::Latency::Frames(5)));
  std::vector<CloudSave> first;
  std::vector<CloudSave> second;
  const auto a = cloud->Fetch(first);
  const auto b = cloud->Fetch(second);
  Frames(2);
  EXPECT_EQ(platform->CallCount("FetchAllSavedGames"), 1u);
  Finish(a);
  // The first fetch ending does not complete the second, which reaches the platform only now; the
  // count then rises from 1 to 2.
  EXPECT_FALSE(b.IsCompleted());
  Finish(b);
  EXPECT_EQ(platform->CallCount("FetchAllSavedGames"), 2u);
}

TEST_F(CloudServiceTest, TheCallbackFormsHandOnTheSameOutcome) {
  std::vector<CloudSave> saves;
  std::optional<Callback<bool>> fetched;
  cloud->FetchSaves(saves, [&](Callback<bool> result) { fetched = result; });
  engine.driver.RunUntil([&] { return fetched.has_value(); }, 30);
  EXPECT_TRUE(fetched->IsSuccess());
  std::optional<Callback<>> deleted;
  // A default save has an empty key that matches nothing, so the callback form must deliver the
  // same "Missing save" as the task form.
  cloud->DeleteSave(CloudSave{}, [&](Callback<> result) { deleted = result; });
  engine.driver.RunUntil([&] { return deleted.has_value(); }, 30);
  EXPECT_EQ(deleted->Error(), "Missing save");
}

}  // namespace
}  // namespace cairn
