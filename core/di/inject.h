#pragma once
// Constructor injection without reflection. A class that the container creates names its
// constructor's parameter types once, in order:
//
//   class CommandProcessor {
//    public:
//     using CairnInject = di::Inject<Logger<CommandProcessor>, EventManager&, std::vector<ISharedModule*>>;
//     CommandProcessor(Logger<CommandProcessor> logger, EventManager& events, std::vector<ISharedModule*> modules);
//   };
//
// A class without CairnInject is created through its parameterless constructor. Each
// parameter is filled by its kind:
//   T&                            required single resolution (the container keeps T alive)
//   T*                            optional single resolution (null when T is not registered)
//   std::shared_ptr<T>            required single resolution, shared ownership
//   std::vector<T*>               sequence resolution: every registration, in order
//   std::vector<std::shared_ptr<T>>  the same, shared ownership
//   IServiceProvider&             the container itself
//   an open generic, e.g. LazyDependency<T>, Logger<T>: made from the container (transient)
//
// Activation with explicit arguments (CreateInstance<T>(provider, args...)) takes an explicit
// argument for each parameter whose type it matches and resolves all other parameters.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/di/service_provider.h"

namespace cairn::di {

template <class... P>
struct Inject {};

// A service that a registration cannot be made without: what validation at build time checks.
struct ServiceDependency {
  ServiceDependency(ServiceKey type, std::string name, OpenGenericKey openGeneric = nullptr)
      : Type(type), Name(std::move(name)), OpenGeneric(openGeneric) {}
  ServiceKey Type;
  std::string Name;
  OpenGenericKey OpenGeneric;  // set for an open generic's instance (Logger<T>)
};

namespace inject_detail {

template <class T>
concept HasInject = requires { typename T::CairnInject; };

template <class T>
struct ConstructorOf {
  using type = Inject<>;
};
template <HasInject T>
struct ConstructorOf<T> {
  using type = typename T::CairnInject;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using element = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using element = T;
};

// Fills one constructor parameter of type P from the container.
template <class P>
struct Param {
  static P Get(IServiceProvider& sp) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, IServiceProvider> && std::is_lvalue_reference_v<P>) {
      return sp;
    } else if constexpr (std::is_lvalue_reference_v<P>) {
      // The container owns singletons for its lifetime, so a reference stays valid.
      return *sp.GetRequiredService<D>();
    } else if constexpr (std::is_pointer_v<P>) {
      return sp.GetService<std::remove_cv_t<std::remove_pointer_t<P>>>().get();
    } else if constexpr (IsSharedPtr<D>::value) {
      return sp.GetRequiredService<std::remove_cv_t<typename IsSharedPtr<D>::element>>();
    } else if constexpr (IsVector<D>::value) {
      using E = typename IsVector<D>::element;
      if constexpr (std::is_pointer_v<E>) {
        D out;
        for (auto& s : sp.GetServices<std::remove_cv_t<std::remove_pointer_t<E>>>()) out.push_back(s.get());
        return out;
      } else {
        static_assert(IsSharedPtr<E>::value, "a sequence parameter is std::vector<T*> or std::vector<std::shared_ptr<T>>");
        return sp.GetServices<std::remove_cv_t<typename IsSharedPtr<E>::element>>();
      }
    } else if constexpr (OpenGenericOf<D>::IsInstance) {
      auto made = sp.GetService<D>();
      if (!made) throw ServiceNotRegisteredError(TypeDisplayName(typeid(D)));
      return std::move(*made);
    } else {
      static_assert(sizeof(P) == 0, "unsupported constructor parameter kind for injection");
    }
  }
};

