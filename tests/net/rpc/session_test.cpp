// Sessions: the property bag and closing steps, the received-message queue, session
// collections with their observers, and the in-memory pair.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/rpc/in_memory_session.h"
#include "net/rpc/observer_list.h"
#include "net/rpc/queued_session.h"
#include "net/rpc/session_collection.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using Trace = std::vector<std::string>;

// Checks order as well as outcome by having the fakes and most observers append text lines to one
// Trace, which a test then compares whole. FakeSession supplies the transport half of a session
// and records what the base class asks of it, while Handle stands for a property value that has to
// be released. The Collection fixture puts such sessions into a TestServer's session list and
// watches them close. The last test uses the real in-memory pair, where deliveries and close
// callbacks wait until the test drains the loop.
Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(static_cast<std::byte>(b));
  return out;
}

// A session whose state the test sets and whose closes and closing it records.
class FakeSession final : public QueuedSession {
 public:
  // The trace is held by reference, so it has to outlive the session. The properties go to the
  // base, which throws ArgumentError when a name occurs twice.
  FakeSession(int64_t id, Trace& trace, std::vector<SessionProperty> properties = {})
      : QueuedSession(std::move(properties)), id_(id), trace_(trace) {}

  // Nothing in the fake changes this, not even a close, so a test that needs another state assigns
  // it.
  SessionState CurrentState = SessionState::Opened;
  std::vector<Bytes> Sent;

  IpEndPoint NetworkAddress() const override { return {IpAddress::V4(10, 0, 0, 1), 7777}; }
  const void* UntypedConnection() const override { return nullptr; }
  int64_t Id() const override { return id_; }
  const NetworkStatistics* Statistics() const override { return nullptr; }
  // The property count is taken at the moment of the call, so "with 0 properties" shows that the
  // bag was emptied before this hook ran.
  void OnClosedSession() override {
    trace_.push_back("closed " + std::to_string(id_) + " with " + std::to_string(Properties().size()) + " properties");
  }
  // No payload and an empty payload both record 0, so the trace can't tell them apart.
  void SendClose(std::optional<std::span<const std::byte>> payload) override {
    trace_.push_back("send close " + std::to_string(payload ? payload->size() : 0));
  }
  SessionState State() const override { return CurrentState; }
  // A single 0xee byte is the agreed trigger for a failing send. This is no coroutine, so the
  // exception leaves the call itself rather than arriving in a returned task, and nothing is added
  // to Sent.
  async::Task<void> SendMessageAsync(std::span<const std::byte> data, DeliveryMode) override {
    if (data.size() == 1 && data[0] == std::byte{0xee}) throw std::runtime_error("send refused");
    Sent.emplace_back(data.begin(), data.end());
    return async::CompletedTask();
  }

 private:
  int64_t id_;
  Trace& trace_;
};

// A disposable property value. With fails set, its release throws.
class Handle final : public IDisposable {
 public:
  Handle(std::string name, Trace& trace, bool fails = false) : name_(std::move(name)), trace_(trace), fails_(fails) {}
  void Dispose() override {
    // Recorded before the throw, so a failed release still shows that it was attempted.
    trace_.push_back("dispose " + name_);
    if (fails_) throw std::runtime_error("release of " + name_ + " failed");
  }

 private:
  std::string name_;
  Trace& trace_;
  bool fails_;
};

TEST(SessionProperties, KeepTheLastValueAndGetOrAddMakesOne) {
  Trace trace;
  FakeSession session(1, trace, {{"a", PropertyValue::Of(1)}});
  EXPECT_FALSE(session.Get("never").HasValue());
  EXPECT_EQ(session.Get("a").Get<int>(), 1);
  session.Set("a", PropertyValue::Of(2));
  EXPECT_EQ(session.Get("a").Get<int>(), 2);
  // A typed read does not convert: an int asked for as a string throws.
  EXPECT_THROW(session.Get("a").Get<std::string>(), InvalidCastError);
  // A missing name reads as an empty value, and a typed read of that throws instead of giving a
  // default.
  EXPECT_THROW(session.Get("never").Get<int>(), InvalidCastError);

  int made = 0;
  auto make = [&] {
    ++made;
    return PropertyValue::Of(std::string("made"));
  };
  EXPECT_EQ(session.GetOrAdd("b", make).Get<std::string>(), "made");
  EXPECT_EQ(session.GetOrAdd("b", make).Get<std::string>(), "made");
  // The second GetOrAdd finds "b" in the bag and leaves the factory alone.
  EXPECT_EQ(made, 1);
  // Just "a" and "b": reading "never" added no entry.
  EXPECT_EQ(session.Properties().size(), 2u);

  // Set replaces an earlier value, but a name given twice at construction is refused.
  EXPECT_THROW(FakeSession(2, trace, {{"x", PropertyValue::Of(1)}, {"x", PropertyValue::Of(2)}}), ArgumentError);
}

