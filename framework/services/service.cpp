/*
 * Gives services their shared defaults: a text form, a start that completes at once, a settings
 * check and the state change that subscribers hear about. FinallyInitializedService builds on
 * SetState, which it reaches only after its own handlers have run without throwing.
 */
#include "framework/services/service.h"

#include <typeinfo>

#include "core/hashing/comparer_not_found_error.h"
#include "framework/types/type_registry.h"

namespace cairn {

std::string ServiceStateName(ServiceState state) {
  switch (state) {
    case ServiceState::Null: return "Null";
    case ServiceState::Initialization: return "Initialization";
    case ServiceState::Success: return "Success";
    case ServiceState::Failed: return "Failed";
  }
  return "Unknown";
}

std::string IService<>::ToString() const {
  if (const types::Type type = types::ApplicationTypes().RuntimeTypeOf(*this)) return type->FullName();
  // Reached when the registry yields no type for the object; typeid on *this still names the
  // dynamic class, because IService is polymorphic.
  return TypeDisplayName(typeid(*this));
}

void AbstractService::Inject(ServicesManager&) {}

async::Task<bool> AbstractService::Initialize() {
  static const async::Task<bool> cachedInitializeResult = async::FromResult(true);
  return cachedInitializeResult;
}

bool AbstractService::IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) {
  std::vector<std::exception_ptr> own;
  std::vector<std::exception_ptr>& list = exceptions != nullptr ? *exceptions : own;
  list.clear();
  return IsEnoughSettingsHandler(serviceSettings, list);
}

bool AbstractService::IsEnoughSettingsHandler(const ServiceSettings*, std::vector<std::exception_ptr>&) { return true; }

void AbstractService::SetState(ServiceState state) {
  // Stored before raising, so a handler that calls State() already reads the new value.
  state_ = state;
  onChangeState_.Raise(state);
}

async::Task<bool> FinallyInitializedService::Initialize() {
  try {
    onInitialize_.Raise();
  } catch (...) {
    return async::FromException<bool>(std::current_exception());
  }
  SetState(ServiceState::Success);
  return async::FromResult(true);
}

}  // namespace cairn
