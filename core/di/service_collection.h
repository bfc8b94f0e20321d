#pragma once
// Registrations of a logic core's container, and the container built from them
// (semantics: core/di/service_provider.h).
//
// Scopes: a scoped service is made once per scope (IServiceScopeFactory::CreateScope) and
// released with it; singletons stay the root's, and transients asked of a scope are made from
// the scope, so their scoped dependencies are the scope's. Asked of the root, a scoped service
// is the root scope's: one instance for the container's life.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/disposable.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"

namespace cairn::di {

enum class ServiceLifetime { Singleton, Scoped, Transient };

using ServiceFactory = std::function<std::shared_ptr<void>(IServiceProvider&)>;
// The objects of a type that nothing registers, in order (none: empty). Asked on each request
// of such a type, so a large set of ready-made objects (a store's records) costs nothing until
// one is asked for.
using ServiceFallback = std::function<std::vector<std::shared_ptr<void>>(ServiceKey)>;

template <class F>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

struct ServiceDescriptor {
  ServiceKey ServiceType;
  std::string ServiceName;  // for error messages
  ServiceLifetime Lifetime;
  std::shared_ptr<void> Instance;  // a singleton given as an instance
  ServiceFactory Factory;          // otherwise: by implementation type or by factory
  // What the factory cannot do without; a registration by implementation type knows it, a
  // factory may name it.
  std::vector<ServiceDependency> Dependencies;
};

// A registration needs a service that nothing registers: found by validation at build time.
class ServiceValidationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ServiceCollection {
 public:
  // A singleton given as an instance. An absent instance is refused.
  template <class TService, class TImpl>
  ServiceCollection& AddSingletonInstance(std::shared_ptr<TImpl> instance) {
    static_assert(std::is_base_of_v<TService, TImpl> || std::is_same_v<TService, TImpl>);
    if (!instance) throw std::invalid_argument("absent singleton instance for " + TypeDisplayName(typeid(TService)));
    std::shared_ptr<TService> asService = instance;
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Singleton,
         std::shared_ptr<void>(asService), nullptr, {}});
    return *this;
  }

  // A singleton given as an implementation type, created on first request by constructor
  // injection.
  template <class TService, class TImpl = TService>
  ServiceCollection& AddSingleton() {
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Singleton, nullptr,
         &CreateAs<TService, TImpl>, RequiredDependenciesOf<TImpl>()});
    return *this;
  }

  // A singleton made by a factory that receives the container. An absent factory is refused.
  // needs lists what the factory resolves as required, for validation at build time.
  template <class TService, class F>
  ServiceCollection& AddSingletonFactory(F factory, std::vector<ServiceDependency> needs = {}) {
    if constexpr (std::is_pointer_v<F> || IsStdFunction<F>::value) {
      if (!factory) throw std::invalid_argument("absent singleton factory for " + TypeDisplayName(typeid(TService)));
    }
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Singleton, nullptr,
         [factory = std::move(factory)](IServiceProvider& sp) -> std::shared_ptr<void> {
           std::shared_ptr<TService> made = factory(sp);
           return made;
         },
         std::move(needs)});
    return *this;
  }

  // A transient made by a factory on every request; needs as for AddSingletonFactory.
  template <class TService, class F>
  ServiceCollection& AddTransientFactory(F factory, std::vector<ServiceDependency> needs = {}) {
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Transient, nullptr,
         [factory = std::move(factory)](IServiceProvider& sp) -> std::shared_ptr<void> {
           std::shared_ptr<TService> made = factory(sp);
           return made;
         },
         std::move(needs)});
    return *this;
  }

  // A transient: a new object on every request.
  template <class TService, class TImpl = TService>
  ServiceCollection& AddTransient() {
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Transient, nullptr,
         &CreateAs<TService, TImpl>, RequiredDependenciesOf<TImpl>()});
    return *this;
  }

  // A scoped service: one object per scope, by constructor injection from that scope.
  template <class TService, class TImpl = TService>
  ServiceCollection& AddScoped() {
    Add({ServiceKey(typeid(TService)), TypeDisplayName(typeid(TService)), ServiceLifetime::Scoped, nullptr,
         &CreateAs<TService, TImpl>, RequiredDependenciesOf<TImpl>()});
    return *this;
  }

  // An open-generic transient: G<T> for any requested T, made from the container.
  template <template <class> class G>
  ServiceCollection& AddOpenGenericTransient() {
    openGenerics_.insert(OpenGenericKeyOf<G>());
    return *this;
  }

  void Add(ServiceDescriptor descriptor) { descriptors_.push_back(std::move(descriptor)); }
  // Answers the types that have no registration; a registration of a type always wins over it.
  void SetFallback(ServiceFallback fallback) { fallback_ = std::move(fallback); }

  const std::vector<ServiceDescriptor>& Descriptors() const { return descriptors_; }
  const std::unordered_set<OpenGenericKey>& OpenGenerics() const { return openGenerics_; }

 private:
  friend class ServiceContainer;

  template <class TService, class TImpl>
  static std::shared_ptr<void> CreateAs(IServiceProvider& sp) {
    static_assert(std::is_base_of_v<TService, TImpl> || std::is_same_v<TService, TImpl>);
    std::shared_ptr<TService> made = CreateInstance<TImpl>(sp);
    return made;
  }

  std::vector<ServiceDescriptor> descriptors_;
  std::unordered_set<OpenGenericKey> openGenerics_;
  ServiceFallback fallback_;
};

