#pragma once
// The dates of the external offers' conditions. Every bound is an instant: a text with a zone
// ("Z" or an offset) is converted to UTC by it, a text without one is taken as UTC, so a window
// written in UTC means the same on every device whatever its zone. The texts read are the wall
// clock's (engine/time/wall_time_text.h):
//   "2025-03-30T03:00:00.0000000+02:00"  round trip, with "Z", an offset or no zone; the
//                                        fraction may be left out ("2025-03-30T01:00:00Z")
//   "2025-03-30"                         the date alone: its midnight
//   "2025-03-30 01:59:59Z"               universal sortable
//   "03/30/2025 01:59:59"                general, month first
//
// The install date is the moment of the first condition that asked for it on this device,
// kept in the preferences as round-trip UTC text and cached for the run.

#include <optional>
#include <string_view>

#include "engine/time/wall_time.h"

namespace cairn::engine {
class World;
}

namespace cairn::client {

// None for any other text.
std::optional<engine::WallTime> ParseOfferDate(std::string_view text);

// Both bounds included.
inline bool IsInRange(engine::WallTime at, engine::WallTime from, engine::WallTime to) { return at >= from && at <= to; }

class InstallDateProvider {
 public:
  static constexpr std::string_view PLAYER_PREFS_KEY = "ExternalOffer_InstallDate";

  // The cached date; else the stored one; else now (the world's wall clock), stored. A stored
  // text that does not read is replaced by now.
  static engine::WallTime GetInstallDate(engine::World& world);
  static bool IsInRange(engine::World& world, engine::WallTime from, engine::WallTime to) {
    return client::IsInRange(GetInstallDate(world), from, to);
  }
};

}  // namespace cairn::client
