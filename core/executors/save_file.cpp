#include "core/executors/save_file.h"

#include <string>
#include <system_error>

#include "platform/fs/durable_file.h"

namespace cairn {

namespace {

template <class B>
void Write(const std::filesystem::path& path, B bytes, EngineLog& log) {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const DurableWriteError& e) {
    // The error names the file and the failing step already, and when only the folder flush
    // failed, that the new save is in place; add only what became of the save otherwise.
    std::error_code ec;
    const char* outcome = e.Replaced()                      ? ""
                          : std::filesystem::exists(path, ec) ? "; the previous save is kept"
                                                              : "; there is no earlier save";
    log.LogError(std::string(e.what()) + outcome);
    throw;
  }
}

}  // namespace

void WriteSaveFile(const std::filesystem::path& path, std::span<const std::byte> bytes, EngineLog& log) {
  Write(path, bytes, log);
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view text, EngineLog& log) {
  Write(path, text, log);
}

}  // namespace cairn
