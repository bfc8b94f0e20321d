// The identity service's calls after sign-in, against the account-service double.

#include <gtest/gtest.h>

#include "auth_test_kit.h"
#include "core/commands/command_data.h"
#include "net/session/session_stream.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "support/temp_folder.h"
#include "core/logic/commands_history_module.h"
#include "net/auth/module_data.h"
#include "net/auth/network_identity.h"
#include "support/net/account_service_double.h"

namespace cairn::auth {
namespace {

using test::AccountServiceDouble;
using test::AuthKit;
using test::Done;

struct Statuses final : IStatusHolder {
  // The texts in the order shown, which is also the order of the steps after sign-in.
  std::vector<std::string> shown;
  void SetStatus(const std::string& status) override { shown.push_back(status); }
};

// A provider that is already signed in. Only the token is fetched, so the nickname, configuration
// and user id are still unasked and the tests can count requests from zero. The provider is
// declared last and so destroyed first, before the service and the kit it was built with.
struct CallsKit {
  AccountServiceDouble service;
  AuthKit kit;
  std::unique_ptr<ByDeviceIdentityProvider> provider;
  explicit CallsKit(bool introspection = true) {
    auto config = service.Config();
    config.IntrospectionEnabled = introspection;
    provider = std::make_unique<ByDeviceIdentityProvider>(kit.Services(), config);
    // An EXPECT because the ASSERT macros return from the function, which a constructor doesn't
    // allow. A failure here is reported, but the test goes on.
    EXPECT_TRUE(Done(provider->GetServerToken()));
  }
};

TEST(AccountCallsTest, AfterSignInTheNicknameAndAbTestAreLoaded) {
  AccountServiceDouble service;
  AuthKit kit;
  ByDeviceIdentityProvider provider(kit.Services(), service.Config());
  Statuses statuses;
  EXPECT_TRUE(Done(provider.OnAfterAuth(statuses)));
  EXPECT_EQ(statuses.shown, (std::vector<std::string>{"Get sever token...", "Executing cached commands...", "Get nickname...",
                                                      "Get ab test configuration..."}));
  EXPECT_EQ(*provider.CachedNickName(), "Wanderer");
  // Answered from what OnAfterAuth loaded; the count of one request below shows that the service
  // isn't asked again.
  const auto ab = Done(provider.GetAbTestConfiguration());
  ASSERT_TRUE(ab);
  EXPECT_EQ(ab->Bundle, std::optional<std::string>("bundle_b"));
  EXPECT_EQ(ab->DefinitionVersion(), 7);
  EXPECT_EQ(service.RequestsTo("/AbTesting/Configuration").size(), 1u);
  EXPECT_EQ(service.RequestsTo("/AbTesting/Configuration")[0].QueryValue("version"), "1.4.2");
  ASSERT_EQ(kit.events.Histories.size(), 1u);
  EXPECT_EQ(kit.events.Histories[0].current, std::optional<std::string>("b"));
  const auto history = service.RequestsTo("/AbTesting/History");
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].Authorization, "Bearer device-token-1");
  EXPECT_EQ(service.RequestsTo("/NickName/Get")[0].Authorization, "Bearer device-token-1");
}

TEST(AccountCallsTest, AFailedTokenStepYieldsFalse) {
  AccountServiceDouble service;
  service.SetReply("/connect/token", {400, R"({"error":"invalid_grant"})", "application/json", {}});
  AuthKit kit;
  ByDeviceIdentityProvider provider(kit.Services(), service.Config());
  Statuses statuses;
  // The failure comes back as a false result with a log line, so the caller has no exception to
  // handle.
  EXPECT_FALSE(Done(provider.OnAfterAuth(statuses)));
  EXPECT_TRUE(kit.Logged("Failed to initialize identity "));
}

