// The game's client set-up: the container chain and its builders, the pre-generated
// dispatcher's table, the request place holder and the server token cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/async/async.h"
#include "engine/async/worker_pool.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/pre_generated_dispatcher.h"
#include "net/rpc/in_memory_session.h"
#include "tests/net/contract/contract_test_support.h"
#include "tests/support/logging/log_recorder.h"

namespace cairn::contract {
namespace {

using cairn::test::LogRecorder;
using test::Hex;

// A main loop driven by hand on a fake clock. Clock is declared first because Main is constructed
// from it. Drain repeats until a pass runs nothing, so work posted by posted work runs too, but it
// does not advance the clock.
struct Loop {
  engine::FakeClock Clock;
  async::MainLoop Main{Clock};
  void Drain() {
    while (Main.RunPosts() > 0) {
    }
  }
};

class LastCommandHandler final : public rpc::IHandler<GetLastCommand, CommandInfo, Request> {
 public:
  async::Task<rpc::OperationResult<CommandInfo>> Handle(const GetLastCommand&, const rpc::RequestContext<Request>&,
                                                        async::CancellationToken) override {
    return async::FromResult(rpc::Return(CommandInfo{5, 77}));
  }
};

// A client-side pre-generated dispatcher behind one end of a pair; the server writes to the
// other end and reads the answers there.
struct DispatcherKit {
  // All registrations have to come before the container is built, since services is moved into it.
  // The dispatcher is handed references to *container, which is why container is declared before
  // dispatcher and so destroyed after it. With withHandler false the operation table stays the
  // same and just the handler is absent.
  explicit DispatcherKit(bool withHandler) {
    di::ServiceCollection services;
    if (withHandler) services.AddSingleton<rpc::IHandler<GetLastCommand, CommandInfo, Request>, LastCommandHandler>();
    container = std::make_unique<di::ServiceContainer>(std::move(services));
    dispatcher = std::make_shared<PreGeneratedDispatcher<Request, Response>>(
        serializer, std::make_shared<rpc::ServiceProviderFactoryHandler>(*container, *container),
        std::make_shared<const rpc::OperationRuntimeModel>(ContractRuntimeModel()), logs.Factory(),
        std::make_shared<rpc::DescriptionRuntimeModel>());
    dispatcher->SetExecutionSide(rpc::Side::Client);
    auto [client, server] = rpc::InMemorySession::CreatePair(loop.Main);
    clientEnd = client;
    serverEnd = server;
    // Each message that reaches the client end starts one dispatch; its task is dropped because
    // the answer travels back over the session. The lambda holds this, so a kit has to stay where
    // it was constructed.
    clientEnd->SetReceiveHandler([this] { (void)dispatcher->DispatchAsync(clientEnd); });
  }
  // Sends a request of code from the server and gives the answer, if one came.
  std::optional<Response> Ask(uint32_t code, Bytes data = Bytes{std::byte{0x90}}) {
    Request request{rpc::TypeMessage::Request, 9, code, std::move(data), rpc::StatusCode(), std::nullopt};
    (void)serverEnd->SendMessageAsync(serializer->Serialize(request), rpc::DeliveryMode::Reliable);
    // This drain carries the request over and lets the dispatcher answer; the one after the
    // receive lets that receive finish. Without an answer the receive stays incomplete, which
    // gives nullopt instead of a hang.
    loop.Drain();
    auto message = serverEnd->ReceiveMessageAsync();
    loop.Drain();
    if (!message.IsCompletedSuccessfully() || message.Result().IsEmpty()) return std::nullopt;
    return serializer->Deserialize<Response>(message.Result().Bytes());
  }

