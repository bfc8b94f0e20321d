#pragma once
// The project's settings records: settings assets (values authored in the editor in the game
// this was written for; records made in code here) holding the project's folder names and the
// advertising and analytics project ids, gathered in a SettingsCollection.
//
//   auto settings = resources.GetCollection<SettingsCollection>();
//   if (auto structure = settings->GetSettings<ProjectStructureSettings>()) structure->BuildBalancePath();

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/asset.h"
#include "framework/architecture/assets_collections.h"
#include "framework/types/type_declaration.h"

namespace cairn::architecture {

class ScriptableSettings : public engine::Asset {
 public:
  CAIRN_TYPE(ScriptableSettings, "Architecture.Settings.ScriptableSettings");

 protected:
  explicit ScriptableSettings(std::string name = {}) : Asset(std::move(name)) {}
};

class ProjectStructureSettings final : public ScriptableSettings {
 public:
  CAIRN_TYPE(ProjectStructureSettings, "Architecture.Settings.ProjectStructureSettings", types::Base<ScriptableSettings>);
  static constexpr std::string_view AssetsFolder = "Assets";

  explicit ProjectStructureSettings(std::string name = "ProjectStructureSettings") : ScriptableSettings(std::move(name)) {}

  std::string ProjectFolder = "Project";
  std::string ConfigsFolder = "Configs";
  std::string ScriptableBalanceFolder = "ScriptableBalance";
  // Read by no operation.
  std::string GoogleImporter = "GoogleImporter";

  // The project, configs and balance folders joined, and a slash.
  std::string BuildBalancePath() const;
  // "Assets", the project folder and path followed directly by file, joined.
  std::string BuildAssetDatabasePath(std::string_view path, std::string_view file) const;
  // The same path as BuildBalancePath.
  std::string BuildGoogleImporterPath() const { return BuildBalancePath(); }
};

class AdvertiseSettings final : public ScriptableSettings {
 public:
  CAIRN_TYPE(AdvertiseSettings, "Architecture.Settings.AdvertiseSettings", types::Base<ScriptableSettings>);
  explicit AdvertiseSettings(std::string name = "AdvertiseSettings") : ScriptableSettings(std::move(name)) {}
  // The advertising project ids of the two application stores; only the first is read.
  std::string projectIdGoogle;
  std::string projectIdAppStore;
};

class AnalyticsSettings final : public ScriptableSettings {
 public:
  CAIRN_TYPE(AnalyticsSettings, "Architecture.Settings.AnalyticsSettings", types::Base<ScriptableSettings>);
  explicit AnalyticsSettings(std::string name = "AnalyticsSettings") : ScriptableSettings(std::move(name)) {}
  std::int32_t ProjectId = 0;
};

// The settings type test: is the entry a T? Made once per T and kept.
template <class T>
const std::function<bool(const ScriptableSettings*)>& SettingsTypeTest() {
  static const std::function<bool(const ScriptableSettings*)> test = [](const ScriptableSettings* settings) {
    return settings != nullptr && dynamic_cast<const T*>(settings) != nullptr;
  };
  return test;
}

class SettingsCollection final : public ScriptableAssetsCollection<ScriptableSettings> {
 public:
  CAIRN_TYPE(SettingsCollection, "Architecture.Settings.SettingsCollection", types::Interfaces<IAssetsCollection<>>);
  explicit SettingsCollection(std::vector<Slot> settings = {}, std::shared_ptr<EngineLog> log = nullptr)
      : ScriptableAssetsCollection(std::move(settings), std::move(log)) {}

  const std::vector<Slot>& Settings() const noexcept { return AssetsList(); }

  // The first entry, in stored order, that is a T; none when there is none.
  template <class T>
  std::shared_ptr<T> GetSettings() const {
    for (const Slot& entry : SettingsList()) {
      if (SettingsTypeTest<T>()(entry.get())) return std::dynamic_pointer_cast<T>(entry);
    }
    return nullptr;
  }

 private:
  const std::vector<Slot>& SettingsList() const noexcept { return AssetsList(); }
};

}  // namespace cairn::architecture
