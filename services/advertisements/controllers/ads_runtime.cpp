/*
 * Gives the advert controllers time, logging and waits by forwarding to the world and the main
 * loop, both held as plain pointers that must outlive the AdsRuntime and its copies. Delay and
 * TimeLimit convert their seconds through WholeMillisecondCount, so a pause and a limit of equal
 * length round alike.
 */
#include "services/advertisements/controllers/ads_runtime.h"

#include <chrono>
#include <cmath>

#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn::ads {

namespace {
// Far below what the clock's nanoseconds hold once added to any moment of a run.
constexpr std::int64_t kLongestWaitMilliseconds = std::int64_t{100} * 366 * 24 * 3600 * 1000;
}  // namespace

float AdsRuntime::Time() const { return world_->Time().RealtimeSinceStartup(); }

double AdsRuntime::PreciseTime() const { return world_->Time().RealtimeAsDouble(); }

EngineLog& AdsRuntime::Log() const { return world_->Log(); }

void AdsRuntime::Log(EngineLogChannel channel, std::string_view tag, std::string_view message) const {
  std::string line;
  line.reserve(tag.size() + 1 + message.size());
  line.append(tag).append(" ").append(message);
  world_->Log().Write(channel, line);
}

std::int64_t AdsRuntime::WholeMillisecondCount(float seconds) {
  // The product is a float, as the seconds are: 0.7 s waits 700 ms, not 699.
  const float milliseconds = seconds * 1000.0f;
  if (!(milliseconds > 0.0f)) return 0;  // also NaN
  // The bound, 3,162,240,000,000 ms, is tested before the cast, since converting an infinite or
  // too large float to a 64-bit integer is undefined. The comparison is in double, which holds
  // both values exactly.
  if (static_cast<double>(milliseconds) >= static_cast<double>(kLongestWaitMilliseconds)) return kLongestWaitMilliseconds;
  // 2.25 s gives 2250, while 0.0004 s gives 0.4 and so no wait at all.
  return static_cast<std::int64_t>(std::trunc(milliseconds));
}

async::Duration AdsRuntime::WholeMilliseconds(float seconds) {
  return std::chrono::milliseconds(WholeMillisecondCount(seconds));
}

async::Task<void> AdsRuntime::Delay(float seconds) const { return loop_->Delay(WholeMilliseconds(seconds)); }

async::Task<void> AdsRuntime::Yield() const {
  co_await async::SwitchTo(*loop_);
}

async::CancellationTokenSource AdsRuntime::TimeLimit(float seconds) const {
  return async::CancellationTokenSource(loop_->Timers(), WholeMilliseconds(seconds));
}

std::string_view AdsLogHelper::SResponse(const engine::World& world) {
  return world.App().IsEditor() ? "<color=green>[V]</color>" : "[V]";
}

std::string_view AdsLogHelper::EResponse(const engine::World& world) {
  return world.App().IsEditor() ? "<color=red>[X]</color>" : "[X]";
}

}  // namespace cairn::ads
