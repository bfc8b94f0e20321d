// The games platform's fake, answering within each call: sign-in and the player, saved games
// kept per player in a cloud apart from the device, and no success it did not have.

#include "platform/sdk/fake_games_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/platform/sdk_fakes.h"

namespace cairn::sdk {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Metadata the platform never answered: a name alone, not open.
SavedGameMetadata Unopened(std::string name) {
  SavedGameMetadata game;
  game.Name = std::move(name);
  return game;
}

// One device on a shared cloud, whose clock the test moves.
struct Device {
  // Gives each call a standing success and signs the player in, so a test scripts just the
  // failures it is about. A script given later for one call wins over this standing answer, but a
  // state the fake refuses, such as a signed-out player, wins over both.
  explicit Device(std::shared_ptr<FakeGamesCloud> cloud, FakePlayer player = {})
      : platform(std::move(cloud), answers, test::FailTheTest(), std::move(player)) {
    platform.ScriptAll(FakeAnswer::Success());
    platform.SetSignedIn(true);
  }

  // Returns what the callback stored in a local, which works because ImmediateAnswers runs the
  // callback before the platform call returns. With a scheduler that answered later, the result
  // would be empty and the callback would write to locals that are gone.
  std::optional<SavedGameMetadata> Open(const std::string& name) {
    std::optional<SavedGameMetadata> opened;
    platform.OpenWithAutomaticConflictResolution(name, SavedGameDataSource::ReadCacheOrNetwork,
                                                 ConflictResolutionStrategy::UseMostRecentlySaved,
                                                 [&](SavedGameRequestStatus status, std::optional<SavedGameMetadata> game) {
                                                   lastStatus = status;
                                                   opened = std::move(game);
                                                 });
    return opened;
  }
  // Opens the name first, because the platform refuses to commit to metadata that is not open.
  // When the open fails the commit is still made, with unopened metadata, so the status returned
  // is the commit's answer and not the open's.
  SavedGameRequestStatus Commit(const std::string& name, std::string_view data, std::string description) {
    const auto game = Open(name).value_or(Unopened(name));
    platform.CommitUpdate(game, {std::move(description), std::nullopt}, Bytes(data),
                          [&](SavedGameRequestStatus status, std::optional<SavedGameMetadata>) { lastStatus = status; });
    return lastStatus;
  }
  // Keeps two outcomes apart: nullopt when the open or the read failed, with the reason left in
  // lastStatus, and an empty string when the saved game exists but holds nothing. A comparison
  // with "" therefore fails on an error.
  std::optional<std::string> Read(const std::string& name) {
    const auto game = Open(name);
    if (!game) return std::nullopt;
    std::optional<std::string> read;
    platform.ReadBinaryData(*game, [&](SavedGameRequestStatus status, std::vector<std::uint8_t> data) {
      lastStatus = status;
      if (status == SavedGameRequestStatus::Success) read = std::string(data.begin(), data.end());
    });
    return read;
  }

  // Declared before the platform, which is constructed with it: members are built in this order
  // and destroyed in reverse, so the scheduler is there for the platform's whole life.
  ImmediateAnswers answers;
  FakeGamesPlatform platform;
  // Starts as a failure, so an answer that never came cannot be taken for a success.
  SavedGameRequestStatus lastStatus = SavedGameRequestStatus::InternalError;
};

class FakeGamesPlatformTest : public ::testing::Test {
 protected:
  // The cloud's clock reads this member at each call, so moving it changes the time for every
  // device on the cloud at once.
  PlatformTime now{std::chrono::sys_days{std::chrono::year{2025} / 6 / 15} + 9h};
  std::shared_ptr<FakeGamesCloud> cloud = std::make_shared<FakeGamesCloud>([this] { return now; });
};

TEST_F(FakeGamesPlatformTest, SavedGamesAreWrittenReadListedAndDeletedAndOutliveTheDevice) {
  {
    // The inner scope ends the phone's life before the cloud is looked at again, so whatever is
    // found afterwards was held by the cloud and not by the device.
    Device phone(cloud);
    EXPECT_EQ(phone.Read("game_save"), "") << "a name never written opens empty";
    EXPECT_EQ(phone.Commit("game_save", "save bytes v1", "Game save 2025-06-15 09:00:00Z"), SavedGameRequestStatus::Success);
    // Without this step both commits would carry the same time, and the check of LastModifiedUtc
    // below could not tell the second from the first.
    now += 90s;
    EXPECT_EQ(phone.Commit("game_save", "save bytes v2", "Game save 2025-06-15 09:01:30Z"), SavedGameRequestStatus::Success);
    EXPECT_EQ(phone.Commit("player_prefs", "{}", "prefs"), SavedGameRequestStatus::Success);
    EXPECT_EQ(phone.Read("game_save"), "save bytes v2");
    // Opened again to get the metadata as it stands after the last commit. It is also the latest
    // call made, which the check of the call log's last entry relies on.
    const auto game = phone.Open("game_save");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->LastModifiedUtc, now);
    EXPECT_EQ(game->Description, "Game save 2025-06-15 09:01:30Z");
    // The log joins a call's arguments with spaces in the detail: the name, then the data source,
    // then the conflict strategy.
    EXPECT_EQ(phone.platform.Calls().back(),
              (SdkCall{"OpenWithAutomaticConflictResolution", "game_save ReadCacheOrNetwork UseMostRecentlySaved"}));
  }
  // The default player's id is player-1, and the cloud is asked directly, with no device alive.
  EXPECT_EQ(cloud->Names("player-1"), (std::vector<std::string>{"game_save", "player_prefs"}));

