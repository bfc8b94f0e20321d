#pragma once
// Where the running program's executable lies, so it can find the data installed beside it
// wherever the program was built, moved or installed.

#include <filesystem>
#include <optional>

namespace cairn {

// The absolute path of the running executable with every link resolved, or nothing when the
// system does not tell.
std::optional<std::filesystem::path> RunningExecutablePath();

}  // namespace cairn
