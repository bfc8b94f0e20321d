#pragma once
// What the statistics, quests and weekly quests need of modules not built yet: the built count
// of a building kind, the special offers, the travel state of the global map and the daily
// quests' renew time. Each is resolved on first use. While a game registers none, nothing is
// built and no offer runs, which is what those modules would answer in such a game; a question
// only the travel or the daily quests can answer fails the command instead of guessing.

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

class ISpecialOffers {
 public:
  virtual ~ISpecialOffers() = default;
  // -1 when the offer never started.
  virtual SharedLogicTimeStamp TimeSinceSpecialOfferActivated(const std::string& offerId) const = 0;
  // The id of the offer a timer object names, or none.
  virtual std::optional<std::string> GetTimerObject(const std::string& id) const = 0;
  virtual SharedLogicTimeStamp GetCooldownTimeLeft(const std::string& offerId) const = 0;
  virtual bool IsOfferActive(const std::string& offerId) const = 0;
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
