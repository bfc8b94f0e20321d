#include "framework/services/services_manager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "core/hashing/comparer_not_found_error.h"
#include "engine/scene/world.h"
#include "framework/services/dummy_delays.h"
#include "framework/services/error_names.h"

namespace cairn {

struct ServicesManager::Statics {
  ServicesManager* Instance = nullptr;
  HandlerList<InitializationCheckService> OnInitializationMessage;
  HandlerList<std::string> OnInitializationComplete;
  HandlerList<std::string> OnErrorReceived;
};

namespace {

// The class name without namespace.
std::string ClassName(const IService<>& service) {
  if (const types::Type type = types::ApplicationTypes().RuntimeTypeOf(service)) return type->Name();
  const std::string full = TypeDisplayName(typeid(service));
  const std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Ends the procedure when its manager went while it waited.
void ThrowIfGone(const std::shared_ptr<bool>& alive) {
  if (!*alive) throw async::OperationCanceledError();
}

}  // namespace

ServicesManager::ServicesManager(engine::World& world, async::MainLoop& loop,
                                 std::shared_ptr<ServiceSettingsCollection> settings)
    : world_(world), loop_(loop), serviceSettings_(std::move(settings)) {
  world_.Statics().Get<Statics>().Instance = this;
}

ServicesManager::~ServicesManager() {
  *alive_ = false;
  destroyed_.Cancel();
  if (Statics* statics = world_.Statics().Find<Statics>(); statics != nullptr && statics->Instance == this) {
    statics->Instance = nullptr;
  }
}

ServicesManager* ServicesManager::Instance(engine::World& world) { return world.Statics().Get<Statics>().Instance; }

HandlerList<InitializationCheckService>& ServicesManager::OnInitializationMessage(engine::World& world) {
  return world.Statics().Get<Statics>().OnInitializationMessage;
}

HandlerList<std::string>& ServicesManager::OnInitializationComplete(engine::World& world) {
  return world.Statics().Get<Statics>().OnInitializationComplete;
}

HandlerList<std::string>& ServicesManager::OnErrorReceived(engine::World& world) {
  return world.Statics().Get<Statics>().OnErrorReceived;
}

std::vector<std::shared_ptr<IService<>>> ServicesManager::CreateServices() {
  std::vector<std::shared_ptr<IService<>>> created;
  for (const ServiceSettings& entry : serviceSettings_->ServiceSettingsList()) {
    if (!entry.IsEnabled()) continue;
    if (auto reference = std::dynamic_pointer_cast<AbstractService>(entry.ReferenceService())) {
      reference->SetState(ServiceState::Null);
      created.push_back(std::move(reference));
      continue;
    }
    const types::Type type = entry.ServiceType();
    if (type == nullptr) {
      world_.Log().LogError(std::string(log) + " Could not resolve service type '" + entry.ServiceTypeName() +
                            "'. The stored name no longer matches a class of the build (it was renamed, moved or "
                            "removed); the service is skipped.");
      continue;
    }
    types::Object made;
    try {
      made = type->CreateInstance();
    } catch (...) {
      world_.Log().LogError(std::string(log) + " Failed to instantiate service '" + type->FullName() +
                            "': " + ErrorClassAndText(std::current_exception()) + ". Skipping.");
      continue;
    }
    if (auto service = made.As<IService<>>()) created.push_back(std::move(service));
  }
  return created;
}

std::vector<std::shared_ptr<IService<>>> ServicesManager::LoadServices() {
  if (!serviceSettings_) {
    world_.Log().LogError("No Service Settings setup");
    return {};
  }
  services_ = CreateServices();
  retries_.clear();
  ServicesInitializationData data = data_;
  data.TotalCount = static_cast<std::int32_t>(services_->size());
  SetServiceInitializationData(data);
  // A copy: a service's injection may not change the list it is walked from.
  const std::vector<std::shared_ptr<IService<>>> services = *services_;
  for (const auto& service : services) service->Inject(*this);
  return services;
}

void ServicesManager::SetServiceInitializationData(const ServicesInitializationData& data) {
  data_ = data;
  onUpdateData_.Raise(data_);
}

void ServicesManager::SendMessage(const IService<>& service, ServiceState status) {
  OnInitializationMessage(world_).Raise(InitializationCheckService(ClassName(service), status, service.IsNecessary()));
}

async::Task<void> ServicesManager::RetryWait(int attempt) {
  if (attempt <= 1) return loop_.NextFrame(destroyed_.Token());
  auto delay = kFirstRetryDelay;
  for (int i = 2; i < attempt && delay < kRetryDelayCap; ++i) delay *= 2;
  return loop_.Delay(std::min(delay, kRetryDelayCap), destroyed_.Token());
}

async::Task<void> ServicesManager::InitializeServices() {
  if (isInitialized_) co_return;
  if (!services_) throw std::logic_error(std::string(log) + " No services are loaded to initialise.");
  const std::shared_ptr<bool> alive = alive_;
  // The list as loaded: a later LoadServices does not change what this procedure walks.
  const std::vector<std::shared_ptr<IService<>>> services = *services_;
  const int count = static_cast<int>(services.size());
  const bool inEditor = world_.App().IsEditor();
  for (int i = 0;; ++i) {
    if (i >= count) {
      world_.Log().Log(std::string(log) + " Services Initialization End");
      isInitialized_ = true;
      co_return;
    }
    ServicesInitializationData step = data_;
    step.InitializationStep = i + 1;
    SetServiceInitializationData(step);
    const std::shared_ptr<IService<>>& service = services[static_cast<std::size_t>(i)];
    world_.Log().Log(std::string(log) + " Initialize (" + std::to_string(i + 1) + "/" + std::to_string(count) +
                     "): " + service->ToString());
    const ServiceState state = service->State();
    if (state != ServiceState::Initialization && state != ServiceState::Success) {
      SendMessage(*service, ServiceState::Initialization);
      static_cast<void>(co_await service->Initialize());
      ThrowIfGone(alive);
      if (inEditor) {
        co_await DummyDelays::Of(world_).ServiceInitialize(loop_.Timers());
        ThrowIfGone(alive);
      }
      SendMessage(*service, service->State());
    }
    // Count the successes before the current one, and go back to the first failed necessary
    // service among them.
    int succeeded = 0;
    int chosen = -1;
    for (int j = 0; j < i; ++j) {
      const IService<>& before = *services[static_cast<std::size_t>(j)];
      if (before.State() == ServiceState::Success) ++succeeded;
      if (before.State() == ServiceState::Failed && before.IsNecessary() && chosen < 0) {
        chosen = j;
        i = j - 1;
      }
    }
    ServicesInitializationData counted = data_;
    counted.InitializedCount = succeeded;
    SetServiceInitializationData(counted);
    if (chosen >= 0) {
      co_await RetryWait(++retries_[static_cast<std::size_t>(chosen)]);
      ThrowIfGone(alive);
    }
  }
}

types::Object ServicesManager::GetService(types::Type type) const {
  if (type == nullptr || !services_) return {};
  for (const auto& service : *services_) {
    types::Object object = types::ApplicationTypes().ObjectOf(service);
    if (object.Is(type)) return object;
  }
  return {};
}

void ServicesManager::InjectServices(const types::Object& object, types::Type genericType,
                                     std::string_view injectMethodName) {
  if (!object || genericType == nullptr) return;
  for (types::Type level = object.GetType(); level != nullptr; level = level->BaseType()) {
    for (types::Type face : level->Interfaces()) {
      if (!face->IsGenericType() || face->IsGenericTypeDefinition() || face->GenericTypeDefinition() != genericType) {
        continue;
      }
      const types::MethodInfo* method = face->FindDeclaredMethod(injectMethodName);
      const types::Object service = GetService(face->GenericTypeArguments().front());
      if (method != nullptr) {
        const types::Object arguments[] = {service};
        method->Invoke(object, arguments);
      }
    }
  }
}

}  // namespace cairn
