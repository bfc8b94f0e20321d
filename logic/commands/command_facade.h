#pragma once
// The command facade: the one door through which the client changes the game. It holds one
// member per logic module; a member turns a call of a module command into a numbered command
// that the executor runs (the module method's id, its arguments serialised one element per
// parameter under the parameter's declared type), and hands direct reads straight to the
// module, outside the command path (not numbered, recorded or replayed).
//
// A module declares its commands once, in its class (CAIRN_COMMANDS, core/modules/
// module_declaration.h). Its facade member is one line in a facade class body:
//
//   class Commands : public CommandFacadeBase {
//     CAIRN_FACADE_MEMBER(StoragesModule, Swap, Sort);
//   };
//
// which makes the nested class StoragesModuleCmd with the wrappers Swap(...) and Sort() and the
// member StoragesModuleCommands, listed in Wrappers() under its class (so that the client's
// container can hand each member out by its own type). The game's facade makes each member's
// class at namespace scope in a header of its own (CAIRN_FACADE_COMMANDS, logic/commands/
// members/) and holds it with CAIRN_FACADE_HOLD, so that a file using a few members includes
// only their headers and finds them with Member<StoragesModuleCmd>(). The names are checked
// against the module's declaration at compile time: each must be a declared command, and
// together they must be all of them, so the facade and the core cannot drift apart. Direct reads
// go through the member's arrow, which gives the module read-only:
// commands.StoragesModuleCommands->GetStorage(id). A member that
// also names direct calls of its own opens with CAIRN_FACADE_MEMBER_BEGIN and closes with
// CAIRN_FACADE_MEMBER_END.
//
// A wrapper takes exactly the method's parameter count; each argument converts implicitly to
// the declared parameter type and is serialised as that type (a null argument in the type's
// null form, nil). A method without parameters sends no argument array at all. A refused
// command reaches OnFail, then the executor's end hook, then the caller as
// CommandExecutionError ("Command execution failed " and the code's name).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/commands/command_data.h"
#include "core/commands/command_delegates.h"
#include "core/di/service_provider.h"
#include "core/executors/command_executor_base.h"
#include "core/formats/formats.h"
#include "core/hash_helper.h"
#include "core/modules/module_declaration.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class CommandFacadeBase {
 public:
  // One member as it was built, in declaration order.
  struct MemberInfo {
    std::string_view ModuleName;
    int32_t ModuleHash = 0;
  };
  // One member's wrapper object, of its own class (<Module>Cmd), so that it can be handed out
  // under that class, apart from the facade.
  struct WrapperInfo {
    const std::type_info* Type = nullptr;
    void* Object = nullptr;
  };

  // Fails when core has no serializer.
  CommandFacadeBase(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor);
  CommandFacadeBase(const CommandFacadeBase&) = delete;
  CommandFacadeBase& operator=(const CommandFacadeBase&) = delete;
  virtual ~CommandFacadeBase() = default;

  // The client's failure handler, called once for each refused or failed command.
  Action<ExecutionFailReason> OnFail;

  // The executor's start and end hooks themselves (no copy is kept here).
  Action<>& OnCommandStart() noexcept { return _commandsExecutor->OnStartExecute; }
  Action<>& OnCommandEnd() noexcept { return _commandsExecutor->OnEndExecute; }

  di::IServiceProvider& Core() const noexcept { return *_core; }
  const SerializerBase& Serializer() const noexcept { return *_serializer; }
  const std::vector<MemberInfo>& Members() const noexcept { return _members; }
  // The members' wrappers in declaration order.
  const std::vector<WrapperInfo>& Wrappers() const noexcept { return _wrappers; }

  // Ends the executor's saving for good (CommandExecutorBase::StopSaving): a game reset's first step.
  void StopSaving() { _commandsExecutor->StopSaving(); }

  // A store purchase, granted through the executor's purchase path at the given time.
  bool ProcessPurchase(const std::string& iapId, int64_t time) { return _commandsExecutor->ProcessPurchase(iapId, time); }
  // Waits until what the executor saved is on the device (CommandExecutorBase::FlushSave): a
  // store purchase is acknowledged only after its grant is.
  bool FlushSave() { return _commandsExecutor->FlushSave(); }

  // What every wrapper runs: the executor's ProcessCommand, unchanged.
  template <class T>
  T ProcessCommand(int32_t commandId, CommandParams&& commandParams) {
    return _commandsExecutor->ProcessCommand<T>(commandId, std::move(commandParams));
  }

  void AddMember(MemberInfo info) { _members.push_back(info); }
  void AddWrapper(WrapperInfo info, std::size_t slot);

  // The member of class W (a <Module>Cmd), found by the class's slot; fails when this facade
  // holds none.
  template <class W>
  W& Member() {
    return *static_cast<W*>(MemberAt(MemberSlot<W>(), typeid(W)));
  }
  template <class W>
  const W& Member() const {
    return *static_cast<const W*>(MemberAt(MemberSlot<W>(), typeid(W)));
  }

  // Each member class's slot, handed out once per process on first use: a lookup by it is one
  // index, where a search of Wrappers() would compare type names.
  template <class W>
  static std::size_t MemberSlot() {
    static const std::size_t slot = NextMemberSlot();
    return slot;
  }

 private:
  static std::size_t NextMemberSlot() noexcept;
  void* MemberAt(std::size_t slot, const std::type_info& type) const;

  di::IServiceProvider* _core;
  std::shared_ptr<SerializerBase> _serializer;
  CommandExecutorBase* _commandsExecutor;
  std::vector<MemberInfo> _members;
  std::vector<WrapperInfo> _wrappers;
  std::vector<void*> _bySlot;
};

