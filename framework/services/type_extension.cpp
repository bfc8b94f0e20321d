/*
 * Answers scans over the application's classes from snapshots of the type registry. Current()
 * compares the registry's generation number with the newest snapshot's and copies the class lists
 * again when they differ; the scans of TypeExtension reach it directly or by way of Types() and
 * Filter. The two caches of ServiceTypesCache stand apart and ask a type or the registry itself.
 */
#include "framework/services/type_extension.h"

#include <deque>
#include <mutex>
#include <stdexcept>

#include "core/containers/dictionary.h"

namespace cairn {

namespace {

struct Snapshot {
  std::uint64_t Generation = 0;
  TypeExtension::AssemblyTypes Types;
  std::vector<types::Type> All;
};

// The class lists as of the registry's last install. Earlier snapshots stay, so references
// handed out never dangle; there is one per install, a handful per run.
const Snapshot& Current() {
  static std::mutex mutex;
  // A deque, since emplace_back leaves references to its earlier elements valid; a vector would
  // move the snapshots when it grows.
  static std::deque<Snapshot> snapshots;
  const types::TypeRegistry& registry = types::ApplicationTypes();
  std::lock_guard lock(mutex);
  // Read before the lists: an assembly installed in between leaves an old number beside newer
  // lists, and the next call builds again. The other order could keep stale lists under a current
  // number.
  const std::uint64_t generation = registry.Generation();
  if (snapshots.empty() || snapshots.back().Generation != generation) {
    Snapshot& made = snapshots.emplace_back();
    made.Generation = generation;
    for (const types::AssemblyInfo* assembly : registry.Assemblies()) {
      made.Types.emplace_back(assembly, BaseExtension::GetTypesSafe(*assembly));
      made.All.insert(made.All.end(), assembly->Types().begin(), assembly->Types().end());
    }
  }
  return snapshots.back();
}

template <class Keep>
std::vector<types::Type> Filter(Keep keep) {
  std::vector<types::Type> kept;
  for (types::Type type : Current().All) {
    if (keep(type)) kept.push_back(type);
  }
  return kept;
}

// Walks from the class up through its bases, so a marked method of a base counts for the subclass
// too. An attribute matches when its class is attributeType or derives from it.
bool HasMethodWith(types::Type type, types::Type attributeType) {
  for (types::Type level = type; level != nullptr; level = level->BaseType()) {
    for (const types::MethodInfo& method : level->DeclaredMethods()) {
      // A private method counts for the class that declares it, not for the classes below.
      if (level != type && method.GetAccess() == types::Access::Private) continue;
      for (const types::AttributeValue& attribute : method.Attributes()) {
        if (attributeType->IsAssignableFrom(attribute.AttributeType())) return true;
      }
    }
  }
  return false;
}

}  // namespace

const TypeExtension::AssemblyTypes& TypeExtension::Types() { return Current().Types; }

const std::vector<types::Type>& TypeExtension::AllTypes() { return Current().All; }

std::vector<const types::AssemblyInfo*> TypeExtension::AllAssemblies() {
  std::vector<const types::AssemblyInfo*> assemblies;
  for (const auto& [assembly, listed] : Types()) assemblies.push_back(assembly);
  return assemblies;
}

const std::vector<types::Type>& TypeExtension::GetAllTypes(const types::AssemblyInfo& assembly) {
  for (const auto& [each, listed] : Types()) {
    // Matched by address, so another AssemblyInfo with the same name is not found.
    if (each == &assembly) return listed;
  }
  throw KeyNotFoundError("The assembly " + assembly.Name() + " is not installed.");
}

std::vector<types::Type> TypeExtension::GetTypesDerivedFrom(types::Type baseType) {
  if (baseType == nullptr) return {};
  return Filter([&](types::Type type) { return type != baseType && baseType->IsAssignableFrom(type); });
}

std::vector<types::Type> TypeExtension::GetTypesWithAttribute(types::Type attributeType) {
  if (attributeType == nullptr) return {};
  return Filter([&](types::Type type) { return type->IsDefined(attributeType, true); });
}

std::vector<types::Type> TypeExtension::GetTypesWithMethodAttribute(types::Type attributeType) {
  if (attributeType == nullptr) return {};
  return Filter([&](types::Type type) { return HasMethodWith(type, attributeType); });
}

DictionaryCache<types::Type, const ReferenceServiceAttribute*>& ServiceTypesCache::AttributesCache() {
  static DictionaryCache<types::Type, const ReferenceServiceAttribute*> cache(
      [](const types::Type& type) { return type->GetCustomAttribute<ReferenceServiceAttribute>(); });
  return cache;
}

DictionaryCache<std::string, types::Type>& ServiceTypesCache::TypesCache() {
  static DictionaryCache<std::string, types::Type> cache([](const std::string& name) -> types::Type {
    try {
      return types::ApplicationTypes().Resolve(name);
    } catch (const std::invalid_argument&) {
      return nullptr;  // a malformed name names no class
    }
  });
  return cache;
}

}  // namespace cairn
