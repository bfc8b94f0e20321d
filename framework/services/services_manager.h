#pragma once
// The services manager: turns the services settings asset into live services, hands itself to
// each, initialises them one after another while reporting progress, and finds a service by
// class or interface.
//
//   ServicesManager manager(world, loop, settings);   // becomes the world's Instance
//   manager.LoadServices();                           // create, count, inject
//   co_await manager.InitializeServices();            // in asset order, on the main thread
//   auto time = manager.GetService<ITimeService>();
//
// Initialising: each service in turn gets a message before (Initialization) and after (its
// state) its Initialize(); one already Initialization or Success is passed over. After each
// step the services before the current one are scanned: the Success ones are counted into the
// progress record, and the first failed necessary one is gone back to, so a necessary service
// is retried until it succeeds (unless it is the last). Going back waits first, on the main
// loop: one frame before the first retry of a service, then half a second, doubling up to 30
// seconds, so a service that fails at once never holds the main thread. In the engine's editor
// each initialisation also waits for the development delay (DummyDelays).
//
// The world keeps the manager made last (Instance) and the static events, so every world, and
// every reload, starts without them; a manager goes before its world. The manager is used on the
// main thread; its events may be subscribed to from any thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "framework/services/service_attributes.h"
#include "framework/services/service_settings.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

struct ServicesInitializationData {
  CAIRN_STRUCT(ServicesInitializationData, "Services.Core.ServicesInitializationData");
  std::int32_t TotalCount = 0;          // the loaded services
  std::int32_t InitializedCount = 0;    // Success ones before the current one
  std::int32_t InitializationStep = 0;  // the position, from 1, of the service being handled
  bool operator==(const ServicesInitializationData&) const = default;
};

// One progress message.
class InitializationCheckService {
 public:
  CAIRN_TYPE(InitializationCheckService, "Services.Core.InitializationCheckService");
  CAIRN_DESCRIBE(type) { type.Attribute(OutsideTypeNameAttribute("Initialization Check Service")); }

  InitializationCheckService() = default;
  InitializationCheckService(std::string serviceName, ServiceState status, bool isNecessary)
      : ServiceName(std::move(serviceName)), Status(status), IsNecessary(isNecessary) {}
  bool operator==(const InitializationCheckService&) const = default;

  std::string ServiceName;
  ServiceState Status = ServiceState::Null;
  bool IsNecessary = false;
};

// A service controller of one service class (the controller layer's side).
template <class T = void>
class IServiceController;
template <>
class IServiceController<void> {
 public:
  CAIRN_INTERFACE(IServiceController, "Services.Core.IServiceController");
  virtual ~IServiceController() = default;
};
template <class T>
class IServiceController : public IServiceController<> {
 public:
  CAIRN_GENERIC_INTERFACE(IServiceController, "Services.Core.IServiceController", types::Arguments<T>,
                          types::Interfaces<IServiceController<>>);
  CAIRN_DESCRIBE(type) { type.Method("Inject", &IServiceController::Inject); }
  virtual void Inject(std::shared_ptr<T> service) = 0;
};

// Asks the manager for one further service of class T (InjectServices).
template <class T>
class IInjectHandler {
 public:
  CAIRN_GENERIC_INTERFACE(IInjectHandler, "Services.Core.IInjectHandler", types::Arguments<T>);
  CAIRN_DESCRIBE(type) { type.Method("Inject", &IInjectHandler::Inject); }
  virtual ~IInjectHandler() = default;
  virtual void Inject(std::shared_ptr<T> t) = 0;
};

class ServicesManager {
 public:
  static constexpr std::string_view log = "[ServicesManager]";
  // Going back to a failed necessary service waits one frame the first time, then these,
  // doubling up to the cap.
  static constexpr std::chrono::milliseconds kFirstRetryDelay{500};
  static constexpr std::chrono::milliseconds kRetryDelayCap{30000};

  // settings may be missing. The manager becomes the world's Instance.
  ServicesManager(engine::World& world, async::MainLoop& loop, std::shared_ptr<ServiceSettingsCollection> settings);
  // Leaves the world's Instance empty when it is this one; a procedure under way ends canceled.
  ~ServicesManager();
  ServicesManager(const ServicesManager&) = delete;
  ServicesManager& operator=(const ServicesManager&) = delete;

  // The manager made last in the world, or null.
  static ServicesManager* Instance(engine::World& world);
  // One message before and one after each service's initialisation.
  static HandlerList<InitializationCheckService>& OnInitializationMessage(engine::World& world);
  // Declared for listeners; nothing here raises them.
  static HandlerList<std::string>& OnInitializationComplete(engine::World& world);
  static HandlerList<std::string>& OnErrorReceived(engine::World& world);

  // Creates the services (again when called again), records their number and injects the
  // manager into each. Empty, logging "No Service Settings setup", without a settings asset.
  std::vector<std::shared_ptr<IService<>>> LoadServices();
  // Initialises the services in order (see above); completes at once when they were, and fails
  // when a service's initialisation fails or none were loaded.
  async::Task<void> InitializeServices();

  // The first loaded service that is a T (a class, a base class or an interface); null before
  // loading.
  template <class T>
  std::shared_ptr<T> GetService() const {
    if (!services_) return nullptr;
    for (const auto& service : *services_) {
      if (auto found = std::dynamic_pointer_cast<T>(service)) return found;
    }
    return nullptr;
  }
  // The same by class; none for no class.
  types::Object GetService(types::Type type) const;

  // Hands a new controller its service, when there is one.
  template <class TService>
  void ServiceControllerCreated(IServiceController<TService>& serviceController) {
    if (auto service = GetService<TService>()) serviceController.Inject(std::move(service));
  }
  // For the object's class and each base class, most derived first, and each interface it has
  // that is an instance of genericType: calls the interface's method of that name with the
  // service of the interface's first type argument (none when there is none).
  void InjectServices(const types::Object& object, types::Type genericType, std::string_view injectMethodName);

  // The loaded services in creation order; null before loading.
  const std::vector<std::shared_ptr<IService<>>>* Services() const { return services_ ? &*services_ : nullptr; }
  bool IsInitialzied() const noexcept { return isInitialized_; }
  const ServicesInitializationData& ServiceInitializationData() const noexcept { return data_; }
  HandlerList<ServicesInitializationData>& OnUpdateServiceInitializationData() { return onUpdateData_; }
  const std::shared_ptr<ServiceSettingsCollection>& SettingsCollection() const noexcept { return serviceSettings_; }
  // The world and main loop the services live in, for their requests, waits and frame signal.
  engine::World& World() const noexcept { return world_; }
  async::MainLoop& Loop() const noexcept { return loop_; }

 private:
  struct Statics;

  std::vector<std::shared_ptr<IService<>>> CreateServices();
  void SetServiceInitializationData(const ServicesInitializationData& data);
  void SendMessage(const IService<>& service, ServiceState status);
  // The wait before going back to the service at index for the attempt-th time.
  async::Task<void> RetryWait(int attempt);

  engine::World& world_;
  async::MainLoop& loop_;
  std::shared_ptr<ServiceSettingsCollection> serviceSettings_;
  std::optional<std::vector<std::shared_ptr<IService<>>>> services_;
  bool isInitialized_ = false;
  ServicesInitializationData data_;
  HandlerList<ServicesInitializationData> onUpdateData_;
  std::map<std::size_t, int> retries_;  // by service index
  async::CancellationTokenSource destroyed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cairn
