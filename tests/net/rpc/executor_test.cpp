// The operation executor: requests out, responses matched back by (Id, OperationCode), results
// made on the job executor, cancellation told to the peer, and the faults of the registration
// order, of failed sends and of repeating ids.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/rpc/client_operation_executor.h"
#include "net/rpc/queued_session.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using namespace test;

// Records what is sent; OnSend may answer at once, before the send returns, as a fast peer's
// answer can overtake the sender on another thread.
class RecordingSession final : public QueuedSession {
 public:
  struct Sent {
    TestRequest Request;
    DeliveryMode Mode;
  };
  explicit RecordingSession(std::shared_ptr<const BaseSerializer> serializer) : serializer_(std::move(serializer)) {}

  std::vector<Sent> Outbox;
  bool RefuseSends = false;
  std::function<void(const TestRequest&)> OnSend;

  IpEndPoint NetworkAddress() const override { return {}; }
  const void* UntypedConnection() const override { return nullptr; }
  int64_t Id() const override { return 1; }
  const NetworkStatistics* Statistics() const override { return nullptr; }
  void SendClose(std::optional<std::span<const std::byte>>) override {}
  SessionState State() const override { return SessionState::Opened; }
  async::Task<void> SendMessageAsync(std::span<const std::byte> data, DeliveryMode mode) override {
    if (RefuseSends) return async::FromException(std::make_exception_ptr(std::runtime_error("the link is down")));
    Outbox.push_back({serializer_->Deserialize<TestRequest>(data), mode});
    if (OnSend) OnSend(Outbox.back().Request);
    return async::CompletedTask();
  }

 private:
  std::shared_ptr<const BaseSerializer> serializer_;
};

// An operation the table does not describe.
struct NotInTable {
  using Result = int32_t;
  static constexpr OperationAttribute Operation{.Code = 30};
  CAIRN_RECORD(NotInTable, "Tests.Rpc.NotInTable", Struct);
};

class TokenPlaceHolder final : public IRequestPlaceHolder<TestRequest> {
 public:
  void Fill(TestRequest& request, const OperationRef& operation) override {
    request.AuthorizationToken = "token-for-" + std::to_string(operation.Description->Code);
    if (const Add* add = operation.As<Add>()) request.AuthorizationToken += "-" + std::to_string(add->A);
    request.Type = TypeMessage::Response;  // overridden after the fill
  }
};

class Executor : public ::testing::Test {
 protected:
  Loop loop;
  LogRecorder logs;
  Peer peer{loop, logs, Side::Client};
  std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>(peer.Serializer);
  std::shared_ptr<TestClientExecutor> executor = MakeExecutor();

  std::shared_ptr<TestClientExecutor> MakeExecutor() {
    return std::make_shared<TestClientExecutor>(peer.Model, peer.Serializer, session, logs.Factory(), loop.Main);
  }
  IOperationExecutor& Caller() { return *executor; }

  template <class T>
  TestResponse Answer(const TestRequest& request, const T& result, StatusCode status = BuiltInOperationState::Success) {
    TestResponse response;
    response.Type = TypeMessage::Response;
    response.Id = request.Id;
    response.OperationCode = request.OperationCode;
    response.OperationData = peer.Serializer->Serialize(result);
    response.Status = status;
    return response;
  }
  TestResponse Bare(const TestRequest& request, StatusCode status) {
    TestResponse response;
    response.Type = TypeMessage::Response;
    response.Id = request.Id;
    response.OperationCode = request.OperationCode;
    response.Status = status;
    return response;
  }
};