  // The same player on a second device sees them; another player sees nothing.
  Device tablet(cloud);
  // The tablet has committed nothing itself, so these bytes can only have come through the shared
  // cloud.
  EXPECT_EQ(tablet.Read("game_save"), "save bytes v2");
  // The same slot name under another player id is a different saved game: it opens without an
  // error and reads empty.
  Device other(cloud, FakePlayer{"player-2", "Someone Else", "code-2"});
  EXPECT_EQ(other.Read("game_save"), "");

  const auto game = tablet.Open("game_save");
  ASSERT_TRUE(game);
  // Takes metadata opened on this device, although the phone wrote the game. Delete has no
  // callback, so a refusal would surface as an exception.
  tablet.platform.Delete(*game);
  EXPECT_EQ(cloud->Names("player-1"), std::vector<std::string>{"player_prefs"}) << "the other slot stays";
  EXPECT_FALSE(cloud->Find("player-1", "game_save"));
}

TEST_F(FakeGamesPlatformTest, TheListingHoldsThePlayersCommittedGamesNoneOpenAndOnlyWhileSignedIn) {
  Device phone(cloud);
  // Committed as b, then a, so that finding a first in the listing shows an order by name and not
  // by time of commit.
  ASSERT_EQ(phone.Commit("b", "2", "second"), SavedGameRequestStatus::Success);
  ASSERT_EQ(phone.Commit("a", "1", "first"), SavedGameRequestStatus::Success);
  (void)phone.Open("opened, never committed");
  // With this player's c there are four names in play: two committed by the phone's player, one
  // merely opened and one of another player. The listing must hold the first two.
  Device other(cloud, FakePlayer{"player-2", "Someone Else", "code-2"});
  ASSERT_EQ(other.Commit("c", "3", "theirs"), SavedGameRequestStatus::Success);

  std::vector<SavedGameMetadata> listed;
  // Replaces the list on each answer instead of adding to it, so the second fetch shows exactly
  // what it was answered with.
  const auto fetch = [&] {
    phone.platform.FetchAllSavedGames(SavedGameDataSource::ReadCacheOrNetwork,
                                      [&](SavedGameRequestStatus status, std::vector<SavedGameMetadata> games) {
                                        phone.lastStatus = status;
                                        listed = std::move(games);
                                      });
  };
  fetch();
  // Asserted, not expected, because the lines below index the list.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].Name, "a");
  EXPECT_EQ(listed[0].Description, "first");
  EXPECT_EQ(listed[0].LastModifiedUtc, now);
  // Commit opened each of these games before writing it, yet the listing hands out metadata that
  // is not open. A listed entry has to be opened before it can be committed to or deleted.
  EXPECT_FALSE(listed[0].IsOpen || listed[1].IsOpen);
  EXPECT_EQ(listed[1].Name, "b");

  // Signed out, the fetch still answers: with an error and an empty list. The two entries from the
  // first fetch would remain if the callback had not run.
  phone.platform.SignOut();
  fetch();
  EXPECT_EQ(phone.lastStatus, SavedGameRequestStatus::AuthenticationError);
  EXPECT_TRUE(listed.empty());
  // Whether the platform is supported is a switch of its own, apart from being signed in.
  phone.platform.SetSupported(false);
  EXPECT_FALSE(phone.platform.IsSupported());
}

TEST_F(FakeGamesPlatformTest, NothingSucceedsThatDidNotHappen) {
  Device phone(cloud);
  // Sets the content that each later attempt must leave alone; the attempts all carry other bytes,
  // and the last check of the test looks for these.
  ASSERT_EQ(phone.Commit("game_save", "kept", "first"), SavedGameRequestStatus::Success);

  // A scripted failure stores nothing.
  phone.platform.ScriptOnce(GamesCall::CommitUpdate, FakeAnswer::Failure(SavedGameRequestStatus::TimeoutError));
  // Commit makes two platform calls, but the script is tied to CommitUpdate, so the open before it
  // still succeeds and the timeout falls on the write.
  EXPECT_EQ(phone.Commit("game_save", "lost", "second"), SavedGameRequestStatus::TimeoutError);
  EXPECT_EQ(phone.Read("game_save"), "kept") << "the answer once scripted came before the standing one";

  // A scripted success for a player signed out, or a saved game never opened, is refused.
  const SavedGameMetadata notOpened = Unopened("game_save");
  // The name exists in the cloud and the standing script says success, so what causes the refusal
  // is that this metadata is not open.
  phone.platform.CommitUpdate(notOpened, {}, Bytes("lost"),
                              [&](SavedGameRequestStatus status, auto) { phone.lastStatus = status; });
  EXPECT_EQ(phone.lastStatus, SavedGameRequestStatus::BadInputError);
  EXPECT_THROW(phone.platform.Delete(notOpened), std::runtime_error);
  // Opened while still signed in, so that after the sign-out the metadata is good and the missing
  // player is the one reason left to refuse.
  const auto opened = phone.Open("game_save");
  phone.platform.SignOut();
  EXPECT_FALSE(phone.Open("game_save"));
  EXPECT_EQ(phone.lastStatus, SavedGameRequestStatus::AuthenticationError);
  phone.platform.CommitUpdate(*opened, {}, Bytes("lost"), [&](SavedGameRequestStatus status, auto) { phone.lastStatus = status; });
  EXPECT_EQ(phone.lastStatus, SavedGameRequestStatus::AuthenticationError);
  EXPECT_THROW(phone.platform.Delete(*opened), std::runtime_error);
  // Read straight from the cloud, since the signed-out device can no longer open the game.
  EXPECT_EQ(cloud->Find("player-1", "game_save")->Data, Bytes("kept"));
}

