#include "core/di/service_collection.h"

#include <cxxabi.h>

#include <cstdlib>

namespace cairn::di {

std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

ServiceNotRegisteredError::ServiceNotRegisteredError(const std::string& serviceName)
    : std::runtime_error("No service for type '" + serviceName + "' has been registered.") {}

ServiceContainer::ServiceContainer(ServiceCollection services) : openGenerics_(services.OpenGenerics()) {
  auto& descriptors = services.descriptors_;
  slots_.reserve(descriptors.size());
  for (auto& d : descriptors) {
    byType_[d.ServiceType].push_back(slots_.size());
    Slot slot{std::move(d), nullptr};
    if (slot.Descriptor.Instance) {
      slot.Singleton = slot.Descriptor.Instance;
      slot.Created = true;
    }
    slots_.push_back(std::move(slot));
  }
}

ServiceContainer::~ServiceContainer() {
  // Objects made later may hold references to objects made earlier: release the later first.
  for (auto& s : slots_) s.Singleton.reset();
  while (!creationOrder_.empty()) creationOrder_.pop_back();
}

std::shared_ptr<void> ServiceContainer::Resolve(size_t slotIndex) {
  Slot& slot = slots_[slotIndex];
  if (slot.Descriptor.Lifetime == ServiceLifetime::Transient) return slot.Descriptor.Factory(*this);

  std::lock_guard lock(mutex_);
  if (slot.Created) return slot.Singleton;
  if (slot.Creating)
    throw CircularDependencyError("Circular dependency while creating the singleton " + slot.Descriptor.ServiceName);
  slot.Creating = true;
  std::shared_ptr<void> made;
  try {
    made = slot.Descriptor.Factory(*this);
  } catch (...) {
    slot.Creating = false;
    throw;
  }
  slot.Creating = false;
  slot.Created = true;
  slot.Singleton = made;
  if (made) creationOrder_.push_back(made);
  return made;
}

std::shared_ptr<void> ServiceContainer::GetService(ServiceKey type) {
  if (type == ServiceKey(typeid(IServiceProvider))) {
    return std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<IServiceProvider*>(this));
  }
  auto it = byType_.find(type);
  if (it == byType_.end() || it->second.empty()) return nullptr;
  return Resolve(it->second.back());
}

std::vector<std::shared_ptr<void>> ServiceContainer::GetServices(ServiceKey type) {
  std::vector<std::shared_ptr<void>> out;
  if (type == ServiceKey(typeid(IServiceProvider))) {
    out.push_back(GetService(type));
    return out;
  }
  auto it = byType_.find(type);
  if (it == byType_.end()) return out;
  const std::vector<size_t> indexes = it->second;
  out.reserve(indexes.size());
  for (size_t i : indexes) out.push_back(Resolve(i));
  return out;
}

bool ServiceContainer::HasOpenGeneric(OpenGenericKey key) { return openGenerics_.count(key) != 0; }

}  // namespace cairn::di
