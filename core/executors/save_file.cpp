#include "core/executors/save_file.h"

#include <exception>
#include <string>

#include "platform/fs/durable_file.h"

namespace cairn {

namespace {

template <class B>
void Write(const std::filesystem::path& path, B bytes, EngineLog& log) {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const std::exception& e) {
    log.LogError("Saving the game to " + path.string() + " failed, the previous save is kept: " + e.what());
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
