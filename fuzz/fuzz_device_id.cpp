// Reads arbitrary bytes as the file "device_id" of the data folder, as every start does. The
// file either holds an identifier (32 hexadecimal digits, a line end allowed), which is taken
// and left as it was, or it is kept aside whole and a new identifier is made and kept in its
// place. Either way the identifier is 32 hexadecimal digits, and no log line carries it (the
// device signs in with it) or grows with the file. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/app/system_host.h"
#include "engine/engine_log.h"
#include "fuzz/fuzz_message.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Removed, with what is in it, when the run ends.
struct ScratchFolder {
  std::filesystem::path Path;
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};

bool IsIdentifier(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cairn;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const ScratchFolder scratch{std::filesystem::temp_directory_path() /
                                     ("cairn-fuzz-device-id-" + std::to_string(::getpid()))};
  const std::filesystem::path& folder = scratch.Path;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / engine::kDeviceIdFileName;
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  CapturingEngineLog log;
  const std::string id = engine::InstallationIdentifier(folder, log);
  if (!IsIdentifier(id)) std::abort();
  std::string_view stated = bytes;
  while (!stated.empty() && (stated.back() == '\n' || stated.back() == '\r')) stated.remove_suffix(1);
  const bool held = IsIdentifier(stated) && bytes.size() <= 34;
  if (held) {
    if (id != stated || Read(file) != bytes || !log.Lines().empty()) std::abort();
  } else {
    if (Read(file) != id + "\n") std::abort();
    int keptWhole = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() != file && Read(entry.path()) == bytes) ++keptWhole;
    }
    if (keptWhole != 1) std::abort();
  }
  for (const CapturingEngineLog::Line& line : log.Lines()) {
    fuzzing::CheckMessage(line.Text);
    if (line.Text.find(id) != std::string::npos) std::abort();
  }
  return 0;
}
