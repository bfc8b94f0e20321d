// The dispatcher serving requests that arrive on a session: answers, filters, error answers,
// cancellation by (session, code), and messages from the peer that are no use to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/rpc/dispatcher.h"
#include "net/rpc/expression_dispatcher.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using namespace test;

Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(static_cast<std::byte>(b));
  return out;
}

// A peer's dispatcher serving the far end of a pair whose near end the test holds: the test
// sends raw requests and reads the answers as they arrive.
class Served : public ::testing::Test {
 protected:
  Loop loop;
  LogRecorder logs;
  Peer peer{loop, logs, Side::Server};
  InMemorySession::Pair pair = InMemorySession::CreatePair(loop.Main);
  std::shared_ptr<InMemorySession> near = pair.first;
  std::shared_ptr<InMemorySession> far = pair.second;
  int32_t nextId = 100;

  void SetUp() override {
    StatusCode::UnregisterAll();
    Serve(far);
  }
  void Serve(const std::shared_ptr<InMemorySession>& session) {
    std::weak_ptr<InMemorySession> weak = session;
    session->SetReceiveHandler([this, weak] {
      if (auto s = weak.lock()) (void)peer.Dispatcher->DispatchAsync(s);
    });
  }

  template <class Op>
  TestRequest RequestFor(const Op& operation, StatusCode status = {}) {
    TestRequest request;
    request.Type = TypeMessage::Request;
    request.Id = ++nextId;
    request.OperationCode = Op::Operation.Code;
    request.OperationData = peer.Serializer->Serialize(operation);
    request.Status = status;
    request.AuthorizationToken = "secret-token";
    return request;
  }
  TestRequest CancelFor(uint32_t code) {
    TestRequest cancel;
    cancel.Type = TypeMessage::Request;
    cancel.Id = ++nextId;
    cancel.OperationCode = code;
    cancel.Status = BuiltInOperationState::Cancel;
    return cancel;
  }
  void Send(const std::shared_ptr<InMemorySession>& from, const TestRequest& request) {
    ASSERT_TRUE(from->SendMessageAsync(Encode(peer, request), DeliveryMode::Reliable).IsCompletedSuccessfully());
  }
  void Send(const TestRequest& request) { Send(near, request); }

  // Runs everything due, then takes every answer that reached `to`.
  std::vector<TestResponse> Answers(const std::shared_ptr<InMemorySession>& to) {
    loop.Drain();
    std::vector<TestResponse> out;
    while (to->HasAvailableData()) {
      const ReceivedMessage m = to->ReceiveMessageAsync().Result();
      out.push_back(peer.Serializer->Deserialize<TestResponse>(m.Bytes()));
    }
    return out;
  }
  std::vector<TestResponse> Answers() { return Answers(near); }

  template <class T>
  T ResultOf(const TestResponse& response) {
    return peer.Serializer->Deserialize<T>(*response.OperationData);
  }
};

TEST_F(Served, AnswersEachRequestWithItsHandlersResult) {
  const TestRequest add = RequestFor(Add{.A = 2, .B = 3});
  Send(add);
  const TestRequest ping = RequestFor(Ping{});
  Send(ping);
  const TestRequest echo = RequestFor(Echo{.Text = "hi"});
  Send(echo);
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].Type, TypeMessage::Response);
  EXPECT_EQ(answers[0].Id, add.Id);
  EXPECT_EQ(answers[0].OperationCode, 1u);
  EXPECT_EQ(answers[0].Status, BuiltInOperationState::Success);
  EXPECT_EQ(ResultOf<int32_t>(answers[0]), 5);
  EXPECT_FALSE(answers[1].OperationData.has_value()) << "an Empty result carries no data";
  EXPECT_EQ(answers[1].Status, BuiltInOperationState::Success);
  EXPECT_EQ(ResultOf<std::string>(answers[2]), "hi");
  EXPECT_EQ(far->LastSentMode(), DeliveryMode::Unreliable) << "a normal answer takes the operation's mode";
  EXPECT_EQ(peer.World->Notes, (std::vector<std::string>{"ping from 2"}));
}

