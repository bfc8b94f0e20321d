/*
 * Cancellation runs through one shared state, which sources and tokens own while registrations,
 * linked parents and timers reach it weakly. Register files a callback there under an id, Cancel
 * raises the flag and then runs the callbacks one by one with the lock open, and Dispose takes a
 * callback out or waits for it to end. An id of 0 stands for nothing to end.
 */
#include "engine/async/cancellation.h"
#include "engine/async/canceled.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/async/timer_queue.h"

namespace cairn::async {
namespace detail {

class CancellationState {
 public:
  bool IsCanceled() const noexcept { return canceled_.load(std::memory_order_acquire); }

  // 0 when the callback ran at once because cancellation had been requested already.
  uint64_t Add(std::function<void()>& callback) {
    {
      std::lock_guard lock(mutex_);
      // Cancel sets the flag under this same lock, so a callback is either listed before the drain
      // starts or run below; none falls between.
      if (!canceled_.load(std::memory_order_relaxed)) {
        const uint64_t id = ++lastId_;
        callbacks_.push_back({id, std::move(callback)});
        return id;
      }
    }
    // Called with the lock released, because the callback may use this state again and the mutex
    // is not recursive.
    callback();
    return 0;
  }

  void Remove(uint64_t id) {
    std::unique_lock lock(mutex_);
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
      if (it->Id == id) {
        callbacks_.erase(it);
        return;
      }
    }
    // Taken by a cancellation already: if it runs on another thread now, wait until it is done.
    if (runningId_ == id && runningThread_ != std::this_thread::get_id()) {
      // The cancelling thread skips this wait: a callback that disposes its own registration would
      // otherwise wait for itself to end.
      done_.wait(lock, [&] { return runningId_ != id; });
    }
  }

  void Cancel() {
    std::unique_lock lock(mutex_);
    // A second caller returns here even while the first is still running callbacks.
    if (canceled_.load(std::memory_order_relaxed)) return;
    canceled_.store(true, std::memory_order_release);
    runningThread_ = std::this_thread::get_id();
    // The front is read afresh each round, since the list can change while the lock is open: with
    // A, B and C listed, if A disposes B, C runs next.
    while (!callbacks_.empty()) {
      Entry entry = std::move(callbacks_.front());
      callbacks_.erase(callbacks_.begin());
      // Set before the lock opens, so a Remove that no longer finds the entry can tell that it is
      // running.
      runningId_ = entry.Id;
      lock.unlock();
      entry.Callback();
      entry.Callback = nullptr;  // what it holds goes before a waiting Dispose returns
      lock.lock();
      runningId_ = 0;
      done_.notify_all();
    }
    runningThread_ = std::thread::id();
  }

 private:
  struct Entry {
    uint64_t Id;
    std::function<void()> Callback;
  };

  std::mutex mutex_;
  std::condition_variable done_;
  std::atomic<bool> canceled_{false};
  std::vector<Entry> callbacks_;
  uint64_t lastId_ = 0;
  uint64_t runningId_ = 0;
  std::thread::id runningThread_;
};

}  // namespace detail

// Zeroing the other id leaves the moved-from registration with nothing to dispose.
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // The registration held so far ends first; overwriting it would leave its callback listed with
    // no way to remove it.
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (id_ == 0) return;
  if (auto state = state_.lock()) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept { return state_ && state_->IsCanceled(); }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  const uint64_t id = state_->Add(callback);
  // The callback has already run, so the caller gets an empty registration.
  if (id == 0) return {};
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(TimerQueue& timers, Duration delay) : CancellationTokenSource() {
  CancelAfter(timers, delay);
}

CancellationTokenSource::~CancellationTokenSource() {
  if (timer_) timer_->Cancel();
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    if (timer_) timer_->Cancel();
    state_ = std::move(other.state_);
    parents_ = std::move(other.parents_);
    timer_ = std::move(other.timer_);
  }
  return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource linked;
  // Weak, so a long-lived parent does not keep the linked state alive.
  const std::weak_ptr<detail::CancellationState> child = linked.state_;
  for (const CancellationToken& token : tokens) {
    // A token without a state adds an empty registration; one already canceled cancels the linked
    // source during this call.
    linked.parents_.push_back(token.Register([child] {
      if (auto state = child.lock()) state->Cancel();
    }));
  }
  return linked;
}

// A moved-from source has no state: it reports false here, and its Cancel does nothing.
bool CancellationTokenSource::IsCancellationRequested() const noexcept { return state_ && state_->IsCanceled(); }

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

void CancellationTokenSource::CancelAfter(TimerQueue& timers, Duration delay) {
  if (timer_) timer_->Cancel();
  timer_.reset();
  if (delay <= Duration::zero()) {
    Cancel();
    return;
  }
  // Held weakly, so a pending delay does not keep the state alive.
  const std::weak_ptr<detail::CancellationState> weak = state_;
  timer_ = std::make_unique<TimerHandle>(timers.After(delay, [weak](bool fired) {
    if (!fired) return;  // the queue went before the time came
    if (auto state = weak.lock()) state->Cancel();
  }));
}

bool IsCancellation(const std::exception_ptr& error) {
  // Checked first, as rethrowing a null pointer is undefined; rethrowing is how the type held is
  // learned.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace cairn::async