TEST(SessionClosing, CloseSendsOnlyFromAnOpenSession) {
  Trace trace;
  FakeSession session(1, trace);
  // In these three states Close does nothing and reports nothing: no send, no exception.
  for (SessionState state : {SessionState::Unknown, SessionState::Opening, SessionState::Closed}) {
    session.CurrentState = state;
    session.Close();
  }
  EXPECT_TRUE(trace.empty());
  session.CurrentState = SessionState::Opened;
  const Bytes payload = B({1, 2});
  session.Close(payload);
  EXPECT_EQ(trace, (Trace{"send close 2"}));
}

TEST(SessionClosing, DisposesOwnedValuesInNameOrderThenEmptiesTheBagThenClosed) {
  Trace trace;
  FakeSession session(1, trace);
  // "b" goes in before "a", so the expected order can't come from the order of insertion.
  session.Set("b", PropertyValue::Share(std::make_shared<Handle>("b", trace)));
  session.Set("a", PropertyValue::Share(std::make_shared<Handle>("a", trace)));
  // A value with nothing to dispose leaves no trace line, yet it is removed with the rest.
  session.Set("plain", PropertyValue::Of(5));
  session.OnClosingSession();
  EXPECT_EQ(trace, (Trace{"dispose a", "dispose b", "closed 1 with 0 properties"}));
  EXPECT_TRUE(session.Properties().empty());
}

TEST(SessionClosing, AFailedReleaseStopsTheClosingWithTheBagKept) {
  Trace trace;
  FakeSession session(1, trace);
  session.Set("a", PropertyValue::Share(std::make_shared<Handle>("a", trace, true)));
  session.Set("b", PropertyValue::Share(std::make_shared<Handle>("b", trace)));
  EXPECT_THROW(session.OnClosingSession(), std::runtime_error);
  // "a" comes first by name and throws, so "b" is not disposed and the closed hook does not run.
  EXPECT_EQ(trace, (Trace{"dispose a"}));
  // The bag is cleared only after all releases succeed, so even the entry whose release failed is
  // still there.
  EXPECT_EQ(session.Properties().size(), 2u);
}

TEST(SessionQueue, AQueuedMessageKeepsItsPacketAliveUntilItIsRead) {
  Trace trace;
  FakeSession session(1, trace);
  auto packet = std::make_shared<Bytes>(B({0x95, 0x01, 0x02}));
  std::weak_ptr<Bytes> watch = packet;
  // The message covers the packet from its second byte, so the queue must hold on to the whole
  // packet, not just the two bytes it shows.
  session.OnReceiveData(ReceivedMessage(packet, std::span<const std::byte>(*packet).subspan(1)));
  packet.reset();  // the transport lets go of its packet as soon as it has delivered it
  ASSERT_FALSE(watch.expired());

  auto read = session.ReceiveMessageAsync();
  {
    const ReceivedMessage message = read.Result();
    EXPECT_EQ(Bytes(message.Bytes().begin(), message.Bytes().end()), B({0x01, 0x02}));
    // The task holds its result too, so it is reset here, and the block's end drops the local
    // message. Either one left over would keep the packet alive and fail the expiry check.
    read = {};
  }
  EXPECT_TRUE(watch.expired()) << "nothing keeps a read message";

  const ReceivedMessage none = session.ReceiveMessageAsync().Result();
  EXPECT_TRUE(none.IsEmpty()) << "an empty queue gives the empty message at once";
  EXPECT_TRUE(none.Bytes().empty());
  EXPECT_FALSE(session.HasAvailableData());
}

