#pragma once
// Where the player is on the global map, as the modules outside the locations ask it (the
// statistics' conditions, the health's offline regeneration). The global-map travel module
// answers it.

#include <string>

namespace cairn {

class ITravelState {
 public:
  virtual ~ITravelState() = default;
  // On a trip whose end has not come yet.
  virtual bool GetIsTravel() const = 0;
  // The location travelled to, or rested at; "" for none.
  virtual std::string GetToTravel() const = 0;
};

}  // namespace cairn
