// The event bus: a push to 1, 10 and 100 live handlers, and subscribe/unsubscribe churn.
//
// A push in the steady state must not allocate; the push benchmarks count the allocations made
// on this thread during the timed loop and fail when there are any.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "core/events/event_manager.h"

namespace cairn {
namespace {

struct BenchEvent {
  using EventMarker = IEvent;
  int64_t Value = 0;
};

class BenchSubscriber {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnEvent(const BenchEvent& e) { sum_ += e.Value; }
  int64_t Sum() const { return sum_; }

 private:
  int64_t sum_ = 0;
  Lifetime lifetime_;
};

void BM_EventPush(benchmark::State& state) {
  const auto handlers = static_cast<std::size_t>(state.range(0));
  EventManager events;
  std::vector<std::unique_ptr<BenchSubscriber>> subscribers;
  for (std::size_t i = 0; i < handlers; ++i) {
    subscribers.push_back(std::make_unique<BenchSubscriber>());
    events.SubscribeTo(BindEventHandler<&BenchSubscriber::OnEvent>(subscribers.back().get()));
  }
  BenchEvent event{1};
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    events.PushEvent(event);
    benchmark::DoNotOptimize(event);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  benchmark::DoNotOptimize(subscribers.front()->Sum());
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(handlers));
  if (allocations != 0) {
    state.SkipWithError("a push allocated");
  }
}
BENCHMARK(BM_EventPush)->Arg(1)->Arg(10)->Arg(100);

// A subscriber that comes and goes among 10 that stay, as achievement trackers do; the type is
// never pushed, so only subscribing keeps the list short.
void BM_EventSubscribeUnsubscribeChurn(benchmark::State& state) {
  EventManager events;
  std::vector<std::unique_ptr<BenchSubscriber>> stay;
  for (int i = 0; i < 10; ++i) {
    stay.push_back(std::make_unique<BenchSubscriber>());
    events.SubscribeTo(BindEventHandler<&BenchSubscriber::OnEvent>(stay.back().get()));
  }
  BenchSubscriber churn;
  for (auto _ : state) {
    events.SubscribeTo(BindEventHandler<&BenchSubscriber::OnEvent>(&churn));
    events.UnSubscribeFrom(BindEventHandler<&BenchSubscriber::OnEvent>(&churn));
  }
  state.counters["live"] = static_cast<double>(events.SubscribedCount<BenchEvent>());
}
BENCHMARK(BM_EventSubscribeUnsubscribeChurn);

}  // namespace
}  // namespace cairn