// A scope's own provider; disposing the scope releases its scoped objects, the later made first.
// Resolving from a disposed scope fails with std::logic_error.
class IServiceScope : public IDisposable {
 public:
  virtual IServiceProvider& ServiceProvider() = 0;
};

// Makes scopes. The container resolves it to itself.
class IServiceScopeFactory {
 public:
  virtual ~IServiceScopeFactory() = default;
  // The scope may be used from any thread; the container must outlive it.
  virtual std::unique_ptr<IServiceScope> CreateScope() = 0;
};

// The container built from a collection. Nothing is created at build time; every singleton
// is created on its first request and kept until the container is destroyed, when singletons
// are released in the reverse order of their creation.
// With validation at build time, every registration's required services must be registered
// (the container's own, an open generic's instances and the fallback's types count): otherwise
// ServiceValidationError names the registration and what it lacks, before anything is made.
enum class BuildValidation { None, ValidateOnBuild };

class ServiceContainer final : public IServiceProvider, public IServiceScopeFactory {
 public:
  explicit ServiceContainer(ServiceCollection services, BuildValidation validation = BuildValidation::None);
  ~ServiceContainer() override;
  ServiceContainer(const ServiceContainer&) = delete;
  ServiceContainer& operator=(const ServiceContainer&) = delete;

  using IServiceProvider::GetService;
  using IServiceProvider::GetServices;
  std::shared_ptr<void> GetService(ServiceKey type) override;
  std::vector<std::shared_ptr<void>> GetServices(ServiceKey type) override;
  bool HasOpenGeneric(OpenGenericKey key) override;
  std::unique_ptr<IServiceScope> CreateScope() override;

 private:
  class Scope;

  struct Slot {
    ServiceDescriptor Descriptor;
    std::shared_ptr<void> Singleton;
    bool Created = false;
    bool Creating = false;
  };

  std::shared_ptr<void> Resolve(size_t slotIndex);
  // The slots registered for type, in registration order; null when there are none.
  const std::vector<size_t>* SlotsOf(ServiceKey type) const;
  std::vector<std::shared_ptr<void>> FromFallback(ServiceKey type) const;
  void Validate() const;

  std::vector<Slot> slots_;
  std::unordered_map<ServiceKey, std::vector<size_t>> byType_;
  std::unordered_set<OpenGenericKey> openGenerics_;
  ServiceFallback fallback_;
  std::vector<std::shared_ptr<void>> creationOrder_;
  std::recursive_mutex mutex_;  // singleton creation happens once even under concurrent first use
};

}  // namespace cairn::di
