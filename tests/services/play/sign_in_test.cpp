// The games platform's activation and the player's sign-in: the internet check before the
// activation, the interactivity table, the silent-then-interactive order, the user data and the
// sign-out.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/services/games_platform_fixture.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;
using sdk::SignInStatus;

// Adds no set-up of its own: these tests change the network or the platform first and then load
// and initialize the services themselves.
class ActivationTest : public test::GamesPlatformTest {};

TEST_F(ActivationTest, OnlineItActivatesOnceAfterOnePingAndOfflineItSkipsForTheRun) {
  LoadPlay();
  EXPECT_TRUE(Finish(games->Initialize()));
  EXPECT_EQ(games->State(), ServiceState::Success);
  EXPECT_TRUE(platform->IsActivated());
  EXPECT_TRUE(GooglePlayGamesService::HasInstance(world));
  // The first address answered, so the check stops there and the second is not pinged.
  EXPECT_EQ(engine.host->PingedAddresses, std::vector<std::string>{"1.1.1.1"});
}

TEST_F(ActivationTest, TheSecondAddressIsAskedWhenTheFirstIsSilentForFiveSeconds) {
  // An unset answer is a ping that stays silent; the second address answers with 30.
  engine.host->PingAnswers["1.1.1.1"] = std::nullopt;
  engine.host->PingAnswers["8.8.8.8"] = 30;
  LoadPlay();
  const async::Task<bool> started = games->Initialize();
  // 4.9 seconds fall just short of the five-second wait, so only one address has been asked. The
  // next 0.2 bring the total to 5.1 and the second ping goes out.
  engine.driver.RunFor(4.9f);
  EXPECT_EQ(engine.host->PingedAddresses.size(), 1u);
  engine.driver.RunFor(0.2f);
  Finish(started);
  EXPECT_EQ(engine.host->PingedAddresses, (std::vector<std::string>{"1.1.1.1", "8.8.8.8"}));
  EXPECT_TRUE(platform->IsActivated());
}

TEST_F(ActivationTest, WithoutNetworkOrSupportThereIsNoActivationAndNoSecondTry) {
  // The first round has support but no network, the second lacks both, and its error names the
  // missing support: that is the reason reported when both apply.
  for (const bool supported : {true, false}) {
    entries.clear();
    platform->SetSupported(supported);
    engine.host->Reachability = engine::NetworkReachability::NotReachable;
    LoadPlay();
    // Initialize() returns true although the state is Failed, so a missing games platform does not
    // stop start-up. Whoever needs to know whether it works has to read State().
    EXPECT_TRUE(Finish(games->Initialize()));
    EXPECT_EQ(games->State(), ServiceState::Failed);
    // The network comes back before Connect(), so only the remembered skip can keep the platform
    // from being activated now.
    engine.host->Reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Finish(games->Connect());
    EXPECT_FALSE(platform->IsActivated());
    EXPECT_FALSE(GooglePlayGamesService::HasInstance(world));
    // Taking the errors also empties the list, which is why each round expects exactly one.
    const std::vector<std::string> errors = engine.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(supported ? "No internet, skip activation" : "GooglePlayServices is unsupported"),
              std::string::npos)
        << errors[0];
  }
  // When the device reports no reachable network, the check ends before any ping.
  EXPECT_TRUE(engine.host->PingedAddresses.empty());
}

class SignInTest : public test::GamesPlatformTest {};

