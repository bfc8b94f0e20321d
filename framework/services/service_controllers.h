#pragma once
// Service controllers: controllers of the client framework that hold a platform service, relay
// its state changes and react once they have it. Plain ones are made at start-up, one per class
// listed in the services-controllers settings, and injected with every loaded service they are
// a controller of (IServiceController<S> for the service's class or any base or interface of
// it), before the services initialise, so they see every state change:
//
//   class AdsStateController final : public ServiceController<IAdsService, EmptyModel> {
//    public:
//     CAIRN_TYPE(AdsStateController, "Client.Ads.AdsStateController",
//                types::Interfaces<IController<>, IServiceController<IAdsService>>);
//    protected:
//     void InjectHandler() override;   // Service() is set and its state is relayed
//   };
//
// A two-service controller (ServiceController<T1, T2, TModel>) runs InjectHandler once it holds
// both. A controller injected twice relays both services. Scene components
// (ServiceControllerComponent<...>) fetch their services from the services manager themselves at
// their Inject step. A controller's relays end when it goes, so a service outliving it never
// calls into freed memory. Main thread only; the state events may be
// subscribed to from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/scene/world.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/framework_log.h"
#include "framework/architecture/views.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "framework/services/services_manager.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class Button;
class Text;
}  // namespace cairn::engine

namespace cairn {

namespace service_detail {
// The service behind a controller's service type (a class or an interface of the service's).
template <class T>
IService<>* AsService(T* service) {
  if constexpr (std::is_base_of_v<IService<>, T>) {
    return service;
  } else {
    return dynamic_cast<IService<>*>(service);
  }
}

// The relays a controller subscribed to its services; they end with it.
class Relays {
 public:
  Relays() = default;
  Relays(const Relays&) {}  // a copy relays nothing yet
  Relays& operator=(const Relays&) = delete;
  ~Relays() {
    for (auto& [service, handler] : relays_) {
      if (const auto live = service.lock()) live->RemoveOnChangeState(handler);
    }
  }
  template <class T>
  void Add(const std::shared_ptr<T>& service, const Handler<ServiceState>& handler) {
    IService<>* target = AsService(service.get());
    if (target == nullptr) return;
    target->AddOnChangeState(handler);
    relays_.emplace_back(std::shared_ptr<IService<>>(service, target), handler);
  }

 private:
  std::vector<std::pair<std::weak_ptr<IService<>>, Handler<ServiceState>>> relays_;
};

template <class T>
ServiceState StateOf(const std::shared_ptr<T>& service) {
  IService<>* target = service ? AsService(service.get()) : nullptr;
  return target != nullptr ? target->State() : ServiceState::Null;
}

template <class T>
std::string FullNameOf() {
  const types::Type type = types::TypeOf<T>();
  return type != nullptr ? type->FullName() : std::string(typeid(T).name());
}

// One injected service of a controller: kept, and its every state change relayed. A copy (of a
// component) holds nothing yet.
template <class T>
class HeldService {
 public:
  // With an empty first handler the relay always has a subscriber.
  explicit HeldService(bool withEmptyHandler) : withEmptyHandler_(withEmptyHandler) {
    if (withEmptyHandler_) onChangeState_.Add(Handler<ServiceState>::Of([](ServiceState) {}));
  }
  HeldService(const HeldService& original) : HeldService(original.withEmptyHandler_) {}
  HeldService& operator=(const HeldService&) = delete;

  const std::shared_ptr<T>& Get() const noexcept { return service_; }
  ServiceState State() const { return StateOf(service_); }
  HandlerList<ServiceState>& OnChangeState() { return onChangeState_; }
  // False for none, which changes nothing.
  bool Take(std::shared_ptr<T> service) {
    if (!service) return false;
    service_ = std::move(service);
    relays_.Add(service_, Handler<ServiceState>::template Bind<&HeldService::Relay>(this));
    return true;
  }

 private:
  void Relay(ServiceState state) {
    if (!onChangeState_.IsEmpty()) onChangeState_.Raise(state);
  }

