#pragma once
// What the statistics, quests and weekly quests need of modules not built yet: the built count
// of a building kind, the travel state of the global map and the daily quests' renew time. Each
// is resolved on first use. While a game registers none, nothing is built, which is what that
// module would answer in such a game; a question only the travel or the daily quests can answer
// fails the command instead of guessing.

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/shared_logic_time_stamp.h"

namespace cairn::progression_standin {

class IBuildingCount {
 public:
  virtual ~IBuildingCount() = default;
  virtual int32_t GetBuiltCount(const std::string& buildingId, bool excludeBroken, bool includeGrades) const = 0;
};

class IGlobalMapTravelState {
 public:
  virtual ~IGlobalMapTravelState() = default;
  virtual bool GetIsTravel() const = 0;
  // The location travelled to or stayed at; none for no location.
  virtual std::optional<std::string> GetToTravel() const = 0;
};

class IDailyQuestsRenewTime {
 public:
  virtual ~IDailyQuestsRenewTime() = default;
  // The daily quests' last renew time plus one day.
  virtual SharedLogicTimeStamp GetRenewTime() const = 0;
};

}  // namespace cairn::progression_standin