TEST_F(SignInTest, EachInteractivityStartsWhatItsRowSays) {
  struct Case {
    const char* name;
    SignInInteractivity interactivity;
    bool signedIn;
    // Unset also means that no sign-in call may be made at all, which the call count below
    // verifies.
    std::optional<SignInStatus> answer;  // of the one sign-in expected, if any
    bool success;
    bool data;
  };
  // Success and data say different things: success means the question was answered, data whether a
  // player is signed in. A cancelled sign-in is thus a success with false, and only the internal
  // error fails.
  const std::vector<Case> cases = {
      {"no prompt, signed out", SignInInteractivity::NoPrompt, false, std::nullopt, true, false},
      {"no prompt, signed in", SignInInteractivity::NoPrompt, true, std::nullopt, true, true},
      {"always, signed in", SignInInteractivity::CanPromptAlways, true, std::nullopt, true, true},
      {"always, signs in", SignInInteractivity::CanPromptAlways, false, SignInStatus::Success, true, true},
      {"always, cancelled", SignInInteractivity::CanPromptAlways, false, SignInStatus::Canceled, true, false},
      {"always, broken", SignInInteractivity::CanPromptAlways, false, SignInStatus::InternalError, false, false},
      {"once, signs in", SignInInteractivity::CanPromptOnce, false, SignInStatus::Success, true, true},
      {"once, cancelled", SignInInteractivity::CanPromptOnce, false, SignInStatus::Canceled, true, false},
      {"once, broken", SignInInteractivity::CanPromptOnce, false, SignInStatus::InternalError, false, false},
  };
  for (const Case& c : cases) {
    entries.clear();
    // Each row needs a new platform and new services. The first sign-in of a run is silent and
    // later ones are interactive, and the single prompt is remembered, so leftovers from one row
    // would change the calls of the next.
    platform = std::make_shared<sdk::FakeGamesPlatform>(gamesCloud, answers, test::FailTheTest());
    GooglePlayGamesService::SetPlatform(world, platform);
    StartPlay();
    platform->SetSignedIn(c.signedIn);
    if (c.answer) {
      platform->Script(GamesCall::SilentSignIn,
                       *c.answer == SignInStatus::Success ? FakeAnswer::Success() : FakeAnswer::Failure(*c.answer));
    }
    const Callback<bool> result = Finish(auth->ConnectAsync(c.interactivity));
    EXPECT_EQ(result.IsSuccess(), c.success) << c.name;
    EXPECT_EQ(result.Data(), c.data) << c.name;
    EXPECT_EQ(platform->CallCount("SilentSignIn"), c.answer ? 1u : 0u) << c.name;
    EXPECT_EQ(platform->CallCount("InteractiveSignIn"), 0u) << c.name;
    if (!c.success) {
      EXPECT_EQ(result.Error(), "[GooglePlayGamesAuthentication] Connect InternalError") << c.name;
    }
  }
}

// Mended: without a games platform a sign-in threw instead of answering that nobody is signed in,
// and so did a cloud save that may prompt.
TEST_F(SignInTest, WithoutAGamesPlatformNobodyIsSignedInAndAPromptFails) {
  // Only the registered platform is removed. The fixture's own pointer still holds the earlier
  // fake, so the last check can show that it received no calls.
  GooglePlayGamesService::SetPlatform(world, nullptr);
  StartPlay();
  engine.TakeErrors();  // the activation's "unsupported"
  // Without a prompt the question is only whether somebody is signed in, and "no" is a valid
  // answer even with no platform.
  const Callback<bool> quiet = Finish(auth->ConnectAsync(SignInInteractivity::NoPrompt));
  EXPECT_TRUE(quiet.IsSuccess());
  EXPECT_FALSE(quiet.Data());
  for (const SignInInteractivity prompt : {SignInInteractivity::CanPromptAlways, SignInInteractivity::CanPromptOnce}) {
    const Callback<bool> asked = Finish(auth->ConnectAsync(prompt));
    EXPECT_FALSE(asked.IsSuccess());
    EXPECT_FALSE(asked.Data());
    EXPECT_EQ(asked.Error(), "[GooglePlayGamesAuthentication] Connect: there is no games platform to sign in to");
  }
  EXPECT_FALSE(auth->IsAuthorized());
  EXPECT_EQ(Finish(auth->GetUserData()).Error(), "No authenticated account");
  // The save hands on the sign-in's error unchanged, whereas a cancelled sign-in reaches its
  // caller as "User decline".
  EXPECT_EQ(Finish(cloud->Save("camp", CloudResult::FromText("x"), true)).Error(),
            "[GooglePlayGamesAuthentication] Connect: there is no games platform to sign in to");
  EXPECT_TRUE(platform->Calls().empty()) << "the platform set up first was never reached";
}

TEST_F(SignInTest, TheFirstSignInIsSilentAndEveryLaterOneInteractiveInArrivalOrder) {
  StartPlay();
  // The silent answer takes two frames and the interactive one a single frame, so if both requests
  // ran at once the second would finish first.
  platform->Script(GamesCall::SilentSignIn, FakeAnswer::Failure(SignInStatus::Canceled, sdk::Latency::Frames(2)));
  platform->Script(GamesCall::InteractiveSignIn, FakeAnswer::Success(sdk::Latency::Frames(1)));
  const auto first = auth->ConnectAsync(SignInInteractivity::CanPromptAlways);
  const auto second = auth->ConnectAsync(SignInInteractivity::CanPromptAlways);
  EXPECT_FALSE(Finish(first).Data());
  // The second request makes its own attempt and does not inherit the first one's cancellation.
  EXPECT_TRUE(Finish(second).Data());
  ASSERT_EQ(platform->CallCount("SilentSignIn"), 1u);
  EXPECT_EQ(platform->CallCount("InteractiveSignIn"), 1u);
  EXPECT_TRUE(auth->IsAuthorized());
}