TEST_F(Executor, SendsTheRequestAndCompletesWithTheMatchingResponse) {
  auto sum = Caller().Execute(Add{.A = 2, .B = 3});
  ASSERT_EQ(session->Outbox.size(), 1u);
  const TestRequest& request = session->Outbox[0].Request;
  EXPECT_EQ(request.Type, TypeMessage::Request);
  EXPECT_EQ(request.OperationCode, 1u);
  EXPECT_EQ(request.Status, BuiltInOperationState::None);
  EXPECT_EQ(peer.Serializer->Deserialize<Add>(*request.OperationData).B, 3);
  EXPECT_EQ(request.AuthorizationToken, "") << "no place holder, no token";
  EXPECT_EQ(session->Outbox[0].Mode, MinRequiredDeliveryMode::ReliableWithOrdered);
  EXPECT_EQ(executor->PendingOperations(), 1u);

  TestResponse wrongCode = Answer(request, 9);
  wrongCode.OperationCode = 2;
  EXPECT_FALSE(executor->Receive(wrongCode)) << "the same Id under another code is another operation";
  EXPECT_TRUE(executor->Receive(Answer(request, 5)));
  EXPECT_FALSE(sum.IsCompleted()) << "the result is made on the job executor, not inside Receive";
  loop.Drain();
  EXPECT_EQ(sum.Result().Result, 5);
  EXPECT_EQ(sum.Result().Status, BuiltInOperationState::Success);
  EXPECT_EQ(executor->PendingOperations(), 0u);
  EXPECT_FALSE(executor->Receive(Answer(request, 5))) << "a second answer finds nothing";
  EXPECT_TRUE(logs.Contains("Debug Start send operation Add { A = 2, B = 3 }, code: 1"));
}

TEST_F(Executor, AnOperationThatWaitsForNoResponseEndsAtTheSend) {
  auto notify = Caller().Execute(Notify{.Text = "hello"});
  ASSERT_TRUE(notify.IsCompleted());
  EXPECT_EQ(notify.Result().Status, BuiltInOperationState::NoWaiting);
  EXPECT_EQ(executor->PendingOperations(), 0u);
  EXPECT_FALSE(executor->Receive(Bare(session->Outbox[0].Request, BuiltInOperationState::Success)));
}

TEST_F(Executor, TurnsEachKindOfResponseIntoItsResult) {
  // An Empty result reads no data; the status is the response's.
  auto ping = Caller().Execute(Ping{});
  executor->Receive(Answer(session->Outbox.back().Request, std::string("ignored"), BuiltInOperationState::NoWaiting));
  // A server error: its text when it sent one, a fixed text when it did not.
  auto failed = Caller().Execute(Add{.A = 1});
  executor->Receive(Answer(session->Outbox.back().Request, std::string("boom"), BuiltInOperationState::InternalError));
  auto quiet = Caller().Execute(Add{.A = 2});
  executor->Receive(Bare(session->Outbox.back().Request, BuiltInOperationState::InternalError));
  // A result that cannot be read fails the caller.
  auto garbled = Caller().Execute(Add{.A = 3});
  executor->Receive(Answer(session->Outbox.back().Request, std::string("not a number")));
  auto missing = Caller().Execute(Add{.A = 4});
  executor->Receive(Bare(session->Outbox.back().Request, BuiltInOperationState::Success));
  loop.Drain();

  EXPECT_EQ(ping.Result().Status, BuiltInOperationState::NoWaiting);
  EXPECT_EQ(failed.Result().Status, BuiltInOperationState::InternalError);
  EXPECT_EQ(failed.Result().Result, 0);
  EXPECT_EQ(quiet.Result().Status, BuiltInOperationState::InternalError);
  EXPECT_TRUE(logs.Contains("Error Server error: boom"));
  EXPECT_TRUE(logs.Contains("Error Server error: empty message because on server off debug mode"));
  EXPECT_TRUE(garbled.IsFaulted());
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_EQ(executor->PendingOperations(), 0u);
}

