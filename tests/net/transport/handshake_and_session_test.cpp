// The transport's pieces that need no socket: the handshake frame, delivery modes to channels,
// peer flags to session states, and the disconnect information a session carries.

#include <gtest/gtest.h>

#include "net/rpc/rpc_errors.h"
#include "net/transport/handshake_frame.h"
#include "net/transport/net_lib_session.h"

namespace cairn::transport {
namespace {

// std::byte takes no integer implicitly, so this lets a frame be written as a row of hex numbers.
// A value above 0xff would keep only its low eight bits.
Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

TEST(HandshakeFrame, EncodesAndParsesStrictly) {
  const Bytes payload = B({0x96, 0xa1, 0x74});
  const Bytes connect = EncodeHandshakeFrame(HandshakeKind::Connect, payload);
  // Two header bytes, the marker 0xc1 and the kind, then the payload unchanged: three payload
  // bytes make a frame of five.
  EXPECT_EQ(connect, B({0xc1, 0x01, 0x96, 0xa1, 0x74}));
  const auto parsed = ParseHandshakeFrame(connect);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->Kind, HandshakeKind::Connect);
  EXPECT_EQ(Bytes(parsed->Payload.begin(), parsed->Payload.end()), payload);
  EXPECT_EQ(EncodeHandshakeFrame(HandshakeKind::Accept), B({0xc1, 0x02}));
  EXPECT_TRUE(ParseHandshakeFrame(B({0xc1, 0x03}))->Payload.empty());

