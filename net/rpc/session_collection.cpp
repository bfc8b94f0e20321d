/*
 * Keeps one entry per session id in a mutex-guarded map, with a separate atomic count that can be
 * read without the lock. Observers, session closing and sending all run outside the lock, on a
 * snapshot or on an entry already taken out, so they may call back into the collection.
 */
#include "net/rpc/session_collection.h"

#include <exception>

namespace cairn::rpc {

SessionPtr MutableSessionCollection::GetSession(int64_t id) const {
  std::lock_guard lock(mutex_);
  auto it = idToSessions_.find(id);
  return it == idToSessions_.end() ? nullptr : it->second;
}

std::vector<SessionPtr> MutableSessionCollection::Sessions() const {
  std::lock_guard lock(mutex_);
  std::vector<SessionPtr> out;
  out.reserve(idToSessions_.size());
  for (const auto& [id, session] : idToSessions_) out.push_back(session);
  return out;
}

async::Task<void> MutableSessionCollection::SendToAllAsync(std::span<const std::byte> data, DeliveryMode mode) {
  // Sessions() returns owning pointers, so a session removed while an earlier send is awaited
  // stays alive and is still sent to.
  for (const SessionPtr& session : Sessions()) co_await session->SendMessageAsync(data, mode);
}

void MutableSessionCollection::Add(const SessionPtr& session) {
  std::lock_guard lock(mutex_);
  if (idToSessions_.emplace(session->Id(), session).second) count_.fetch_add(1, std::memory_order_acq_rel);
}

bool MutableSessionCollection::Contains(const SessionPtr& session) const {
  std::lock_guard lock(mutex_);
  return idToSessions_.count(session->Id()) != 0;
}

bool MutableSessionCollection::Remove(const SessionPtr& session) {
  SessionPtr removed;
  {
    std::lock_guard lock(mutex_);
    auto it = idToSessions_.find(session->Id());
    if (it == idToSessions_.end()) return false;
    // Taking the entry out under the lock lets just one of several concurrent callers go on to
    // close the session. The stored pointer is used from here on, since the argument is matched by
    // id alone.
    removed = std::move(it->second);
    idToSessions_.erase(it);
  }
  std::exception_ptr observerFailure;
  try {
    RaiseClosed(removed);
  } catch (...) {
    observerFailure = std::current_exception();
  }
  // Observers run before this, so with three sessions they see Count() at 3 while Sessions()
  // already lists two.
  count_.fetch_sub(1, std::memory_order_acq_rel);
  removed->OnClosingSession();
  if (observerFailure) std::rethrow_exception(observerFailure);
  return true;
}

void MutableSessionCollection::Clear() {
  std::exception_ptr failure;
  try {
    for (const SessionPtr& session : Sessions()) {
      std::exception_ptr observerFailure;
      try {
        RaiseClosed(session);
      } catch (...) {
        observerFailure = std::current_exception();
      }
      session->OnClosingSession();
      // Caught by the outer handler, which ends the loop but still lets the map and count be
      // reset.
      if (observerFailure) std::rethrow_exception(observerFailure);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    idToSessions_.clear();
  }
  count_.exchange(0, std::memory_order_acq_rel);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace cairn::rpc
