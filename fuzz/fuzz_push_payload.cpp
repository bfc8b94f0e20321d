// Reads arbitrary text as a server's push payload. Reading never throws; every key of the data
// map is trimmed, holds no technical fragment and no comma, and reading the map written back as
// a payload gives the same map. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/notifications/remote_push_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const cairn::RemoteData read = cairn::ParsePushPayload(text);
  std::string written;
  for (const auto& [key, value] : read.ReceivedData) {
    if (key.find(',') != std::string::npos || key.find('=') != std::string::npos) std::abort();
    for (const char* fragment : {"gcm", "from", "google", "android", "collapse_key"}) {
      if (key.find(fragment) != std::string::npos) std::abort();
    }
    if (value.find(',') != std::string::npos) std::abort();
    if (!written.empty()) written += ',';
    written += key + "=" + value;
  }
  if (cairn::ParsePushPayload(written).ReceivedData != read.ReceivedData) std::abort();
  return 0;
}
