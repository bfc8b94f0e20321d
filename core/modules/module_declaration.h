#pragma once
// How a logic module declares itself: the registration table that stands in for run-time
// reflection. A module names, once, inside its class:
//
//   class PlayerInventoryModule final
//       : public StorageModuleBase<PlayInventoryInfo, &PlayInventoryInfo::Items>, public IPlayerModule {
//    public:
//     CAIRN_MODULE(PlayerInventoryModule, "CommonModules.PlayerInventoryModule");
//     using CairnStateBuilder = PlayInventoryInfoBuilder;   // only when a new game's state is not empty
//     using CairnInterfaces = di::Interfaces<IStorage, IPlayerModule>;  // besides ISharedModule(WithState)
//     using CairnInject = di::Inject<std::shared_ptr<PlayInventoryInfo>, const IDefinitions&, EventManager&>;
//     CAIRN_COMMANDS(CAIRN_COMMAND(Remove));
//     ...
//   };
//
// - the full type name (it makes the module hash and, with each method name, the command ids
//   "{type}.{method}");
// - the state type, found from the SerializableModuleBase<S> ancestor (through any number of
//   intermediate bases);
// - the state's builder, which makes the state of a new game: the class CairnStateBuilder names
//   (deriving from StateBuilder<S>), or without one DefaultStateBuilder<S>, whose new state is S
//   as default-constructed;
// - the interfaces it is resolvable under: ISharedModule, ISharedModuleWithState for a stateful
//   module, and those listed in CairnInterfaces (list inherited ones too);
// - the constructor's parameters (CairnInject; the state comes first-hand from the module
//   factory, every other parameter from the core's container);
// - its command methods by name, each optionally with an explicit id (CAIRN_COMMAND_ID). Only
//   the module's own methods can be listed. The same list drives the command facade.
//
// Modules and service installers join a CodeLibrary through registration functions called from
// one central list, in declaration order; nothing registers itself from a static initialiser.
// AddModule<M>() is the whole registration of a module: its state type, the state's binary form
// and its builder come with it. The game's modules go through GameModules (logic/game_modules.h),
// which adds the JSON form of the save. This header brings in the formats the command delegates
// decode arguments with.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/commands/command_delegates.h"
#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "core/di/service_collection_extensions.h"
#include "core/formats/formats.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/modules/state_type_registry.h"

namespace cairn {

class SharedModuleTypeInfo;

#define CAIRN_MODULE(Self, FullName) \
  using CairnModuleSelf = Self;      \
  [[maybe_unused]] static constexpr ::std::string_view CairnTypeName = FullName

#define CAIRN_COMMANDS(...) \
  static auto CairnCommands() { return ::std::make_tuple(__VA_ARGS__); }
#define CAIRN_COMMAND(Method) ::cairn::CommandEntry<&CairnModuleSelf::Method>{#Method, 0}
#define CAIRN_COMMAND_ID(Method, Id) ::cairn::CommandEntry<&CairnModuleSelf::Method>{#Method, Id}

// One command method of a module: its name and its explicit id (0: the id derives from the name).
template <auto Method>
struct CommandEntry {
  std::string_view Name;
  int32_t ExplicitHash = 0;
  static constexpr auto Pointer = Method;
};

// Adds services to every core; the game's installers run after the core's own registrations.
class IServiceInstaller {
 public:
  virtual ~IServiceInstaller() = default;
  virtual void InstallServices(di::ServiceCollection& services) = 0;
};

// The states of a core as the module factory asks for them (core/logic/modules_states_resolver.h).
class IModulesStatesResolver {
 public:
  virtual ~IModulesStatesResolver() = default;
  virtual ModuleStatePtr GetState(const SharedModuleTypeInfo& moduleInfo) = 0;
};

struct CommandDeclaration {
  MethodDescriptor Method;
  int32_t ExplicitHash = 0;
};

// Everything the index reads of one class.
struct ModuleDescriptor {
  std::string_view FullName;
  std::type_index Type;
  bool IsSharedModule = false;
  bool IsWithState = false;  // implements ISharedModuleWithState
  // The state type from the SerializableModuleBase<S> ancestor; null without one.
  StateTypeEntry* State = nullptr;
  std::vector<CommandDeclaration> Commands;  // in declaration order
  // Registers the module in a core's container: a plain singleton, or for a stateful module a
  // singleton made by the module factory from its state; then forwards its interfaces.
  void (*RegisterModule)(di::ServiceCollection&, const SharedModuleTypeInfo&) = nullptr;
  void (*RegisterInterfaces)(di::ServiceCollection&) = nullptr;

