#pragma once
// What the statistics and quests need of a module not built yet: the travel state of the global
// map. It is resolved on first use; a question only the travel can answer fails the command
// instead of guessing.

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/shared_logic_time_stamp.h"

namespace cairn::progression_standin {

class IGlobalMapTravelState {
 public:
  virtual ~IGlobalMapTravelState() = default;
  virtual bool GetIsTravel() const = 0;
  // The location travelled to or stayed at; none for no location.
  virtual std::optional<std::string> GetToTravel() const = 0;
};

}  // namespace cairn::progression_standin