TEST_F(Served, AFailedRequestIsLoggedAndAnsweredInternalErrorWithItsTextOnlyInDebugMode) {
  EXPECT_FALSE(peer.Dispatcher->DebugMode()) << "off unless set";
  Send(RequestFor(Echo{.Text = "fail"}));
  auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Status, BuiltInOperationState::InternalError);
  EXPECT_FALSE(answers[0].OperationData.has_value());
  EXPECT_EQ(far->LastSentMode(), MinRequiredDeliveryMode::ReliableWithOrdered) << "an error answer is always reliable";
  EXPECT_TRUE(logs.Contains("Error Handle error : echo failed"));

  peer.Dispatcher->SetDebugMode(true);
  Send(RequestFor(Add{.A = -1}));
  answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ResultOf<std::string>(answers[0]), "cannot add -1");
}

TEST_F(Served, AnUnknownCodeIsAnsweredInternalErrorAndThePassGoesOn) {
  TestRequest emptySlot = RequestFor(Ping{});
  emptySlot.OperationCode = 6;
  TestRequest beyond = RequestFor(Ping{});
  beyond.OperationCode = 0xFFFFFFF0u;
  const TestRequest add = RequestFor(Add{.A = 1, .B = 1});
  // Queued together, so one pass meets all three in turn.
  for (const TestRequest& r : {emptySlot, beyond, add}) far->Inject(ReceivedMessage::Copy(Encode(peer, r)));
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    const TestRequest& asked = i == 0 ? emptySlot : beyond;
    EXPECT_EQ(answers[i].Id, asked.Id);
    EXPECT_EQ(answers[i].OperationCode, asked.OperationCode);
    EXPECT_EQ(answers[i].Status, BuiltInOperationState::InternalError);
  }
  EXPECT_EQ(ResultOf<int32_t>(answers[2]), 2);
  EXPECT_TRUE(logs.Contains("Error Handle error : Unknown operation code 6"));
  EXPECT_TRUE(logs.Contains("Error Handle error : Unknown operation code 4294967280"));
}

TEST_F(Served, DropsWhatItCannotUseWithALogLineAndGoesOnWithThePass) {
  TestResponse response;
  response.Type = TypeMessage::Response;
  response.Id = 5;
  response.OperationCode = 1;
  struct Row {
    const char* Why;
    Bytes Message;
  };
  const Row rows[] = {
      {"its kind cannot be read", B({0x01})},
      {"its kind cannot be read", B({})},
      {"a message of kind 0", B({0x95, 0x00, 0x01, 0x01, 0xc0})},
      {"a message of kind 3", B({0x95, 0x03, 0x01, 0x01, 0xc0})},
      {"a request that cannot be decoded", B({0x96, 0x01, 0xc1})},
      {"a request that cannot be decoded", B({0x96, 0x01, 0xdd, 0xff, 0xff, 0xff, 0xff})},
      {"a response while no receiver is subscribed", Encode(peer, response)},
  };
  for (const Row& row : rows) {
    logs.Clear();
    const TestRequest after = RequestFor(Add{.A = 3, .B = 4});
    far->Inject(ReceivedMessage::Copy(row.Message));
    far->Inject(ReceivedMessage::Copy(Encode(peer, after)));
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u) << row.Why;
    EXPECT_EQ(answers[0].Id, after.Id) << row.Why;
    EXPECT_EQ(ResultOf<int32_t>(answers[0]), 7) << row.Why;
    EXPECT_TRUE(logs.Contains(std::string("Warning Dropped a message from session 2: ") + row.Why)) << row.Why;
  }

  // With a receiver, a response nobody waits for is dropped without a word.
  struct Nobody final : IResponseReceiver<TestResponse> {
    int Seen = 0;
    bool Receive(const TestResponse&) override { return ++Seen, false; }
  };
  auto nobody = std::make_shared<Nobody>();
  peer.Dispatcher->Subscribe(nobody);
  logs.Clear();
  far->Inject(ReceivedMessage::Copy(Encode(peer, response)));
  EXPECT_TRUE(Answers().empty());
  EXPECT_EQ(nobody->Seen, 1);
  EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(Served, ReadsEachQueuedMessageWhileItsPacketIsHeldByTheQueueAlone) {
  // The transport hands over its packets and lets go of them at once; the dispatcher reads later.
  std::vector<std::weak_ptr<Bytes>> watches;
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    const TestRequest request = RequestFor(Add{.A = i, .B = 10});
    ids.push_back(request.Id);
    auto packet = std::make_shared<Bytes>(Bytes{std::byte{0xab}});
    const Bytes encoded = Encode(peer, request);
    packet->insert(packet->end(), encoded.begin(), encoded.end());
    watches.push_back(packet);
    far->Inject(ReceivedMessage(packet, std::span<const std::byte>(*packet).subspan(1)));
  }
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(answers[i].Id, ids[i]);
    EXPECT_EQ(ResultOf<int32_t>(answers[i]), i + 10);
    EXPECT_TRUE(watches[i].expired()) << "a read message leaves nothing behind";
  }
}

