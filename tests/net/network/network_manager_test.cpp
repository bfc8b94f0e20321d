// The network manager against the game-server double over real sockets: the connect with its
// payload, the closes and refusals the server may send, the token's renewal, the time sync and
// the saved game read at start-up. Every wait is bounded by a condition.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "core/events/client_events.h"
#include "net/contract/network_start.h"
#include "platform/errors/error_text.h"
#include "tests/net/network/network_test_kit.h"

namespace cairn::nettest {
namespace {

TEST(NetworkManager, ConnectsWithThePayloadAndStampsTheTokenOnEveryRequest) {
  NetKit k;
  EXPECT_EQ(k.manager->ConnectionState(), rpc::ClientState::Disconnected);
  ASSERT_TRUE(k.Connect());
  EXPECT_TRUE(WaitUntil([&] { return k.manager->ManagerStatus() == NetworkManagerStatus::Connected; }));
  const auto payloads = k.server.ConnectPayloads();
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(payloads[0].AuthorizationToken, "good-token");
  EXPECT_EQ(payloads[0].ApplicationId, "com.cairn.survival");
  EXPECT_EQ(payloads[0].ConfigsVersion, 7);
  EXPECT_EQ(payloads[0].DeviceId, "device-under-test");

  auto last = k.manager->Execute(GetLastCommand{});
  ASSERT_TRUE(last);
  ASSERT_TRUE(Finished(*last));
  EXPECT_EQ(last->Result().Status, rpc::BuiltInOperationState::Success);
  EXPECT_EQ(k.server.RequestTokens().back(), "good-token");

  // Connected: another connect starts nothing.
  const auto again = k.manager->ConnectToServer(false);
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(k.server.ConnectTokens().size(), 1u);
}

TEST(NetworkManager, ExecuteWhileDisconnectedRefusesAndStartsOneAttempt) {
  NetKit k;
  EXPECT_FALSE(k.manager->Execute(SyncTime{}));
  ASSERT_TRUE(WaitUntil([&] { return k.manager->IsConnected(); }));
  EXPECT_EQ(k.server.ConnectTokens().size(), 1u);
}

// Mended: the in-process mark was tested and set in two steps, so two callers at once could
// both start an attempt.
TEST(NetworkManager, TwoConnectsAtOnceMakeOneAttempt) {
  NetKit k;
  std::atomic<bool> go{false};
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      (void)k.manager->ConnectToServer(false);
    });
  }
  go.store(true);
  for (auto& t : callers) t.join();
  ASSERT_TRUE(WaitUntil([&] { return k.manager->IsConnected() && !k.manager->ConnectInProcess(); }));
  EXPECT_EQ(k.server.ConnectTokens().size(), 1u);
  EXPECT_EQ(k.identity->calls.load(), 1);
}

TEST(NetworkManager, TokenExpiredCloseDropsTheTokenAndReconnectsWithANewOne) {
  NetKit k;
  ASSERT_TRUE(k.Connect());
  k.identity->SetToken("renewed-token");
  k.server.ExpireToken("good-token");
  k.server.SetValidToken("renewed-token");
  k.server.CloseSessions(ConnectionErrors::TokenExpire);
  ASSERT_TRUE(WaitUntil([&] {
    const auto tokens = k.server.ConnectTokens();
    return k.manager->IsConnected() && !tokens.empty() && tokens.back() == "renewed-token";
  }));
  EXPECT_GE(k.identity->drops.load(), 1);
  EXPECT_EQ(k.manager->LastRefusal(), ConnectionErrors::TokenExpire) << "the reason, for a caller that cannot renew";
  EXPECT_TRUE(k.bridge.Incompatible().empty());
  auto time = k.manager->Execute(SyncTime{});
  ASSERT_TRUE(time && Finished(*time));
  EXPECT_EQ(k.server.RequestTokens().back(), "renewed-token");
}