  bool withEmptyHandler_;
  std::shared_ptr<T> service_;
  HandlerList<ServiceState> onChangeState_;
  Relays relays_;
};

}  // namespace service_detail

template <class... Args>
class ServiceController;

template <class T, class TModel>
class ServiceController<T, TModel> : public architecture::Controller<TModel>, public IServiceController<T> {
 public:
  using architecture::Controller<TModel>::Inject;

  const std::shared_ptr<T>& Service() const noexcept { return service_.Get(); }
  ServiceState State() const { return service_.State(); }
  // Each state change of the service; it always has one (empty) handler.
  HandlerList<ServiceState>& OnChangeState() { return service_.OnChangeState(); }

  // None is logged ("Service Not Found: ") and keeps nothing.
  void Inject(std::shared_ptr<T> service) final {
    if (!service_.Take(std::move(service))) return NotFound<T>(true);
    AfterInject();
  }

 protected:
  ServiceController() = default;

  virtual void AfterInject() {
    if (Service()) InjectHandler();
  }
  // Runs once the service is held and relayed.
  virtual void InjectHandler() {}

  template <class S>
  void NotFound(bool /*asError*/) {
    architecture::LogError(this->GetControllersManager()->World(), "Service Not Found: " + service_detail::FullNameOf<S>());
  }

 private:
  service_detail::HeldService<T> service_{true};
};

template <class T1, class T2, class TModel>
class ServiceController<T1, T2, TModel> : public ServiceController<T1, TModel>, public IServiceController<T2> {
 public:
  using ServiceController<T1, TModel>::Inject;

  const std::shared_ptr<T2>& Service2() const noexcept { return service2_.Get(); }
  ServiceState State2() const { return service2_.State(); }
  HandlerList<ServiceState>& OnChangeState2() { return service2_.OnChangeState(); }

  void Inject(std::shared_ptr<T2> service) final {
    if (!service2_.Take(std::move(service))) return this->template NotFound<T2>(true);
    AfterInject();
  }

 protected:
  ServiceController() = default;

  // Only once both services are held.
  void AfterInject() override {
    if (this->Service() && Service2()) this->InjectHandler();
  }

 private:
  service_detail::HeldService<T2> service2_{false};
};

// Reacts to each state change of its service.
template <class T>
class StateHandlerServiceController : public ServiceController<T, architecture::EmptyModel> {
 protected:
  void InjectHandler() override {
    ServiceController<T, architecture::EmptyModel>::InjectHandler();
    relays_.Add(this->Service(), Handler<ServiceState>::template Bind<&StateHandlerServiceController::OnState>(this));
  }
  virtual void ChangeStateHandler(ServiceState state) = 0;

 private:
  void OnState(ServiceState state) { ChangeStateHandler(state); }
  service_detail::Relays relays_;
};

// ---- scene components ----

template <class... Args>
class ServiceControllerComponent;

template <class TModel>
class ServiceControllerComponent<TModel> : public architecture::ControllerComponent<TModel> {
 protected:
  ServiceControllerComponent() = default;
  ServiceControllerComponent(const ServiceControllerComponent&) = default;

  // Fills every IInjectHandler<X> of the component with the manager's X.
  void Inject() override {
    architecture::ControllerComponent<TModel>::Inject();
    if (ServicesManager* manager = ServicesManager::Instance(this->GetWorld())) {
      manager->InjectServices(types::ObjectRef(*this), types::ApplicationTypes().GenericDefinition<IInjectHandler>(),
                              "Inject");
    } else {
      architecture::LogWarning(this->GetWorld(), "Services Manager is null");
    }
  }
  template <class S>
  void NotFound(bool asError) {
    const std::string line = "Service Not Found: " + service_detail::FullNameOf<S>();
    asError ? architecture::LogError(this->GetWorld(), line) : architecture::LogWarning(this->GetWorld(), line);
  }
};

template <class T, class TModel>
class ServiceControllerComponent<T, TModel> : public ServiceControllerComponent<TModel>, public IServiceController<T> {
 public:
  ServiceState State() const { return service_.State(); }
  HandlerList<ServiceState>& OnChangeState() { return service_.OnChangeState(); }

