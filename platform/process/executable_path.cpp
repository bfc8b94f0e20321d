/*
 * Reads Linux's /proc link to the running program; an error or a relative path gives nothing.
 */
#include "platform/process/executable_path.h"

#include <system_error>

namespace cairn {

std::optional<std::filesystem::path> RunningExecutablePath() {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace cairn
