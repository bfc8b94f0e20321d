/*
 * Builds the container's slots, one for each registration in registration order, and answers
 * requests by looking a type up in an index of slot numbers. A request is tried against the
 * container's own services first, then the registrations, then the fallback. The slot's lifetime
 * decides whether an object is shared or newly made, and factories call back into the same
 * provider for their dependencies, so resolution is recursive. A scope shares the root's slots and
 * keeps only its scoped objects itself.
 */
#include "core/di/service_collection.h"

#include <cxxabi.h>

#include <cstdlib>

namespace cairn::di {

std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Copies the text before the buffer, which the demangler allocates with malloc, is freed. On
  // failure the mangled name is used, and free accepts the null pointer.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

ServiceNotRegisteredError::ServiceNotRegisteredError(const std::string& serviceName)
    : std::runtime_error("No service for type '" + serviceName + "' has been registered.") {}

ServiceContainer::ServiceContainer(ServiceCollection services, BuildValidation validation)
    : openGenerics_(services.OpenGenerics()), fallback_(std::move(services.fallback_)) {
  auto& descriptors = services.descriptors_;
  slots_.reserve(descriptors.size());
  for (auto& d : descriptors) {
    // Read before d is moved from below. The current size is the number the slot is about to get:
    // with two slots stored, this one is 2.
    byType_[d.ServiceType].push_back(slots_.size());
    Slot slot{std::move(d), nullptr};
    if (slot.Descriptor.Instance) {
      slot.Singleton = slot.Descriptor.Instance;
      // Marks a given instance as already made, so Resolve never calls its empty Factory.
      slot.Created = true;
    }
    slots_.push_back(std::move(slot));
  }
  if (validation == BuildValidation::ValidateOnBuild) Validate();
}

void ServiceContainer::Validate() const {
  for (const Slot& slot : slots_) {
    for (const ServiceDependency& need : slot.Descriptor.Dependencies) {
      // The fallback comes last because it is a call that may build a list, while the other tests
      // are plain lookups.
      const bool known = SlotsOf(need.Type) != nullptr || need.Type == ServiceKey(typeid(IServiceProvider)) ||
                         need.Type == ServiceKey(typeid(IServiceScopeFactory)) ||
                         (need.OpenGeneric != nullptr && openGenerics_.count(need.OpenGeneric) != 0) ||
                         !FromFallback(need.Type).empty();
      if (!known) {
        throw ServiceValidationError("Unable to resolve service for type '" + need.Name + "' while validating '" +
                                     slot.Descriptor.ServiceName + "': it is not registered");
      }
    }
  }
}

ServiceContainer::~ServiceContainer() {
  // Objects made later may hold references to objects made earlier: release the later first.
  for (auto& s : slots_) s.Singleton.reset();
  while (!creationOrder_.empty()) creationOrder_.pop_back();
}

std::shared_ptr<void> ServiceContainer::Resolve(size_t slotIndex) {
  Slot& slot = slots_[slotIndex];
  // Runs outside the lock, as nothing is stored. A scoped slot does not stop here, so the root
  // treats it like a singleton.
  if (slot.Descriptor.Lifetime == ServiceLifetime::Transient) return slot.Descriptor.Factory(*this);

  // Held while the factory runs. The mutex is recursive because that factory resolves its own
  // dependencies through this method on the same thread.
  std::lock_guard lock(mutex_);
  // Tests the flag, not the pointer, so a factory that returned null is not run again.
  if (slot.Created) return slot.Singleton;
  // Other threads wait at the lock, so only a nested call from the running factory can see this
  // flag: A needs B, B needs A, and the second request for A throws.
  if (slot.Creating)
    throw CircularDependencyError("Circular dependency while creating the singleton " + slot.Descriptor.ServiceName);
  slot.Creating = true;
  std::shared_ptr<void> made;
  try {
    made = slot.Descriptor.Factory(*this);
  } catch (...) {
    // Cleared so that a later request tries again and is not reported as a cycle.
    slot.Creating = false;
    throw;
  }
  slot.Creating = false;
  slot.Created = true;
  slot.Singleton = made;
  // Appended after the factory returns, so singletons created during that call stand earlier in
  // the list and are released later.
  if (made) creationOrder_.push_back(made);
  return made;
}

const std::vector<size_t>* ServiceContainer::SlotsOf(ServiceKey type) const {
  auto it = byType_.find(type);
  if (it == byType_.end() || it->second.empty()) return nullptr;
  return &it->second;
}

std::vector<std::shared_ptr<void>> ServiceContainer::FromFallback(ServiceKey type) const {
  return fallback_ ? fallback_(type) : std::vector<std::shared_ptr<void>>{};
}

namespace {

// The container's own services: the provider asked, and the root's scope factory.
std::shared_ptr<void> BuiltIn(ServiceKey type, IServiceProvider& provider, IServiceScopeFactory& scopes) {
  // The pointer shares ownership with an empty one, so it is non-null yet owns nothing, and
  // dropping it destroys nothing.
  if (type == ServiceKey(typeid(IServiceProvider))) return std::shared_ptr<void>(std::shared_ptr<void>(), &provider);
  if (type == ServiceKey(typeid(IServiceScopeFactory))) return std::shared_ptr<void>(std::shared_ptr<void>(), &scopes);
  return nullptr;
}

template <class ResolveSlot>
std::vector<std::shared_ptr<void>> ResolveAll(const std::vector<size_t>* slots, ResolveSlot&& resolve) {
  std::vector<std::shared_ptr<void>> out;
  if (slots == nullptr) return out;
  const std::vector<size_t> indexes = *slots;
  out.reserve(indexes.size());
  for (size_t i : indexes) out.push_back(resolve(i));
  return out;
}

}  // namespace

std::shared_ptr<void> ServiceContainer::GetService(ServiceKey type) {
  if (auto own = BuiltIn(type, *this, *this)) return own;
  // The last registration wins: with slots 2 and 5 for a type, this resolves 5, while GetServices
  // returns 2 and then 5.
  if (const std::vector<size_t>* slots = SlotsOf(type)) return Resolve(slots->back());
  std::vector<std::shared_ptr<void>> found = FromFallback(type);
  return found.empty() ? nullptr : std::move(found.back());
}

std::vector<std::shared_ptr<void>> ServiceContainer::GetServices(ServiceKey type) {
  if (auto own = BuiltIn(type, *this, *this)) return {own};
  if (const std::vector<size_t>* slots = SlotsOf(type)) return ResolveAll(slots, [this](size_t i) { return Resolve(i); });
  return FromFallback(type);
}

bool ServiceContainer::HasOpenGeneric(OpenGenericKey key) { return openGenerics_.count(key) != 0; }

// Scoped slots are made here once and kept until Dispose; singletons come from the root and
// transients are made from the scope.
class ServiceContainer::Scope final : public IServiceScope, public IServiceProvider {
 public:
  explicit Scope(ServiceContainer& root) : root_(root) {}
  ~Scope() override { Dispose(); }