  template <class T>
  static ModuleDescriptor Of();
};

struct StateBuilderDescriptor {
  std::string_view Name;
  std::type_index Type;
  StateTypeEntry* BuiltState = nullptr;
  // The builder as a singleton of itself, forwarded under IStateBuilder and IStateSerializeWrapper.
  void (*Register)(di::ServiceCollection&) = nullptr;
  // Required resolution of the builder type, as its IStateBuilder.
  std::shared_ptr<IStateBuilder> (*Resolve)(di::IServiceProvider&) = nullptr;
};

struct ServiceInstallerDescriptor {
  std::string_view Name;
  std::unique_ptr<IServiceInstaller> (*Create)() = nullptr;
};

namespace module_decl_detail {

template <class T>
concept HasCommands = requires { T::CairnCommands(); };

template <class M>
concept NamesStateBuilder = requires { typename M::CairnStateBuilder; };

template <class M>
struct StateBuilderOfModule {
  using type = DefaultStateBuilder<typename M::StateType>;
};
template <NamesStateBuilder M>
struct StateBuilderOfModule<M> {
  using type = typename M::CairnStateBuilder;
  static_assert(std::is_base_of_v<StateBuilder<typename M::StateType>, type>,
                "CairnStateBuilder names a StateBuilder of the module's own state type");
};

// The builder of module M's state: the one M names, else the default one.
template <class M>
using StateBuilderOf = typename StateBuilderOfModule<M>::type;

template <class M, auto Method>
CommandDeclaration Declare(const CommandEntry<Method>& entry) {
  using Traits = delegates_detail::MethodTraits<decltype(Method)>;
  static_assert(std::is_same_v<typename Traits::Class, M>,
                "only the module's own methods are its commands (a base class's methods are not)");
  return {DescribeMethod<Method>(entry.Name), entry.ExplicitHash};
}

template <class M>
std::vector<CommandDeclaration> CommandsOf() {
  std::vector<CommandDeclaration> out;
  if constexpr (HasCommands<M>) {
    std::apply([&](const auto&... entry) { (out.push_back(Declare<M>(entry)), ...); }, M::CairnCommands());
  }
  return out;
}

template <class M>
using ModuleInterfaces = std::conditional_t<std::is_base_of_v<ISharedModuleWithState, M>,
                                            di::Interfaces<ISharedModule, ISharedModuleWithState>,
                                            di::Interfaces<ISharedModule>>;

template <class... A, class... B>
di::Interfaces<A..., B...>* Join(di::Interfaces<A...>*, di::Interfaces<B...>*);

template <class M>
using AllInterfaces = std::remove_pointer_t<decltype(Join(static_cast<ModuleInterfaces<M>*>(nullptr),
                                                          static_cast<di::InterfacesOf<M>*>(nullptr)))>;

template <class I, class... L>
constexpr bool Lists(di::Interfaces<L...>*) {
  return (std::is_same_v<I, L> || ...);
}

template <class M>
void RegisterInterfaces(di::ServiceCollection& services) {
  static_assert(!Lists<ISharedModule>(static_cast<di::InterfacesOf<M>*>(nullptr)) &&
                    !Lists<ISharedModuleWithState>(static_cast<di::InterfacesOf<M>*>(nullptr)),
                "ISharedModule and ISharedModuleWithState are added for every module; do not list them");
  di::AddInterfacesByResolve<M, AllInterfaces<M>>(services);
}

template <class M>
void RegisterModule(di::ServiceCollection& services, const SharedModuleTypeInfo& info);

template <class B>
void RegisterBuilder(di::ServiceCollection& services) {
  services.AddSingleton<B>();
  di::AddInterfacesByResolve<B, di::Interfaces<IStateBuilder, IStateSerializeWrapper>>(services);
}

template <class B>
std::shared_ptr<IStateBuilder> ResolveBuilder(di::IServiceProvider& sp) {
  return sp.GetRequiredService<B>();
}

template <class B>
std::unique_ptr<IServiceInstaller> CreateInstaller() {
  return std::make_unique<B>();
}

}  // namespace module_decl_detail

template <class T>
ModuleDescriptor ModuleDescriptor::Of() {
  ModuleDescriptor d{T::CairnTypeName, std::type_index(typeid(T)), false, false, nullptr, {}, nullptr, nullptr};
  d.IsSharedModule = std::is_base_of_v<ISharedModule, T>;
  d.IsWithState = std::is_base_of_v<ISharedModuleWithState, T>;
  if constexpr (module_detail::HasStateType<T>) {
    if constexpr (std::is_base_of_v<SerializableModuleBase<typename T::StateType>, T>) {
      d.State = &StateTypeEntryOf<typename T::StateType>();
    }
  }
  d.Commands = module_decl_detail::CommandsOf<T>();
  if constexpr (std::is_base_of_v<ISharedModule, T> && !std::is_abstract_v<T>) {
    d.RegisterModule = &module_decl_detail::RegisterModule<T>;
    d.RegisterInterfaces = &module_decl_detail::RegisterInterfaces<T>;
  }
  return d;
}

// One code library: its modules with their state builders, and its service installers, each in
// declaration order. Filled by registration functions from one central list.
class CodeLibrary {
 public:
  explicit CodeLibrary(std::string name) : name_(std::move(name)) {}

