/*
 * Turns a CodeLibrary's declarations into sorted module and command records, then builds hash maps
 * over them. A module record finds its state type and builder and makes its own command records;
 * the index constructor sorts the modules, flattens their commands into one list and only then
 * takes pointers into both lists. The lookups read these maps: the Get forms throw on an unknown
 * hash, the TryGet forms give false and a null result.
 */
#include "core/modules/shared_logic_hash_maps.h"

#include <algorithm>

namespace cairn {

namespace {

std::string Str(std::string_view s) { return std::string(s); }

// emplace leaves an existing entry untouched, so on a clash it->second is still the first holder
// and the message can name it beside the rejected value.
template <class Map, class V, class NameOf>
void AddUnique(Map& map, int32_t key, V value, NameOf nameOf) {
  auto [it, added] = map.emplace(key, value);
  if (!added) {
    throw IndexDuplicateKeyError("An item with the same key has already been added. Key: " + std::to_string(key) + " (" +
                            nameOf(it->second) + " and " + nameOf(value) + ")");
  }
}

}  // namespace

SharedModuleCommandInfo::SharedModuleCommandInfo(const CommandDeclaration& info, const ModuleDescriptor& declaringType)
    : CommandHash(0),
      Method(info.Method),
      MethodDeclaringType{declaringType.FullName, declaringType.Type},
      MethodHash(HashHelper::ComputeMethodHash(declaringType.FullName, info.Method.Name)) {
  // Set in the body because CommandHash is declared before MethodHash and would be initialised
  // ahead of it. ExplicitHash 7 gives id 7; ExplicitHash 0 gives MethodHash.
  CommandHash = info.ExplicitHash != 0 ? info.ExplicitHash : MethodHash;
  CommandDelegate = ModuleCommandExecutorsFactory::CreateDelegate(info.Method);
}

std::vector<SharedModuleCommandInfo> SharedModuleCommandInfo::CreateFromType(const ModuleDescriptor& t) {
  std::vector<SharedModuleCommandInfo> out;
  out.reserve(t.Commands.size());
  for (const auto& c : t.Commands) out.emplace_back(c, t);
  // Method hashes 5, -3 and 9 come out as 9, 5, -3; equal ones keep their declaration order.
  std::stable_sort(out.begin(), out.end(), [](const SharedModuleCommandInfo& x, const SharedModuleCommandInfo& y) {
    return MethodHashComparer::Compare(x.MethodHash, y.MethodHash) < 0;
  });
  return out;
}

bool SharedModuleTypeInfo::IsSerializable(const ModuleDescriptor& t, const CodeLibrary& library,
                                          StateTypeEntry*& dataType,
                                          std::optional<StateBuilderDescriptor>& builderType) {
  dataType = nullptr;
  builderType.reset();
  if (!t.IsWithState) return false;
  if (t.State == nullptr) throw std::logic_error(Str(t.FullName) + " is not SerializableModuleBase<>");
  for (const auto& b : library.StateBuilders()) {
    // Comparing addresses is enough: StateTypeEntryOf holds one static entry per state type, and
    // both pointers come from it.
    if (b.BuiltState == t.State) {
      dataType = t.State;
      builderType = b;
      return true;
    }
  }
  throw std::logic_error("not found stateBuilder for" + Str(t.FullName));
}

SharedModuleTypeInfo::SharedModuleTypeInfo(const ModuleDescriptor& t, const CodeLibrary& library, bool debug)
    : ModuleHash(0), ModuleType{t.FullName, t.Type}, descriptor_(t) {
  if (!t.IsSharedModule) throw std::logic_error(Str(t.FullName) + " is not valid, must be ISharedModule");
  ModuleHash = HashHelper::ComputeTypeHash(t.FullName);
  // The return value is not needed: the outputs are members, and the parameterless
  // IsSerializable() tests ModuleDataType.
  IsSerializable(t, library, ModuleDataType, StateBuilderType);
  ModuleCommandInfos = SharedModuleCommandInfo::CreateFromType(t);
  if (debug) CheckErrors();
}

const DeepEqualityComparer SharedLogicHashMaps::DefaultDeepEqualityComparer{};

SharedLogicHashMaps::SharedLogicHashMaps(const CodeLibrary& ass, std::optional<DeepEqualityComparer> deepComparer,
                                         bool debug)
    : UsedAssembly(ass.Name()), DeepComparer(deepComparer.value_or(DefaultDeepEqualityComparer)) {
  struct Found {
    const ModuleDescriptor* Module;
    const CodeLibrary* Library;
    int32_t Hash;
  };
  std::vector<Found> found;
  for (const auto& m : ass.Modules()) {
    if (m.IsSharedModule) found.push_back({&m, &ass, HashHelper::ComputeTypeHash(m.FullName)});
  }
  const CodeLibrary& core = AssemblyModules();
  for (const auto& m : core.Modules()) {
    // A core module that ass also declares is taken once, from ass, and its builder is then
    // searched for there. Matching is by C++ type, so a different class with an equal name hash
    // passes here and is refused by AddUnique below.
    bool present = std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.Module->Type == m.Type; });
    if (!present) found.push_back({&m, &core, HashHelper::ComputeTypeHash(m.FullName)});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& x, const Found& y) { return TypeHashComparer::Compare(x.Hash, y.Hash) < 0; });

  ModulesInfo.reserve(found.size());
  for (const auto& f : found) ModulesInfo.emplace_back(*f.Module, *f.Library, debug);

  for (const auto& info : ModulesInfo) {
    if (!info.IsSerializable()) continue;
    // Two modules over one state both find the single builder, so their conflict first shows here,
    // as the same TypeHash added twice.
    AddUnique(byHashStateType_, info.ModuleDataType->TypeHash, info.ModuleDataType,
              [](const StateTypeEntry* e) { return Str(e->FullName); });
  }
  for (const auto& info : ModulesInfo) {
    // The map keeps addresses of ModulesInfo elements, so that vector must be complete and sorted
    // by now and must not grow or be reordered later.
    AddUnique(byHashModuleCache_, info.ModuleHash, &info,
              [](const SharedModuleTypeInfo* m) { return Str(m->ModuleType.FullName); });
  }
  size_t commandCount = 0;
  for (const auto& info : ModulesInfo) commandCount += info.ModuleCommandInfos.size();
  CommandsInfo.reserve(commandCount);
  for (const auto& info : ModulesInfo) {
    // Each copy shares its CommandDelegate with the record left in ModuleCommandInfos.
    for (const auto& c : info.ModuleCommandInfos) CommandsInfo.push_back(c);
  }
  for (const auto& c : CommandsInfo) {
    // Ids are unique across all modules, so an explicit id can also collide with one derived from
    // a method name elsewhere. As above, the stored addresses need CommandsInfo to stay as it is.
    AddUnique(byHashCommandCache_, c.CommandHash, &c, [](const SharedModuleCommandInfo* x) {
      return Str(x->MethodDeclaringType.FullName) + "." + Str(x->Method.Name);
    });
  }
  // Installers come from ass alone; those of the core library are not read here.
  AssemblyServiceInstallers = ass.ServiceInstallers();
}

