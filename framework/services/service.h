#pragma once
// A platform service (adverts, analytics, cloud saves, remote configuration, time, reviews and
// the like): what the services manager creates from the settings asset, injects and initialises
// in order. Services derive from AbstractService as a rule:
//
//   class TimeService final : public AbstractService {
//    public:
//     CAIRN_TYPE(TimeService, "Services.Time.TimeService", types::Base<AbstractService>);
//     bool IsNecessary() const override { return true; }
//     void Inject(ServicesManager& manager) override { settings_ = manager.SettingsCollection()->...; }
//     async::Task<bool> Initialize() override;   // sets State: Initialization, then Success or Failed
//   };
//
// IService<> is the interface of every service; IService<TBehaviour> marks one that works
// through interchangeable behaviours of that kind (IServiceBehaviour).

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_declaration.h"

namespace cairn {

class ServicesManager;
class ServiceSettings;

enum class ServiceState : std::int32_t { Null = 0, Initialization = 1, Success = 2, Failed = 3 };
// "Null", "Initialization", "Success", "Failed".
std::string ServiceStateName(ServiceState state);

template <class TBehaviour = void>
class IService;

template <>
class IService<void> {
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
  // The service's text form in log lines: its class's full name unless it gives another.
  virtual std::string ToString() const;
};

template <class TBehaviour>
class IService : public IService<> {
 public:
  CAIRN_GENERIC_INTERFACE(IService, "Services.Core.IService", types::Arguments<TBehaviour>, types::Interfaces<IService<>>);
};

// An interchangeable back end of a service.
class IServiceBehaviour {
 public:
  CAIRN_INTERFACE(IServiceBehaviour, "Services.Core.IServiceBehaviour");
  virtual ~IServiceBehaviour() = default;
  virtual bool InjectSettings(const ServiceSettings* serviceSettings) = 0;
  virtual bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) = 0;
};

class AbstractService : public IService<> {
 public:
  CAIRN_TYPE(AbstractService, "Services.Core.AbstractService", types::Interfaces<IService<>>);

  void AddOnChangeState(const Handler<ServiceState>& handler) final { onChangeState_.Add(handler); }
  void RemoveOnChangeState(const Handler<ServiceState>& handler) final { onChangeState_.Remove(handler); }
  ServiceState State() const final { return state_; }
  // Does nothing.
  void Inject(ServicesManager& servicesManager) override;
  // The one completed task with true that all services share; the state stays as it is.
  async::Task<bool> Initialize() override;
  // Clears the list (a missing one is replaced by a list of its own, which the caller does not
  // see) and asks IsEnoughSettingsHandler.
  bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) override;

 protected:
  // Adds one error per missing item and returns false; true here.
  virtual bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions);
  // Stores the state and raises OnChangeState with it, also when it does not change.
  void SetState(ServiceState state);

 private:
  friend class ServicesManager;  // resets a reference service to Null

  HandlerList<ServiceState> onChangeState_;
  ServiceState state_ = ServiceState::Null;
};

// A necessary service that is done as soon as the manager reaches it: listed after the
// services it waits for, it raises OnInitialize then, and succeeds.
class FinallyInitializedService : public AbstractService {
 public:
  CAIRN_TYPE(FinallyInitializedService, "Services.Core.FinallyInitializedService", types::Base<AbstractService>);

  bool IsNecessary() const override { return true; }
  // Raises OnInitialize, then sets Success and ends with true; a handler's failure fails the
  // task and leaves the state.
  async::Task<bool> Initialize() override;

  void AddOnInitialize(const Handler<>& handler) { onInitialize_.Add(handler); }
  void RemoveOnInitialize(const Handler<>& handler) { onInitialize_.Remove(handler); }

 private:
  HandlerList<> onInitialize_;
};

}  // namespace cairn
