#include "client/boot/app_settings.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace cairn {

std::optional<std::string> ProcessEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

std::string_view AppUsage() {
  return "usage: cairn [--data-dir DIR] [--definitions FILE]\n"
         "  --data-dir DIR      folder of the save and session log (env CAIRN_DATA_DIR)\n"
         "  --definitions FILE  game-balance document (env CAIRN_DEFINITIONS)\n";
}

AppSettingsResult ParseAppSettings(std::span<const std::string_view> args, const AppSettingsDefaults& defaults,
                                   EnvLookup env) {
  AppSettings s;
  s.DataFolder = defaults.DataFolder;
  s.DefinitionsPath = defaults.DefinitionsPath;
  if (auto v = env("CAIRN_DATA_DIR")) s.DataFolder = *v;
  if (auto v = env("CAIRN_DEFINITIONS")) s.DefinitionsPath = *v;

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      s.ShowHelp = true;
      continue;
    }
    std::string_view key = a;
    std::optional<std::string_view> value;
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      key = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    if (key != "--data-dir" && key != "--definitions") {
      return {std::nullopt, "unknown argument '" + std::string(a) + "'"};
    }
    if (!value) {
      if (i + 1 >= args.size()) return {std::nullopt, std::string(key) + " needs a value"};
      value = args[++i];
    }
    if (value->empty()) return {std::nullopt, std::string(key) + " needs a non-empty value"};
    if (key == "--data-dir") {
      s.DataFolder = std::string(*value);
    } else {
      s.DefinitionsPath = std::string(*value);
    }
  }
  return {s, {}};
}

std::string CheckAppSettings(const AppSettings& settings) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(settings.DefinitionsPath, ec)) {
    return "definitions document '" + settings.DefinitionsPath.string() + "' is not a file";
  }
  if (std::ifstream probe(settings.DefinitionsPath); !probe) {
    return "definitions document '" + settings.DefinitionsPath.string() + "' cannot be read";
  }
  if (std::filesystem::exists(settings.DataFolder, ec)) {
    if (!std::filesystem::is_directory(settings.DataFolder, ec)) {
      return "data folder '" + settings.DataFolder.string() + "' is not a folder";
    }
  } else if (!std::filesystem::create_directories(settings.DataFolder, ec) || ec) {
    return "data folder '" + settings.DataFolder.string() + "' cannot be created: " + ec.message();
  }
  return {};
}

}  // namespace cairn