  // None is a warning.
  void Inject(std::shared_ptr<T> service) final {
    if (!service_.Take(std::move(service))) return this->template NotFound<T>(false);
    InjectHandler();
  }

 protected:
  ServiceControllerComponent() = default;
  ServiceControllerComponent(const ServiceControllerComponent&) = default;

  void Inject() override {
    ServiceControllerComponent<TModel>::Inject();
    if (ServicesManager* manager = ServicesManager::Instance(this->GetWorld())) {
      manager->ServiceControllerCreated<T>(*this);
    } else {
      architecture::LogWarning(this->GetWorld(), "Services Manager is null");
    }
  }
  virtual void InjectHandler() {}
  virtual void DisposeServiceControllerHandler() {}
  void OnDestroy() override {
    if (service_.Get()) DisposeServiceControllerHandler();
  }

  const std::shared_ptr<T>& GetService() const noexcept { return service_.Get(); }

 private:
  service_detail::HeldService<T> service_{true};
};

template <class T1, class T2, class TModel>
class ServiceControllerComponent<T1, T2, TModel> : public ServiceControllerComponent<T1, TModel>,
                                                   public IServiceController<T2> {
 public:
  using ServiceControllerComponent<T1, TModel>::Inject;
  ServiceState State2() const { return service2_.State(); }
  HandlerList<ServiceState>& OnChangeState2() { return service2_.OnChangeState(); }

  // None is an error.
  void Inject(std::shared_ptr<T2> service) final {
    if (!service2_.Take(std::move(service))) return this->template NotFound<T2>(true);
    InjectHandler2();
  }

 protected:
  ServiceControllerComponent() = default;
  ServiceControllerComponent(const ServiceControllerComponent&) = default;

  void Inject() override {
    ServiceControllerComponent<T1, TModel>::Inject();
    if (ServicesManager* manager = ServicesManager::Instance(this->GetWorld())) {
      manager->ServiceControllerCreated<T2>(*this);
    }
  }
  virtual void InjectHandler2() {}
  const std::shared_ptr<T2>& GetService2() const noexcept { return service2_.Get(); }

 private:
  service_detail::HeldService<T2> service2_{false};
};

// ---- the settings of controller classes ----

class IServiceControllersSettings {
 public:
  CAIRN_INTERFACE(IServiceControllersSettings, "Services.Core.IServiceControllersSettings");
  virtual ~IServiceControllersSettings() = default;
  virtual std::vector<types::Type> ServiceControllerTypes() const = 0;
};

// Controller classes by assembly-qualified name, in code here as the editor's list was.
class ServicesControllersSettings final : public engine::Asset, public IServiceControllersSettings {
 public:
  CAIRN_TYPE(ServicesControllersSettings, "Services.Core.ServicesControllersSettings",
             types::Interfaces<IServiceControllersSettings>);
  explicit ServicesControllersSettings(std::vector<std::string> controllers = {}, std::string name = "ServicesControllersSettings");

  // The listed classes that resolve, ordered by full name (ordinal), each once.
  std::vector<types::Type> ServiceControllerTypes() const override;
  // Each entry's simple name, empty where it resolves to nothing.
  void UpdateNames();
  void CollectAll() {}

  const std::vector<std::string>& PresetedServiceControllers() const noexcept { return presetedServiceControllers_; }
  const std::vector<std::string>& Names() const noexcept { return names_; }

