/*
 * Lets one holder in at a time by moving a pass along a queue: Enter takes a free gate or queues a
 * completion source, and the end of a pass runs Release, which serves that queue from the front.
 */
#include "engine/async/async_gate.h"

namespace cairn::async {

// Shared by the copies of one pass, so its destructor runs once. The weak reference lets a pass
// outlive its gate and then release nothing.
struct GatePass::Held {
  std::weak_ptr<void> gate;
  void (*release)(const std::shared_ptr<void>&) = nullptr;
  ~Held() {
    if (auto state = gate.lock()) release(state);
  }
};

AsyncGate::AsyncGate() : state_(std::make_shared<State>()) {}

GatePass AsyncGate::PassOf(const std::shared_ptr<State>& state) {
  auto held = std::make_shared<GatePass::Held>();
  held->gate = state;
  held->release = [](const std::shared_ptr<void>& gate) { Release(std::static_pointer_cast<State>(gate)); };
  return GatePass(std::move(held));
}

void AsyncGate::Release(const std::shared_ptr<State>& state) {
  while (!state->waiting.empty()) {
    TaskCompletionSource<GatePass> next = std::move(state->waiting.front());
    state->waiting.pop_front();
    // The gate stays taken: it passes straight to the next arrival.
    if (next.TrySetResult(PassOf(state))) return;
  }
  state->taken = false;
}

Task<GatePass> AsyncGate::Enter() {
  if (!state_->taken) {
    state_->taken = true;
    return FromResult(PassOf(state_));
  }
  TaskCompletionSource<GatePass> turn;
  state_->waiting.push_back(turn);
  return turn.GetTask();
}

bool AsyncGate::IsTaken() const noexcept { return state_->taken; }
std::size_t AsyncGate::WaitingCount() const noexcept { return state_->waiting.size(); }

}  // namespace cairn::async
