// Reads arbitrary text as the push schedule's records in the preferences: the sent-push record
// before the first zero byte, the scheduled list after it. Each reader either refuses its text
// with a std::runtime_error whose message is one short line, or reads it into records that are
// written and read back to the same records; a start-up pass over both logs only short lines and
// keeps no push dated after now. Anything else is a finding.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/notifications/push_schedule.h"
#include "engine/time/time_zone.h"
#include "fuzz/fuzz_message.h"

namespace {

using namespace cairn;

template <class Records, class Read, class Write>
void RoundTrips(std::string_view text, Read read, Write write) {
  const engine::TimeZone& zone = engine::TimeZone::Utc();
  Records records;
  try {
    records = read(text, zone);
  } catch (const std::runtime_error& e) {
    fuzzing::CheckMessage(e.what());
    return;
  }
  if (read(write(records, zone), zone) != records) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string record(input.substr(0, zero));
  const std::optional<std::string> list =
      zero == std::string_view::npos ? std::nullopt : std::optional<std::string>(input.substr(zero + 1));

  RoundTrips<push::SentPushes>(record, push::ReadSentPushes, push::WriteSentPushes);
  if (list) RoundTrips<std::vector<push::PushData>>(*list, push::ReadPushList, push::WritePushList);

  // Noon of 1 June 2024.
  const push::LocalTime now = std::chrono::time_point_cast<engine::WallTicks>(
      std::chrono::local_days{std::chrono::year{2024} / 6 / 1} + std::chrono::hours(12));
  const push::SentPushes sent = push::UpdateSentPushes({}, record, list, now, engine::TimeZone::Utc(),
                                                       [](const std::string& line) { fuzzing::CheckMessage(line); });
  for (const auto& [id, state] : sent) {
    if (state.Date > now) std::abort();
  }
  return 0;
}
