/*
 * Builds the project's slash-separated folder paths from the folder names held in the settings
 * record.
 */
#include "framework/architecture/project_settings.h"

#include <initializer_list>

namespace cairn::architecture {

namespace {
// Parts joined by single slashes; empty parts are left out.
std::string Combine(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  return path;
}
}  // namespace

std::string ProjectStructureSettings::BuildBalancePath() const {
  // With the default folder names this gives "Project/Configs/ScriptableBalance/".
  return Combine({ProjectFolder, ConfigsFolder, ScriptableBalanceFolder}) + "/";
}

std::string ProjectStructureSettings::BuildAssetDatabasePath(std::string_view path, std::string_view file) const {
  // No slash is put between path and file, so path must bring its own: "Data/" and "a.asset" give
  // "Assets/Project/Data/a.asset".
  const std::string joined = std::string(path) + std::string(file);
  return Combine({AssetsFolder, ProjectFolder, joined});
}

}  // namespace cairn::architecture
