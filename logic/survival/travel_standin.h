#pragma once
// Stand-in for the global-map travel module until it joins the game: the location the player
// travels to or stays at, which the stamina regeneration after a closed game reads (faster at
// home). Until then the game registers no implementer and the player counts as away from home
// (the slower rate); tests register a fake.

#include "logic/progression/hashed_ids.h"

namespace cairn::travel_standin {

class IGlobalMapTravel {
 public:
  virtual ~IGlobalMapTravel() = default;
  virtual LocationItemHashName GetToTravel() const = 0;
};

}  // namespace cairn::travel_standin