TEST(AccountCallsTest, NicknameRepliesAndCaching) {
  CallsKit k;
  k.service.SetReply("/NickName/Get", {204, "", "text/plain", {}});
  // A reply without content gives an empty name, and that isn't kept: the next call asks again.
  // The name "Fern" is kept, so three calls make two requests.
  EXPECT_EQ(Done(k.provider->GetNickName()), "");
  EXPECT_TRUE(k.kit.Logged("NoContent"));
  k.service.SetReply("/NickName/Get", {200, "Fern", "text/plain", {}});
  EXPECT_EQ(Done(k.provider->GetNickName()), "Fern");
  EXPECT_EQ(Done(k.provider->GetNickName()), "Fern");
  EXPECT_EQ(k.service.RequestsTo("/NickName/Get").size(), 2u);
  EXPECT_FALSE(k.service.RequestsTo("/NickName/Get")[0].QueryValue("r").empty());
}

TEST(AccountCallsTest, SetNicknameSendsOneQueryValue) {
  CallsKit k;
  // The name contains the two characters that separate query values. Unescaped, it would arrive as
  // "Ash " and a second value, which the count of one below rules out.
  EXPECT_TRUE(Done(k.provider->SetNickName("Ash & Moss=1")));
  ASSERT_EQ(k.service.RequestsTo("/NickName/Set/").size(), 1u);
  EXPECT_EQ(k.service.RequestsTo("/NickName/Set/")[0].QueryValue("nickname"), "Ash & Moss=1");
  EXPECT_EQ(k.service.RequestsTo("/NickName/Set/")[0].Query.size(), 1u);
  EXPECT_EQ(*k.provider->CachedNickName(), "Ash & Moss=1");

  k.service.SetReply("/NickName/Set/", {409, "taken", "text/plain", {}});
  // Cleared so that only an event of the refused call could be found afterwards.
  k.kit.events.Nicknames.clear();
  EXPECT_FALSE(Done(k.provider->SetNickName("Other")));
  // The cached name changes only after the service has accepted it, so a conflict leaves the
  // earlier one in place.
  EXPECT_EQ(*k.provider->CachedNickName(), "Ash & Moss=1");
  EXPECT_TRUE(k.kit.events.Nicknames.empty());
  EXPECT_TRUE(k.kit.Logged("Conflict taken"));
}

TEST(AccountCallsTest, UniqueNicknamesAndMarkers) {
  CallsKit k;
  EXPECT_EQ(Done(k.provider->GetUniqueNickNames("Wan der")), (std::vector<std::string>{"Wanderer7", "Wanderer8"}));
  EXPECT_EQ(k.service.RequestsTo("/NickName/GetUniqueNicknames/")[0].QueryValue("nickname"), "Wan der");
  k.service.SetReply("/NickName/GetUniqueNicknames/", {200, "{not json", "application/json", {}});
  // A reply that can't be parsed gives an empty list, the same as no suggestions, and not a failed
  // task.
  EXPECT_TRUE(Done(k.provider->GetUniqueNickNames("x")).empty());

  EXPECT_TRUE(Done(k.provider->SendAnalyticProviderUserId("app&flyer", "id 1")));
  const auto marker = k.service.RequestsTo("/Analytics/CreateMarker/");
  ASSERT_EQ(marker.size(), 1u);
  EXPECT_EQ(marker[0].QueryValue("AnalyticProvider"), "app&flyer");
  EXPECT_EQ(marker[0].QueryValue("Id"), "id 1");
  k.service.SetReply("/Analytics/CreateMarker/", {201, "", "text/plain", {}});
  // A 201 counts as a failure here although it lies in the success range of HTTP.
  EXPECT_FALSE(Done(k.provider->SendAnalyticProviderUserId("a", "b")));
}

TEST(AccountCallsTest, AbConfigurationIsAskedAgainAfterAMiss) {
  CallsKit k;
  k.service.SetReply("/AbTesting/Configuration", {404, "", "text/plain", {}});
  // A miss gives null and isn't remembered, so a configuration that appears later is still found.
  // The first one found is kept: three calls, two requests.
  EXPECT_EQ(Done(k.provider->GetAbTestConfiguration()), nullptr);
  k.service.SetReply("/AbTesting/Configuration", {200, R"({"Bundle":"b2","Definition":"d.3"})", "application/json", {}});
  EXPECT_TRUE(Done(k.provider->GetAbTestConfiguration()));
  EXPECT_TRUE(Done(k.provider->GetAbTestConfiguration()));
  EXPECT_EQ(k.service.RequestsTo("/AbTesting/Configuration").size(), 2u);
}

