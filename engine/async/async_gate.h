#pragma once
// A gate that lets one holder through at a time: an asynchronous lock for work that spans
// awaits, such as one platform request of a kind outstanding at a time.
//
//   async::AsyncGate gate;
//   async::Task<void> Fetch() {
//     const async::GatePass pass = co_await gate.Enter();   // waits its turn
//     co_await ...;                                         // the gate is ours
//   }                                                       // released with the last copy of the pass
//
// Waiters go through in the order they arrived. The pass releases the gate when its last copy
// goes, so every way out of the holder (return, failure, cancellation) lets the next one in. A
// pass handed to a waiter that no longer waits is released when its task goes. Used on one thread
// (the main thread); the next waiter resumes within the release.

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/async/task.h"

namespace cairn::async {

class GatePass {
 public:
  GatePass() = default;
  bool Holds() const noexcept { return held_ != nullptr; }

 private:
  friend class AsyncGate;
  struct Held;
  explicit GatePass(std::shared_ptr<Held> held) : held_(std::move(held)) {}
  std::shared_ptr<Held> held_;
};

class AsyncGate {
 public:
  AsyncGate();
  AsyncGate(const AsyncGate&) = delete;
  AsyncGate& operator=(const AsyncGate&) = delete;

  // Completes with the pass: at once when the gate is free, else when every earlier arrival has
  // let go.
  Task<GatePass> Enter();
  bool IsTaken() const noexcept;
  std::size_t WaitingCount() const noexcept;

 private:
  struct State {
    bool taken = false;
    std::deque<TaskCompletionSource<GatePass>> waiting;
  };
  static GatePass PassOf(const std::shared_ptr<State>& state);
  static void Release(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace cairn::async