TEST(ObserverLists, RunInOrderOnceForEachRegistration) {
  ObserverList<int> list;
  Trace trace;
  auto note = [&](int v) { trace.push_back(std::to_string(v)); };
  const ObserverId first = list.Add(note);
  list.Add([&](int v) { trace.push_back("second " + std::to_string(v)); });
  // The same callable added again is a second registration with its own id, so removing the first
  // leaves this one running.
  const ObserverId again = list.Add(note);
  list.Raise(1);
  EXPECT_TRUE(list.Remove(first));
  EXPECT_FALSE(list.Remove(first));
  list.Raise(2);
  EXPECT_TRUE(list.Remove(again));
  // Raise(1) runs three registrations. After the first is removed, Raise(2) runs the remaining two
  // in their old order.
  EXPECT_EQ(trace, (Trace{"1", "second 1", "1", "second 2", "2"}));
}

// Sessions made here and the observers write to the same trace, so their relative order can be
// compared.
class Collection : public ::testing::Test {
 protected:
  test::TestServer::SessionList sessions;
  Trace trace;

  // Registers the closed observer. It notes how many properties the session still has, then throws
  // for a session carrying "fail", so the line is recorded even when the observer fails.
  void Observe() {
    sessions.AddSessionClosed([this](const SessionPtr& s) {
      trace.push_back("observer sees " + std::to_string(s->Id()) + " with " + std::to_string(s->Properties().size()));
      if (s->Get("fail").HasValue()) throw std::runtime_error("observer failed");
    });
  }
  // Each session starts with one property, or two when failing, so an observer's count tells
  // whether the bag was still full when it ran.
  std::shared_ptr<FakeSession> Make(int64_t id, bool failing = false) {
    auto session = std::make_shared<FakeSession>(id, trace);
    session->Set("mark", PropertyValue::Of(id));
    if (failing) session->Set("fail", PropertyValue::Of(true));
    return session;
  }
};

TEST_F(Collection, AddsOncePerIdAndRemovesWithTheCloseSeenBeforeTheClosing) {
  Observe();
  auto one = Make(1);
  sessions.Add(one);
  // Another object with id 1 is ignored without an error, and the lookup below still gives the
  // first one.
  sessions.Add(Make(1));
  EXPECT_EQ(sessions.Count(), 1);
  EXPECT_EQ(sessions.GetSession(1), one);
  EXPECT_EQ(sessions.GetSession(2), nullptr);

  // Removing a session that was not added returns false and neither notifies the observer nor
  // closes the session.
  EXPECT_FALSE(sessions.Remove(Make(2)));
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(sessions.Remove(one));
  // The observer still finds the "mark" property, because it runs before the closing empties the
  // bag.
  EXPECT_EQ(trace, (Trace{"observer sees 1 with 1", "closed 1 with 0 properties"}));
  EXPECT_EQ(sessions.Count(), 0);
  EXPECT_FALSE(sessions.Contains(one));
}

TEST_F(Collection, AnObserverFailureComesAfterTheSessionIsClosedAndUncounted) {
  Observe();
  auto failing = Make(1, true);
  sessions.Add(failing);
  // The observer's exception is held back until the session is closed and taken out, then reaches
  // the caller.
  EXPECT_THROW(sessions.Remove(failing), std::runtime_error);
  EXPECT_EQ(sessions.Count(), 0);
  EXPECT_EQ(trace.back(), "closed 1 with 0 properties");
}

TEST_F(Collection, ClearEmptiesEverythingEvenWhenAnObserverFails) {
  Observe();
  // Clearing an empty collection calls no observer.
  sessions.Clear();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(sessions.Count(), 0);

  sessions.Add(Make(1, true));
  EXPECT_THROW(sessions.Clear(), std::runtime_error);
  // Two properties, "mark" and "fail", were present for the observer, and the closing still ran
  // after it threw.
  EXPECT_EQ(trace, (Trace{"observer sees 1 with 2", "closed 1 with 0 properties"}));
  EXPECT_EQ(sessions.Count(), 0);
  EXPECT_TRUE(sessions.Sessions().empty());
}