TEST_F(Executor, CancellingAWaitTellsThePeerOnceAndEndsCancelled) {
  async::CancellationTokenSource caller;
  auto sum = Caller().Execute(Add{.A = 1, .B = 1}, caller.Token());
  const TestRequest request = session->Outbox[0].Request;
  caller.Cancel();
  loop.Drain();
  ASSERT_TRUE(sum.IsCanceled());
  ASSERT_EQ(session->Outbox.size(), 2u);
  const RecordingSession::Sent& cancel = session->Outbox[1];
  EXPECT_EQ(cancel.Request.Type, TypeMessage::Request);
  EXPECT_NE(cancel.Request.Id, request.Id) << "a cancel request has an id of its own";
  EXPECT_EQ(cancel.Request.OperationCode, request.OperationCode);
  EXPECT_EQ(cancel.Request.Status, BuiltInOperationState::Cancel);
  EXPECT_FALSE(cancel.Request.OperationData.has_value());
  EXPECT_EQ(cancel.Mode, MinRequiredDeliveryMode::ReliableWithOrdered);
  EXPECT_FALSE(executor->Receive(Answer(request, 2))) << "a late answer finds nothing";
  caller.Cancel();
  loop.Drain();
  EXPECT_EQ(session->Outbox.size(), 2u);
}

TEST_F(Executor, AWaitKeepsItsExecutorAfterItsOwnerDroppedIt) {
  async::CancellationTokenSource caller;
  auto sum = Caller().Execute(Add{.A = 1}, caller.Token());
  std::weak_ptr<TestClientExecutor> dropped = executor;
  executor.reset();  // as the client does when the session closes
  EXPECT_FALSE(dropped.expired()) << "the waiting operation holds it";
  caller.Cancel();
  loop.Drain();
  EXPECT_TRUE(sum.IsCanceled());
  ASSERT_EQ(session->Outbox.size(), 2u);
  EXPECT_EQ(session->Outbox[1].Request.Status, BuiltInOperationState::Cancel);
  sum = {};
  EXPECT_TRUE(dropped.expired()) << "and lets it go when it ends";
}

TEST_F(Executor, ATokenCancelledBeforeTheWaitStillSendsTheRequestThenTheCancel) {
  async::CancellationTokenSource caller;
  caller.Cancel();
  auto sum = Caller().Execute(Add{}, caller.Token());
  loop.Drain();
  EXPECT_TRUE(sum.IsCanceled());
  ASSERT_EQ(session->Outbox.size(), 2u);
  EXPECT_EQ(session->Outbox[0].Request.Status, BuiltInOperationState::None);
  EXPECT_EQ(session->Outbox[1].Request.Status, BuiltInOperationState::Cancel);
}

TEST_F(Executor, TheGlobalTokenCancelsEveryWaitingOperation) {
  async::CancellationTokenSource global;
  executor->SetGlobalToken(global.Token());
  auto first = Caller().Execute(Add{});
  auto second = Caller().Execute(Slow{});
  auto done = Caller().Execute(Ping{});
  executor->Receive(Bare(session->Outbox[2].Request, BuiltInOperationState::Success));
  loop.Drain();
  global.Cancel();
  loop.Drain();
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_TRUE(second.IsCanceled());
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  std::multiset<uint32_t> cancelled;
  for (const auto& sent : session->Outbox)
    if (sent.Request.Status == BuiltInOperationState::Cancel) cancelled.insert(sent.Request.OperationCode);
  EXPECT_EQ(cancelled, (std::multiset<uint32_t>{1, 4}));
}

TEST_F(Executor, ThePlaceHolderFillsEveryRequestButNotItsKind) {
  executor->SetMessagePlaceHolder(std::make_shared<TokenPlaceHolder>());
  auto sum = Caller().Execute(Add{.A = 8});
  (void)Caller().Execute(Notify{});
  EXPECT_EQ(session->Outbox[0].Request.AuthorizationToken, "token-for-1-8");
  EXPECT_EQ(session->Outbox[0].Request.Type, TypeMessage::Request);
  EXPECT_EQ(session->Outbox[1].Request.AuthorizationToken, "token-for-3");
  EXPECT_TRUE(executor->Receive(Answer(session->Outbox[0].Request, 8)));
  loop.Drain();
  EXPECT_TRUE(sum.IsCompletedSuccessfully());
}

