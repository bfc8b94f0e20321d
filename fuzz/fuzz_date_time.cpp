// Reads arbitrary text as a date of the definitions. Any input either does not read or gives a
// date within years 1 to 9999 whose written form reads back to the same ticks; anything else is
// a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/time/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseDateTime(text);
  if (!parsed) return 0;
  if (parsed->Ticks < 0 || parsed->Ticks >= 3'652'059 * DateTime::kTicksPerDay) std::abort();
  const auto back = ParseDateTime(FormatDateTime(*parsed));
  if (!back || *back != *parsed) std::abort();
  return 0;
}