TEST_F(Served, AFilterRefusalIsSentBackInPlaceOfTheHandling) {
  struct Gate final : IRequestFilter<TestRequest, TestResponse> {
    async::Task<TestResponse> Handle(const RequestContext<TestRequest>& context) override {
      // Lets Add through and refuses the rest, with status None.
      TestResponse answer;
      answer.OperationCode = 77;
      if (context.Message.OperationCode == Add::Operation.Code) answer.Status = BuiltInOperationState::Success;
      return async::FromResult(answer);
    }
  };
  peer.Dispatcher->SetGlobalRequestFilter(std::make_shared<Gate>());
  const TestRequest add = RequestFor(Add{.A = 1, .B = 2});
  Send(add);
  const TestRequest echo = RequestFor(Echo{.Text = "x"});
  Send(echo);
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(ResultOf<int32_t>(answers[0]), 3) << "a Success answer lets the request through";
  EXPECT_EQ(answers[1].Type, TypeMessage::Response);
  EXPECT_EQ(answers[1].Id, echo.Id);
  EXPECT_EQ(answers[1].OperationCode, 77u) << "the filter's answer as it set it";
  EXPECT_EQ(answers[1].Status, BuiltInOperationState::None);
  EXPECT_EQ(far->LastSentMode(), DeliveryMode::Unreliable) << "in the operation's response mode";
  EXPECT_EQ(peer.World->RequestHandlersMade, 0) << "no handler ran";
}

TEST_F(Served, AnOperationThatWaitsForNoResponseGetsOneOnlyWhenItFails) {
  peer.Dispatcher->SetExecutionSide(Side::Client);
  Send(RequestFor(Notify{.Text = "quiet"}));
  EXPECT_TRUE(Answers().empty());
  const TestRequest failing = RequestFor(Notify{.Text = "fail"});
  Send(failing);
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Id, failing.Id);
  EXPECT_EQ(answers[0].Status, BuiltInOperationState::InternalError);
  EXPECT_EQ(peer.World->Notes, (std::vector<std::string>{"notify quiet", "notify fail"}));
}

TEST_F(Served, TakesBackARequestScopedHandlerHoweverItsRequestEnded) {
  Send(RequestFor(Echo{.Text = "one"}));
  Send(RequestFor(Echo{.Text = "fail"}));
  Send(RequestFor(Add{.A = 1}));
  EXPECT_EQ(Answers().size(), 3u);
  EXPECT_EQ(peer.World->RequestHandlersMade, 2);
  EXPECT_EQ(peer.World->RequestHandlersDisposed, 2);
}

TEST_F(Served, ACancelStopsEveryRunningRequestOfItsCodeFromItsSessionWithoutAnAnswer) {
  Send(RequestFor(Slow{.Tag = 1}));
  Send(RequestFor(Slow{.Tag = 2}));
  loop.Drain();
  ASSERT_EQ(peer.World->SlowGates.size(), 2u) << "two passes, both waiting";
  EXPECT_EQ(peer.Dispatcher->CancellationEntries(), 1u) << "one source for the pair (session, code)";
  Send(CancelFor(Slow::Operation.Code));
  EXPECT_TRUE(Answers().empty());
  EXPECT_EQ(peer.World->SlowCancelled, (std::vector<int32_t>{1, 2}));
  const auto canceled = logs.Matching("Information Operation canceled: Request {");
  ASSERT_EQ(canceled.size(), 2u);
  EXPECT_EQ(canceled[0].find("secret-token"), std::string::npos) << "the token never reaches the log";
  EXPECT_EQ(peer.Dispatcher->CancellationEntries(), 0u);

  // The next request of that code runs under a fresh source.
  const TestRequest again = RequestFor(Slow{.Tag = 3});
  Send(again);
  loop.Drain();
  ASSERT_TRUE(peer.World->Release(3, 33));
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ResultOf<int32_t>(answers[0]), 33);
  EXPECT_EQ(peer.Dispatcher->CancellationEntries(), 0u) << "nothing is kept once the requests ended";
}

