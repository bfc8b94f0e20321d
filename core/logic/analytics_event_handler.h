#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace cairn {

// Receiver of the logic's analytics events. The core only makes the instance of its settings
// resolvable; nothing in the core calls it.
class IAnalyticsEventHandler {
 public:
  virtual ~IAnalyticsEventHandler() = default;
  virtual void TrackEvent(const std::string& eventKey, const std::vector<std::pair<std::string, std::string>>& eventParams,
                          std::chrono::system_clock::time_point eventTime) = 0;
};

}  // namespace cairn
