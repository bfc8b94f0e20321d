#include "net/rpc/in_memory_session.h"

namespace cairn::rpc {

InMemorySession::Pair InMemorySession::CreatePair(async::Executor& delivery, End first, End second) {
  auto state = std::make_shared<Shared>();
  std::shared_ptr<InMemorySession> a(new InMemorySession(delivery, first, second.Address, state));
  std::shared_ptr<InMemorySession> b(new InMemorySession(delivery, second, first.Address, state));
  a->peer_ = b;
  b->peer_ = a;
  return {std::move(a), std::move(b)};
}

void InMemorySession::SetReceiveHandler(std::function<void()> onReceive) {
  std::lock_guard lock(mutex_);
  onReceive_ = std::move(onReceive);
}

void InMemorySession::SetCloseHandler(std::function<void(std::optional<cairn::Bytes>)> onClose) {
  std::lock_guard lock(mutex_);
  onClose_ = std::move(onClose);
}

std::optional<DeliveryMode> InMemorySession::LastSentMode() const {
  std::lock_guard lock(mutex_);
  return lastSentMode_;
}

void InMemorySession::Inject(ReceivedMessage message) { Arrive(std::move(message)); }

void InMemorySession::Arrive(ReceivedMessage message) {
  statistics_.CountReceived(message.Bytes().size());
  OnReceiveData(std::move(message));
  delivery_.Post([weak = weak_from_this()] {
    std::shared_ptr<InMemorySession> self = weak.lock();
    if (!self) return;
    std::function<void()> handler;
    {
      std::lock_guard lock(self->mutex_);
      handler = self->onReceive_;
    }
    if (handler) handler();
  });
}

async::Task<void> InMemorySession::SendMessageAsync(std::span<const std::byte> data, DeliveryMode mode) {
  {
    std::lock_guard lock(mutex_);
    lastSentMode_ = mode;
  }
  std::shared_ptr<InMemorySession> peer = peer_.lock();
  if (state_->Closed.load() || !peer) return async::CompletedTask();
  statistics_.CountSent(data.size());
  peer->Arrive(ReceivedMessage::Copy(data));
  return async::CompletedTask();
}

void InMemorySession::SendClose(std::optional<std::span<const std::byte>> payload) {
  if (state_->Closed.exchange(true)) return;
  NotifyClosed(std::nullopt);
  if (std::shared_ptr<InMemorySession> peer = peer_.lock()) {
    std::optional<cairn::Bytes> copy;
    if (payload) copy.emplace(payload->begin(), payload->end());
    peer->NotifyClosed(std::move(copy));
  }
}

void InMemorySession::NotifyClosed(std::optional<cairn::Bytes> payload) {
  delivery_.Post([weak = weak_from_this(), payload = std::move(payload)]() mutable {
    std::shared_ptr<InMemorySession> self = weak.lock();
    if (!self) return;
    std::function<void(std::optional<cairn::Bytes>)> handler;
    {
      std::lock_guard lock(self->mutex_);
      handler = self->onClose_;
    }
    if (handler) handler(std::move(payload));
  });
}

}  // namespace cairn::rpc
