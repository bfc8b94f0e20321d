// Reads arbitrary bytes as a remote-configuration value, as a remote source may deliver them.
// Every reading either gives a value or fails with its number error; a text that is a whole
// number must read the same as a boolean (not 0) and as a double (the nearest one); anything
// else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/services/remote_config_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const RemoteConfigValue value(std::vector<std::uint8_t>(data, data + size));
  static_cast<void>(value.StringValue());
  const bool boolean = value.BooleanValue();
  try {
    static_cast<void>(value.DoubleValue());
  } catch (const NumberFormatError&) {
  }
  std::int64_t whole = 0;
  try {
    whole = value.LongValue();
  } catch (const NumberFormatError&) {
    return 0;
  } catch (const NumberOverflowError&) {
    return 0;
  }
  if (boolean != (whole != 0)) std::abort();
  if (value.DoubleValue() != static_cast<double>(whole)) std::abort();
  return 0;
}