TEST(AccountCallsTest, UserIdByIntrospectionOnlyWhenItsSettingIsOn) {
  {
    CallsKit k;
    EXPECT_EQ(Done(k.provider->GetUID()), "user-42");
    // The second call is answered from the first reply; the single request below proves it.
    EXPECT_EQ(Done(k.provider->GetUID()), "user-42");
    const auto requests = k.service.RequestsTo("/connect/introspect");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].FormValue("client_id"), "api");
    EXPECT_EQ(requests[0].FormValue("client_secret"), AccountServiceDouble::IntrospectionSecret);
    EXPECT_EQ(requests[0].FormValue("token"), "device-token-1");
  }
  {
    CallsKit k(false);
    // With the setting off the id is empty and the service isn't contacted, so callers must be
    // ready for an empty id even after a successful sign-in.
    EXPECT_EQ(Done(k.provider->GetUID()), "");
    EXPECT_TRUE(k.service.RequestsTo("/connect/introspect").empty());
  }
  {
    CallsKit k;
    k.service.SetReply("/connect/introspect", {200, R"({"active":true})", "application/json", {}});
    // The token is reported as active but the reply names no user, which is handled as a failure:
    // an empty id and a log line.
    EXPECT_EQ(Done(k.provider->GetUID()), "");
    EXPECT_TRUE(k.kit.Logged("can not get uid : "));
  }
}

TEST(AccountCallsTest, AModuleRecordIsTheFirstOfTheServicesArray) {
  CallsKit k;
  k.service.SetReply("/PlayerInfo/State",
                     {200, R"([{"LastCommandTimeStamp":{"Value":1005},"LastCommandId":5,"DefinitionsVersion":9},{"LastCommandId":6}])",
                      "application/json", {}});
  // The service answers with an array even for one module. The second record, with id 6, is there
  // to show that it is ignored. The time stamp arrives wrapped in an object with a Value member.
  const CommandsHistoryData history = Done(k.provider->GetModuleData<CommandsHistoryData>());
  EXPECT_EQ(history.LastCommandTimeStamp, 1005);
  EXPECT_EQ(history.LastCommandId, 5);
  EXPECT_EQ(history.DefinitionsVersion, 9);
  const auto asked = k.service.RequestsTo("/PlayerInfo/State");
  ASSERT_EQ(asked.size(), 1u);
  // The type asked for decides the module name in the query.
  EXPECT_EQ(asked[0].QueryValue("modules"), "CommandsHistoryData");
  EXPECT_EQ(asked[0].Authorization, "Bearer device-token-1") << "the identity's own client";
}

TEST(AccountCallsTest, AModuleRecordRequestFailsOnAnErrorReplyAStrangeTextOrNoRecord) {
  struct Case {
    int status;
    const char* body;
  };
  // The first body is valid, so there the status alone makes the request fail. The others come
  // with status 200 and fail on their content: no record, an object in place of the array, no
  // JSON, and a command id of 300, which is refused instead of being cut to a smaller number.
  for (const Case c : {Case{500, R"([{"LastCommandId":5}])"}, Case{200, "[]"}, Case{200, R"({"LastCommandId":5})"},
                       Case{200, "<html></html>"}, Case{200, R"([{"LastCommandId":300}])"}}) {
    SCOPED_TRACE(c.body);
    CallsKit k;
    k.service.SetReply("/PlayerInfo/State", {c.status, c.body, "application/json", {}});
    const auto task = k.provider->GetModuleData<CommandsHistoryData>();
    // Checked first, since a task that is still running would also not be completed successfully.
    // Unlike the nickname calls, this one passes its failure on to the caller.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsCompletedSuccessfully());
  }
}

