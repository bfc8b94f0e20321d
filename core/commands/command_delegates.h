#pragma once
// Command delegates: one small object per command method that takes the module instance, the
// core's serializer and the command's argument arrays, decodes each argument as the type the
// method declares, calls the method and, where it returns a value, stores that value in the
// command result.
//
// A delegate holds no module: the module is passed on every call, so one delegate serves every
// core that shares the hash maps (a clone included). The method is bound once, when the
// delegate is made, into a plain function taking the module first; a run is one type test of
// the module, one decode per parameter and one direct call.
//
// Two class templates cover every signature: CommandDelegateVoid<TObj, TP1..TPn> for methods
// returning nothing and CommandDelegate<TObj, TP1..TPn, TRet> for methods returning a value,
// for n up to 7. The type arguments are the declaring module, the parameter types in order
// (as values: parameters are passed by value) and the return type last.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "core/commands/command_data.h"
#include "core/commands/command_errors.h"
#include "core/modules/serializer_base.h"
#include "core/modules/shared_module.h"

namespace cairn {

class ICommandDelegate {
 public:
  virtual ~ICommandDelegate() = default;
  // The type of the bound callable.
  virtual std::type_index DelegateType() const = 0;
};

// Runs the method; a value it returns is dropped.
class ICommandDelegateVoid : public virtual ICommandDelegate {
 public:
  virtual void Execute(ISharedModule* obj, const SerializerBase* s, const CommandParams::value_type* data) = 0;
};

// Runs the method and stores its return value in commandResult. T is invariant: the delegate
// of a method returning TRet serves only T = TRet.
template <class T>
class ICommandDelegateOf : public virtual ICommandDelegate {
 public:
  virtual void Execute(ISharedModule* obj, const SerializerBase* s, const CommandParams::value_type* data,
                       ICommandDelegateResult<T>& commandResult) = 0;
};

namespace delegates_detail {

template <class TObj>
TObj* CheckObj(ISharedModule* obj) {
  if (obj == nullptr) return nullptr;
  auto* typed = dynamic_cast<TObj*>(obj);
  if (typed == nullptr) {
    throw InvalidCastError("Unable to cast the module to the command's declaring type " +
                           std::string(TObj::CairnTypeName) + ".");
  }
  return typed;
}

inline void CheckCallTarget(const void* obj) {
  if (obj == nullptr) throw NullReferenceError("Object reference not set to an instance of an object.");
}

// Argument i (from 1) decoded from element i - 1; the length test for argument i is made only
// after argument i - 1 was decoded.
template <class T, size_t I>
T DecodeArgument(const SerializerBase* s, const CommandParams::value_type* data) {
  if (data == nullptr) throw NullReferenceError("The command's argument arrays are absent.");
  if (data->size() <= I) throw IndexOutOfRangeError("Index was outside the bounds of the array.");
  if (s == nullptr) throw NullReferenceError("The command's serializer is absent.");
  const Nullable<Bytes>& element = (*data)[I];
  // nil in an argument's place: there are no bytes to decode, and no value of T stands for that.
  if (!element) throw NullReferenceError("The command's argument " + std::to_string(I + 1) + " is absent.");
  return s->Deserialize<T>(std::span<const std::byte>(element->data(), element->size()));
}

// A braced list evaluates left to right, so the arguments are decoded in parameter order.
template <class Tuple, size_t... I>
Tuple DecodeArguments([[maybe_unused]] const SerializerBase* s, [[maybe_unused]] const CommandParams::value_type* data,
                     std::index_sequence<I...>) {
  return Tuple{DecodeArgument<std::tuple_element_t<I, Tuple>, I>(s, data)...};
}

template <class... A>
struct Last;
template <class A>
struct Last<A> {
  using type = A;
};
template <class A, class... Rest>
struct Last<A, Rest...> {
  using type = typename Last<Rest...>::type;
};

template <class TObj, class TRet, class Params>
struct BoundFn;
template <class TObj, class TRet, class... TP>
struct BoundFn<TObj, TRet, std::tuple<TP...>> {
  using type = TRet (*)(TObj&, TP...);
};

template <class Tuple, class Seq>
struct Front;
template <class Tuple, size_t... I>
struct Front<Tuple, std::index_sequence<I...>> {
  using type = std::tuple<std::tuple_element_t<I, Tuple>...>;
};

}  // namespace delegates_detail

template <class TObj>
class CommandDelegateVoidBase : public ICommandDelegateVoid {
 public:
  void Execute(ISharedModule* obj, const SerializerBase* s, const CommandParams::value_type* data) final {
    Execute(delegates_detail::CheckObj<TObj>(obj), s, data);
  }

 protected:
  // Decodes the arguments and calls the method.
  virtual void Execute(TObj* obj, const SerializerBase* s, const CommandParams::value_type* data) = 0;
};

template <class TObj, class TRet>
class CommandDelegateWithReturnValueBase : public ICommandDelegateOf<TRet>, public ICommandDelegateVoid {
 public:
  // Stores the value in commandResult.Result and touches nothing else of the holder.
  void Execute(ISharedModule* obj, const SerializerBase* s, const CommandParams::value_type* data,
               ICommandDelegateResult<TRet>& commandResult) final {
    commandResult.SetResult(Execute(delegates_detail::CheckObj<TObj>(obj), s, data));
  }