TEST_F(FakeGamesPlatformTest, SignInAndThePlayer) {
  ImmediateAnswers answers;
  // Built without Device, which would sign the player in and script every call before the test
  // could see the state at the start.
  FakeGamesPlatform platform(cloud, answers, test::FailTheTest());
  // Activation alone signs nobody in: the name and the id stay empty until a sign-in succeeds.
  platform.Activate();
  EXPECT_TRUE(platform.IsActivated());
  EXPECT_FALSE(platform.IsSignedIn());
  EXPECT_EQ(platform.DisplayName(), "");
  EXPECT_EQ(platform.PlayerId(), "");

  // The silent attempt fails and the interactive one succeeds, so the signed-in state can be
  // checked after each. A failed attempt must leave the player signed out.
  platform.Script(GamesCall::SilentSignIn, FakeAnswer::Failure(SignInStatus::InternalError));
  platform.Script(GamesCall::InteractiveSignIn, FakeAnswer::Success());
  platform.Script(GamesCall::RequestServerSideAccess, FakeAnswer::Success());
  std::vector<SignInStatus> heard;
  platform.SilentSignIn([&](SignInStatus status) { heard.push_back(status); });
  EXPECT_FALSE(platform.IsSignedIn());
  platform.InteractiveSignIn([&](SignInStatus status) { heard.push_back(status); });
  // Comparing the whole list shows that each attempt answered once and in the order made.
  EXPECT_EQ(heard, (std::vector<SignInStatus>{SignInStatus::InternalError, SignInStatus::Success}));
  EXPECT_TRUE(platform.IsSignedIn());
  EXPECT_EQ(platform.DisplayName(), "Player One");
  EXPECT_EQ(platform.PlayerId(), "player-1");
  std::string code;
  platform.RequestServerSideAccess([&](std::string value) { code = std::move(value); });
  EXPECT_EQ(code, "server-code");
  platform.SignOut();
  // The callback still runs when signed out. The variable held "server-code" from the call before,
  // so its turning empty shows that an answer came.
  platform.RequestServerSideAccess([&](std::string value) { code = std::move(value); });
  EXPECT_EQ(code, "") << "no code for a player signed out";
}

TEST_F(FakeGamesPlatformTest, AnUnscriptedCallIsReportedByNameAndAnsweredAsFailed) {
  std::vector<SdkCall> reported;
  ImmediateAnswers answers;
  // Records the reports instead of failing the test, since calls without a script are the subject
  // here.
  FakeGamesPlatform platform(cloud, answers, [&](const SdkCall& call) { reported.push_back(call); });
  // Signed in first, because a signed-out player would be answered AuthenticationError and hide
  // the InternalError that a missing script gives.
  platform.SetSignedIn(true);
  // Empty until answered, which tells a call that was never answered from one answered with a
  // failure.
  std::optional<SavedGameRequestStatus> status;
  platform.OpenWithAutomaticConflictResolution("game_save", SavedGameDataSource::ReadNetworkOnly,
                                               ConflictResolutionStrategy::UseLongestPlaytime,
                                               [&](SavedGameRequestStatus s, auto) { status = s; });
  EXPECT_EQ(status, SavedGameRequestStatus::InternalError);
  std::optional<SignInStatus> signIn;
  platform.SilentSignIn([&](SignInStatus s) { signIn = s; });
  EXPECT_EQ(signIn, SignInStatus::InternalError);
  // Each missing script is reported once, in call order, and a call without arguments has an empty
  // detail.
  EXPECT_EQ(reported, (std::vector<SdkCall>{{"OpenWithAutomaticConflictResolution",
                                             "game_save ReadNetworkOnly UseLongestPlaytime"},
                                            {"SilentSignIn", ""}}));

  // Without a world there is nothing to wait on: a latency cannot be kept.
  platform.Script(GamesCall::InteractiveSignIn, FakeAnswer::Success(Latency::Frames(2)));
  EXPECT_THROW(platform.InteractiveSignIn([](SignInStatus) {}), std::logic_error);
}

}  // namespace
}  // namespace cairn::sdk
