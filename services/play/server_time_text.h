#pragma once
// The time endpoint's answer: the server's date-time in the round-trip form "o" (seven digits of
// fraction, then "Z", an offset or nothing), perhaps in double quotes. Outside text: anything
// else is refused.

#include <optional>
#include <string_view>

#include "engine/time/time_zone.h"
#include "engine/time/wall_time.h"

namespace cairn {

// The instant the body names; a time without a zone is read as the device's local time in zone.
std::optional<engine::WallTime> ParseServerTime(std::string_view body, const engine::TimeZone& zone);

}  // namespace cairn
