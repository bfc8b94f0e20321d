#pragma once
// When a module's daily cycle starts over, and the stamp of the new cycle. A plain helper that
// the owning module creates with its state and keeps: the module asks NeedRenew as its tick
// condition, renews with TryRenew inside a command (so the renew replays) and shows the time
// left from GetRenewTime. Every answer reads the logic clock only.
//
// A cycle starts at 01:00 UTC. A renew never catches up on missed days: after any gap it stamps
// the current day's 01:00, and the next one falls due strictly after 01:00 of the following day.

#include <cstdint>

#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn {

// The part of a module state the helper works on; the state keeps both as saved members.
class IRenewByTimeModuleState {
 public:
  virtual ~IRenewByTimeModuleState() = default;
  // The start of the first cycle: 0 until the first renew, never changed afterwards.
  virtual SharedLogicTimeStamp GetStartMarathonTimeStamp() const = 0;
  virtual void SetStartMarathonTimeStamp(SharedLogicTimeStamp value) = 0;
  // The start of the current cycle; 0 before the first renew.
  virtual SharedLogicTimeStamp GetLastRenewTimeStamp() const = 0;
  virtual void SetLastRenewTimeStamp(SharedLogicTimeStamp value) = 0;
};

class RenewByTimeModuleHelper {
 public:
  static constexpr int64_t DayMilliseconds = 86'400'000;
  static constexpr int64_t RefreshHourMilliseconds = 3'600'000;

  RenewByTimeModuleHelper(SharedLogicTime& time, IRenewByTimeModuleState& state) : _time(&time), _state(&state) {}

  // The start of the current cycle plus one day.
  SharedLogicTimeStamp GetRenewTime() const;
  // The logic time is strictly later than GetRenewTime().
  bool NeedRenew() const;
  // When due: stamps the current day's 01:00 as the cycle start (and as the first cycle's
  // start when there was none) and answers true; otherwise changes nothing.
  bool TryRenew();
  // 01:00:00.000 UTC of the current UTC day, also when that lies ahead (between 00:00 and 01:00).
  SharedLogicTimeStamp GetCurrRefreshTime() const;

 private:
  SharedLogicTime* _time;
  IRenewByTimeModuleState* _state;
};

}  // namespace cairn
