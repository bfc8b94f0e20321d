/*
 * Drives the Apple sign-in client through a main loop on a fake clock, with a scripted plugin in
 * place of the real one. A test queues answers on the plugin, starts a sign-in and runs frames;
 * the client's loop calls the plugin's Update, which counts down and then hands the queued
 * credential or error to the client's callbacks. The outcome comes back through the result
 * callback, the captured log and the client's token. Answers have to be queued before the sign-in
 * starts, because a login takes its answer from the queue at once. The Game Center client is
 * checked separately and needs none of this.
 */
#include "net/auth/apple_social_client.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "engine/time/clock.h"

namespace cairn::auth {
namespace {

// Builds a credential flagged as an Apple ID, with the token as raw bytes, which is the form the
// client has to turn back into a string.
AppleCredential AppleId(std::string_view token) {
  return {true, std::vector<uint8_t>(token.begin(), token.end())};
}

// A plugin whose answers arrive from Update, scripted per login: each login takes its answer
// from the queue (a credential or an error), delivered on the given update.
class ScriptedAppleAuth final : public IAppleAuthManager {
 public:
  struct Answer {
    std::optional<AppleCredential> Credential;
    std::string Error;
    int AfterUpdates = 1;  // 0: answered inside the login call
  };
  std::deque<Answer> Answers;
  std::vector<std::string> Calls;
  // Stays empty until the full login is called, so its presence also proves that the client got
  // past the quick login.
  std::optional<AppleIdLoginArgs> LastArgs;
  int Updates = 0;

  void QuickLogin(Success success, Failure failure) override {
    Calls.push_back("quick");
    Start(std::move(success), std::move(failure));
  }
  void LoginWithAppleId(const AppleIdLoginArgs& args, Success success, Failure failure) override {
    Calls.push_back("appleid");
    LastArgs = args;
    Start(std::move(success), std::move(failure));
  }
  void Update() override {
    ++Updates;
    // The countdown moves only while a login is waiting. With AfterUpdates 3, left_ goes 3, 2, 1,
    // 0 and the answer is delivered on the third update.
    if (pending_ && --left_ <= 0) Deliver();
  }

 private:
  void Start(Success success, Failure failure) {
    // A login the test did not script fails the test and returns here, before front() is called on
    // an empty queue.
    ASSERT_FALSE(Answers.empty());
    current_ = Answers.front();
    Answers.pop_front();
    success_ = std::move(success);
    failure_ = std::move(failure);
    pending_ = true;
    left_ = current_.AfterUpdates;
    // Zero means the callback runs before the login call has returned, so the client must cope
    // with an answer that needs no update.
    if (left_ == 0) Deliver();
  }
  void Deliver() {
    // Cleared before the callback runs, because a callback that starts another login sets it
    // again; clearing it afterwards would lose that second login.
    pending_ = false;
    if (current_.Credential) success_(*current_.Credential);
    else failure_({current_.Error});
  }
  Answer current_;
  Success success_;
  Failure failure_;
  bool pending_ = false;
  int left_ = 0;
};

// Member order matters: the loop is built on the clock, and the client on the loop, the log and
// the plugin, so each is declared after what it needs and destroyed before it.
struct AppleKit {
  engine::FakeClock clock;
  async::MainLoop loop{clock};
  CapturingEngineLog log;
  std::shared_ptr<ScriptedAppleAuth> plugin = std::make_shared<ScriptedAppleAuth>();
  std::optional<AppleSocialClient> client;
  std::vector<SocialAuthResult> results;

