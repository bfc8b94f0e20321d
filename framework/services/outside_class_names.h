#pragma once
// Stable outside names of classes: a process-wide map between classes and names that do not
// change when a class is renamed or moved ("Initialization Check Service").
//
// The maps are built once, on first use, from the built-in resource "OutsideClassNameLibraryConfig"
// when the app has one (and then from nothing else), else from the classes that carry
// OutsideTypeNameAttribute, in the registry's order. Problems with single entries are logged and
// the entry is skipped; the maps stay usable whatever happens while they are built.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "engine/engine_log.h"
#include "engine/resources/asset.h"
#include "framework/services/service_attributes.h"
#include "framework/types/type_registry.h"

namespace cairn {

// The baked map, a data asset among the built-in resources.
class OutsideClassNameLibraryConfig : public engine::Asset {
 public:
  CAIRN_TYPE(OutsideClassNameLibraryConfig, "Services.Core.OutsideClassNameLibraryConfig");
  static constexpr std::string_view ResourcePath = "OutsideClassNameLibraryConfig";

  struct Config {
    CAIRN_STRUCT(Config, "Services.Core.OutsideClassNameLibraryConfig+Config");
    std::string AssemblyQualifiedName;
    std::string OutsideName;
  };

  // Empty for a new asset; none for one saved without the array.
  std::optional<std::vector<Config>> Configs = std::vector<Config>{};
};

struct OutsideClassNameFactory {
  // Every class that carries OutsideTypeNameAttribute (its own or inherited), with it: assemblies
  // in order, classes in the registry's order.
  static std::vector<std::pair<types::Type, const OutsideTypeNameAttribute*>> GetAllOutsideNamesFromDomain(
      const types::TypeRegistry& registry = types::ApplicationTypes());
};

// The two maps and how they are filled.
class OutsideClassNameMaps {
 public:
  using LoadConfig = std::function<std::shared_ptr<const OutsideClassNameLibraryConfig>()>;

  // From the config loadConfig gives (none, or an empty function, falls back to the classes'
  // attributes), lines to log.
  static OutsideClassNameMaps Build(const LoadConfig& loadConfig, const types::TypeRegistry& registry, EngineLog& log);

  // Throws KeyNotFoundError for a class without a name.
  const std::string& GetOutsideName(types::Type type) const;
  bool TryGetOutsideName(types::Type type, std::string& name) const;
  // Throws std::invalid_argument "Type <name> not found".
  types::Type GetType(std::string_view name) const;
  bool TryGetType(std::string_view name, types::Type& type) const;

  const Dictionary<std::string, types::Type>& Names() const noexcept { return dictionary_; }
  const Dictionary<types::Type, std::string>& ReverseNames() const noexcept { return reverseDictionary_; }

 private:
  void PopulateFromConfig(const OutsideClassNameLibraryConfig& config, const types::TypeRegistry& registry, EngineLog& log);
  void PopulateFromDomain(const types::TypeRegistry& registry, EngineLog& log);

  Dictionary<std::string, types::Type> dictionary_;
  Dictionary<types::Type, std::string> reverseDictionary_;
};

// The process's maps, over the application's registry.
class OutsideClassNameLibrary {
 public:
  static constexpr std::string_view LogTag = "[OutsideClassNameLibrary]";

  // Where the first use finds the config and writes its lines: the app's built-in resources and
  // log, set by the start-up before anything asks for a name. Without it, the first use reads the
  // attributes and writes to stderr.
  static void SetSource(OutsideClassNameMaps::LoadConfig loadConfig, std::shared_ptr<EngineLog> log);

  static const std::string& GetOutsideName(types::Type type) { return Maps().GetOutsideName(type); }
  static bool TryGetOutsideName(types::Type type, std::string& name) { return Maps().TryGetOutsideName(type, name); }
  static types::Type GetType(std::string_view name) { return Maps().GetType(name); }
  static bool TryGetType(std::string_view name, types::Type& type) { return Maps().TryGetType(name, type); }

 private:
  static const OutsideClassNameMaps& Maps();
};

}  // namespace cairn
