// Reads the game server's address as the command line and the environment give it. Any text
// either is refused or gives an IPv4 end point with a port from 1 to 65535 whose text reads back
// to the same end point.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/boot/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto address = cairn::ParseServerAddress(text);
  if (!address) return 0;
  if (address->Port == 0 || address->Address.GetFamily() != cairn::rpc::IpAddress::Family::V4) std::abort();
  const auto again = cairn::ParseServerAddress(address->ToString());
  if (!again || !(again->Address == address->Address) || again->Port != address->Port) std::abort();
  return 0;
}
