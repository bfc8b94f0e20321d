// Reads arbitrary text as the wall clock's outside texts: a round-trip, universal-sortable or
// general date-time, a time-zone rule and a zoneinfo file. A text either is refused or reads back from
// its own written form; a zone either is refused with std::invalid_argument or maps every
// instant to a local time that names that instant again. Anything else is a finding.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/time/time_zone.h"
#include "engine/time/wall_time_text.h"

namespace {

using namespace cairn::engine;

void CheckZone(const TimeZone& zone, std::string_view text) {
  std::uint64_t mix = 1469598103934665603u;
  for (const char c : text) mix = (mix ^ static_cast<unsigned char>(c)) * 1099511628211u;
  const WallTime first = kYearOne + std::chrono::days(2);
  const WallTicks span = std::chrono::sys_days(std::chrono::year{9999} / 12 / 29) - first;
  for (int i = 0; i < 8; ++i) {
    mix = mix * 6364136223846793005u + 1442695040888963407u;
    const WallTime t = first + WallTicks(static_cast<std::int64_t>(mix >> 1) % span.count());
    const ZonedTime local = zone.ToLocal(t);
    if (local.Utc() != t) std::abort();
    if (zone.ToLocal(zone.ToUtc(local.Local)).Local != local.Local) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto read = ParseRoundTrip(text)) {
    const std::string written = read->UtcOffset
                                    ? FormatRoundTrip(ZonedTime{read->Clock, *read->UtcOffset, false})
                                    : FormatRoundTrip(read->Clock);
    if (ParseRoundTrip(written) != read) std::abort();
  }
  if (const auto read = ParseUniversalSortable(text)) {
    if (FormatUniversalSortable(*read) != text) std::abort();
  }
  if (const auto read = ParseGeneral(text)) {
    if (FormatGeneral(*read) != text) std::abort();
  }
  for (const bool asFile : {false, true}) {
    try {
      CheckZone(asFile ? TimeZone::FromZoneInfo(text) : TimeZone::FromPosixRule(text), text);
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}