  template <class M>
  CodeLibrary& AddModule() {
    static_assert(std::is_base_of_v<ISharedModule, M>, "a module implements ISharedModule");
    static_assert(!std::is_abstract_v<M>, "a module is a concrete class");
    ModuleDescriptor d = ModuleDescriptor::Of<M>();
    if constexpr (module_detail::HasStateType<M>) {
      // The state's binary form, so that saves, clones and the session log can hold it.
      formats::RegisterStateFormat<typename M::StateType>();
      StateTypeRegistry::Instance().Register(*d.State);
      AddStateBuilder<module_decl_detail::StateBuilderOf<M>>();
    } else {
      static_assert(!module_decl_detail::NamesStateBuilder<M>, "a module without state has no state builder");
    }
    modules_.push_back(std::move(d));
    return *this;
  }

  template <class I>
  CodeLibrary& AddServiceInstaller() {
    static_assert(std::is_base_of_v<IServiceInstaller, I>, "a service installer implements IServiceInstaller");
    static_assert(std::is_default_constructible_v<I>, "a service installer has a parameterless constructor");
    installers_.push_back({typeid(I).name(), &module_decl_detail::CreateInstaller<I>});
    return *this;
  }

  const std::string& Name() const { return name_; }
  const std::vector<ModuleDescriptor>& Modules() const { return modules_; }
  const std::vector<StateBuilderDescriptor>& StateBuilders() const { return builders_; }
  const std::vector<ServiceInstallerDescriptor>& ServiceInstallers() const { return installers_; }

 private:
  // A second module over a state that already has its builder adds none: the index then refuses
  // the two modules for their one state type.
  template <class B>
  void AddStateBuilder() {
    using S = typename B::BuiltState;
    static_assert(std::is_base_of_v<StateBuilder<S>, B>, "a state builder derives from StateBuilder<S>");
    static_assert(!std::is_abstract_v<B>, "a state builder is a concrete class");
    StateTypeEntry* built = &StateTypeEntryOf<S>();
    for (const StateBuilderDescriptor& b : builders_)
      if (b.BuiltState == built) return;
    builders_.push_back({typeid(B).name(), std::type_index(typeid(B)), built, &module_decl_detail::RegisterBuilder<B>,
                         &module_decl_detail::ResolveBuilder<B>});
  }

  std::string name_;
  std::vector<ModuleDescriptor> modules_;
  std::vector<StateBuilderDescriptor> builders_;
  std::vector<ServiceInstallerDescriptor> installers_;
};

}  // namespace cairn

namespace cairn::module_decl_detail {

template <class M>
void RegisterModule(di::ServiceCollection& services, const SharedModuleTypeInfo& info) {
  if constexpr (module_detail::HasStateType<M>) {
    using S = typename M::StateType;
    static_assert(std::is_base_of_v<SerializableModuleBase<S>, M>);
    const SharedModuleTypeInfo* moduleInfo = &info;  // the hash maps outlive every core built on them
    services.AddSingletonFactory<M>([moduleInfo](di::IServiceProvider& sp) -> std::shared_ptr<M> {
      // The state first, before any of the module's own dependencies are created.
      ModuleStatePtr state = sp.GetRequiredService<IModulesStatesResolver>()->GetState(*moduleInfo);
      auto typed = std::dynamic_pointer_cast<S>(state);
      if (!typed) {
        throw std::logic_error("The state resolved for module " + std::string(M::CairnTypeName) + " is not a " +
                               std::string(StateTypeEntryOf<S>().FullName));
      }
      return di::CreateInstance<M>(sp, std::move(typed));
    });
  } else {
    services.AddSingleton<M>();
  }
}

}  // namespace cairn::module_decl_detail
