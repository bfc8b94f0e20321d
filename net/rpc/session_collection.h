#pragma once
// Observers of sessions opening, closing and failing (ISessionEvents), which the client and
// every session collection offer, and the collections of sessions a server keeps: one entry
// per session id, safe for any thread, with no lock held while observers run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/async/task.h"
#include "net/rpc/end_point.h"
#include "net/rpc/observer_list.h"
#include "net/rpc/session.h"

namespace cairn::rpc {

using SessionPtr = std::shared_ptr<Session>;
using SessionObserver = std::function<void(const SessionPtr& session)>;
using SessionErrorObserver = std::function<void(const SessionPtr& session, const IpEndPoint& endPoint, int32_t socketError)>;

class ISessionEvents {
 public:
  virtual ~ISessionEvents() = default;
  virtual ObserverId AddSessionClosed(SessionObserver observer) = 0;
  virtual bool RemoveSessionClosed(ObserverId id) = 0;
  virtual ObserverId AddSessionOpened(SessionObserver observer) = 0;
  virtual bool RemoveSessionOpened(ObserverId id) = 0;
  virtual ObserverId AddSessionError(SessionErrorObserver observer) = 0;
  virtual bool RemoveSessionError(ObserverId id) = 0;
};

// The three observer lists, for the classes that raise them.
class SessionEvents : public ISessionEvents {
 public:
  ObserverId AddSessionClosed(SessionObserver observer) override { return closed_.Add(std::move(observer)); }
  bool RemoveSessionClosed(ObserverId id) override { return closed_.Remove(id); }
  ObserverId AddSessionOpened(SessionObserver observer) override { return opened_.Add(std::move(observer)); }
  bool RemoveSessionOpened(ObserverId id) override { return opened_.Remove(id); }
  ObserverId AddSessionError(SessionErrorObserver observer) override { return error_.Add(std::move(observer)); }
  bool RemoveSessionError(ObserverId id) override { return error_.Remove(id); }

  void RaiseClosed(const SessionPtr& session) const { closed_.Raise(session); }
  void RaiseOpened(const SessionPtr& session) const { opened_.Raise(session); }
  void RaiseError(const SessionPtr& session, const IpEndPoint& endPoint, int32_t socketError) const {
    error_.Raise(session, endPoint, socketError);
  }

 private:
  ObserverList<const SessionPtr&> closed_;
  ObserverList<const SessionPtr&> opened_;
  ObserverList<const SessionPtr&, const IpEndPoint&, int32_t> error_;
};

// The framework's one-operation factory.
template <class TArg, class TInstance>
class IFactory {
 public:
  virtual ~IFactory() = default;
  virtual TInstance Create(TArg arg) = 0;
};

template <class TArg0, class TArg1, class TInstance>
class IFactory2 {
 public:
  virtual ~IFactory2() = default;
  virtual TInstance Create(TArg0 arg0, TArg1 arg1) = 0;
};

class SessionCollection : public SessionEvents {
 public:
  // Null when the collection keeps none.
  virtual const NetworkStatistics* Statistics() const = 0;
  // The session with that id, or null.
  virtual SessionPtr GetSession(int64_t id) const = 0;
  // Sends to each session in turn, waiting for each; the first failure ends the loop and fails
  // the returned task. The bytes must stay valid until the task ends.
  virtual async::Task<void> SendToAllAsync(std::span<const std::byte> data, DeliveryMode mode) = 0;
  // The sessions, as they stand at the call.
  virtual std::vector<SessionPtr> Sessions() const = 0;
  virtual int32_t Count() const = 0;
};

// A collection the server changes as peers come and go. Statistics stay with the subclass.
class MutableSessionCollection : public SessionCollection {
 public:
  SessionPtr GetSession(int64_t id) const override;
  async::Task<void> SendToAllAsync(std::span<const std::byte> data, DeliveryMode mode) override;
  std::vector<SessionPtr> Sessions() const override;
  int32_t Count() const override { return count_.load(std::memory_order_acquire); }

  bool IsReadOnly() const { return false; }
  // Adds the session under its id when that id is absent (and counts it); a session whose id
  // is present is ignored. Raises nothing.
  void Add(const SessionPtr& session);
  // Raises SessionOpened for the session.
  void OpenSession(const SessionPtr& session) const { RaiseOpened(session); }
  void DoError(const SessionPtr& session, const IpEndPoint& endPoint, int32_t socketError) const {
    RaiseError(session, endPoint, socketError);
  }
  bool Contains(const SessionPtr& session) const;
  // Removes the entry of the session's id, raises SessionClosed, then (also when an observer
  // failed) uncounts it and runs its OnClosingSession; an observer's failure propagates after
  // that. False, raising nothing, when the id was absent.
  bool Remove(const SessionPtr& session);
  // For each session: SessionClosed, then (also when an observer failed) OnClosingSession; an
  // observer failure stops the loop after that session's closing. The map is emptied and the
  // count zeroed in every case, then the failure, if any, propagates.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<int64_t, SessionPtr> idToSessions_;
  std::atomic<int32_t> count_{0};
};

}  // namespace cairn::rpc