  Loop loop;
  LogRecorder logs;
  std::shared_ptr<const NetworkSerializer> serializer = std::make_shared<NetworkSerializer>();
  std::unique_ptr<di::ServiceContainer> container;
  std::shared_ptr<PreGeneratedDispatcher<Request, Response>> dispatcher;
  std::shared_ptr<rpc::InMemorySession> clientEnd;
  std::shared_ptr<rpc::InMemorySession> serverEnd;
};

TEST(PreGeneratedDispatcher, AnswersOnlyItsTableAndEveryOtherCodeWithInternalError) {
  DispatcherKit kit(true);
  const auto last = kit.Ask(GetLastCommand::Operation.Code);
  ASSERT_TRUE(last.has_value());
  EXPECT_TRUE(last->Status == rpc::BuiltInOperationState::Success);
  EXPECT_EQ(kit.serializer->Deserialize<CommandInfo>(*last->OperationData).TimeStamp, 77);

  // Client-side operations it does not list, and server-side ones, all fail alike.
  kit.dispatcher->SetDebugMode(true);
  // The expected answer has one shape for all three: InternalError, with a string as its data that
  // holds "Wrong code operation " and then the code that was asked.
  for (const uint32_t code : {ChatMessageNotify::Operation.Code, PlayersTransformNotify::Operation.Code,
                              SyncTime::Operation.Code}) {
    const auto answer = kit.Ask(code);
    ASSERT_TRUE(answer.has_value()) << code;
    EXPECT_TRUE(answer->Status == rpc::BuiltInOperationState::InternalError) << code;
    ASSERT_TRUE(answer->OperationData.has_value());
    EXPECT_NE(kit.serializer->Deserialize<std::string>(*answer->OperationData).find("Wrong code operation " +
                                                                                    std::to_string(code)),
              std::string::npos);
  }
}

// A place in the dispatcher's table is not enough, as the handler itself comes from the container.
// The caller still gets an answer, so a missing handler shows as a status and not as silence.
TEST(PreGeneratedDispatcher, WithoutHandlersEvenItsOwnCodesAreInternalErrors) {
  DispatcherKit kit(false);
  const auto last = kit.Ask(GetLastCommand::Operation.Code);
  ASSERT_TRUE(last.has_value());
  EXPECT_TRUE(last->Status == rpc::BuiltInOperationState::InternalError);
  // A well-formed DeprecatedVersionNotify: an array of three with level 1, the text "1.2" and
  // version 7. A payload that decodes leaves the absent handler as the reason for the failure.
  const auto notify = kit.Ask(DeprecatedVersionNotify::Operation.Code, Hex("93 01 a3 31 2e 32 07"));
  ASSERT_TRUE(notify.has_value());
  EXPECT_TRUE(notify->Status == rpc::BuiltInOperationState::InternalError);
  EXPECT_TRUE(kit.logs.Contains("Handle error"));
}

TEST(ClientChain, OneClientBehindEveryNameConfiguredOnce) {
  LogRecorder logs;
  // The pool and the logs are declared outside the block, so both still exist while the client and
  // the container are torn down at its end.
  auto pool = std::make_shared<async::WorkerPool>(1);
  {
    di::ServiceCollection services;
    services.AddSingletonInstance<ILoggerFactory>(logs.SharedFactory());
    services.AddSingletonInstance<async::Executor>(pool);
    AddCairnClient(services, {.DisconnectTimeoutMs = 1234, .LocalEndPoint = rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1), 40000}});
    di::ServiceContainer container(std::move(services));
    const auto client = container.GetRequiredService<CairnClient>();
    // The client is cast to the interface before the addresses are compared, because a base of a
    // class with several bases can lie at another address than the object. Equal pointers then
    // mean one client.
    EXPECT_EQ(container.GetRequiredService<rpc::IClient>().get(), static_cast<rpc::IClient*>(client.get()));
    EXPECT_EQ(container.GetRequiredService<rpc::ISessionEvents>().get(), static_cast<rpc::ISessionEvents*>(client.get()));
    EXPECT_EQ(logs.Matching("CairnNetworkClient client .ctor").size(), 1u);
    EXPECT_EQ(client->Manager()->Options().DisconnectTimeoutMs, 1234u);
    EXPECT_EQ(client->Manager()->Options().LocalEndPoint->Port, 40000);
    EXPECT_EQ(client->GetDispatcher()->ExecutionSide(), rpc::Side::Client);
    // The executor factory is transient: a new one at every resolution.
    using Factory = CairnClientBuilder::ExecutorFactory;
    // Both factories are temporaries that live until the comparison ends, so the second cannot be
    // given the address of a freed first one.
    EXPECT_NE(container.GetRequiredService<Factory>(), container.GetRequiredService<Factory>());
    // Its executors stamp the token.
    auto executor = container.GetRequiredService<Factory>()->Create(
        rpc::InMemorySession::CreatePair(*pool).first);
    auto* typed = dynamic_cast<CairnClientBuilder::ClientExecutor*>(executor.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(dynamic_cast<CairnRequestPlaceHolder*>(typed->MessagePlaceHolder().get()), nullptr);
    client->Dispose();
  }
}

struct Unmarked final : rpc::IHandler<GetLastCommand, CommandInfo, Request> {
  async::Task<rpc::OperationResult<CommandInfo>> Handle(const GetLastCommand&, const rpc::RequestContext<Request>&,
                                                        async::CancellationToken) override {
    return async::FromResult(rpc::Return(CommandInfo{}));
  }
};
// The attribute wins over the scope passed in: registered with Session in the same call as
// Unmarked, this one ends up with Request.
struct Marked final : rpc::IHandler<SyncTime, int64_t, Request> {
  static constexpr rpc::HandlerAttribute Handler{.LifeTime = rpc::Scope::Request};
  async::Task<rpc::OperationResult<int64_t>> Handle(const SyncTime&, const rpc::RequestContext<Request>&,
                                                    async::CancellationToken) override {
    return async::FromResult(rpc::Return<int64_t>(1));
  }
};
// Serves a known operation, but for DefaultMessage instead of the contract's Request. It compiles
// as a handler, so the mismatch has to be caught at registration.
struct OtherRequest final : rpc::IHandler<SyncTime, int64_t, rpc::DefaultMessage> {
  async::Task<rpc::OperationResult<int64_t>> Handle(const SyncTime&, const rpc::RequestContext<rpc::DefaultMessage>&,
                                                    async::CancellationToken) override {
    return async::FromResult(rpc::Return<int64_t>(1));
  }
};
struct Untyped final : rpc::IHandlerBase {};
// Leaves Handle without an implementation, so no object of it can be made. RegisterHandlers is
// expected to take it in a list without throwing.
struct Abstract : rpc::IHandler<DeleteUser, rpc::Empty, Request> {};

TEST(ClientChain, HandlerRegistrations) {
  di::ServiceCollection services;
  CairnClientBuilder builder(services);
  builder.RegisterHandlers<Unmarked, Marked, Abstract>(rpc::Scope::Session);
  const auto model = di::ServiceContainer(std::move(services)).GetRequiredService<rpc::DescriptionRuntimeModel>();
  EXPECT_EQ(model->GetByOperation(rpc::RuntimeTypeOf<GetLastCommand>()).LifeTime, rpc::Scope::Session);
  EXPECT_EQ(model->GetByOperation(rpc::RuntimeTypeOf<SyncTime>()).LifeTime, rpc::Scope::Request);

  di::ServiceCollection more;
  CairnClientBuilder second(more);
  // FAIL leaves the test by returning, not by throwing, so it cannot be mistaken for the expected
  // error. The text is checked as well because the next case throws the same type for another
  // reason.
  try {
    second.RegisterHandler<OtherRequest>(rpc::Scope::Single);
    FAIL();
  } catch (const rpc::InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid request type for handler"), std::string::npos) << e.what();
  }
  try {
    second.RegisterHandler<Untyped>(rpc::Scope::Single);
    FAIL();
  } catch (const rpc::InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("not implement interface"), std::string::npos) << e.what();
  }
  // The two refusals leave the builder usable. This first registration stands outside
  // EXPECT_THROW, so an error here fails the test; the repeat is refused as a duplicate.
  second.RegisterHandler<Unmarked>(rpc::Scope::Single);
  EXPECT_THROW(second.RegisterHandler<Unmarked>(rpc::Scope::Single), rpc::ArgumentError);