// Does the explicit argument type E (a std::shared_ptr<S>) serve a parameter of type P?
template <class P, class E>
constexpr bool Serves() {
  using D = std::remove_cvref_t<P>;
  if constexpr (!IsSharedPtr<E>::value) {
    return std::is_same_v<D, E>;
  } else {
    using S = typename IsSharedPtr<E>::element;
    if constexpr (std::is_lvalue_reference_v<P>) return std::is_same_v<D, S>;
    else if constexpr (std::is_pointer_v<P>) return std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, S>;
    else if constexpr (IsSharedPtr<D>::value) return std::is_same_v<std::remove_cv_t<typename IsSharedPtr<D>::element>, S>;
    else return false;
  }
}

template <class P, class Tuple, size_t I = 0>
constexpr size_t ExplicitIndex() {
  if constexpr (I == std::tuple_size_v<Tuple>) {
    return I;
  } else if constexpr (Serves<P, std::tuple_element_t<I, Tuple>>()) {
    return I;
  } else {
    return ExplicitIndex<P, Tuple, I + 1>();
  }
}

template <class P, class Tuple>
P Fill(IServiceProvider& sp, Tuple& explicitArgs) {
  constexpr size_t index = ExplicitIndex<P, Tuple>();
  if constexpr (index == std::tuple_size_v<Tuple>) {
    return Param<P>::Get(sp);
  } else {
    auto& arg = std::get<index>(explicitArgs);
    using E = std::tuple_element_t<index, Tuple>;
    using D = std::remove_cvref_t<P>;
    if constexpr (!IsSharedPtr<E>::value || IsSharedPtr<D>::value) {
      return arg;
    } else {
      if (!arg) throw std::invalid_argument("an explicit constructor argument of type " + TypeDisplayName(typeid(D)) +
                                            " is absent");
      if constexpr (std::is_pointer_v<P>) return arg.get();
      else return *arg;
    }
  }
}

template <class T, class Tuple, class... P>
std::shared_ptr<T> Create(IServiceProvider& sp, Tuple& explicitArgs, Inject<P...>*) {
  // A braced list evaluates its elements left to right, so dependencies are created in the
  // order of the constructor's parameters.
  return std::shared_ptr<T>(new T{Fill<P>(sp, explicitArgs)...});
}

template <class P>
void AddRequired(std::vector<ServiceDependency>& out) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, IServiceProvider>) {
    return;
  } else if constexpr (std::is_lvalue_reference_v<P>) {
    out.push_back({ServiceKey(typeid(D)), TypeDisplayName(typeid(D))});
  } else if constexpr (IsSharedPtr<D>::value) {
    using E = std::remove_cv_t<typename IsSharedPtr<D>::element>;
    out.push_back({ServiceKey(typeid(E)), TypeDisplayName(typeid(E))});
  } else if constexpr (!std::is_pointer_v<P> && !IsVector<D>::value && OpenGenericOf<D>::IsInstance) {
    out.push_back({ServiceKey(typeid(D)), TypeDisplayName(typeid(D)), OpenGenericOf<D>::Key()});
  }
}

template <class... P>
std::vector<ServiceDependency> Required(Inject<P...>*) {
  std::vector<ServiceDependency> out;
  (AddRequired<P>(out), ...);
  return out;
}

}  // namespace inject_detail

// The services a T made by constructor injection requires (optional and sequence parameters
// are left out: they are answered without a registration).
template <class T>
std::vector<ServiceDependency> RequiredDependenciesOf() {
  using Ctor = typename inject_detail::ConstructorOf<T>::type;
  return inject_detail::Required(static_cast<Ctor*>(nullptr));
}

// Creates a T by constructor injection; explicit arguments fill the parameters they serve.
template <class T, class... Explicit>
std::shared_ptr<T> CreateInstance(IServiceProvider& sp, Explicit... explicitArgs) {
  std::tuple<Explicit...> args(std::move(explicitArgs)...);
  using Ctor = typename inject_detail::ConstructorOf<T>::type;
  return inject_detail::Create<T>(sp, args, static_cast<Ctor*>(nullptr));
}

}  // namespace cairn::di