 private:
  std::vector<std::string> presetedServiceControllers_;
  std::vector<std::string> names_;
};

// Every concrete class of the registry, assemblies in order.
class FromAssemlbiesServiceControllerSettings final : public engine::Asset, public IServiceControllersSettings {
 public:
  CAIRN_TYPE(FromAssemlbiesServiceControllerSettings, "Services.Core.FromAssemlbiesServiceControllerSettings",
             types::Interfaces<IServiceControllersSettings>);
  FromAssemlbiesServiceControllerSettings() : engine::Asset("FromAssemlbiesServiceControllerSettings") {}
  std::vector<types::Type> ServiceControllerTypes() const override;
};

// The build's settings assets: which services exist with their settings, and which controllers
// serve them.
class ServiceBuildSettings final : public engine::Asset {
 public:
  CAIRN_TYPE(ServiceBuildSettings, "Services.Core.ServiceBuildSettings");
  explicit ServiceBuildSettings(std::shared_ptr<ServiceSettingsCollection> settings = nullptr,
                                std::string name = "ServiceBuildSettings")
      : engine::Asset(std::move(name)), settings_(std::move(settings)) {}
  const std::shared_ptr<ServiceSettingsCollection>& Settings() const noexcept { return settings_; }

 private:
  std::shared_ptr<ServiceSettingsCollection> settings_;
};
class ServicesSettingsControllers final : public engine::Asset {
 public:
  CAIRN_TYPE(ServicesSettingsControllers, "Services.Core.ServicesSettingsControllers");
  explicit ServicesSettingsControllers(std::shared_ptr<ServicesControllersSettings> settings = nullptr,
                                       std::string name = "ServicesSettingsControllers")
      : engine::Asset(std::move(name)), settings_(std::move(settings)) {}
  const std::shared_ptr<ServicesControllersSettings>& Settings() const noexcept { return settings_; }

 private:
  std::shared_ptr<ServicesControllersSettings> settings_;
};

class ServiceControllersManager {
 public:
  ServiceControllersManager(std::shared_ptr<IServiceControllersSettings> serviceControllersSettings,
                            std::shared_ptr<architecture::ControllersManager> controllersManager)
      : serviceControllersSettings_(std::move(serviceControllersSettings)), controllersManager_(std::move(controllersManager)) {}

  // One controller per listed class that is a controller of a service, made with the first
  // service it matches (scene components left out), injected with every service it matches in
  // service order, then all initialised together. A class that cannot be made fails the call.
  void LoadControllers(const std::vector<std::shared_ptr<IService<>>>& services);
  // Injects the service into the controller as a controller of the service's class.
  void InjectService(types::Type type, architecture::IController<>& controller, const std::shared_ptr<IService<>>& service);

 private:
  using Controllers = std::vector<std::pair<types::Type, std::shared_ptr<architecture::IController<>>>>;
  void CreateControllers(const std::vector<types::Type>& types, const std::shared_ptr<IService<>>& service,
                         Controllers& controllers);

  std::shared_ptr<IServiceControllersSettings> serviceControllersSettings_;
  std::shared_ptr<architecture::ControllersManager> controllersManager_;
};

// The services error view: the error text and a retry button that does nothing.
class ServicesUIController final : public architecture::UIController {
 public:
  CAIRN_TYPE(ServicesUIController, "Services.Core.ServicesUIController", types::Base<architecture::UIController>);
  ServicesUIController() = default;
  ServicesUIController(const ServicesUIController&) = default;

  engine::Ref<engine::Text> message;
  engine::Ref<engine::Button> retryButton;

  // The text, and the retry button shown with a text and hidden without one.
  void DisplayError(const std::string* messageText);
  void Retry() {}

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnError(std::string text) { DisplayError(&text); }
  std::uint64_t click_ = 0;
};

class LoadingView final : public architecture::UIController {
 public:
  CAIRN_TYPE(LoadingView, "Services.Core.LoadingView", types::Base<architecture::UIController>);
  LoadingView() = default;
  LoadingView(const LoadingView&) = default;
};

// The services layer's way to the architecture manager.
struct ArchitectureHelper {
  static architecture::AbstractArchitectureManager* architecture(engine::World& world) {
    return architecture::AbstractArchitectureManager::Instance(world);
  }
  static std::shared_ptr<architecture::EventManager> EventManager(engine::World& world) {
    auto* manager = architecture(world);
    return manager != nullptr ? manager->GetEventManager() : nullptr;
  }
};

}  // namespace cairn
