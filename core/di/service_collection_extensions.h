#pragma once
// Registration of one object under its own type and under every interface it implements.
// C++ has no list of a class's interfaces, so a class registered this way names them once:
//
//   class PurchaseProcessor : public IPurchaseProcessor {
//    public:
//     using CairnInterfaces = di::Interfaces<IPurchaseProcessor>;
//   };
//
// List every interface, inherited ones included; each must be a base of the class.

#include <memory>
#include <type_traits>

#include "core/di/service_collection.h"

namespace cairn::di {

template <class... I>
struct Interfaces {};

namespace extensions_detail {
template <class T>
struct InterfacesOf {
  using type = Interfaces<>;
};
template <class T>
  requires requires { typename T::CairnInterfaces; }
struct InterfacesOf<T> {
  using type = typename T::CairnInterfaces;
};

template <class T, class... I>
void ForwardEach(ServiceCollection& services, Interfaces<I...>*) {
  static_assert((std::is_base_of_v<I, T> && ...), "a listed interface must be a base of the class");
  // Each interface resolves the class optionally: they all yield the one instance of T.
  (services.AddSingletonFactory<I>([](IServiceProvider& sp) -> std::shared_ptr<I> { return sp.GetService<T>(); }),
   ...);
}

template <class T, class... I>
void AddInstanceEach(ServiceCollection& services, const std::shared_ptr<T>& obj, Interfaces<I...>*) {
  static_assert((std::is_base_of_v<I, T> && ...), "a listed interface must be a base of the class");
  (services.AddSingletonInstance<I, T>(obj), ...);
}
}  // namespace extensions_detail

template <class T>
using InterfacesOf = typename extensions_detail::InterfacesOf<T>::type;

// For every interface T lists, a singleton whose factory resolves T from the container.
template <class T, class List = InterfacesOf<T>>
ServiceCollection& AddInterfacesByResolve(ServiceCollection& services) {
  extensions_detail::ForwardEach<T>(services, static_cast<List*>(nullptr));
  return services;
}

// T as a singleton of itself (constructor injection), then forwarded under each interface.
template <class T, class List = InterfacesOf<T>>
ServiceCollection& AddSingletonWithInterfaces(ServiceCollection& services) {
  services.AddSingleton<T>();
  return AddInterfacesByResolve<T, List>(services);
}

// obj as a singleton instance under its type, then the same instance under every interface.
template <class T, class List = InterfacesOf<T>>
ServiceCollection& AddSingletonWithInterfaces(ServiceCollection& services, std::shared_ptr<T> obj) {
  services.AddSingletonInstance<T>(obj);
  extensions_detail::AddInstanceEach<T>(services, obj, static_cast<List*>(nullptr));
  return services;
}

}  // namespace cairn::di
