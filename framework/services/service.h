#pragma once
// A platform service (adverts, analytics, cloud saves, remote configuration, time, reviews and
// the like): what the services manager creates from the settings asset, injects and initialises
// in order.

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_declaration.h"

namespace cairn {

class ServicesManager;
class ServiceSettings;

enum class ServiceState : std::int32_t { Null = 0, Initialization = 1, Success = 2, Failed = 3 };

class IService {
 public:
  CAIRN_INTERFACE(IService, "Services.Core.IService");
  virtual ~IService() = default;

  // When a necessary service ends its initialisation Failed, the manager goes back to it.
  virtual bool IsNecessary() const = 0;
  // Raised with the new state on every write of it (any thread may subscribe).
  virtual void AddOnChangeState(const Handler<ServiceState>& handler) = 0;
  virtual void RemoveOnChangeState(const Handler<ServiceState>& handler) = 0;
  virtual ServiceState State() const = 0;
  // Receives the manager once, right after every service was created: the place to look up
  // settings and other services.
  virtual void Inject(ServicesManager& servicesManager) = 0;
  // Starts the service; the result steers nothing.
  virtual async::Task<bool> Initialize() = 0;
  // Whether the entry holds all the service needs; each problem joins the list. The manager
  // never calls it.
  virtual bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) = 0;
};

}  // namespace cairn
