/*
 * Strips all double quotes from both ends of the body, then has ParseRoundTrip read the rest and
 * resolves the result to an instant.
 */
#include "services/play/server_time_text.h"

#include "engine/time/wall_time_text.h"

namespace cairn {

std::optional<engine::WallTime> ParseServerTime(std::string_view body, const engine::TimeZone& zone) {
  while (!body.empty() && body.front() == '"') body.remove_prefix(1);
  while (!body.empty() && body.back() == '"') body.remove_suffix(1);
  const std::optional<engine::RoundTripText> text = engine::ParseRoundTrip(body);
  if (!text) return std::nullopt;
  return text->Instant(zone);
}

}  // namespace cairn
