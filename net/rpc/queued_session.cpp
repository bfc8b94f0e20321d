/*
 * Takes received messages off the session's queue and renders the traffic counters as text.
 */
#include "net/rpc/queued_session.h"

namespace cairn::rpc {

async::Task<ReceivedMessage> QueuedSession::ReceiveMessageAsync() {
  ReceivedMessage message;
  // Dequeues during the call itself, without waiting for a message to arrive.
  queue_.TryDequeue(message);
  return async::FromResult(std::move(message));
}

uint64_t CountingStatistics::operator[](std::string_view counterName) const {
  throw NotSupportedError(std::string(counterName));
}

std::string CountingStatistics::ToString() const {
  // The four counters are loaded one after another, so under traffic they may reflect slightly
  // different moments.
  return "Sent " + std::to_string(SentPackets()) + " packets (" + std::to_string(SentBytes()) + " bytes), received " +
         std::to_string(ReceivedPackets()) + " packets (" + std::to_string(ReceivedBytes()) + " bytes)";
}

}  // namespace cairn::rpc
