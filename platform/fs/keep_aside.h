#pragma once
// Keeping an unusable file aside instead of losing it: a save, a preferences file, anything
// the program found but could not use is moved to a name of its own beside it, where it stays
// for the player (or a developer) to recover, and the program starts afresh without ever
// writing over it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cairn {

// Moves the file (or whatever lies) at path aside as "<name>.corrupt-<YYYYMMDDTHHMMSSZ>", with
// "-2", "-3", ... added when that name is taken, never replacing anything. Returns the new
// path, or nothing with the reason in error.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& path, std::string& error,
                                                   std::chrono::system_clock::time_point now =
                                                       std::chrono::system_clock::now());

// The same with another word than "corrupt" in the name: "<name>.<kind>-<YYYYMMDDTHHMMSSZ>".
std::optional<std::filesystem::path> KeepFileAsideAs(const std::filesystem::path& path, std::string_view kind,
                                                     std::string& error,
                                                     std::chrono::system_clock::time_point now =
                                                         std::chrono::system_clock::now());

}  // namespace cairn
