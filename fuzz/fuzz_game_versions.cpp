// Reads arbitrary text as the game-versions document of the content network. Any input is
// either refused with a GameVersionsError whose message is one short line, or read into a table
// whose every record is set; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/boot/tasks/game_versions_task.h"
#include "fuzz/fuzz_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const cairn::GameVersionsTable table = cairn::ParseGameVersions(text);
    for (const auto& [version, info] : table) {
      if (info == nullptr) std::abort();
    }
  } catch (const cairn::GameVersionsError& e) {
    cairn::fuzzing::CheckMessage(e.what());
  }
  return 0;
}
