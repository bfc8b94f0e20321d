// The server token flows against the account-service double.

#include <gtest/gtest.h>

#include "auth_test_kit.h"
#include "net/auth/network_identity.h"
#include "support/net/account_service_double.h"

namespace cairn::auth {
namespace {

using test::AccountServiceDouble;
using test::AuthKit;
using test::Done;

// A social client that is always connected and answers at once, so the token flow can be tested
// without a platform. Tests change the credential and count the refreshes.
class FakeSocialClient final : public ISocialClient {
 public:
  std::string credential = "one-time-code";
  int refreshes = 0;
  bool IsConnected() override { return true; }
  void Auth(std::function<void(SocialAuthResult)> callback) override { callback(SocialAuthResult::Success); }
  void Disconnect() override {}
  std::string GetUserName() override { return "Player"; }
  // The credential is read at call time and copied, so a test may change it after the client is
  // made and the member keeps its value.
  async::Task<std::string> GetToken() override { return async::FromResult(std::string(credential)); }
  SocialType SocialNetworkName() const override { return SocialType::GoogleMobile; }
  void Refresh() override { ++refreshes; }
  std::string_view ClientName() const override { return "FakeSocialClient"; }
};

// Nothing secret, and nothing identifying the device, goes into the log.
void ExpectCleanLog(const AuthKit& kit) {
  for (const auto& line : kit.Lines()) {
    // The list covers the configured secrets, the device identifier, the tokens the double issues
    // and the social credential, so it has to grow with any new secret a flow handles.
    for (std::string_view secret : {AccountServiceDouble::ClientSecret, AccountServiceDouble::MobileClientSecret,
                                    AccountServiceDouble::IntrospectionSecret, AccountServiceDouble::DeviceId,
                                    std::string_view("device-token-1"), std::string_view("social-token-1"),
                                    std::string_view("one-time-code")})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // The limit on length keeps a long server reply from being copied whole into a line.
    EXPECT_LE(line.size(), 240u) << line;
  }
}

TEST(DeviceTokenFlowTest, RegistersDiscoversAndAsksWithTheDeviceGrant) {
  AccountServiceDouble service;
  AuthKit kit;
  ByDeviceIdentityProvider provider(kit.Services(), service.Config());
  EXPECT_EQ(Done(provider.GetServerToken()), std::optional<std::string>("device-token-1"));
  // Fetching the token also installs it as the bearer of the provider's HTTP client, so later
  // requests need no separate step.
  EXPECT_EQ(provider.Http().Bearer(), "device-token-1");

  const auto registration = service.RequestsTo("/account/InternalSigIn");
  ASSERT_EQ(registration.size(), 1u);
  // The registration is JSON, while the token request below is read as form fields.
  EXPECT_EQ(registration[0].Body, R"({"DeviceId":"device-0123456789"})");
  EXPECT_EQ(registration[0].ContentType, "application/json");
  const auto token = service.RequestsTo("/connect/token");
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(token[0].FormValue("grant_type"), "deviceid");
  EXPECT_EQ(token[0].FormValue("client_id"), "device");
  EXPECT_EQ(token[0].FormValue("client_secret"), AccountServiceDouble::ClientSecret);
  // The field is named "scopes", and its value is one string with a space between the two entries.
  EXPECT_EQ(token[0].FormValue("scopes"), "game offline_access");
  EXPECT_EQ(token[0].FormValue("deviceid"), AccountServiceDouble::DeviceId);
  EXPECT_TRUE(kit.Logged("Registraion done OK True"));
  ExpectCleanLog(kit);
}

TEST(DeviceTokenFlowTest, RegistrationReplies) {
  struct Case {
    int status;
    bool tokenAsked;
    const char* logged;
  };
  // A 400 from the registration does not stop the flow and the token is still requested; a 500
  // ends it with no token and no token request.
  for (const Case c : {Case{400, true, "Registraion done BadRequest False"},
                       Case{500, false, "Failed to Registartion InternalServerError device *** broke"}}) {
    AccountServiceDouble service;
    // The reply repeats the device identifier, which must reach the log as ***. Only the full
    // identifier is masked: the separate word "device" stays, giving "device *** broke".
    service.SetReply("/account/InternalSigIn", {c.status, "device device-0123456789 broke", "text/plain", {}});
    AuthKit kit;
    ByDeviceIdentityProvider provider(kit.Services(), service.Config());
    // Asks for the token directly, so an empty result can be told apart from a faulted task; Done
    // also checks that the task has completed.
    const auto token = Done(provider.GetRequestTokenFromServerTask());
    EXPECT_EQ(token.has_value(), c.tokenAsked) << c.status;
    EXPECT_EQ(service.RequestsTo("/connect/token").size(), c.tokenAsked ? 1u : 0u);
    EXPECT_TRUE(kit.Logged(c.logged)) << c.status;
    ExpectCleanLog(kit);
  }
}

TEST(DeviceTokenFlowTest, TokenErrors) {
  for (const std::string error : {"invalid_grant", "invalid_client"}) {
    AccountServiceDouble service;
    // The pieces join into a body such as {"error":"invalid_grant"}. The status is 400 for both
    // errors, so only the body can tell them apart.
    service.SetReply("/connect/token", {400, R"({"error":")" + error + R"("})", "application/json", {}});
    AuthKit kit;
    ByDeviceIdentityProvider provider(kit.Services(), service.Config());
    EXPECT_FALSE(Done(provider.GetRequestTokenFromServerTask()));
    // Comparing the two booleans checks both directions: the line must appear for invalid_grant
    // and must be absent for invalid_client.
    EXPECT_EQ(kit.Logged("User not registered "), error == "invalid_grant") << error;
    EXPECT_TRUE(kit.Logged(error));
  }
}

TEST(DeviceTokenFlowTest, AFailedDiscoveryEndsWithNoToken) {
  AccountServiceDouble service;
  // The reply is a 200 with well-formed JSON, so the plain http scheme of the address is the only
  // reason to reject it. The reader's exception becomes a log line and an empty result.
  service.SetReply("/.well-known/openid-configuration", {200, R"({"token_endpoint":"http://evil.example/t"})", "application/json", {}});
  AuthKit kit;
  ByDeviceIdentityProvider provider(kit.Services(), service.Config());
  EXPECT_FALSE(Done(provider.GetRequestTokenFromServerTask()));
  EXPECT_TRUE(kit.Logged("not an HTTPS address"));
}

TEST(DeviceTokenFlowTest, ARemotePlainHttpServiceIsNeverContacted) {
  AuthKit kit;
  AccountConfig config;
  config.AuthServerUrl = "http://auth.example.com";
  config.DeviceUniqueIdentifier = "device-0123456789";
  ByDeviceIdentityProvider provider(kit.Services(), config);
  EXPECT_FALSE(Done(provider.GetRequestTokenFromServerTask()));
  // An unreachable host could give an empty result too, so the log line is what shows that the
  // request was refused and not merely lost.
  EXPECT_TRUE(kit.Logged("Refused to send over plain HTTP"));
}

TEST(SocialTokenFlowTest, ExchangesTheCredential) {
  AccountServiceDouble service;
  AuthKit kit;
  auto client = std::make_shared<FakeSocialClient>();
  BySocialNetwork provider(client, kit.Services(), service.Config());
  // Unlike the device flow, the token comes straight from the reply to the external sign-in
  // request.
  EXPECT_EQ(Done(provider.GetServerToken()), std::optional<std::string>("social-token-1"));
  const auto requests = service.RequestsTo("/account/ExternalSigIn");
  ASSERT_EQ(requests.size(), 1u);
  // Cutting the body at the secret checks the order of the first fields without spelling the
  // secret out; the remaining fields are looked up by name.
  EXPECT_EQ(requests[0].Body.substr(0, requests[0].Body.find("&client_secret")), "grant_type=external&client_id=mobile_client");
  EXPECT_EQ(requests[0].FormValue("client_secret"), AccountServiceDouble::MobileClientSecret);
  EXPECT_EQ(requests[0].FormValue("provider"), "GoogleMobile");
  EXPECT_EQ(requests[0].FormValue("token"), "one-time-code");
  EXPECT_EQ(requests[0].FormValue("scopes"), "game offline_access");
  EXPECT_TRUE(kit.Logged("FakeSocialClient"));
  ExpectCleanLog(kit);
}

TEST(SocialTokenFlowTest, RefusalsAndFailures) {
  {
    AccountServiceDouble service;
    AuthKit kit;
    auto client = std::make_shared<FakeSocialClient>();
    // An empty credential faults the task before anything is sent, so the double must have seen no
    // request of any kind.
    client->credential = "";
    BySocialNetwork provider(client, kit.Services(), service.Config());
    const auto token = provider.GetRequestTokenFromServerTask();
    ASSERT_TRUE(token.IsFaulted());
    // The stored exception is rethrown when the result is read, which is why the fault is checked
    // first.
    EXPECT_THROW(token.Result(), std::runtime_error);
    EXPECT_TRUE(service.Requests().empty());
  }
  {
    AccountServiceDouble service;
    service.SetReply("/account/ExternalSigIn", {401, "", "text/plain", {}});
    AuthKit kit;
    auto client = std::make_shared<FakeSocialClient>();
    BySocialNetwork provider(client, kit.Services(), service.Config());
    EXPECT_FALSE(Done(provider.GetRequestTokenFromServerTask()));
    // A 401 makes the provider refresh the social client once; this call still ends without a
    // token.
    EXPECT_EQ(client->refreshes, 1);
    EXPECT_TRUE(kit.Logged("Unauthorised received trying refresh social token: Unauthorized"));
  }
  {
    AccountServiceDouble service;
    // The reply echoes the credential, so the logged text has to be masked to "busy ***" while the
    // status name and the rest of the message stay readable.
    service.SetReply("/account/ExternalSigIn", {503, "busy one-time-code", "text/plain", {}});
    AuthKit kit;
    auto client = std::make_shared<FakeSocialClient>();
    BySocialNetwork provider(client, kit.Services(), service.Config());
    EXPECT_FALSE(Done(provider.GetRequestTokenFromServerTask()));
    EXPECT_TRUE(kit.Logged("Failed get token ServiceUnavailable"));
    EXPECT_TRUE(kit.Logged("busy ***"));
    ExpectCleanLog(kit);
  }
  {
    AccountServiceDouble service;
    // A 200 that holds neither a token nor an error faults the task, unlike the 401 and 503 above,
    // which complete with an empty result. A caller has to handle both outcomes.
    service.SetReply("/account/ExternalSigIn", {200, R"({"token_type":"Bearer"})", "application/json", {}});
    AuthKit kit;
    BySocialNetwork provider(std::make_shared<FakeSocialClient>(), kit.Services(), service.Config());
    EXPECT_TRUE(provider.GetRequestTokenFromServerTask().IsFaulted());
  }
}

}  // namespace
}  // namespace cairn::auth
