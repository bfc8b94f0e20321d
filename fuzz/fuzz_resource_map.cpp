// Reads arbitrary bytes as the resources-map document, as the client's resource manager does
// when it is made. Any input is either refused with ResourceMapError or read into a map that
// writes and reads back to the same map; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/resource_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResourceMap map;
  try {
    map = ReadResourceMap(text);
  } catch (const ResourceMapError&) {
    return 0;
  }
  if (ReadResourceMap(WriteResourceMap(map)) != map) std::abort();
  return 0;
}