  AppleSocialClient& Client() {
    // Built on first use and kept in an optional, so that a test can destroy the client in the
    // middle of a sign-in with reset().
    if (!client) client.emplace([p = plugin] { return p; }, loop, log);
    return *client;
  }
  void SignIn() {
    Client().Auth([this](SocialAuthResult r) { results.push_back(r); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) out.push_back(line.Text);
    return out;
  }
};

TEST(AppleSocialClientTest, SignInOutcomes) {
  struct Case {
    const char* name;
    std::vector<ScriptedAppleAuth::Answer> answers;
    SocialAuthResult result;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    std::string token;
  };
  // Each answer's last number is the update it arrives on. An empty expected token also stands for
  // "not connected" in the checks below.
  const std::vector<Case> cases = {
      {"quick login", {{AppleId("tok-1"), "", 3}}, SocialAuthResult::Success, {"quick"},
       {"Autth start ", "Autth success "}, "tok-1"},
      {"quick fails, Apple ID login", {{std::nullopt, "no credential", 1}, {AppleId("tok-2"), "", 2}},
       SocialAuthResult::Success, {"quick", "appleid"},
       {"Autth start ", "Failed auth by quick no credential", "Autth success "}, "tok-2"},
      {"both fail", {{std::nullopt, "no credential", 1}, {std::nullopt, "player closed it", 1}},
       SocialAuthResult::Canceled, {"quick", "appleid"},
       {"Autth start ", "Failed auth by quick no credential", "Autth failed player closed it"}, ""},
      {"not an Apple ID", {{AppleCredential{false, {}}, "", 1}}, SocialAuthResult::Canceled, {"quick"},
       {"Autth start ", "Autth success not IAPPle"}, ""},
      {"answered at once", {{AppleId("tok-3"), "", 0}}, SocialAuthResult::Success, {"quick"},
       {"Autth start ", "Autth success "}, "tok-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppleKit kit;
    kit.plugin->Answers.assign(c.answers.begin(), c.answers.end());
    kit.SignIn();
    // Six frames leave room for the longest scripts, which need three updates: one login answered
    // on the third, or two answered after one and two.
    kit.Frames(6);
    // Comparing the whole list also proves that the callback ran exactly once.
    ASSERT_EQ(kit.results, std::vector<SocialAuthResult>{c.result});
    EXPECT_EQ(kit.plugin->Calls, c.calls);
    EXPECT_EQ(kit.Lines(), c.lines);
    EXPECT_EQ(kit.Client().IsConnected(), !c.token.empty());
    auto token = kit.Client().GetToken();
    ASSERT_TRUE(token.IsCompleted());
    EXPECT_EQ(token.Result(), c.token);
    // The loop stops with the sign-in: no update after the answer.
    const int updates = kit.plugin->Updates;
    kit.Frames(3);
    EXPECT_EQ(kit.plugin->Updates, updates);
  }
}

TEST(AppleSocialClientTest, TheFullLoginAsksForNoNameMailNonceOrState) {
  AppleKit kit;
  // The quick login has to fail first, or the full login and its arguments would never be reached.
  kit.plugin->Answers = {{std::nullopt, "none", 1}, {AppleId("t"), "", 1}};
  kit.SignIn();
  kit.Frames(4);
  ASSERT_TRUE(kit.plugin->LastArgs);
  EXPECT_EQ(kit.plugin->LastArgs->Scopes, AppleLoginScopes::None);
  EXPECT_FALSE(kit.plugin->LastArgs->Nonce);
  EXPECT_FALSE(kit.plugin->LastArgs->State);
}

TEST(AppleSocialClientTest, ALaterNonAppleIdAnswerForgetsTheTokenAndNothingLogsIt) {
  AppleKit kit;
  // The second answer is a successful login with the wrong kind of credential, so the token of the
  // first sign-in must be dropped although the plugin reported no error.
  kit.plugin->Answers = {{AppleId("secret-token"), "", 1}, {AppleCredential{false, {}}, "", 1}};
  kit.SignIn();
  kit.Frames(3);
  EXPECT_TRUE(kit.Client().IsConnected());
  kit.SignIn();
  kit.Frames(3);
  EXPECT_FALSE(kit.Client().IsConnected());
  EXPECT_EQ(kit.results, (std::vector<SocialAuthResult>{SocialAuthResult::Success, SocialAuthResult::Canceled}));
  for (const auto& line : kit.Lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

TEST(AppleSocialClientTest, AClientGoneMidSignInStopsTheLoopAndNeverCallsBack) {
  AppleKit kit;
  kit.plugin->Answers = {{AppleId("t"), "", 5}};
  kit.SignIn();
  kit.Frames(2);
  // The answer is due on the fifth update and only two frames have run, so the plugin still holds
  // callbacks into a client that is now gone.
  kit.client.reset();
  kit.Frames(8);
  EXPECT_TRUE(kit.results.empty());
  // The eight further frames would have reached the fifth update; a count of at most three shows
  // that the loop ended with the client.
  EXPECT_LE(kit.plugin->Updates, 3);
}

TEST(AppleSocialClientTest, AClientNeedsThePlugin) {
  AppleKit kit;
  // A factory that yields a null plugin is refused by the constructor, not at the first sign-in.
  EXPECT_THROW(AppleSocialClient([] { return std::shared_ptr<IAppleAuthManager>(); }, kit.loop, kit.log),
               std::invalid_argument);
}

TEST(AppleGameCenterClientTest, EveryOperationIsUnsupported) {
  AppleGameCenterClient client;
  EXPECT_THROW(client.IsConnected(), std::logic_error);
  EXPECT_THROW(client.Auth([](SocialAuthResult) {}), std::logic_error);
  EXPECT_THROW(client.Disconnect(), std::logic_error);
  EXPECT_THROW(client.Refresh(), std::logic_error);
  EXPECT_THROW(client.GetUserName(), std::logic_error);
  // The exception leaves GetToken directly and is not stored in a task, so the result is never
  // looked at.
  EXPECT_THROW((void)client.GetToken(), std::logic_error);
  EXPECT_THROW((void)client.SocialNetworkName(), std::logic_error);
}

}  // namespace
}  // namespace cairn::auth
