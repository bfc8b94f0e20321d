/*
 * Fills two maps, name to class and class to name, and answers lookups from them. The first lookup
 * through OutsideClassNameLibrary runs Maps, which takes the loader and log left by SetSource and
 * calls Build; that reads the baked config or, when there is none, the classes' attributes. Both
 * ways skip and count a bad entry and normally end with a summary line. SetSource has to run
 * before that first lookup, since the maps are not built again.
 */
#include "framework/services/outside_class_names.h"

#include <exception>
#include <mutex>
#include <stdexcept>

#include "framework/services/error_names.h"

namespace cairn {

namespace {

const std::string kTag(OutsideClassNameLibrary::LogTag);

// Ends the summary line, with a plain full stop when nothing failed.
std::string FailedSuffix(int failed) {
  return failed == 0 ? std::string(".") : " (" + std::to_string(failed) + " failed — see errors above).";
}

}  // namespace

std::vector<std::pair<types::Type, const OutsideTypeNameAttribute*>> OutsideClassNameFactory::GetAllOutsideNamesFromDomain(
    const types::TypeRegistry& registry) {
  std::vector<std::pair<types::Type, const OutsideTypeNameAttribute*>> found;
  for (const types::AssemblyInfo* assembly : registry.Assemblies()) {
    for (types::Type type : assembly->Types()) {
      // The argument true includes inherited attributes, so a class and its subclass can be listed
      // with the same name.
      if (const auto* attribute = type->GetCustomAttribute<OutsideTypeNameAttribute>(true)) {
        found.emplace_back(type, attribute);
      }
    }
  }
  return found;
}

OutsideClassNameMaps OutsideClassNameMaps::Build(const LoadConfig& loadConfig, const types::TypeRegistry& registry,
                                                 EngineLog& log) {
  // Declared outside the try, so entries added before an error are still returned.
  OutsideClassNameMaps maps;
  try {
    const std::shared_ptr<const OutsideClassNameLibraryConfig> config = loadConfig ? loadConfig() : nullptr;
    // A config that loads is final, even when its array is null or empty; the attributes are read
    // only when there is no config at all.
    if (config) {
      maps.PopulateFromConfig(*config, registry, log);
    } else {
      log.LogWarning(kTag +
                     " No baked OutsideClassNameLibraryConfig in Resources — falling back to runtime domain reflection.");
      maps.PopulateFromDomain(registry, log);
    }
  } catch (...) {
    log.LogError(kTag + " Static initialization failed — the map may be incomplete.");
    log.LogError(ErrorClassAndText(std::current_exception()));
  }
  return maps;
}

void OutsideClassNameMaps::PopulateFromConfig(const OutsideClassNameLibraryConfig& config,
                                              const types::TypeRegistry& registry, EngineLog& log) {
  if (!config.Configs) {
    log.LogWarning(kTag + " Config asset has a null Configs array — nothing to load.");
    return;
  }
  const std::vector<OutsideClassNameLibraryConfig::Config>& entries = *config.Configs;
  int loaded = 0;
  int failed = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    const std::string index = std::to_string(i);
    const std::string head = kTag + " Entry [" + index + "]";
    // Each entry has its own try, so an error costs that entry alone and the loop goes on.
    try {
      if (entry.OutsideName.empty()) {
        log.LogError(head + ": null/empty OutsideName (AQN='" + entry.AssemblyQualifiedName + "') — skipped.");
        ++failed;
        continue;
      }
      types::Type type = nullptr;
      // A lookup can fail by throwing or by giving none. Each case gets its own log line, and both
      // count as failed.
      try {
        type = registry.Resolve(entry.AssemblyQualifiedName);
      } catch (...) {
        log.LogError(head + " '" + entry.OutsideName + "': the lookup raised an error for AQN='" +
                     entry.AssemblyQualifiedName + "' — " + ErrorClassAndText(std::current_exception()) + ". Skipped.");
        ++failed;
        continue;
      }
      if (type == nullptr) {
        log.LogError(head + " '" + entry.OutsideName + "': no class has AQN='" + entry.AssemblyQualifiedName +
                     "' (was it renamed, moved or removed from the build?) — skipped.");
        ++failed;
        continue;
      }
      // Checked before Set, while the old class can still be named in the warning. The same pair
      // listed twice gives no warning, and both entries count as loaded.
      if (const types::Type* was = dictionary_.Find(entry.OutsideName); was != nullptr && *was != type) {
        log.LogWarning(head + ": duplicate OutsideName '" + entry.OutsideName + "' — was '" + (*was)->FullName() +
                       "', now '" + type->FullName() + "'. Overwriting.");
      }
      if (const std::string* old = reverseDictionary_.Find(type); old != nullptr && *old != entry.OutsideName) {
        log.LogWarning(head + ": type '" + type->FullName() + "' already mapped to OutsideName '" + *old + "', now '" +
                       entry.OutsideName + "'. Overwriting.");
      }
      // The last entry wins in each map separately. If a name is given to one class and then to
      // another, it leads to the second, while the first class still gives that name, so the maps
      // need not be exact inverses.
      dictionary_.Set(entry.OutsideName, type);
      reverseDictionary_.Set(type, entry.OutsideName);
      ++loaded;
    } catch (...) {
      log.LogError(head + " '" + entry.OutsideName + "' (AQN='" + entry.AssemblyQualifiedName +
                   "') failed: " + ErrorClassAndText(std::current_exception()));
      ++failed;
    }
  }
  log.Log(kTag + " Loaded " + std::to_string(loaded) + "/" + std::to_string(entries.size()) + " entries from baked config" +
          FailedSuffix(failed));
}

