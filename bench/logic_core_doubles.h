#pragma once
// What the benchmarks' logic cores are given for the outside world: analytics that go nowhere
// and a clock that stands still.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/logic/analytics_event_handler.h"
#include "core/time/system_timer.h"

namespace cairn::bench {

class QuietAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

class FixedTimer final : public SystemTimer {
 public:
  explicit FixedTimer(int64_t milliseconds) : milliseconds_(milliseconds) {}
  SharedLogicTimeStamp GetTimeStamp() override { return milliseconds_; }

 private:
  int64_t milliseconds_;
};

}  // namespace cairn::bench