// The reference points into ModulesInfo and is valid only while this index lives.
const SharedModuleTypeInfo& SharedLogicHashMaps::GetModuleInfoByHash(int32_t hash) const {
  auto it = byHashModuleCache_.find(hash);
  if (it == byHashModuleCache_.end()) {
    throw IndexKeyNotFoundError("The given key '" + std::to_string(hash) + "' was not present in the dictionary.");
  }
  return *it->second;
}

bool SharedLogicHashMaps::TryGetModuleInfoByHash(int32_t hash, const SharedModuleTypeInfo*& result) const {
  auto it = byHashModuleCache_.find(hash);
  result = it == byHashModuleCache_.end() ? nullptr : it->second;
  return result != nullptr;
}

const SharedModuleCommandInfo& SharedLogicHashMaps::GetCommandInfoByHash(int32_t hash) const {
  auto it = byHashCommandCache_.find(hash);
  if (it == byHashCommandCache_.end()) {
    throw IndexKeyNotFoundError("The given key '" + std::to_string(hash) + "' was not present in the dictionary.");
  }
  return *it->second;
}

bool SharedLogicHashMaps::TryGetCommandInfoByHash(int32_t hash, const SharedModuleCommandInfo*& result) const {
  auto it = byHashCommandCache_.find(hash);
  result = it == byHashCommandCache_.end() ? nullptr : it->second;
  return result != nullptr;
}

// The entry is StateTypeEntryOf's static object, which the index points to but does not own.
bool SharedLogicHashMaps::TryGetModuleStateTypeByHash(int32_t hash, StateTypeEntry*& result) const {
  auto it = byHashStateType_.find(hash);
  result = it == byHashStateType_.end() ? nullptr : it->second;
  return result != nullptr;
}

}  // namespace cairn