void OutsideClassNameMaps::PopulateFromDomain(const types::TypeRegistry& registry, EngineLog& log) {
  int loaded = 0;
  int failed = 0;
  // An error while this list is collected falls outside the try below and ends the filling; Build
  // catches it.
  for (const auto& [type, attribute] : OutsideClassNameFactory::GetAllOutsideNamesFromDomain(registry)) {
    // Such an item counts neither as loaded nor as failed.
    if (type == nullptr) continue;
    try {
      if (attribute->Name.empty()) {
        log.LogError(kTag + " Type '" + type->FullName() + "' has an [OutsideTypeName] with null/empty Name — skipped.");
        ++failed;
        continue;
      }
      // When a base class and its subclass share an inherited name, the later one in registry
      // order takes it here, and both keep it in the reverse map.
      if (const types::Type* was = dictionary_.Find(attribute->Name); was != nullptr && *was != type) {
        log.LogWarning(kTag + " Duplicate OutsideName '" + attribute->Name + "' — was '" + (*was)->FullName() + "', now '" +
                       type->FullName() + "'. Overwriting.");
      }
      dictionary_.Set(attribute->Name, type);
      reverseDictionary_.Set(type, attribute->Name);
      ++loaded;
    } catch (...) {
      log.LogError(kTag + " Failed adding type '" + type->FullName() + "' / name '" + attribute->Name +
                   "': " + ErrorClassAndText(std::current_exception()));
      ++failed;
    }
  }
  log.Log(kTag + " Loaded " + std::to_string(loaded) + " entries via domain reflection" + FailedSuffix(failed));
}

// The reference points into the map, so it must not outlive these maps.
const std::string& OutsideClassNameMaps::GetOutsideName(types::Type type) const {
  const std::string* name = reverseDictionary_.Find(type);
  if (name == nullptr) {
    throw KeyNotFoundError("The class " + (type ? type->FullName() : std::string("(none)")) + " has no outside name.");
  }
  return *name;
}

// On a miss, name keeps what the caller had in it.
bool OutsideClassNameMaps::TryGetOutsideName(types::Type type, std::string& name) const {
  const std::string* found = reverseDictionary_.Find(type);
  if (found == nullptr) return false;
  name = *found;
  return true;
}

types::Type OutsideClassNameMaps::GetType(std::string_view name) const {
  // The map is keyed by std::string, so the view is copied for the search.
  const types::Type* type = dictionary_.Find(std::string(name));
  if (type == nullptr) throw std::invalid_argument("Type " + std::string(name) + " not found");
  return *type;
}

// As in TryGetOutsideName, a miss leaves the output untouched.
bool OutsideClassNameMaps::TryGetType(std::string_view name, types::Type& type) const {
  const types::Type* found = dictionary_.Find(std::string(name));
  if (found == nullptr) return false;
  type = *found;
  return true;
}

namespace {

// Carries the loader and log from SetSource to Maps; both are read and written only under Mutex.
struct LibrarySource {
  std::mutex Mutex;
  OutsideClassNameMaps::LoadConfig Load;
  std::shared_ptr<EngineLog> Log;
};

LibrarySource& Source() {
  static LibrarySource source;
  return source;
}

}  // namespace

// A call after the maps are built replaces the stored source but does not change the maps.
void OutsideClassNameLibrary::SetSource(OutsideClassNameMaps::LoadConfig loadConfig, std::shared_ptr<EngineLog> log) {
  LibrarySource& source = Source();
  std::lock_guard lock(source.Mutex);
  source.Load = std::move(loadConfig);
  source.Log = std::move(log);
}

const OutsideClassNameMaps& OutsideClassNameLibrary::Maps() {
  // The language runs this initialiser once, and other threads that ask meanwhile wait for it to
  // finish.
  static const OutsideClassNameMaps maps = [] {
    LibrarySource& source = Source();
    // Held through Build, which uses source.Load by reference. The loader must therefore call
    // neither SetSource, which locks the same mutex, nor a library lookup, which would re-enter
    // this initialiser.
    std::lock_guard lock(source.Mutex);
    std::shared_ptr<EngineLog> log = source.Log ? source.Log : StderrEngineLog::Shared();
    return OutsideClassNameMaps::Build(source.Load, types::ApplicationTypes(), *log);
  }();
  return maps;
}

}  // namespace cairn
