#include "framework/services/service_settings.h"

#include <stdexcept>

#include "core/hashing/comparer_not_found_error.h"

namespace cairn {

std::optional<std::string> ServiceSettings::CachedServiceTypeName() const {
  if (cachedType_ == nullptr) return std::nullopt;
  return cachedType_->AssemblyQualifiedName();
}

types::Type ServiceSettings::ServiceType() const {
  if (cachedType_ != nullptr && (serviceTypeName_.empty() || CachedServiceTypeName() == serviceTypeName_)) {
    return cachedType_;
  }
  cachedType_ = GetServiceType();
  return cachedType_;
}

types::Type ServiceSettings::GetServiceType() const {
  log_->Log("[AnalyticsService] typeName " + serviceTypeName_);
  if (referenceService_) return types::ApplicationTypes().RuntimeTypeOf(*referenceService_);
  try {
    return types::ApplicationTypes().Resolve(serviceTypeName_);
  } catch (const std::invalid_argument&) {
    return nullptr;  // a malformed name names no class
  }
}

std::shared_ptr<IService<>> ServiceSettings::CreateReferenceService(types::Type type) const {
  if (type == nullptr) throw std::invalid_argument("No class is given to create a reference service of.");
  std::shared_ptr<IService<>> service = type->CreateInstance().As<IService<>>();
  if (service == nullptr) throw std::invalid_argument("Objects of " + type->FullName() + " are no services.");
  return service;
}

ServiceSettingsCollection::ServiceSettingsCollection(std::vector<ServiceSettings> serviceSettings,
                                                     std::shared_ptr<EngineLog> engineLog, std::string guid)
    : guid_(std::move(guid)),
      serviceSettings_(std::move(serviceSettings)),
      log_(engineLog ? std::move(engineLog) : StderrEngineLog::Shared()) {
  for (ServiceSettings& entry : serviceSettings_) entry.SetLog(log_);
}

const ServiceSettings* ServiceSettingsCollection::GetServiceSettings(std::string_view typeName) const {
  for (const ServiceSettings& entry : serviceSettings_) {
    if (entry.ServiceTypeName() == typeName) return &entry;
  }
  return nullptr;
}

const ServiceSettings* ServiceSettingsCollection::GetServiceSettings(types::Type type) const {
  for (const ServiceSettings& entry : serviceSettings_) {
    if (entry.ServiceType() == type && type != nullptr) return &entry;
  }
  return nullptr;
}

const ServiceSettings* ServiceSettingsCollection::EntryOfSettingsClass(types::Type settingsType,
                                                                      const std::type_info& cppType) const {
  const types::Type settingsOf = types::ApplicationTypes().GenericDefinition<IServiceSettings>();
  types::Type service = nullptr;
  if (settingsType != nullptr) {
    for (types::Type each : settingsType->Interfaces()) {
      if (each->GenericTypeDefinition() == settingsOf && !each->IsGenericTypeDefinition()) {
        service = each->GenericTypeArguments().front();
        break;
      }
    }
  }
  if (service == nullptr) {
    const std::string name = settingsType != nullptr ? settingsType->FullName() : TypeDisplayName(cppType);
    log_->LogError(std::string(log) + " " + name + " does not implement IServiceSettings<T> — cannot resolve settings.");
    return nullptr;
  }
  return GetServiceSettings(service);
}

}  // namespace cairn