  void Execute(ISharedModule* obj, const SerializerBase* s, const CommandParams::value_type* data) final {
    (void)Execute(delegates_detail::CheckObj<TObj>(obj), s, data);
  }

 protected:
  // Decodes the arguments, calls the method and returns its value.
  virtual TRet Execute(TObj* obj, const SerializerBase* s, const CommandParams::value_type* data) = 0;
};

// A method of TObj taking TP... and returning nothing.
template <class TObj, class... TP>
class CommandDelegateVoid final : public CommandDelegateVoidBase<TObj> {
  static_assert(sizeof...(TP) <= 7, "command methods take at most seven parameters");

 public:
  using Command = void (*)(TObj&, TP...);

  explicit CommandDelegateVoid(Command method) : _command(method) {}

  std::type_index DelegateType() const override { return typeid(Command); }

 protected:
  void Execute(TObj* obj, const SerializerBase* s, const CommandParams::value_type* data) override {
    using Args = std::tuple<TP...>;
    Args args = delegates_detail::DecodeArguments<Args>(s, data, std::index_sequence_for<TP...>{});
    delegates_detail::CheckCallTarget(obj);
    std::apply([&](TP&... a) { _command(*obj, std::move(a)...); }, args);
  }

 private:
  const Command _command;
};

// A method of TObj taking the leading types of A... and returning the last one.
template <class TObj, class... A>
class CommandDelegate final : public CommandDelegateWithReturnValueBase<TObj, typename delegates_detail::Last<A...>::type> {
  static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 8, "command methods take at most seven parameters");

 public:
  using TRet = typename delegates_detail::Last<A...>::type;
  using Params = typename delegates_detail::Front<std::tuple<A...>, std::make_index_sequence<sizeof...(A) - 1>>::type;
  using Command = typename delegates_detail::BoundFn<TObj, TRet, Params>::type;

  explicit CommandDelegate(Command method) : _command(method) {}

  std::type_index DelegateType() const override { return typeid(Command); }

 protected:
  TRet Execute(TObj* obj, const SerializerBase* s, const CommandParams::value_type* data) override {
    Params args = delegates_detail::DecodeArguments<Params>(s, data, std::make_index_sequence<sizeof...(A) - 1>{});
    delegates_detail::CheckCallTarget(obj);
    return std::apply([&](auto&... a) -> TRet { return _command(*obj, std::move(a)...); }, args);
  }

 private:
  const Command _command;
};

// What the command table knows of one command method, and the means to bind it.
struct MethodDescriptor {
  std::string_view Name;
  std::string_view DeclaringTypeName;
  std::type_index DeclaringType;
  int32_t ParameterCount = 0;
  bool ReturnsVoid = true;
  // Makes a new delegate; null when no delegate class takes that many parameters.
  std::unique_ptr<ICommandDelegate> (*Bind)() = nullptr;
};

namespace delegates_detail {

template <class M>
struct MethodTraits;
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...)> {
  using Class = C;
  using Return = R;
  using Params = std::tuple<std::remove_cvref_t<P>...>;
  static constexpr size_t Arity = sizeof...(P);
  static constexpr bool HasMutableReference =
      ((std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>) || ...);
};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const> : MethodTraits<R (C::*)(P...)> {};

template <auto Method, class C, class R, class... P>
R Invoke(C& obj, P... args) {
  return (obj.*Method)(std::move(args)...);
}

template <auto Method, class C, class R, class Tuple>
struct Binder;
template <auto Method, class C, class R, class... P>
struct Binder<Method, C, R, std::tuple<P...>> {
  static std::unique_ptr<ICommandDelegate> Bind() {
    if constexpr (std::is_void_v<R>) {
      return std::make_unique<CommandDelegateVoid<C, P...>>(&Invoke<Method, C, void, P...>);
    } else {
      return std::make_unique<CommandDelegate<C, P..., R>>(&Invoke<Method, C, R, P...>);
    }
  }
};

}  // namespace delegates_detail

// The descriptor of the member function Method, a command named name.
template <auto Method>
MethodDescriptor DescribeMethod(std::string_view name) {
  using Traits = delegates_detail::MethodTraits<decltype(Method)>;
  using C = typename Traits::Class;
  static_assert(!Traits::HasMutableReference, "command parameters are passed by value: nothing is written back");
  MethodDescriptor d{name, C::CairnTypeName, std::type_index(typeid(C)), 0, true, nullptr};
  d.ParameterCount = static_cast<int32_t>(Traits::Arity);
  d.ReturnsVoid = std::is_void_v<typename Traits::Return>;
  if constexpr (Traits::Arity <= 7) {
    d.Bind = &delegates_detail::Binder<Method, C, typename Traits::Return, typename Traits::Params>::Bind;
  }
  return d;
}

// Makes the delegates of the command table, once per method.
class ModuleCommandExecutorsFactory {
 public:
  // A new delegate for the method. A method with more than seven parameters fails with a
  // NotImplementedError whose message is the count, a blank and "True" when the method returns
  // nothing or "False" when it returns a value.
  static std::unique_ptr<ICommandDelegate> CreateDelegate(const MethodDescriptor& info);
  static std::unique_ptr<ICommandDelegate> Get(const MethodDescriptor& info) { return CreateDelegate(info); }
};

}  // namespace cairn
