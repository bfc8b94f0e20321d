#include "logic/commerce/renew_by_time_module_helper.h"

namespace cairn {

SharedLogicTimeStamp RenewByTimeModuleHelper::GetRenewTime() const {
  // A saved stamp near the end of the range wraps as the peers' 64-bit arithmetic does.
  return static_cast<int64_t>(static_cast<uint64_t>(_state->GetLastRenewTimeStamp().Value) + DayMilliseconds);
}

bool RenewByTimeModuleHelper::NeedRenew() const { return _time->GetTimeStamp().Value > GetRenewTime().Value; }

bool RenewByTimeModuleHelper::TryRenew() {
  if (!NeedRenew()) return false;
  const SharedLogicTimeStamp refresh = GetCurrRefreshTime();
  if (_state->GetStartMarathonTimeStamp().Value == 0) _state->SetStartMarathonTimeStamp(refresh);
  _state->SetLastRenewTimeStamp(refresh);
  return true;
}

SharedLogicTimeStamp RenewByTimeModuleHelper::GetCurrRefreshTime() const {
  const int64_t now = _time->GetTimeStamp().Value;
  // The UTC day of now (a time before 1970 belongs to the day it falls in, so round down).
  int64_t day = now / DayMilliseconds;
  if (now % DayMilliseconds < 0) --day;
  return day * DayMilliseconds + RefreshHourMilliseconds;
}

}  // namespace cairn