  // The two sizes straddle the limit. One byte over it must be refused by the parser and exactly
  // at it must pass, so an off-by-one in either direction shows.
  Bytes huge = EncodeHandshakeFrame(HandshakeKind::Close, Bytes(kMaxHandshakePayload + 1));
  Bytes largest = EncodeHandshakeFrame(HandshakeKind::Close, Bytes(kMaxHandshakePayload));
  // In turn: nothing at all, the marker without a kind, a wrong marker, the kinds 0 and 4 on
  // either side of the accepted 1 to 3, an Accept with a trailing byte, and a payload over the
  // limit.
  const Bytes refused[] = {B({}), B({0xc1}), B({0x96, 0x01}), B({0xc1, 0x00}), B({0xc1, 0x04}),
                           B({0xc1, 0x02, 0x00}), huge};
  for (const Bytes& bad : refused) EXPECT_FALSE(ParseHandshakeFrame(bad).has_value()) << bad.size();
  EXPECT_TRUE(ParseHandshakeFrame(largest).has_value());
  // A message is never a frame, and a frame never a message.
  EXPECT_FALSE(IsHandshakeFrame(B({0x96, 0x01})));
  // The marker alone is enough here, though ParseHandshakeFrame refuses the same single byte: this
  // check only sorts frames from messages, the parser decides whether a frame is well formed.
  EXPECT_TRUE(IsHandshakeFrame(B({0xc1})));
}

TEST(SessionExtensions, DeliveryModesToChannels) {
  // Indexed by the numeric value of the delivery mode, so the order of the entries matters.
  // Several modes share a channel: 0, 2 and 6 all become Unreliable, 3 and 7 ReliableOrdered.
  const DeliveryMethod expected[8] = {
      DeliveryMethod::Unreliable,      DeliveryMethod::ReliableUnordered, DeliveryMethod::Unreliable,
      DeliveryMethod::ReliableOrdered, DeliveryMethod::Sequenced,         DeliveryMethod::ReliableSequenced,
      DeliveryMethod::Unreliable,      DeliveryMethod::ReliableOrdered,
  };
  for (int mode = 0; mode < 8; ++mode)
    EXPECT_EQ(SessionExtensions::Convert(static_cast<rpc::DeliveryMode>(mode)), expected[mode]) << mode;
}

// Mended: a connected peer that also carried the shutdown or disconnected flag read as closed;
// the flags are tested incoming, connected, then shutting down or gone. A peer of ours reports
// one state at a time: once it shuts down or goes it is no longer connected.
TEST(SessionExtensions, PeerFlagsToSessionStates) {
  struct Case {
    uint32_t flags;
    rpc::SessionState state;
  };
  // The combined rows fix which flag wins. kOutgoing decides nothing by itself: alone it gives
  // Unknown, and with kDisconnected the result comes from the latter.
  const Case cases[] = {
      {kIncoming, rpc::SessionState::Opening},
      {kOutgoing, rpc::SessionState::Unknown},
      {kConnected, rpc::SessionState::Opened},
      {kConnected | kShutdownRequested, rpc::SessionState::Opened},
      {kConnected | kDisconnected, rpc::SessionState::Opened},
      {kShutdownRequested, rpc::SessionState::Closed},
      {kDisconnected, rpc::SessionState::Closed},
      {kOutgoing | kDisconnected, rpc::SessionState::Closed},
      {kIncoming | kShutdownRequested, rpc::SessionState::Opening},
      {0, rpc::SessionState::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(SessionExtensions::DecodeState(c.flags), c.state) << c.flags;
  struct Held {
    uint32_t held;
    uint32_t reported;
  };
  // ConnectionStateOf reduces the held flags to one before they are decoded. Held kConnected |
  // kShutdownRequested is reported as kShutdownRequested, which DecodeState turns into Closed; the
  // raw pair would have decoded as Opened.
  for (const Held h : {Held{kConnected, kConnected}, Held{kIncoming, kIncoming}, Held{kOutgoing, kOutgoing},
                       Held{kConnected | kShutdownRequested, kShutdownRequested},
                       Held{kConnected | kShutdownRequested | kDisconnected, kDisconnected},
                       Held{kOutgoing | kDisconnected, kDisconnected}})
    EXPECT_EQ(EnetPeer::ConnectionStateOf(h.held), h.reported) << h.held;
}

// The least a session needs to be constructed, so that the property bag it inherits can be tested
// without a peer.
class BareSession final : public rpc::QueuedSession {
 public:
  rpc::IpEndPoint NetworkAddress() const override { return {}; }
  const void* UntypedConnection() const override { return nullptr; }
  int64_t Id() const override { return 1; }
  const rpc::NetworkStatistics* Statistics() const override { return nullptr; }
  void SendClose(std::optional<std::span<const std::byte>>) override {}
  rpc::SessionState State() const override { return rpc::SessionState::Opened; }
  async::Task<void> SendMessageAsync(std::span<const std::byte>, rpc::DeliveryMode) override {
    return async::CompletedTask();
  }
};

TEST(SessionExtensions, DisconnectInformation) {
  struct Case {
    std::optional<Bytes> data;
    bool payloadStored;
  };
  // An empty payload is stored no more than an absent one, so a reader of the session cannot tell
  // the two apart.
  const Case cases[] = {{std::nullopt, false}, {Bytes{}, false}, {B({0x92, 0x01, 0xc0}), true}};
  for (const Case& c : cases) {
    BareSession session;
    SessionExtensions::FillDisconnectInfo(session, {DisconnectReason::RemoteConnectionClose, c.data});
    EXPECT_EQ(SessionExtensions::GetReason(session), DisconnectReason::RemoteConnectionClose);
    EXPECT_EQ(SessionExtensions::GetPayload(session).has_value(), c.payloadStored);
    // Compared only when stored: for the empty case GetPayload gives nullopt, which is not equal
    // to an optional holding empty Bytes.
    if (c.payloadStored) {
      EXPECT_EQ(SessionExtensions::GetPayload(session), c.data);
    }
  }
  // Values of the wrong type are treated differently by the two readers: a string in the payload's
  // place throws, while an int in the reason's place reads as no reason.
  BareSession odd;
  odd.Set(SessionConstants::DisconnectBytesPayload, rpc::PropertyValue::Of(std::string("text")));
  odd.Set(SessionConstants::DisconnectReason, rpc::PropertyValue::Of(7));
  EXPECT_THROW(SessionExtensions::GetPayload(odd), rpc::InvalidCastError);
  EXPECT_FALSE(SessionExtensions::GetReason(odd).has_value());
  EXPECT_FALSE(SessionExtensions::GetReason(BareSession()).has_value());
}

}  // namespace
}  // namespace cairn::transport