  EXPECT_EQ(CairnClientBuilder::Convert(rpc::Scope::Single), di::ServiceLifetime::Singleton);
  EXPECT_EQ(CairnClientBuilder::Convert(rpc::Scope::Session), di::ServiceLifetime::Scoped);
  EXPECT_EQ(CairnClientBuilder::Convert(rpc::Scope::Request), di::ServiceLifetime::Transient);
  EXPECT_THROW(CairnClientBuilder::Convert(static_cast<rpc::Scope>(3)), rpc::ArgumentOutOfRangeError);
}

// A token flow that gives the tokens it is handed, one per call, then the last again.
class ScriptedIdentity final : public IServerIdentity, public IIdentitySource {
 public:
  explicit ScriptedIdentity(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {}
  async::Task<Nullable<std::string>> GetServerToken() override {
    // With {"first", "second"} the calls give "first", "second", "second" and so on, while calls
    // keeps counting past the end. The list needs at least one token, as the index is limited to
    // size minus one.
    const size_t i = std::min(calls++, tokens_.size() - 1);
    return async::FromResult(Nullable<std::string>(tokens_[i]));
  }
  // The script is not rewound, so a fetch after a drop gets the next token, and a test can tell a
  // new fetch from a cached value.
  void DropCachedToken() override { ++drops; }
  std::shared_ptr<IServerIdentity> Identity() const override { return self.lock(); }

  // Weak because the object would otherwise own itself and never be destroyed. It is set after
  // make_shared; until then Identity gives null.
  std::weak_ptr<ScriptedIdentity> self;
  size_t calls = 0;
  int drops = 0;

 private:
  std::vector<std::string> tokens_;
};

class TestConfig final : public IConnectConfig {
 public:
  std::string GameName() const override { return "com.cairn.game"; }
  Nullable<Version> GameVersion() const override { return Version{1, 4, 2}; }
  int32_t DefinitionsVersion() const override { return definitions; }
  std::string DeviceUniqueIdentifier() const override { return "device-1"; }
  async::CancellationToken GlobalCancellationToken() const override { return global.Token(); }
  int32_t definitions = 30;
  async::CancellationTokenSource global;
};

struct ResolverKit {
  explicit ResolverKit(std::vector<std::string> tokens) {
    identity = std::make_shared<ScriptedIdentity>(std::move(tokens));
    identity->self = identity;
    // The wait between token requests is passed in as a function, so here it runs on the kit's own
    // loop and time passes when a test advances the fake clock.
    resolver = std::make_shared<CairnPayloadResolver>(
        identity, config, std::make_shared<NetworkSerializer>(),
        [this](std::chrono::milliseconds delay, async::CancellationToken token) { return loop.Main.Delay(delay, token); });
    // The token cache is static and shared by the resolvers of the process, so a value left by
    // another test is cleared first. The call also reaches the identity, hence its counter goes
    // back to 0.
    resolver->DropCachedToken();
    identity->drops = 0;
  }
  ~ResolverKit() { resolver->DropCachedToken(); }

