#pragma once
// The receiving half every concrete session shares: a first-in first-out queue of received
// messages that the transport fills (OnReceiveData, from its receive callback) and dispatch
// passes drain, each message taken by exactly one reader. Each message keeps its packet alive,
// so the transport hands packets over without copying and without reusing their buffers.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/async/concurrent_queue.h"
#include "net/rpc/session.h"

namespace cairn::rpc {

class QueuedSession : public Session {
 public:
  using Session::Session;

  bool HasAvailableData() const override { return !queue_.IsEmpty(); }
  async::Task<ReceivedMessage> ReceiveMessageAsync() override;

  // Appends a received message. Any thread.
  void OnReceiveData(ReceivedMessage message) { queue_.Enqueue(std::move(message)); }

 private:
  async::ConcurrentQueue<ReceivedMessage> queue_;
};

// Plain traffic counters for a session without transport statistics of its own.
class CountingStatistics final : public NetworkStatistics {
 public:
  uint64_t ReceivedBytes() const override { return receivedBytes_.load(std::memory_order_relaxed); }
  uint64_t SentBytes() const override { return sentBytes_.load(std::memory_order_relaxed); }
  uint64_t SentPackets() const override { return sentPackets_.load(std::memory_order_relaxed); }
  uint64_t ReceivedPackets() const override { return receivedPackets_.load(std::memory_order_relaxed); }
  // It names no further counter: NotSupportedError.
  uint64_t operator[](std::string_view counterName) const override;
  std::string ToString() const override;

  void CountSent(size_t bytes) {
    sentPackets_.fetch_add(1, std::memory_order_relaxed);
    sentBytes_.fetch_add(bytes, std::memory_order_relaxed);
  }
  void CountReceived(size_t bytes) {
    receivedPackets_.fetch_add(1, std::memory_order_relaxed);
    receivedBytes_.fetch_add(bytes, std::memory_order_relaxed);
  }

 private:
  std::atomic<uint64_t> receivedBytes_{0};
  std::atomic<uint64_t> sentBytes_{0};
  std::atomic<uint64_t> sentPackets_{0};
  std::atomic<uint64_t> receivedPackets_{0};
};

}  // namespace cairn::rpc