// Each refusal that means this game cannot play here: the reason the client hears, and no
// reconnect afterwards.
TEST(NetworkManager, RefusalsForGoodTellTheReasonAndNeverReconnect) {
  const std::vector<std::pair<ConnectionErrors, GameIncompatibleReason>> cases = {
      {ConnectionErrors::IncompatibleClientVersion, GameIncompatibleReason::WrongGameVersion},
      {ConnectionErrors::IncompatibleConfigVersion, GameIncompatibleReason::WrongDefsVersion},
      {ConnectionErrors::BrokenClient, GameIncompatibleReason::BrokenClient},
      {ConnectionErrors::OtherClientConnected, GameIncompatibleReason::KickByServer},
      {ConnectionErrors::DowngradeVersion, GameIncompatibleReason::VersionDownGrade},
      {ConnectionErrors::UserBlocked, GameIncompatibleReason::UserBlocked},
      {ConnectionErrors::UpdateVersionFailed, GameIncompatibleReason::MigrationError},
  };
  for (const auto& [code, reason] : cases) {
    SCOPED_TRACE(std::string(*EnumName(code)));
    NetKit k;
    ASSERT_TRUE(k.Connect());
    k.server.CloseSessions(code);
    ASSERT_TRUE(WaitUntil([&] { return !k.bridge.Incompatible().empty(); }));
    EXPECT_EQ(k.bridge.Incompatible(), std::vector<GameIncompatibleReason>{reason});
    EXPECT_TRUE(k.manager->Destroyed());
    ASSERT_TRUE(WaitUntil([&] { return !k.manager->ConnectInProcess(); }));
    const auto attempt = k.manager->ConnectToServer(true);
    EXPECT_TRUE(attempt.IsCompleted()) << "a finished manager starts no attempt";
    EXPECT_FALSE(k.manager->Execute(SyncTime{}));
    EXPECT_FALSE(k.manager->ConnectInProcess());
    EXPECT_EQ(k.server.ConnectTokens().size(), 1u);
  }
}

// Closes that leave the game playable: the manager reconnects.
TEST(NetworkManager, PassingRefusalsReconnect) {
  for (ConnectionErrors code : {ConnectionErrors::InvalidScope, ConnectionErrors::MaxCountPlayerInServer,
                                ConnectionErrors::InvalidApplicationId, static_cast<ConnectionErrors>(12)}) {
    SCOPED_TRACE(static_cast<int>(code));
    NetKit k;
    ASSERT_TRUE(k.Connect());
    k.server.CloseSessions(code);
    ASSERT_TRUE(WaitUntil([&] { return k.server.ConnectTokens().size() == 2 && k.manager->IsConnected(); }));
    EXPECT_FALSE(k.manager->Destroyed());
    EXPECT_TRUE(k.bridge.Incompatible().empty());
  }
}

// Mended: a refusal record that could not be decoded raised out of the close observer, before
// any reconnect.
TEST(NetworkManager, AnUndecodableRefusalRecordIsLoggedAndTheManagerReconnects) {
  NetKit k;
  ASSERT_TRUE(k.Connect());
  k.server.CloseSessionsWith(Bytes{std::byte{0x92}, std::byte{0xc1}, std::byte{0xff}});
  ASSERT_TRUE(WaitUntil([&] { return k.server.ConnectTokens().size() == 2 && k.manager->IsConnected(); }));
  EXPECT_TRUE(k.logs.Contains("The session's refusal record cannot be read"));
  EXPECT_TRUE(k.bridge.Incompatible().empty());
}

TEST(NetworkManager, ARefusedConnectRebuildsTheClientAndTriesAgain) {
  NetKit k;
  k.server.RefuseConnects(ConnectionErrors::MaxCountPlayerInServer);
  (void)k.manager->ConnectToServer(false);
  ASSERT_TRUE(WaitUntil([&] { return k.server.ConnectTokens().size() >= 2; }));
  k.server.RefuseConnects(std::nullopt);
  ASSERT_TRUE(WaitUntil([&] { return k.manager->IsConnected(); }));
  EXPECT_TRUE(k.logs.Contains("Recreating CairnClient"));
}

// Mended: a failing token request made the manager try again every pause for as long as the
// process lived; released, it stops.
TEST(NetworkManager, TokenRetriesEndWithTheManagersRelease) {
  NetKit k;
  k.identity->failing.store(true);
  (void)k.manager->ConnectToServer(false);
  ASSERT_TRUE(WaitUntil([&] { return k.identity->calls.load() >= 3; }));
  EXPECT_TRUE(k.logs.Contains("token request failed : the token flow failed"));
  k.manager->Dispose();
  ASSERT_TRUE(WaitUntil([&] { return !k.manager->ConnectInProcess(); }));
  const int calls = k.identity->calls.load();
  // Several reconnect pauses later, still nothing.
  const auto pause = k.delays.Delay(std::chrono::milliseconds(200), {});
  ASSERT_TRUE(Finished(pause));
  EXPECT_EQ(k.identity->calls.load(), calls);
  EXPECT_TRUE(k.server.ConnectTokens().empty());
}