  Loop loop;
  std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();
  std::shared_ptr<ScriptedIdentity> identity;
  std::shared_ptr<CairnPayloadResolver> resolver;
};

TEST(CairnPayloadResolver, TheTokenIsFetchedOnceAndDroppedTogether) {
  ResolverKit kit({"first", "second"});
  auto made = kit.resolver->GetResolver(true);
  ASSERT_TRUE(made.IsCompletedSuccessfully());
  EXPECT_EQ(CairnPayloadResolver::GetToken(), std::optional<std::string>("first"));
  // The cached token serves the second resolver without asking the identity, so calls is still 1.
  ASSERT_TRUE(kit.resolver->GetResolver(false).IsCompletedSuccessfully());
  EXPECT_EQ(kit.identity->calls, 1u);

  // The payload is made at each resolve, with the definitions version in force then.
  kit.config->definitions = 31;
  // The resolver was made while definitions was 30, so the 31 found below can only have been read
  // by Resolve.
  const auto payload = NetworkSerializer().Deserialize<PlayerConnectRequest>(made.Result()->Resolve());
  EXPECT_EQ(payload.AuthorizationToken, std::optional<std::string>("first"));
  EXPECT_EQ(payload.ApplicationId, std::optional<std::string>("com.cairn.game"));
  EXPECT_EQ(payload.ClientVersion, (Version{1, 4, 2}));
  EXPECT_EQ(payload.ConfigsVersion, 31);
  EXPECT_EQ(payload.DeviceId, std::optional<std::string>("device-1"));

  // Every request carries the cached token.
  Request request;
  CairnRequestPlaceHolder().Fill(request, {});
  EXPECT_EQ(request.AuthorizationToken, std::optional<std::string>("first"));

  kit.resolver->DropCachedToken();
  EXPECT_EQ(kit.identity->drops, 1);
  EXPECT_FALSE(CairnPayloadResolver::GetToken().has_value());
  // The same request is filled again on purpose: the token from the first Fill has to be removed,
  // not left standing. As the token is the envelope's last element, its absence shows as a final
  // nil, 0xc0.
  CairnRequestPlaceHolder().Fill(request, {});
  EXPECT_FALSE(request.AuthorizationToken.has_value());
  EXPECT_EQ(NetworkSerializer().Serialize(request).back(), std::byte{0xc0});
  ASSERT_TRUE(kit.resolver->GetResolver(true).IsCompletedSuccessfully());
  EXPECT_EQ(kit.identity->calls, 2u);
  EXPECT_EQ(CairnPayloadResolver::GetToken(), std::optional<std::string>("second"));
}

// Mended: the token outlived the start that was given it, so the next start in the process (after
// a sign-out's reload, or another game) connected first with the earlier account's token, which
// the server refused as invalid. Each start's resolver asks its own identity.
TEST(CairnPayloadResolver, ANewStartsResolverHoldsNoTokenAnEarlierStartWasGiven) {
  // Both kits live until the end of the test, so the second resolver works beside the first one,
  // with a single static cache between them.
  ResolverKit earlier({"earlier-account"});
  ASSERT_TRUE(earlier.resolver->GetResolver(true).IsCompletedSuccessfully());
  ASSERT_EQ(CairnPayloadResolver::GetToken(), std::optional<std::string>("earlier-account"));
  ResolverKit next({"next-account"});
  EXPECT_FALSE(CairnPayloadResolver::GetToken().has_value());
  auto made = next.resolver->GetResolver(true);
  ASSERT_TRUE(made.IsCompletedSuccessfully());
  EXPECT_EQ(NetworkSerializer().Deserialize<PlayerConnectRequest>(made.Result()->Resolve()).AuthorizationToken,
            std::optional<std::string>("next-account"));
}

TEST(CairnPayloadResolver, AnEmptyTokenIsAskedForOnceASecondAndNeverCached) {
  ResolverKit kit({""});
  // The loop has not run yet, and the identity has already been asked twice: the first wait comes
  // after the second empty answer.
  auto made = kit.resolver->GetResolver(true);
  EXPECT_FALSE(made.IsCompleted());
  EXPECT_EQ(kit.identity->calls, 2u);
  for (size_t second = 1; second <= 3; ++second) {
    // Each round checks the one-second step from both sides. In round 1 calls is still 2 after 999
    // ms and 3 after one more; in round 3 it goes from 4 to 5.
    kit.loop.Clock.Advance(std::chrono::milliseconds(999));
    kit.loop.Main.RunFrame();
    EXPECT_EQ(kit.identity->calls, second + 1);
    kit.loop.Clock.Advance(std::chrono::milliseconds(1));
    kit.loop.Main.RunFrame();
    EXPECT_EQ(kit.identity->calls, second + 2);
  }
  // Global cancellation ends the wait: the resolver fails, and no empty token is kept.
  kit.config->global.Cancel();
  // The clock is not moved here, so it is the cancellation that ends the delay and not the passing
  // of another second.
  kit.loop.Drain();
  ASSERT_TRUE(made.IsCompleted());
  EXPECT_TRUE(made.IsCanceled());
  EXPECT_FALSE(CairnPayloadResolver::GetToken().has_value());
}

TEST(CairnPayloadResolver, CancelledBeforeAnyTokenCameFailsAtOnce) {
  ResolverKit kit({""});
  kit.config->global.Cancel();
  // Completes without running the loop. The single call shows that the identity is asked once
  // before the cancellation takes effect, and not again after it.
  auto made = kit.resolver->GetResolver(true);
  ASSERT_TRUE(made.IsCompleted());
  EXPECT_TRUE(made.IsCanceled());
  EXPECT_EQ(kit.identity->calls, 1u);
  EXPECT_FALSE(CairnPayloadResolver::GetToken().has_value());
}

}  // namespace
}  // namespace cairn::contract