  IServiceProvider& ServiceProvider() override { return *this; }

  void Dispose() override {
    std::vector<std::shared_ptr<void>> released;
    {
      // The lock covers only the emptying of the lists. The objects are destroyed after it is
      // released, so their destructors do not run under this mutex. A second call finds nothing
      // left to release.
      std::lock_guard lock(mutex_);
      disposed_ = true;
      made_.clear();
      released.swap(creationOrder_);
    }
    while (!released.empty()) released.pop_back();
  }

  using IServiceProvider::GetService;
  using IServiceProvider::GetServices;
  std::shared_ptr<void> GetService(ServiceKey type) override {
    // The provider is this scope but the factory is the root, so scopes created from here are
    // siblings and not nested.
    if (auto own = BuiltIn(type, *this, root_)) return own;
    if (const std::vector<size_t>* slots = root_.SlotsOf(type)) return Resolve(slots->back());
    std::vector<std::shared_ptr<void>> found = root_.FromFallback(type);
    return found.empty() ? nullptr : std::move(found.back());
  }
  std::vector<std::shared_ptr<void>> GetServices(ServiceKey type) override {
    if (auto own = BuiltIn(type, *this, root_)) return {own};
    if (const std::vector<size_t>* slots = root_.SlotsOf(type)) {
      return ResolveAll(slots, [this](size_t i) { return Resolve(i); });
    }
    return root_.FromFallback(type);
  }
  bool HasOpenGeneric(OpenGenericKey key) override { return root_.HasOpenGeneric(key); }

 private:
  struct Made {
    std::shared_ptr<void> Object;
    bool Creating = false;
  };

  std::shared_ptr<void> Resolve(size_t slotIndex) {
    const ServiceDescriptor& descriptor = root_.slots_[slotIndex].Descriptor;
    switch (descriptor.Lifetime) {
      // The root runs the factory with itself as provider, so a singleton's dependencies never
      // come from this scope.
      case ServiceLifetime::Singleton: return root_.Resolve(slotIndex);
      case ServiceLifetime::Transient: return descriptor.Factory(*this);
      case ServiceLifetime::Scoped: break;
    }
    std::lock_guard lock(mutex_);
    if (disposed_) throw std::logic_error("Resolving " + descriptor.ServiceName + " from a disposed scope");
    Made& made = made_[slotIndex];
    // Tests the object itself, so unlike in the root, a null result is not remembered and the
    // factory runs again on the next request.
    if (made.Object) return made.Object;
    if (made.Creating) throw CircularDependencyError("Circular dependency while creating the scoped " + descriptor.ServiceName);
    made.Creating = true;
    std::shared_ptr<void> object;
    try {
      object = descriptor.Factory(*this);
    } catch (...) {
      made_[slotIndex].Creating = false;
      throw;
    }
    // Looked up again because the factory may have disposed this scope on the same thread, which
    // clears made_ and invalidates the earlier reference.
    Made& done = made_[slotIndex];
    done.Creating = false;
    done.Object = object;
    if (object) creationOrder_.push_back(object);
    return object;
  }

  ServiceContainer& root_;
  std::recursive_mutex mutex_;  // a scoped object is made once even under concurrent first use
  std::unordered_map<size_t, Made> made_;
  std::vector<std::shared_ptr<void>> creationOrder_;
  bool disposed_ = false;
};

std::unique_ptr<IServiceScope> ServiceContainer::CreateScope() { return std::make_unique<Scope>(*this); }

}  // namespace cairn::di