// A server that never answers the connect: the attempt fails on the time-out, the client is
// rebuilt and the follow-up attempt runs; once the server is there, it connects.
TEST(NetworkManager, AConnectThatNeverEndsTimesOutAndTheClientIsRebuilt) {
  const int silent = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t n = sizeof a;
  getsockname(silent, reinterpret_cast<sockaddr*>(&a), &n);
  const rpc::IpEndPoint nowhere{rpc::IpAddress::V4(127, 0, 0, 1), ntohs(a.sin_port)};
  NetKit k(nowhere, {}, std::chrono::milliseconds(100));
  const auto attempt = k.manager->ConnectToServer(false);
  ASSERT_TRUE(Finished(attempt));
  ASSERT_TRUE(WaitUntil([&] { return k.logs.Matching("Recreating CairnClient").size() >= 2; }));
  EXPECT_TRUE(k.logs.Contains("connect failed : the connect did not finish in 100 ms"));
  EXPECT_FALSE(k.manager->IsConnected());
  close(silent);
}

// SafeExecute offers the operation again while the manager refuses it (not yet connected).
// Mended: nothing released the manager when the game core went; it hears GameCoreDestroyEvent
// through the event bridge, logs it and releases everything.
TEST(NetworkManager, TheGameCoresDestructionReleasesTheManager) {
  NetKit k;
  ASSERT_TRUE(k.Connect());
  static_cast<IClientEventBridge&>(k.bridge).PushEvent(GameCoreDestroyEvent{});
  EXPECT_TRUE(k.logs.Contains("GameCoreDestroyEvent catch by Networking.NetworkManager"));
  EXPECT_TRUE(k.manager->Token().IsCancellationRequested());
  EXPECT_EQ(k.manager->ConnectionState(), rpc::ClientState::Disconnected);
  EXPECT_FALSE(k.manager->Execute(SyncTime{})) << "a released manager sends nothing";
  k.manager->Dispose();  // a second release does nothing
}

// Mended: the manager connected whatever the load mode; outside the network mode it is inert.
TEST(NetworkManager, OutsideTheNetworkModeTheManagerIsInert) {
  for (ConfigLoadMode mode : {ConfigLoadMode::Local, ConfigLoadMode::ProviderNetwork}) {
    SCOPED_TRACE(static_cast<int>(mode));
    NetKit k(std::nullopt, {}, std::chrono::milliseconds(3000), mode);
    EXPECT_EQ(k.clientsMade.load(), 0) << "no client";
    EXPECT_EQ(k.manager->ConnectionState(), rpc::ClientState::Disconnected);
    EXPECT_FALSE(k.manager->Execute(SyncTime{}));
    EXPECT_FALSE(k.manager->ConnectInProcess()) << "no attempt started";
    const auto connect = k.manager->ConnectToServer(false);
    ASSERT_TRUE(Finished(connect));
    EXPECT_TRUE(connect.IsFaulted());
    static_cast<IClientEventBridge&>(k.bridge).PushEvent(GameCoreDestroyEvent{});
    EXPECT_FALSE(k.logs.Contains("GameCoreDestroyEvent catch by")) << "subscribed to nothing";
    EXPECT_TRUE(k.server.ConnectTokens().empty());
  }
}

TEST(ServerTimeSync, ARefusedSendIsOfferedAgainUntilTheManagerTakesIt) {
  NetKit k;
  SharedTime time([] { return int64_t{0}; }, [] { return int64_t{1000}; });
  const auto sync = SyncServerTime(*k.manager, time, {.SyncRetryDelay = std::chrono::milliseconds(5)}, {}, {});
  ASSERT_TRUE(Finished(sync));
  ASSERT_TRUE(sync.IsCompletedSuccessfully());
  EXPECT_TRUE(time.Synced());
  EXPECT_EQ(k.server.RequestsOf(SyncTime::Operation.Code), 1) << "the refused offers never reached the server";
}

SharedTime FixedTicks(int64_t ticks) {
  return SharedTime([] { return int64_t{0}; }, [ticks] { return ticks; });
}

