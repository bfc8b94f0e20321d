// Reads arbitrary text as the client's configuration document ("Config.json" among the app's
// resources). Any input is either refused with a ConfigError whose message is one short line,
// or read into a document; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/boot/config.h"
#include "fuzz/fuzz_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)cairn::ParseConfigDocument(text, "Config");
  } catch (const cairn::ConfigError& e) {
    cairn::fuzzing::CheckMessage(e.what());
  }
  return 0;
}
