/*
 * Brings a scene's architecture up in stages: Awake publishes the manager for Instance,
 * CreateEnvironment gives it serializers and balances, CreateServices loads the services and their
 * controllers, and InitializeLater starts the services a frame later.
 * RegisterArchitectureResources has to come before AddArchitectureManager, which loads the assets
 * it registers by name. State belonging to the world as a whole, the current manager and the log
 * flag, sits in the world's statics.
 */
#include "client/boot/architecture_manager.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/async/cancellation.h"
#include "engine/app/application.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "framework/architecture/data_serializers.h"
#include "framework/architecture/framework_log.h"
#include "services/services_types.h"

namespace cairn {

namespace {
using InstanceSlot = engine::InstanceSlot<ArchitectureManager>;

// Whether the world's services log their states already.
struct StateLogSlot {
  bool Added = false;
};

// One line per state of each service's initialisation, so a start shows how far it came.
void LogServiceStates(engine::World& world) {
  StateLogSlot& slot = world.Statics().Get<StateLogSlot>();
  // Once per world: a second manager creating its services would otherwise add another handler and
  // double each line.
  if (slot.Added) return;
  slot.Added = true;
  ServicesManager::OnInitializationMessage(world).Add(
      Handler<InitializationCheckService>::Of([&world](InitializationCheckService message) {
        architecture::LogInfo(world, "[Services] " + message.ServiceName + " " + std::string(ServiceStateName(message.Status)));
      }));
}
}  // namespace

// A copy shares the three settings objects; services and controllers are not carried over, so it
// has to create its own.
ArchitectureManager::ArchitectureManager(const ArchitectureManager& original)
    : architecture::AbstractArchitectureManager(original),
      balanceCollection(original.balanceCollection),
      servicesSettings(original.servicesSettings),
      servicesControllersSettings(original.servicesControllersSettings) {}

// The controllers let go of their services before the services go.
ArchitectureManager::~ArchitectureManager() = default;

ArchitectureManager* ArchitectureManager::Instance(engine::World& world) {
  // Null until a manager has woken in this world, so callers must test for it.
  const InstanceSlot* slot = world.Statics().Find<InstanceSlot>();
  return slot != nullptr ? slot->Instance.Get() : nullptr;
}

void ArchitectureManager::Awake() {
  AbstractArchitectureManager::Awake();
  // Set after the base class has woken, and a later manager takes the place of an earlier one.
  GetWorld().Statics().Get<InstanceSlot>().Instance = this;
}

void ArchitectureManager::CreateEnvironment() {
  AbstractArchitectureManager::CreateEnvironment();
  engine::World& world = GetWorld();
  // The serializer and the balance manager both take the model manager by dereference, so it must
  // exist by now.
  SetSerializerManager(std::make_shared<architecture::SerializerManager>(
      *GetModelManager(), std::make_shared<architecture::JsonPrefsDataSerializer>(world)));
  // A collection already assigned wins over the one from the resources.
  if (!balanceCollection) balanceCollection = GetResourcesManager()->GetCollection<architecture::BalanceCollection>();
  SetBalanceManager(std::make_shared<architecture::BalanceManager>(*GetModelManager(), balanceCollection));
}

void ArchitectureManager::CreateServices() {
  engine::World& world = GetWorld();
  architecture::LogInfo(world, "Create Services");
  LogServiceStates(world);
  try {
    services_ = std::make_unique<ServicesManager>(world, world.MainThread().Loop(),
                                                  servicesSettings ? servicesSettings->Settings() : nullptr);
    const std::vector<std::shared_ptr<IService<>>> loaded = services_->LoadServices();
    controllers_ = std::make_unique<ServiceControllersManager>(
        servicesControllersSettings ? servicesControllersSettings->Settings() : nullptr, GetControllersManager());
    controllers_->LoadControllers(loaded);
  } catch (...) {
    // Ends here after logging, so InitializeLater is not started on services that failed to load.
    architecture::LogException(world, std::current_exception());
    return;
  }
  // The coroutine gets a Ref and not `this`, because the manager may be destroyed while it waits.
  StartRoutineWhenLive([self = engine::Ref<ArchitectureManager>(this)] { return InitializeLater(self); });
}

async::Task<void> ArchitectureManager::InitializeLater(engine::Ref<ArchitectureManager> self) {
  try {
    co_await self->WaitNextFrame();
    if (!self) co_return;
    co_await self->services_->InitializeServices();
  } catch (const async::OperationCanceledError&) {
    // The manager went before the services were up: nothing failed.
  } catch (...) {
    // The manager may also have gone while the services were initialising; then there is no world
    // to reach through it for logging.
    if (self) architecture::LogException(self->GetWorld(), std::current_exception());
  }
}

void ArchitectureManager::SerializeAll() {
  if (const auto& serializer = GetSerializerManager()) serializer->SerializeAll();
}

void RegisterArchitectureResources(engine::World& world, const ServiceAddresses& addresses) {
  engine::Resources& resources = world.App().Resources();
  // The settings tell what they resolve on the world's log, as the services do.
  resources.AddAsset("ServiceBuildSettings", [&world, addresses] {
    // The addresses are copied into the factory but the world is only referred to, so the world
    // must outlive these entries.
    return std::make_shared<ServiceBuildSettings>(BundledServiceSettings(world.App().Platform(), addresses, world.LogPtr()));
  });
  resources.AddAsset("ServicesSettingsControllers", [&world] {
    return std::make_shared<ServicesSettingsControllers>(BundledServicesControllersSettings(world.App().Platform()));
  });
  resources.AddAsset("BalanceCollection", [] { return std::make_shared<architecture::BalanceCollection>(); });
  resources.AddTemplate(std::string(kArchitectureTemplate), [&world](engine::GameObject& root) {
    AddArchitectureManager(root, world.App().Resources());
  });
}

ArchitectureManager& AddArchitectureManager(engine::GameObject& object, engine::Resources& resources) {
  auto& manager = object.AddComponent<ArchitectureManager>();
  manager.servicesSettings = resources.Load<ServiceBuildSettings>("ServiceBuildSettings");
  manager.servicesControllersSettings = resources.Load<ServicesSettingsControllers>("ServicesSettingsControllers");
  manager.balanceCollection = resources.Load<architecture::BalanceCollection>("BalanceCollection");
  return manager;
}

}  // namespace cairn
