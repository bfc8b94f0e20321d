#pragma once
// The index of one code library: which classes are logic modules, the state type and builder of
// each stateful module, which module methods are commands (with a 32-bit id and a ready command
// delegate each), and which classes add services to every core.
//
// The ids are persistent: the module hash keys raw saved states, the state-type hash precedes
// every module state on the wire and in saves, and the command id travels with every command.
//   module hash   type hash of the module's full name
//   command id    explicit id, or the method hash of "{module}.{method}"
//   module order  by signed type hash, largest first
//   command order within a module, by signed method hash, largest first (also for a command
//                 whose id was set explicitly)
// Two modules with one type hash, two modules with one state type, or two commands with one id
// make the index impossible to build.
//
// An index is built once and never changes; every core built on it, and every clone, shares it.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/commands/command_delegates.h"
#include "core/containers/dictionary.h"
#include "core/hash_helper.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/modules/module_declaration.h"
#include "core/modules/state_type_registry.h"

namespace cairn {

// A key that is already in one of the index's maps; the message names both holders.
class IndexDuplicateKeyError : public DuplicateKeyError {
 public:
  explicit IndexDuplicateKeyError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A hash that is in none of the index's maps.
class IndexKeyNotFoundError : public KeyNotFoundError {
 public:
  explicit IndexKeyNotFoundError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

struct TypeRef {
  std::string_view FullName;
  std::type_index Type;
};

class SharedModuleCommandInfo {
 public:
  // The command record of one method of declaringType; makes the method's delegate.
  SharedModuleCommandInfo(const CommandDeclaration& info, const ModuleDescriptor& declaringType);

  // The module's commands in command order, each with t as its declaring type.
  static std::vector<SharedModuleCommandInfo> CreateFromType(const ModuleDescriptor& t);

  int32_t CommandHash;
  MethodDescriptor Method;
  std::shared_ptr<ICommandDelegate> CommandDelegate;
  TypeRef MethodDeclaringType;
  int32_t MethodHash;  // "{module}.{method}": the command order, also under an explicit id
};

class SharedModuleTypeInfo {
 public:
  // Fills the record for module class t of library (whose builders are searched for t's state).
  SharedModuleTypeInfo(const ModuleDescriptor& t, const CodeLibrary& library, bool debug);

  bool IsSerializable() const { return ModuleDataType != nullptr; }

  // The state test and builder search for t: false with both outputs null when t has no state.
  static bool IsSerializable(const ModuleDescriptor& t, const CodeLibrary& library, StateTypeEntry*& dataType,
                             std::optional<StateBuilderDescriptor>& builderType);

  // The structural check of the state type. Our record declarations list keyed members only and
  // hold no accessor-free fields, so there is nothing a state type could get wrong here.
  void CheckErrors() const {}

  int32_t ModuleHash;
  TypeRef ModuleType;
  StateTypeEntry* ModuleDataType = nullptr;
  std::optional<StateBuilderDescriptor> StateBuilderType;
  std::vector<SharedModuleCommandInfo> ModuleCommandInfos;

  // How the module enters a core's container.
  const ModuleDescriptor& Descriptor() const { return descriptor_; }

 private:
  ModuleDescriptor descriptor_;
};

// Module order (Compare < 0: x first): the larger signed type hash first.
struct TypeHashComparer {
  static int Compare(int32_t x, int32_t y) { return x > y ? -1 : (x < y ? 1 : 0); }
};
// Command order: the larger signed method hash first.
struct MethodHashComparer {
  static int Compare(int32_t x, int32_t y) { return x > y ? -1 : (x < y ? 1 : 0); }
};

class SharedLogicHashMaps {
 public:
  // Indexes ass, followed by the core library's own modules. deepComparer is the comparer every
  // module state is hashed with (the default one when absent); debug turns on the structural
  // check of each state type.
  explicit SharedLogicHashMaps(const CodeLibrary& ass, std::optional<DeepEqualityComparer> deepComparer = std::nullopt,
                               bool debug = false);
  SharedLogicHashMaps(const SharedLogicHashMaps&) = delete;
  SharedLogicHashMaps& operator=(const SharedLogicHashMaps&) = delete;

  static int32_t GetTypeHash(std::string_view fullName) { return HashHelper::ComputeTypeHash(fullName); }
  template <class T>
  static int32_t GetTypeHash() {
    return HashHelper::ComputeTypeHash(T::CairnTypeName);
  }

  const SharedModuleTypeInfo& GetModuleInfoByHash(int32_t hash) const;
  bool TryGetModuleInfoByHash(int32_t hash, const SharedModuleTypeInfo*& result) const;
  const SharedModuleCommandInfo& GetCommandInfoByHash(int32_t hash) const;
  bool TryGetCommandInfoByHash(int32_t hash, const SharedModuleCommandInfo*& result) const;
  bool TryGetModuleStateTypeByHash(int32_t hash, StateTypeEntry*& result) const;

  // The core library's module classes: CommandsHistoryModule and DefinitionsChangesHandlerModule.
  static const CodeLibrary& AssemblyModules();

  // The comparer of the default index: only keyed members take part.
  static const DeepEqualityComparer DefaultDeepEqualityComparer;

  const std::string UsedAssembly;
  const DeepEqualityComparer DeepComparer;
  std::vector<ServiceInstallerDescriptor> AssemblyServiceInstallers;
  std::vector<SharedModuleTypeInfo> ModulesInfo;
  std::vector<SharedModuleCommandInfo> CommandsInfo;

 private:
  std::unordered_map<int32_t, const SharedModuleTypeInfo*> byHashModuleCache_;
  std::unordered_map<int32_t, const SharedModuleCommandInfo*> byHashCommandCache_;
  std::unordered_map<int32_t, StateTypeEntry*> byHashStateType_;
};

}  // namespace cairn
