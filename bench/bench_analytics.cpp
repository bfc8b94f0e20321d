// An event through the analytics manager, as after most commands: the bridge's delivery, the
// handler building the level list and its pairs, and the provider that does nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/engine_bench_world.h"
#include "client/analytics/analytics_manager.h"
#include "client/analytics/analytics_providers.h"
#include "client/events/in_game_event_manager.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/survival/experience_module.h"

namespace cairn {
namespace {

struct AnalyticsBench {
  AnalyticsBench() {
    manager.SetupAnalytics(*bridge, [] { return static_cast<const Definitions*>(nullptr); },
                           [] { return static_cast<Commands*>(nullptr); }, [] { return std::shared_ptr<auth::IdentityProviderBase>(); },
                           nullptr);
  }
  engine::bench::FramedWorld framed;
  std::shared_ptr<InGameEventManager> bridge = std::make_shared<InGameEventManager>(framed.world.MainThread(), framed.world.LogPtr());
  std::shared_ptr<AnalyticsProviderMock> provider = std::make_shared<AnalyticsProviderMock>();
  AnalyticsManager manager{framed.world, provider};
};

void BM_AnalyticsLocationEnterEvent(benchmark::State& state) {
  AnalyticsBench bench;
  const OnEnterLocationEvent event{"island_01", "axe_stone", "shield_wood", 42};
  for (auto _ : state) bench.bridge->PushEvent(event);
}
BENCHMARK(BM_AnalyticsLocationEnterEvent);

// A call row: the level-up goes to the provider without an event.
void BM_AnalyticsLevelUpCall(benchmark::State& state) {
  AnalyticsBench bench;
  const LevelUpEvent event{4};
  for (auto _ : state) bench.bridge->PushEvent(event);
}
BENCHMARK(BM_AnalyticsLevelUpCall);

}  // namespace
}  // namespace cairn