namespace facade_detail {

template <class M>
using DeclaredCommands = decltype(M::CairnCommands());

template <class M>
constexpr std::size_t CommandCount() {
  if constexpr (module_decl_detail::HasCommands<M>) {
    return std::tuple_size_v<DeclaredCommands<M>>;
  } else {
    return 0;
  }
}

template <auto Method, class Tuple>
struct Lists;
template <auto Method, class... E>
struct Lists<Method, std::tuple<E...>> : std::bool_constant<(std::is_same_v<E, CommandEntry<Method>> || ...)> {};

template <class M, auto Method>
constexpr bool IsDeclaredCommand() {
  if constexpr (module_decl_detail::HasCommands<M>) {
    return Lists<Method, DeclaredCommands<M>>::value;
  } else {
    return false;
  }
}

// The position of command Method in a module's list (the last, should it be listed twice).
template <auto Method, class Tuple>
struct CommandIndex;
template <auto Method, class... E>
struct CommandIndex<Method, std::tuple<E...>> {
  static constexpr std::size_t value = [] {
    constexpr bool hits[] = {std::is_same_v<E, CommandEntry<Method>>...};
    std::size_t found = 0;
    for (std::size_t i = 0; i < sizeof...(E); ++i)
      if (hits[i]) found = i;
    return found;
  }();
};

// The id the core registers the command under: the declared explicit id, else the hash of
// "{module}.{method}". The entry is found by its type, so that a command's id instantiates one
// function, not one per command of its module.
template <class M, auto Method>
int32_t ComputeCommandId() {
  const auto entry = std::get<CommandIndex<Method, DeclaredCommands<M>>::value>(M::CairnCommands());
  return entry.ExplicitHash != 0 ? entry.ExplicitHash : HashHelper::ComputeMethodHash(M::CairnTypeName, entry.Name);
}

template <class P, class A>
Bytes EncodeAs(const SerializerBase& serializer, A&& argument) {
  if constexpr (std::is_same_v<std::remove_cvref_t<A>, P>) {
    return serializer.Serialize<P>(argument);
  } else {
    static_assert(std::is_convertible_v<A&&, P>, "a command argument converts implicitly to its parameter type");
    const P value = std::forward<A>(argument);
    return serializer.Serialize<P>(value);
  }
}

// Every element is present: a null argument is its serialised nil inside a present element.
template <class Params, std::size_t... I, class... A>
CommandParams::value_type EncodeArguments(const SerializerBase& serializer, std::index_sequence<I...>,
                                          A&&... arguments) {
  CommandParams::value_type out;
  out.reserve(sizeof...(I));
  // A comma fold runs left to right: element i - 1 is argument i.
  (out.push_back(EncodeAs<std::tuple_element_t<I, Params>>(serializer, std::forward<A>(arguments))), ...);
  return out;
}

// Notes a member's wrapper, of its own class, with the facade; holds nothing itself.
struct WrapperEntry {
  template <class W>
  WrapperEntry(CommandFacadeBase& facade, W& wrapper) {
    facade.AddWrapper({&typeid(W), &wrapper}, CommandFacadeBase::MemberSlot<W>());
  }
};

}  // namespace facade_detail