TEST_F(Executor, AResponseThatComesBackInsideTheSendFindsItsOperation) {
  // A peer can answer before the send returns to the sender.
  session->OnSend = [this](const TestRequest& request) { executor->Receive(Answer(request, 42)); };
  auto sum = Caller().Execute(Add{.A = 40, .B = 2});
  loop.Drain();
  ASSERT_TRUE(sum.IsCompleted()) << "the answer was dropped: the operation was registered after its send";
  EXPECT_EQ(sum.Result().Result, 42);
}

TEST_F(Executor, AFailedSendLeavesNothingRegistered) {
  session->RefuseSends = true;
  auto sum = Caller().Execute(Add{});
  loop.Drain();
  ASSERT_TRUE(sum.IsFaulted());
  EXPECT_EQ(executor->PendingOperations(), 0u);
  EXPECT_THROW(sum.Result(), std::runtime_error);

  session->RefuseSends = false;
  auto undescribed = Caller().Execute(NotInTable{});
  EXPECT_THROW(undescribed.Result(), KeyNotFoundError);
  EXPECT_TRUE(session->Outbox.empty());
}

TEST_F(Executor, DrawsIdsThatNeverRepeatEvenWithinOneClockTick) {
  // The time alone repeats within a tick (100 ns) and every 429.5 s; these are drawn far faster.
  std::set<int32_t> ids;
  const auto generator = executor->MessageIdGenerator();
  for (int i = 0; i < 100000; ++i) ids.insert(generator->Generate());
  EXPECT_EQ(ids.size(), 100000u);

  // Two operations of one code wait side by side and each gets its own answer.
  auto first = Caller().Execute(Add{.A = 1});
  auto second = Caller().Execute(Add{.A = 2});
  ASSERT_NE(session->Outbox[0].Request.Id, session->Outbox[1].Request.Id);
  executor->Receive(Answer(session->Outbox[1].Request, 20));
  executor->Receive(Answer(session->Outbox[0].Request, 10));
  loop.Drain();
  EXPECT_EQ(first.Result().Result, 10);
  EXPECT_EQ(second.Result().Result, 20);
}

TEST_F(Executor, AnIdAlreadyWaitingIsRefusedRatherThanLeftToHang) {
  executor->SetMessageIdGenerator(std::make_shared<TimeGeneratorId>([] { return int64_t{77}; }));
  auto first = Caller().Execute(Add{});
  auto second = Caller().Execute(Add{});
  ASSERT_TRUE(second.IsFaulted());
  EXPECT_THROW(second.Result(), InvalidOperationError);
  EXPECT_EQ(session->Outbox.size(), 1u) << "the refused operation was not sent";
  executor->Receive(Answer(session->Outbox[0].Request, 3));
  loop.Drain();
  EXPECT_EQ(first.Result().Result, 3);
}

TEST_F(Executor, ExecutorsOfOneMessagePairShareOneBoundedPool) {
  auto other = MakeExecutor();
  auto& pool = TestClientExecutor::StatesPool();
  std::vector<async::Task<OperationResult<int32_t>>> waits;
  const size_t burst = pool.MaxRetained() + 5;
  for (size_t i = 0; i < burst; ++i) waits.push_back((i % 2 ? *other : *executor).Execute(Add{}));
  for (size_t i = 0; i < burst; ++i) {
    auto& owner = i % 2 ? *other : *executor;
    owner.Receive(Answer(session->Outbox[i].Request, 1));
  }
  loop.Drain();
  for (const auto& wait : waits) EXPECT_TRUE(wait.IsCompletedSuccessfully());
  EXPECT_EQ(pool.IdleCount(), pool.MaxRetained());
}

}  // namespace
}  // namespace cairn::rpc
