#pragma once
// Settings of the headless game: where the definitions come from and where the save lives.
// Read from the command line first, then the environment, then built-in defaults that work
// from a checkout of the repository.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cairn {

struct AppSettings {
  std::filesystem::path DataFolder;        // save.bin and the session log live here
  std::filesystem::path DefinitionsPath;   // the game-balance document
  bool ShowHelp = false;
};

struct AppSettingsDefaults {
  std::filesystem::path DataFolder;
  std::filesystem::path DefinitionsPath;
};

// Lookup of an environment variable; injectable so tests need not touch the real environment.
using EnvLookup = std::optional<std::string> (*)(std::string_view name);
std::optional<std::string> ProcessEnv(std::string_view name);

struct AppSettingsResult {
  std::optional<AppSettings> Settings;
  std::string Error;  // set when Settings is empty
};

// Parses "--data-dir DIR", "--definitions FILE" and "--help" (also in "--opt=value" form),
// with CAIRN_DATA_DIR and CAIRN_DEFINITIONS as fall-backs.
AppSettingsResult ParseAppSettings(std::span<const std::string_view> args, const AppSettingsDefaults& defaults,
                                   EnvLookup env = &ProcessEnv);

// Checks that the definitions document is a readable file and that the data folder exists
// or can be created. Returns an empty string when all is well, otherwise the reason.
std::string CheckAppSettings(const AppSettings& settings);

std::string_view AppUsage();

}  // namespace cairn
