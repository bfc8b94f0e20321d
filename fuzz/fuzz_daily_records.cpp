// Reads the daily quests' state (keys out of order, positions without a member) and the daily
// calendar's state from arbitrary bytes. Any input either fails with a SerializationError or
// gives a record whose bytes read back to the same bytes; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_round_trip.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  DailyQuestsModuleState quests;
  fuzzing::RoundTrips(input, quests);
  DailyRewardsState rewards;
  fuzzing::RoundTrips(input, rewards);
  return 0;
}