TEST_F(Served, OnePeersCancelLeavesTheSameOperationOfAnotherPeerRunning) {
  auto [otherNear, otherFar] = InMemorySession::CreatePair(loop.Main, {3, {}}, {4, {}});
  Serve(otherFar);
  Send(RequestFor(Slow{.Tag = 1}));
  const TestRequest theirs = RequestFor(Slow{.Tag = 2});
  Send(otherNear, theirs);
  loop.Drain();
  Send(CancelFor(Slow::Operation.Code));
  loop.Drain();
  EXPECT_EQ(peer.World->SlowCancelled, (std::vector<int32_t>{1}));
  ASSERT_TRUE(peer.World->Release(2, 22));
  const auto answers = Answers(otherNear);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Id, theirs.Id);
  EXPECT_EQ(ResultOf<int32_t>(answers[0]), 22);
}

TEST_F(Served, ACancelThatMatchesNothingIsDroppedNotAnswered) {
  Send(CancelFor(Slow::Operation.Code));
  Send(CancelFor(6));
  Send(CancelFor(0xFFFFu));
  EXPECT_TRUE(Answers().empty());
  EXPECT_EQ(logs.Matching("a cancel that matches no running operation of code 4").size(), 1u);
  EXPECT_EQ(logs.Matching("a cancel for the unknown operation code").size(), 2u);
  EXPECT_TRUE(logs.Matching("Handle error").empty());
}

// The expression dispatcher routes what its side handles, fixed at the first request.
class Routing : public Served {
 protected:
  void UseDispatcher(Side side, std::vector<TestExpressionDispatcher::Step> steps) {
    peer.Dispatcher = std::make_shared<TestExpressionDispatcher>(peer.Serializer, peer.Handlers, peer.Model,
                                                                 logs.Factory(), peer.Descriptions, std::move(steps));
    peer.Dispatcher->SetExecutionSide(side);
    peer.Dispatcher->SetDebugMode(true);
  }
  // The status of each operation's answer, InternalError text included.
  std::vector<std::string> Outcomes(const std::vector<TestRequest>& requests) {
    for (const TestRequest& r : requests) Send(r);
    std::vector<std::string> out;
    for (const TestResponse& a : Answers()) {
      std::string o = a.Status.ToString();
      if (a.Status == BuiltInOperationState::InternalError) o += ": " + ResultOf<std::string>(a);
      out.push_back(o);
    }
    return out;
  }
};

TEST_F(Routing, TakesTheOperationsHandledOnItsSide) {
  UseDispatcher(Side::Client, TestExpressionDispatcher::StepsFor(TestOperations{}));
  EXPECT_EQ(Outcomes({RequestFor(Ping{}), RequestFor(Add{}), RequestFor(Notify{.Text = "fail"})}),
            (std::vector<std::string>{"Success", std::string("InternalError: ") + InvalidOperationError::kDefaultMessage,
                                      "InternalError: notify failed"}));
}

TEST_F(Routing, KeepsTheSideInForceAtItsFirstRequest) {
  UseDispatcher(Side::Server, TestExpressionDispatcher::StepsFor(TestOperations{}));
  EXPECT_EQ(Outcomes({RequestFor(Add{.A = 1})}), (std::vector<std::string>{"Success"}));
  peer.Dispatcher->SetExecutionSide(Side::Client);
  EXPECT_EQ(Outcomes({RequestFor(Add{.A = 1}), RequestFor(Notify{.Text = "fail"})}),
            (std::vector<std::string>{"Success", std::string("InternalError: ") + InvalidOperationError::kDefaultMessage}));
}

TEST_F(Routing, WithoutASideTakesEveryOperationAndNamesAMissingStep) {
  UseDispatcher(static_cast<Side>(0), TestExpressionDispatcher::StepsFor<Add, Ping>());
  const auto outcomes = Outcomes({RequestFor(Ping{})});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], "InternalError: No handler step was prepared for the operation Tests.Rpc.Notify");

  UseDispatcher(static_cast<Side>(0), TestExpressionDispatcher::StepsFor(TestOperations{}));
  EXPECT_EQ(Outcomes({RequestFor(Ping{}), RequestFor(Add{}), RequestFor(Notify{.Text = "x"})}),
            (std::vector<std::string>{"Success", "Success"}));
}

}  // namespace
}  // namespace cairn::rpc
