#pragma once
// The services settings asset: one entry per platform service, in the order the services manager
// creates and initialises them. An entry names its service class by assembly-qualified name (or
// holds a ready-made reference service) and carries the service's settings objects.
//
// Services read their own settings from their injection step:
//
//   const ServiceSettings* entry = manager.SettingsCollection()->GetServiceSettings<AnalyticsService>();
//   std::shared_ptr<AnalyticsSettings> settings = entry ? entry->GetSetting<AnalyticsSettings>() : nullptr;
//   // or both at once, the settings class naming its service through IServiceSettings<T>:
//   settings = manager.SettingsCollection()->GetServiceSettingsBaseOnType<AnalyticsSettings>();
//
// Every lookup scans in asset order and returns the first match; disabled entries take part like
// enabled ones. The asset is engine data: here a record built in code and registered among the
// resources. Lines go to the log given to the collection (stderr until one is given).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_log.h"
#include "engine/resources/asset.h"
#include "framework/services/service.h"
#include "framework/types/type_registry.h"

namespace cairn {

// The marker of settings objects (IServiceSettings<>), and the settings made for one service
// class T (IServiceSettings<T>).
template <class T = void>
class IServiceSettings;

template <>
class IServiceSettings<void> {
 public:
  CAIRN_INTERFACE(IServiceSettings, "Services.Core.IServiceSettings");
  virtual ~IServiceSettings() = default;
};

template <class T>
class IServiceSettings : public IServiceSettings<> {
 public:
  CAIRN_GENERIC_INTERFACE(IServiceSettings, "Services.Core.IServiceSettings", types::Arguments<T>,
                          types::Interfaces<IServiceSettings<>>);
};

// A serialisable holder of one value.
template <class T>
struct Primitive {
  CAIRN_GENERIC_TYPE(Primitive, "Services.Core.Primitive", types::Arguments<T>);
  T value{};
};
struct BoolPrimitive : Primitive<bool> {
  CAIRN_TYPE(BoolPrimitive, "Services.Core.BoolPrimitive", types::Base<Primitive<bool>>);
};

class ServiceSettings {
 public:
  CAIRN_TYPE(ServiceSettings, "Services.Core.ServiceSettings");

  ServiceSettings() = default;
  ServiceSettings(bool isEnabled, std::string serviceTypeName,
                  std::vector<std::shared_ptr<IServiceSettings<>>> concreteSettings = {},
                  std::shared_ptr<IService<>> referenceService = nullptr)
      : isEnabled_(isEnabled),
        serviceTypeName_(std::move(serviceTypeName)),
        concreteSettings_(std::move(concreteSettings)),
        referenceService_(std::move(referenceService)) {}

  bool IsEnabled() const noexcept { return isEnabled_; }
  void SetIsEnabled(bool enabled) { isEnabled_ = enabled; }
  const std::string& ServiceTypeName() const noexcept { return serviceTypeName_; }
  void SetServiceTypeName(std::string name) { serviceTypeName_ = std::move(name); }
  const std::vector<std::shared_ptr<IServiceSettings<>>>& ConcreteSettings() const noexcept { return concreteSettings_; }
  void SetConcreteSettings(std::vector<std::shared_ptr<IServiceSettings<>>> settings) {
    concreteSettings_ = std::move(settings);
  }
  const std::shared_ptr<IService<>>& ReferenceService() const noexcept { return referenceService_; }
  void SetReferenceService(std::shared_ptr<IService<>> service) { referenceService_ = std::move(service); }

  // The service class: the one cached, while the stored name is empty or names it; else resolved
  // again (logged "[AnalyticsService] typeName " and the stored name), from the reference
  // service's run-time class when there is one, else from the registry, and cached, none included.
  types::Type ServiceType() const;
  // ServiceType() resolves to a class.
  bool HasInAssemblies() const { return ServiceType() != nullptr; }

  // The first settings object, in list order, that is a T; null when none is.
  template <class T>
  std::shared_ptr<T> GetSetting() const {
    for (const auto& settings : concreteSettings_) {
      if (auto found = std::dynamic_pointer_cast<T>(settings)) return found;
    }
    return nullptr;
  }

  // A new object of the class as a service (not kept in the entry). Throws
  // std::invalid_argument for no class or one whose objects are no services, and
  // types::MissingConstructorError for a class that cannot be made.
  std::shared_ptr<IService<>> CreateReferenceService(types::Type type) const;

  // The name of the reference-service field.
  static std::string_view referenceServiceName() { return "_referenceService"; }

  // Where the entry writes its lines (the collection hands it its own log).
  void SetLog(std::shared_ptr<EngineLog> log) { log_ = log ? std::move(log) : StderrEngineLog::Shared(); }

  CAIRN_DESCRIBE(type) {
    type.Field("_isEnabled", &ServiceSettings::isEnabled_)
        .Field("_serviceTypeName", &ServiceSettings::serviceTypeName_)
        .Field("_concreteSettings", &ServiceSettings::concreteSettings_)
        .Field("_referenceService", &ServiceSettings::referenceService_);
  }

 private:
  // The assembly-qualified name of the cached class; none when nothing is cached.
  std::optional<std::string> CachedServiceTypeName() const;
  types::Type GetServiceType() const;

  bool isEnabled_ = false;
  std::string serviceTypeName_;
  std::vector<std::shared_ptr<IServiceSettings<>>> concreteSettings_;
  std::shared_ptr<IService<>> referenceService_;
  mutable types::Type cachedType_ = nullptr;
  std::shared_ptr<EngineLog> log_ = StderrEngineLog::Shared();
};

class ServiceSettingsCollection : public engine::Asset {
 public:
  CAIRN_TYPE(ServiceSettingsCollection, "Services.Core.ServiceSettingsCollection");
  static constexpr std::string_view log = "[ServiceSettingsCollection]";

  explicit ServiceSettingsCollection(std::vector<ServiceSettings> serviceSettings = {},
                                     std::shared_ptr<EngineLog> engineLog = nullptr, std::string guid = {});

  // The entries in asset order.
  const std::vector<ServiceSettings>& ServiceSettingsList() const noexcept { return serviceSettings_; }
  // Identifier given by editor tooling; unread at run time.
  const std::string& Guid() const noexcept { return guid_; }
  const std::shared_ptr<EngineLog>& Log() const noexcept { return log_; }

  // The first entry whose stored type name is exactly the text (ordinal); null when none.
  const ServiceSettings* GetServiceSettings(std::string_view typeName) const;
  // The first entry whose ServiceType is exactly the class (no base class or interface
  // matches); every entry passed over is resolved on the way. Null when none.
  const ServiceSettings* GetServiceSettings(types::Type type) const;
  template <class T>
  const ServiceSettings* GetServiceSettings() const {
    return GetServiceSettings(types::TypeOf<T>());
  }
  // The settings object T of the entry of the service T names through IServiceSettings<S>. A
  // class T without such an interface logs an error and gives null; an unlisted service gives
  // null silently.
  template <class T>
  std::shared_ptr<T> GetServiceSettingsBaseOnType() const {
    const ServiceSettings* entry = EntryOfSettingsClass(types::TypeOf<T>(), typeid(T));
    return entry != nullptr ? entry->GetSetting<T>() : nullptr;
  }

 private:
  const ServiceSettings* EntryOfSettingsClass(types::Type settingsType, const std::type_info& cppType) const;

  std::string guid_;
  std::vector<ServiceSettings> serviceSettings_;
  std::shared_ptr<EngineLog> log_;
};

}  // namespace cairn
