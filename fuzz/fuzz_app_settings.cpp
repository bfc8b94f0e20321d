// Reads the game's command line: the input is split at each NUL byte into the arguments, with no
// environment. Any line either is refused with a reason or gives settings whose service
// addresses are HTTPS or loopback HTTP (or none) and whose probe attempts are within bounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/app_settings.h"
#include "platform/http/http_address.h"

namespace {

std::optional<std::string> NoEnvironment(std::string_view) { return std::nullopt; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const cairn::AppSettingsResult parsed = cairn::ParseAppSettings(args, {}, &NoEnvironment);
  if (!parsed.Settings) {
    if (parsed.Error.empty()) std::abort();
    return 0;
  }
  const cairn::ServiceAddresses& services = parsed.Settings->Services;
  for (const std::string& url : {services.TimeEndpoint, services.ProbeEndpoint}) {
    if (!url.empty() && !cairn::http::IsAllowedUrl(url)) std::abort();
  }
  if (services.ProbeAttempts < 1 || services.ProbeAttempts > cairn::ServiceAddresses::kMaxProbeAttempts) std::abort();
  return 0;
}