TEST(AccountCallsTest, ASlowServiceEndsWithTheTimeOut) {
  CallsKit k;
  k.service.SetReply("/NickName/Get", {200, "late", "text/plain", std::chrono::milliseconds(1500)});
  // Set after the kit has signed in, so the token request isn't held to the short limit. The reply
  // takes 1500 ms against the 100 allowed.
  k.provider->Http().SetTimeout(std::chrono::milliseconds(100));
  // A timeout ends like other failed nickname requests, with an empty name and a log line, and
  // "late" is not returned.
  EXPECT_EQ(Done(k.provider->GetNickName()), "");
  EXPECT_TRUE(k.kit.Logged("Failed to get nickname "));
}

}  // namespace
}  // namespace cairn::auth

namespace cairn::auth {
namespace {

// A command log of eight commands, numbered 1 to 8 at times 1001 to 1008.
void WriteLog(const std::filesystem::path& path) {
  SessionStream stream(path, {});
  for (int i = 1; i <= 8; ++i) {
    CommandData command;
    command.Time = 1000 + i;
    command.CommandNumber = static_cast<int8_t>(i);
    // Ids run from 41 to 48, so a mix-up of id and number would show.
    command.CommandId = 40 + i;
    stream.Write(CompositeResolverSerializer::Instance().Serialize(command));
  }
  // Ends the stream before the provider opens the same path.
  stream.Dispose();
}

TEST(CachedCommandUploadTest, CommandsFromTheServersLastOneAreSent) {
  struct Case {
    const char* history;
    int sent;  // commands in the upload, 0 for none
  };
  // The server's last command has to match a logged one in both time and number. 1005 with 5
  // matches, and 5 to 8 are sent, the matching one included. 1004 with 5 matches none, 1008 with 8
  // is already the end of the log, and an empty array names no command; nothing is sent for these.
  for (const Case c : {Case{R"([{"LastCommandTimeStamp":{"Value":1005},"LastCommandId":5}])", 4},
                       Case{R"([{"LastCommandTimeStamp":{"Value":1004},"LastCommandId":5}])", 0},
                       Case{R"([{"LastCommandTimeStamp":{"Value":1008},"LastCommandId":8}])", 0},
                       Case{R"([])", 0}}) {
    test::TempFolder folder("upload");
    AccountServiceDouble service;
    service.SetReply("/PlayerInfo/State", {200, c.history, "application/json", {}});
    AuthKit kit;
    auto config = service.Config();
    config.CachedCommandsQueuePath = folder.Path() / "commandsQueue.dat";
    WriteLog(config.CachedCommandsQueuePath);
    ByDeviceIdentityProvider provider(kit.Services(), config);
    Statuses statuses;
    // The step succeeds in all four cases, also when the record can't be read, so a failed
    // comparison of the logs doesn't keep the player out.
    EXPECT_TRUE(Done(provider.OnAfterAuth(statuses)));
    ASSERT_EQ(service.RequestsTo("/PlayerInfo/State").size(), 1u);
    EXPECT_EQ(service.RequestsTo("/PlayerInfo/State")[0].QueryValue("modules"), "CommandsHistoryData");
    const auto uploads = service.RequestsTo("/PlayerInfo/ExecuteCommands");
    ASSERT_EQ(uploads.size(), c.sent ? 1u : 0u) << c.history;
    if (c.sent) {
      const auto& body = uploads[0].Body;
      // The request body is the serialized list itself, so it can be read back directly with the
      // serializer that wrote the log.
      const auto sent = CompositeResolverSerializer::Instance().Deserialize<std::vector<CommandData>>(
          std::span(reinterpret_cast<const std::byte*>(body.data()), body.size()));
      ASSERT_EQ(sent.size(), 4u);
      EXPECT_EQ(sent.front().CommandNumber, 5);
      EXPECT_EQ(sent.back().CommandNumber, 8);
      EXPECT_TRUE(kit.Logged("Sending cached commands count:3 byteLength:" + std::to_string(body.size())));
      EXPECT_TRUE(kit.Logged("Succcess execute cached commands"));
      EXPECT_EQ(uploads[0].Authorization, "Bearer device-token-1");
    }
    // The log stays on disk whether or not something was sent; this step doesn't remove it.
    EXPECT_TRUE(std::filesystem::exists(config.CachedCommandsQueuePath));
  }
}

}  // namespace
}  // namespace cairn::auth