TEST_F(SignInTest, PromptOnceAsksOnlyOnceARunAndAfterwardsFollowsTheSignedInState) {
  StartPlay();
  platform->Script(GamesCall::SilentSignIn, FakeAnswer::Failure(SignInStatus::Canceled));
  EXPECT_FALSE(Finish(auth->ConnectAsync(SignInInteractivity::CanPromptOnce)).Data());
  // The prompt is used up by the cancelled attempt, so this call answers from the signed-in state
  // alone. The sum of both kinds of sign-in stays at 1, which also rules out a switch to the
  // interactive one.
  EXPECT_FALSE(Finish(auth->ConnectAsync(SignInInteractivity::CanPromptOnce)).Data());
  EXPECT_EQ(platform->CallCount("SilentSignIn") + platform->CallCount("InteractiveSignIn"), 1u);
  platform->SetSignedIn(true);  // by another road
  // The spent prompt does not fix the answer at false: the state is read anew on each call.
  EXPECT_TRUE(Finish(auth->ConnectAsync(SignInInteractivity::CanPromptOnce)).Data());
}

TEST_F(SignInTest, UserDataComesOnlyForASignedInPlayer) {
  StartPlay();
  // A signed-out player gives a failed result, not an empty user that could be mistaken for a
  // guest.
  const Callback<UserData> out = Finish(auth->GetUserData());
  EXPECT_FALSE(out.IsSuccess());
  EXPECT_EQ(out.Error(), "No authenticated account");
  platform->SetSignedIn(true);
  const Callback<UserData> in = Finish(auth->GetUserData());
  ASSERT_TRUE(in.IsSuccess());
  EXPECT_EQ(in.Data().Id, "player-1");
  EXPECT_EQ(in.Data().Name, "Player One");
  EXPECT_FALSE(in.Data().IsGuest);
}

TEST_F(SignInTest, DisconnectSignsOutTellsTheListenersAndNeverPrompts) {
  StartPlay();
  std::vector<std::optional<Callback<>>> heard;
  // The listener takes an optional result, so that a sign-out can be told apart from the outcome
  // of a sign-in.
  const auto listener = Handler<std::optional<Callback<>>>::Of([&](std::optional<Callback<>> change) { heard.push_back(change); });
  auth->AddOnChangeAuthenticationState(listener);
  auth->Disconnect();  // signed out already: nothing
  EXPECT_TRUE(heard.empty());
  platform->SetSignedIn(true);
  auth->Disconnect();
  EXPECT_FALSE(platform->IsSignedIn());
  EXPECT_EQ(platform->CallCount("SignOut"), 1u);
  EXPECT_EQ(platform->CallCount("SilentSignIn") + platform->CallCount("InteractiveSignIn"), 0u);
  ASSERT_EQ(heard.size(), 1u);
  // The sign-out arrives as an unset value, neither a success nor a failure; listeners have to
  // check for it before reading a result.
  EXPECT_FALSE(heard[0].has_value());
}

TEST(SignInMapTest, StatusesMapToResultsAndAnyOtherValueIsOutOfRange) {
  EXPECT_TRUE(GooglePlayGamesAuthentication::Map(SignInStatus::Success).Data());
  // Cancelling is the player's choice and maps to a success holding false, which callers must not
  // treat as an error.
  const Callback<bool> canceled = GooglePlayGamesAuthentication::Map(SignInStatus::Canceled);
  EXPECT_TRUE(canceled.IsSuccess());
  EXPECT_FALSE(canceled.Data());
  EXPECT_FALSE(GooglePlayGamesAuthentication::Map(SignInStatus::InternalError).IsSuccess());
  try {
    (void)GooglePlayGamesAuthentication::Map(static_cast<SignInStatus>(7));
    // Reached only if the unknown status 7 was mapped without an exception, which would otherwise
    // let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& error) {
    // rfind with position 0 finds the word only at the very start, so the message must begin with
    // "status" while the rest of its text stays free.
    EXPECT_EQ(std::string(error.what()).rfind("status", 0), 0u) << error.what();
  }
}

}  // namespace
}  // namespace cairn