TEST_F(Collection, RaisesOpenAndErrorAndSendsToEverySession) {
  sessions.AddSessionOpened([this](const SessionPtr& s) { trace.push_back("opened " + std::to_string(s->Id())); });
  sessions.AddSessionError([this](const SessionPtr& s, const IpEndPoint& at, int32_t code) {
    trace.push_back("error " + std::to_string(s->Id()) + " " + at.ToString() + " " + std::to_string(code));
  });
  auto one = Make(1);
  auto two = Make(2);
  sessions.Add(one);
  sessions.Add(two);
  sessions.OpenSession(one);
  sessions.DoError(two, {IpAddress::V4(10, 0, 0, 9), 99}, 10054);
  EXPECT_EQ(trace, (Trace{"opened 1", "error 2 10.0.0.9:99 10054"}));

  const Bytes data = B({1, 2, 3});
  // Each fake returns a completed task, so the combined task is complete without running a loop.
  EXPECT_TRUE(sessions.SendToAllAsync(data, DeliveryMode::Reliable).IsCompletedSuccessfully());
  EXPECT_EQ(one->Sent, (std::vector<Bytes>{data}));
  EXPECT_EQ(two->Sent, (std::vector<Bytes>{data}));
  const Bytes refused = B({0xee});
  // FakeSession throws straight from its send, and the collection turns that into a faulted task
  // instead of letting it escape the call.
  EXPECT_TRUE(sessions.SendToAllAsync(refused, DeliveryMode::Reliable).IsFaulted());
}

TEST(InMemoryPair, DeliversInOrderThroughTheExecutorAndClosesBothEnds) {
  test::Loop loop;
  auto [a, b] = InMemorySession::CreatePair(loop.Main);
  EXPECT_EQ(a->NetworkAddress().Port, 50002);
  EXPECT_EQ(b->NetworkAddress().Port, 50001);
  Trace trace;
  // The handler only signals an arrival. The message stays queued in b until it is read, which is
  // why both can be read after the drain.
  b->SetReceiveHandler([&] { trace.push_back("arrived"); });
  std::optional<Bytes> closedWith;
  // A close without payload is stored as empty bytes, so an unset closedWith can only mean that
  // the handler has not run.
  b->SetCloseHandler([&](std::optional<Bytes> payload) { closedWith = payload ? std::move(payload) : Bytes{}; });
  a->SetCloseHandler([&](std::optional<Bytes> payload) { trace.push_back(payload ? "a got a payload" : "a closed"); });

  Bytes first = B({1});
  ASSERT_TRUE(a->SendMessageAsync(first, DeliveryMode::Sequenced).IsCompletedSuccessfully());
  first[0] = std::byte{9};  // the sender's buffer is its own again at once
  ASSERT_TRUE(a->SendMessageAsync(B({2}), DeliveryMode::Reliable).IsCompletedSuccessfully());
  EXPECT_TRUE(trace.empty()) << "nothing is delivered inside the send";
  EXPECT_EQ(a->LastSentMode(), DeliveryMode::Reliable);
  loop.Drain();
  EXPECT_EQ(trace, (Trace{"arrived", "arrived"}));
  // Still 1 although the sender wrote 9 into its buffer before the drain: the send took its own
  // copy.
  EXPECT_EQ(b->ReceiveMessageAsync().Result().Bytes()[0], std::byte{1});
  EXPECT_EQ(b->ReceiveMessageAsync().Result().Bytes()[0], std::byte{2});
  EXPECT_EQ(a->Statistics()->SentPackets(), 2u);
  // Two messages of one byte each.
  EXPECT_EQ(b->Statistics()->ReceivedBytes(), 2u);
  // Asking for a statistic the pair does not keep throws instead of reading as zero.
  EXPECT_THROW((void)(*b->Statistics())["PacketLoss"], NotSupportedError);

  const Bytes payload = B({7, 7});
  a->Close(payload);
  // Both ends change state inside Close, before the loop runs. Only the close handlers wait for
  // the drain.
  EXPECT_EQ(a->State(), SessionState::Closed);
  EXPECT_EQ(b->State(), SessionState::Closed);
  // Sending on a closed pair still completes successfully, so a sender can't learn of the close
  // from the task.
  ASSERT_TRUE(a->SendMessageAsync(B({3}), DeliveryMode::Reliable).IsCompletedSuccessfully());
  loop.Drain();
  EXPECT_EQ(closedWith, payload);
  // The end that closed is told as well, but without the payload, which goes to the peer alone.
  EXPECT_EQ(trace.back(), "a closed");
  EXPECT_FALSE(b->HasAvailableData()) << "a send on a closed pair is dropped";
}

}  // namespace
}  // namespace cairn::rpc