TEST(ServerTimeSync, TheClockTakesTheServersTime) {
  NetKit k;
  SharedTime time = FixedTicks(1000);
  const auto start = InitNetwork(*k.manager, time, {.ConnectWait = std::chrono::milliseconds(3000),
                                                    .StateCheck = std::chrono::milliseconds(5),
                                                    .SyncRetryDelay = std::chrono::milliseconds(5)},
                                 {}, {});
  ASSERT_TRUE(Finished(start));
  ASSERT_TRUE(start.IsCompletedSuccessfully());
  EXPECT_TRUE(k.manager->IsConnected());
  EXPECT_TRUE(time.UseSyncedTime);
  EXPECT_TRUE(time.Synced());
  EXPECT_TRUE(k.logs.Contains("Time synced"));
}

// Mended: an error reply to SyncTime set the clock from 0. Error replies are retried, and too
// many of them fail the start-up.
TEST(ServerTimeSync, ErrorRepliesAreRetriedThenFailTheStartUp) {
  struct Case {
    int faults;
    bool synced;
  };
  for (const Case c : {Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.faults);
    NetKit k;
    ASSERT_TRUE(k.Connect());
    k.server.FaultNext(SyncTime::Operation.Code, ReplyFault::InternalError, c.faults);
    SharedTime time = FixedTicks(1000);
    const auto sync = SyncServerTime(*k.manager, time,
                                     {.SyncRetryDelay = std::chrono::milliseconds(5), .MaxErrorReplies = 3}, {}, {});
    ASSERT_TRUE(Finished(sync));
    EXPECT_EQ(sync.IsCompletedSuccessfully(), c.synced);
    EXPECT_EQ(time.Synced(), c.synced);
    EXPECT_EQ(k.server.RequestsOf(SyncTime::Operation.Code), std::min(c.faults + 1, 3));
    if (c.synced) {
      // The offset came from the server's clock, not from 0.
      EXPECT_NE(time.GetDiffWithServer(), 1000 + SharedTime::ServerLagMs);
      EXPECT_GT(-time.GetDiffWithServer(), 1'600'000'000'000);
    } else {
      EXPECT_THROW(std::rethrow_exception(sync.Exception()), ServerReplyError);
    }
  }
}

// Mended: a session closed while the SyncTime reply was awaited failed the whole start-up at
// once. The reply is lost with the session; the sync waits for the reconnect and asks again,
// counted like an error reply.
TEST(ServerTimeSync, ASessionClosedBeforeTheReplyIsRetriedLikeAnErrorReply) {
  NetKit k;
  ASSERT_TRUE(k.Connect());
  k.server.FaultNext(SyncTime::Operation.Code, ReplyFault::Withhold);
  SharedTime time = FixedTicks(1000);
  const auto sync = SyncServerTime(*k.manager, time,
                                   {.SyncRetryDelay = std::chrono::milliseconds(5), .MaxErrorReplies = 3}, {}, {});
  ASSERT_TRUE(WaitUntil([&] { return k.server.Withheld() == 1; }));
  k.server.CloseSessions(ConnectionErrors::MaxCountPlayerInServer);
  ASSERT_TRUE(Finished(sync));
  ASSERT_TRUE(sync.IsCompletedSuccessfully()) << ErrorText(sync.Exception());
  EXPECT_TRUE(time.Synced());
  EXPECT_EQ(k.server.RequestsOf(SyncTime::Operation.Code), 2);
  EXPECT_EQ(k.server.ConnectTokens().size(), 2u) << "asked again on the new session";
}

// Mended: an error reply to GetUserData gave the absent module list, taken as the saved game.
TEST(ServerSaveLoad, OnlyASuccessReplyIsTheSavedGame) {
  struct Case {
    int faults;
    bool loaded;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.faults);
    NetKit k;
    ASSERT_TRUE(k.Connect());
    k.server.FaultNext(GetUserData::Operation.Code, ReplyFault::InternalError, c.faults);
    const auto save = LoadSaveFromServer(*k.manager, {.SyncRetryDelay = std::chrono::milliseconds(5),
                                                      .MaxErrorReplies = 2},
                                         {});
    ASSERT_TRUE(Finished(save));
    ASSERT_EQ(save.IsCompletedSuccessfully(), c.loaded);
    if (c.loaded) {
      EXPECT_FALSE(save.Result().empty()) << "the server's module states, not an absent list";
    } else {
      EXPECT_THROW(std::rethrow_exception(save.Exception()), ServerReplyError);
    }
  }
}

}  // namespace
}  // namespace cairn::nettest
