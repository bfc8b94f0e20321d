#pragma once
// The dependency-injection container of a logic core.
//
// Every logic core fills its own container in one fixed order (core/logic/shared_logic_service_installer.h)
// and the rest of the core relies on exactly these semantics:
//   - registrations: a singleton given as an instance, a singleton given as an implementation
//     type (created on first request by constructor injection), a singleton made by a factory
//     that receives the container, a transient implementation type (new object per request),
//     and open-generic transients (LazyDependency<T>, Logger<T>: the requested T fills them);
//   - a service type may be registered several times: single resolution returns the last
//     registration, sequence resolution one object per registration in registration order;
//   - optional resolution yields null when nothing is registered, required resolution throws;
//   - the container resolves IServiceProvider to itself;
//   - singletons are created once, on first request, and live as long as the container.
//
// There is no reflection: a class that the container creates declares its constructor's
// parameter types once, `using CairnInject = cairn::di::Inject<EventManager&, Logger<X>>;`
// (core/di/inject.h), and the container fills each parameter by its kind.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace cairn::di {

using ServiceKey = std::type_index;

// A readable name of a C++ type for error messages.
std::string TypeDisplayName(const std::type_info& type);

// Required resolution of a service type that has no registration.
class ServiceNotRegisteredError : public std::runtime_error {
 public:
  explicit ServiceNotRegisteredError(const std::string& serviceName);
};

// A singleton whose construction asks, directly or through its dependencies, for itself.
class CircularDependencyError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Key of an open generic service (a class template over one type), e.g. LazyDependency.
using OpenGenericKey = const void*;
template <template <class> class G>
struct OpenGenericTag {
  static inline const char Id = 0;
};
template <template <class> class G>
OpenGenericKey OpenGenericKeyOf() {
  return &OpenGenericTag<G>::Id;
}

template <class T>
struct OpenGenericOf {
  static constexpr bool IsInstance = false;
};
template <template <class> class G, class A>
struct OpenGenericOf<G<A>> {
  static constexpr bool IsInstance = true;
  static OpenGenericKey Key() { return OpenGenericKeyOf<G>(); }
};

class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;

  // The last registration of `type`, or null when there is none. The pointer points at the
  // `type` subobject of the service, so it is cast back with a static cast to that type.
  virtual std::shared_ptr<void> GetService(ServiceKey type) = 0;
  // One object per registration of `type`, in registration order.
  virtual std::vector<std::shared_ptr<void>> GetServices(ServiceKey type) = 0;
  // Whether the open generic service `key` is registered.
  virtual bool HasOpenGeneric(OpenGenericKey key) = 0;

  // Optional resolution. An instance of a registered open generic is made on each request
  // (transient) from this provider.
  template <class T>
  std::shared_ptr<T> GetService() {
    if constexpr (OpenGenericOf<T>::IsInstance && std::is_constructible_v<T, IServiceProvider&>) {
      if (!HasOpenGeneric(OpenGenericOf<T>::Key())) return nullptr;
      return std::make_shared<T>(*this);
    } else {
      return std::static_pointer_cast<T>(GetService(ServiceKey(typeid(T))));
    }
  }

  // Required resolution: throws ServiceNotRegisteredError when T has no registration.
  template <class T>
  std::shared_ptr<T> GetRequiredService() {
    auto service = GetService<T>();
    if (!service) throw ServiceNotRegisteredError(TypeDisplayName(typeid(T)));
    return service;
  }

  template <class T>
  std::vector<std::shared_ptr<T>> GetServices() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& s : GetServices(ServiceKey(typeid(T)))) out.push_back(std::static_pointer_cast<T>(std::move(s)));
    return out;
  }
};

}  // namespace cairn::di
