#pragma once
// Cooperative cancellation. A CancellationTokenSource owns the decision; the tokens it hands out
// let any number of waits watch it. Cancelling runs every registered callback once, on the
// cancelling thread, in the order they were registered; a callback registered after the
// cancellation runs at once, on the registering thread.
//
// Linked sources (cancelled when any of their parents is) and timed sources (cancelled when a
// delay has passed on a timer queue) are ordinary sources; destroying a source detaches it
// from its parents and its timer without cancelling it.
//
// Threads: every operation may be called from any thread. Ending a registration waits for its
// callback when that callback is running on another thread at that moment, so once
// `Dispose()` has returned the callback neither runs nor will run, and what it refers to may go.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/time/clock.h"

namespace cairn::async {

// Every wait of the runtime is measured on an engine clock (engine/time/clock.h): the system's
// steady clock in the game, a FakeClock that a test moves by hand.
using Duration = engine::Clock::Duration;

class TimerQueue;
class TimerHandle;

// What a canceled wait raises, and how a task learns that it was canceled rather than failed.
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
class CancellationState;
}

// Ends one callback registration when disposed or destroyed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  // Removes the callback if it has not run; waits for it when it is running on another thread.
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
      : state_(std::move(state)), id_(id) {}

  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A token that is never canceled (CanBeCanceled() is false).
  CancellationToken() = default;

  bool IsCancellationRequested() const noexcept;
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  // Raises OperationCanceledError once cancellation has been requested.
  void ThrowIfCancellationRequested() const;
  // Runs callback once, when cancellation is requested (at once if it has been already). The
  // callback must not throw.
  CancellationRegistration Register(std::function<void()> callback) const;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
    return a.state_ == b.state_;
  }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // Canceled once `delay` has passed on timers' clock (at timers' next FireDue from then on).
  CancellationTokenSource(TimerQueue& timers, Duration delay);
  ~CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  // A source canceled when any of tokens is (at once if one is already).
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const noexcept;
  // Requests cancellation; the second and later calls do nothing.
  void Cancel();
  // Cancels after `delay` on timers' clock (at once when it is not positive), replacing an earlier
  // timed cancellation.
  void CancelAfter(TimerQueue& timers, Duration delay);

 private:
  std::shared_ptr<detail::CancellationState> state_;
  std::vector<CancellationRegistration> parents_;
  std::unique_ptr<TimerHandle> timer_;
};

}  // namespace cairn::async
