/*
 * Keeps timers in a map ordered by due time and settles each through its callback. TimerQueue
 * takes callbacks out of the shared state under its lock and runs them after releasing it, so a
 * callback can schedule or cancel timers itself. Delay builds on this: a one-shot signal is
 * finished by the timer, the token or the abandoning of the queue, whichever comes first.
 */
#include "engine/async/timer_queue.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace cairn::async {
namespace detail {

class TimerQueueState {
 public:
  // Keyed by due time, then by scheduling order.
  using Key = std::pair<Duration, uint64_t>;

  // Null when the queue has been abandoned: the caller then runs callback(false) itself.
  std::optional<uint64_t> Add(Duration due, TimerQueue::Callback& callback) {
    std::lock_guard lock(mutex_);
    if (abandoned_) return std::nullopt;
    const uint64_t id = ++lastId_;
    // The id keeps timers with equal due times apart and in scheduling order: two due at 5s become
    // (5s, 1) and (5s, 2). The callback is moved only here, so a refused caller still holds it.
    timers_.emplace(Key{due, id}, std::move(callback));
    return id;
  }

  bool Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    // A handle knows only the id, the second part of the key, so the search is linear. A timer
    // already taken to fire is no longer found.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->first.second == id) {
        timers_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Takes the timers due by now and scheduled before the call, in firing order.
  std::vector<TimerQueue::Callback> TakeDue(Duration now) {
    std::lock_guard lock(mutex_);
    const uint64_t before = lastId_;
    std::vector<TimerQueue::Callback> due;
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= now;) {
      if (it->first.second <= before) {
        due.push_back(std::move(it->second));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    return due;
  }

  std::vector<TimerQueue::Callback> Abandon() {
    std::lock_guard lock(mutex_);
    // Set under the same lock that empties the map, so no timer can slip in after the sweep.
    abandoned_ = true;
    std::vector<TimerQueue::Callback> all;
    for (auto& [key, callback] : timers_) all.push_back(std::move(callback));
    timers_.clear();
    return all;
  }

  std::size_t Pending() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
  }

  std::optional<Duration> NextDue() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
  }

 private:
  mutable std::mutex mutex_;
  std::map<Key, TimerQueue::Callback> timers_;
  uint64_t lastId_ = 0;
  bool abandoned_ = false;
};

}  // namespace detail

namespace {

void RunAll(std::vector<TimerQueue::Callback>& callbacks, bool fired) {
  for (TimerQueue::Callback& callback : callbacks) callback(fired);
}

Task<void> DelayOn(TimerQueue& timers, Duration delay, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  TaskCompletionSource<bool> signal;
  // On an abandoned queue the callback runs with false inside After, so the signal is finished
  // before the await below, which then goes on to throw.
  const TimerHandle timer = timers.After(delay, [signal](bool fired) { signal.TrySetResult(fired); });
  // Registered after the timer exists, because the callback needs its handle. If the timer has
  // already been taken, Cancel does nothing and the first Try call on the signal decides the
  // outcome.
  const CancellationRegistration registration = token.Register([signal, timer] {
    timer.Cancel();
    signal.TrySetCanceled();
  });
  if (!co_await signal.GetTask()) throw OperationCanceledError();
}

}  // namespace

bool TimerHandle::Cancel() const {
  // Gives null for a default handle or once the queue's state is gone, and Cancel then returns
  // false.
  auto queue = queue_.lock();
  return queue && queue->Remove(id_);
}

TimerQueue::TimerQueue(const engine::Clock& clock) : clock_(&clock), state_(std::make_shared<detail::TimerQueueState>()) {}

TimerQueue::~TimerQueue() {
  std::vector<Callback> abandoned = state_->Abandon();
  RunAll(abandoned, false);
}

TimerHandle TimerQueue::After(Duration delay, Callback callback) {
  // A negative delay counts as zero, so the timer is due now but still waits for a FireDue call.
  const std::optional<uint64_t> id = state_->Add(clock_->Now() + std::max(delay, Duration::zero()), callback);
  if (!id) {
    if (callback) callback(false);
    return {};
  }
  return TimerHandle(state_, *id);
}

std::size_t TimerQueue::FireDue() {
  std::vector<Callback> due = state_->TakeDue(clock_->Now());
  RunAll(due, true);
  return due.size();
}

void TimerQueue::AbandonAll() {
  std::vector<Callback> abandoned = state_->Abandon();
  RunAll(abandoned, false);
}

std::size_t TimerQueue::Pending() const { return state_->Pending(); }

std::optional<Duration> TimerQueue::NextDue() const { return state_->NextDue(); }

Task<void> TimerQueue::Delay(Duration delay, CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (delay <= Duration::zero()) return CompletedTask();
  return DelayOn(*this, delay, std::move(token));
}

}  // namespace cairn::async
