/*
 * Builds a name from the file's own name, a word for the reason and the time in UTC, then leaves
 * the move to MoveToFreeName.
 */
#include "platform/fs/keep_aside.h"

#include <ctime>

#include "platform/fs/durable_file.h"

namespace cairn {
namespace {

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  // Second 0 of the Unix epoch gives 19700101T000000Z.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& path, std::string& error,
                                                   std::chrono::system_clock::time_point now) {
  return KeepFileAsideAs(path, "corrupt", error, now);
}

std::optional<std::filesystem::path> KeepFileAsideAs(const std::filesystem::path& path, std::string_view kind,
                                                     std::string& error, std::chrono::system_clock::time_point now) {
  // The new name stays in the file's own folder. Stamps count whole seconds, so a second file
  // within one gets "-2".
  return MoveToFreeName(
      path, path.parent_path() / (path.filename().string() + "." + std::string(kind) + "-" + UtcStamp(now)), error);
}

}  // namespace cairn