// The generic part of every facade member: module M of the facade's core.
template <class M>
class ModuleCommands {
 public:
  using Module = M;

  ModuleCommands(CommandFacadeBase& cmd, std::shared_ptr<M> module, const SerializerBase& serializer)
      : _cmd(&cmd), _serializer(&serializer), _module(std::move(module)) {
    if (!_module) throw di::ServiceNotRegisteredError(std::string(M::CairnTypeName));
    cmd.AddMember({M::CairnTypeName, HashHelper::ComputeTypeHash(M::CairnTypeName)});
  }
  // The core's own instance of M and the core's serializer.
  explicit ModuleCommands(CommandFacadeBase& cmd)
      : ModuleCommands(cmd, cmd.Core().template GetRequiredService<M>(), cmd.Serializer()) {}

  // Direct reads: the module itself, read-only.
  const M& Get() const noexcept { return *_module; }
  const M* operator->() const noexcept { return _module.get(); }

  // The id of command Method, computed once per process.
  template <auto Method>
  static int32_t CommandId() {
    static_assert(facade_detail::IsDeclaredCommand<M, Method>(), "not a declared command of this module");
    static const int32_t id = facade_detail::ComputeCommandId<M, Method>();
    return id;
  }

  // Runs command Method with arguments; returns the method's value (nothing for void).
  template <auto Method, class... A>
  auto Command(A&&... arguments) {
    using Traits = delegates_detail::MethodTraits<decltype(Method)>;
    using Params = typename Traits::Params;
    using R = std::remove_cvref_t<typename Traits::Return>;
    static_assert(sizeof...(A) == std::tuple_size_v<Params>, "a command takes exactly its method's parameters");
    if constexpr (sizeof...(A) == 0) {
      return Submit<R, Method>(std::nullopt);
    } else {
      return Submit<R, Method>(facade_detail::EncodeArguments<Params>(*_serializer, std::make_index_sequence<sizeof...(A)>{},
                                                              std::forward<A>(arguments)...));
    }
  }

 protected:
  M& MutableModule() const noexcept { return *_module; }

 private:
  template <class R, auto Method>
  R Submit(CommandParams&& params) {
    if constexpr (std::is_void_v<R>) {
      (void)_cmd->template ProcessCommand<TVoid>(CommandId<Method>(), std::move(params));
    } else {
      return _cmd->template ProcessCommand<R>(CommandId<Method>(), std::move(params));
    }
  }

  CommandFacadeBase* _cmd;
  const SerializerBase* _serializer;
  std::shared_ptr<M> _module;
};

}  // namespace cairn

// --- the member macros ---------------------------------------------------------------------------

