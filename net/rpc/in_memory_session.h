#pragma once
// Two sessions joined in memory: what one sends, the other receives, as a transport would
// deliver it. Tests run a client and a server over a pair, and an in-process peer can use one.
//
// A send copies the bytes into a new packet (as a transport's receive buffer would hold them),
// queues it at the other end and then tells that end, through the delivery executor, that data
// arrived: the receive handler is where a transport's receive callback starts a dispatch pass.
// Delivery never runs inside the send, so a peer that answers at once never re-enters its
// caller; a test drives it by running the executor (a main loop's posts, say).
//
// Closing either end closes both; each end's close handler then runs through the executor, the
// other end's with the payload given to the close. Sends on a closed pair are dropped, as a
// transport drops them; that is the transport's business, not a failure of the send.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/async/executor.h"
#include "net/rpc/queued_session.h"

namespace cairn::rpc {

class InMemorySession final : public QueuedSession, public std::enable_shared_from_this<InMemorySession> {
 public:
  struct End {
    int64_t Id = 0;
    IpEndPoint Address;
  };
  using Pair = std::pair<std::shared_ptr<InMemorySession>, std::shared_ptr<InMemorySession>>;

  // Two open ends; first's NetworkAddress is second's address and the other way round.
  static Pair CreatePair(async::Executor& delivery, End first = {1, {IpAddress::V4(127, 0, 0, 1), 50001}},
                         End second = {2, {IpAddress::V4(127, 0, 0, 1), 50002}});

  // Runs, through the delivery executor, once for each message that arrives at this end.
  void SetReceiveHandler(std::function<void()> onReceive);
  // Runs, through the delivery executor, once when the pair closes; payload is what the other
  // end gave to its close (none when this end closed it, or when no payload was given).
  void SetCloseHandler(std::function<void(std::optional<cairn::Bytes> payload)> onClose);

  // Queues bytes as received from the peer, bypassing it (a test's malformed input, say), and
  // tells the receive handler.
  void Inject(ReceivedMessage message);

  IpEndPoint NetworkAddress() const override { return peerAddress_; }
  const void* UntypedConnection() const override { return this; }
  int64_t Id() const override { return id_; }
  const NetworkStatistics* Statistics() const override { return &statistics_; }
  void SendClose(std::optional<std::span<const std::byte>> payload) override;
  SessionState State() const override { return state_->Closed.load() ? SessionState::Closed : SessionState::Opened; }
  async::Task<void> SendMessageAsync(std::span<const std::byte> data, DeliveryMode mode) override;

  // The mode of the last message this end sent.
  std::optional<DeliveryMode> LastSentMode() const;

 private:
  struct Shared {
    std::atomic<bool> Closed{false};
  };

  InMemorySession(async::Executor& delivery, End self, IpEndPoint peerAddress, std::shared_ptr<Shared> state)
      : delivery_(delivery), id_(self.Id), peerAddress_(peerAddress), state_(std::move(state)) {}

  void Arrive(ReceivedMessage message);
  void NotifyClosed(std::optional<cairn::Bytes> payload);

  async::Executor& delivery_;
  const int64_t id_;
  const IpEndPoint peerAddress_;
  std::shared_ptr<Shared> state_;
  std::weak_ptr<InMemorySession> peer_;
  CountingStatistics statistics_;
  mutable std::mutex mutex_;
  std::function<void()> onReceive_;
  std::function<void(std::optional<cairn::Bytes>)> onClose_;
  std::optional<DeliveryMode> lastSentMode_;
};

}  // namespace cairn::rpc
