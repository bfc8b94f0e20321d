#pragma once
// What other modules read of the premium module: whether premium is active now. The premium
// module of the commerce modules implements it and is resolved under it.

#include <string>

#include "core/events/event.h"

namespace cairn {

// Premium started or was extended; StateChanged is false for an extension of a running one.
// Its end comes as PremiumDeactivateEvent (core/events/logic_events.h).
struct PremiumActivateEvent {
  std::string PremiumTypeId;
  bool StateChanged = false;
  CAIRN_EVENT(PremiumActivateEvent, "CommonModules");
};

class IPremiumStatus {
 public:
  virtual ~IPremiumStatus() = default;
  // True while the logic time is before the premium end time.
  virtual bool IsActive() const = 0;
};

}  // namespace cairn