#define CAIRN_FACADE_PARENS ()
#define CAIRN_FACADE_EXPAND(...) CAIRN_FACADE_EXPAND3(CAIRN_FACADE_EXPAND3(CAIRN_FACADE_EXPAND3(__VA_ARGS__)))
#define CAIRN_FACADE_EXPAND3(...) CAIRN_FACADE_EXPAND2(CAIRN_FACADE_EXPAND2(CAIRN_FACADE_EXPAND2(__VA_ARGS__)))
#define CAIRN_FACADE_EXPAND2(...) CAIRN_FACADE_EXPAND1(CAIRN_FACADE_EXPAND1(CAIRN_FACADE_EXPAND1(__VA_ARGS__)))
#define CAIRN_FACADE_EXPAND1(...) __VA_ARGS__
#define CAIRN_FACADE_FOR_EACH(macro, ...) \
  __VA_OPT__(CAIRN_FACADE_EXPAND(CAIRN_FACADE_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define CAIRN_FACADE_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(CAIRN_FACADE_FOR_EACH_AGAIN CAIRN_FACADE_PARENS(macro, __VA_ARGS__))
#define CAIRN_FACADE_FOR_EACH_AGAIN() CAIRN_FACADE_FOR_EACH_STEP

#define CAIRN_FACADE_PLUS_ONE(Method) +1
#define CAIRN_FACADE_WRAPPER(Method)                                                                \
  static_assert(::cairn::facade_detail::IsDeclaredCommand<Module, &Module::Method>(),              \
                #Method " is not a declared command of the module");                               \
  template <class... A>                                                                             \
  auto Method(A&&... arguments) {                                                                   \
    return this->template Command<&Module::Method>(std::forward<A>(arguments)...);                 \
  }

// Opens the member class ModuleCmd over Module with the wrappers of the listed commands; direct
// calls of the member's own may follow before CAIRN_FACADE_COMMANDS_END(Module). At namespace
// scope, or nested in a facade class through CAIRN_FACADE_MEMBER_BEGIN.
#define CAIRN_FACADE_COMMANDS_BEGIN(M, ...)                                                         \
  class M##Cmd : public ::cairn::ModuleCommands<M> {                                                \
   public:                                                                                          \
    using ::cairn::ModuleCommands<M>::ModuleCommands;                                               \
    static_assert((0 CAIRN_FACADE_FOR_EACH(CAIRN_FACADE_PLUS_ONE, __VA_ARGS__)) ==                  \
                      ::cairn::facade_detail::CommandCount<M>(),                                    \
                  "a facade member names every declared command of its module");                  \
    CAIRN_FACADE_FOR_EACH(CAIRN_FACADE_WRAPPER, __VA_ARGS__)

#define CAIRN_FACADE_COMMANDS_END(M) }

#define CAIRN_FACADE_COMMANDS(M, ...)                           \
  CAIRN_FACADE_COMMANDS_BEGIN(M __VA_OPT__(, ) __VA_ARGS__) \
  CAIRN_FACADE_COMMANDS_END(M)

// In a facade class body: the member M##Commands of the class M##Cmd made before (the facade's
// M##Cmd names it too), noted with the facade.
#define CAIRN_FACADE_HOLD(M)                                                \
  using M##Cmd = ::cairn::M##Cmd;                                           \
  M##Cmd M##Commands{*this};                                                \
  [[no_unique_address]] ::cairn::facade_detail::WrapperEntry M##Wrapper_ { \
    *this, M##Commands                                                      \
  }

// A member whose class is nested in the facade class: CAIRN_FACADE_MEMBER_BEGIN(M, ...), direct
// calls, CAIRN_FACADE_MEMBER_END(M); or CAIRN_FACADE_MEMBER(M, ...) alone.
#define CAIRN_FACADE_MEMBER_BEGIN(M, ...) CAIRN_FACADE_COMMANDS_BEGIN(M __VA_OPT__(, ) __VA_ARGS__)
#define CAIRN_FACADE_MEMBER_END(M)                                          \
  }                                                                         \
  ;                                                                         \
  M##Cmd M##Commands{*this};                                                \
  [[no_unique_address]] ::cairn::facade_detail::WrapperEntry M##Wrapper_ { \
    *this, M##Commands                                                      \
  }

#define CAIRN_FACADE_MEMBER(M, ...)                 \
  CAIRN_FACADE_MEMBER_BEGIN(M __VA_OPT__(, ) __VA_ARGS__) \
  CAIRN_FACADE_MEMBER_END(M)
