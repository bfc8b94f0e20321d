#pragma once
// The game's architecture manager: the framework's root with the game's environment (model data
// in the player preferences as JSON, balance tables from its collection) and the platform
// services of the build's settings, which it creates, connects to their controllers and
// initialises in order without holding up the start. Kept across scene loads; client code finds
// the services through Instance and Services:
//
//   if (auto* core = ArchitectureManager::Instance(world); core && core->Services())
//     if (auto reviews = core->Services()->GetService<ReviewService>()) ...
//
// Its object is the template kArchitectureTemplate among the resources, with the build's
// settings records (RegisterArchitectureResources); the services are the bundled ones
// (services/services_types.h) on the addresses the game's settings give (none: offline).

#include <memory>
#include <string_view>

#include "engine/async/task.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/balance.h"
#include "framework/services/service_controllers.h"
#include "framework/services/services_manager.h"
#include "services/service_addresses.h"

namespace cairn::engine {
class GameObject;
class Resources;
class World;
}  // namespace cairn::engine

namespace cairn {

inline constexpr std::string_view kArchitectureTemplate = "ArchitectureManager";

class ArchitectureManager final : public architecture::AbstractArchitectureManager {
 public:
  CAIRN_TYPE(ArchitectureManager, "Core.ArchitectureManager", types::Base<architecture::AbstractArchitectureManager>);

  ArchitectureManager() = default;
  // A copy (from its template) takes the settings; the managers it builds are its own.
  ArchitectureManager(const ArchitectureManager& original);
  ~ArchitectureManager() override;

  // The live manager; null before one is created.
  static ArchitectureManager* Instance(engine::World& world);

  // Set in the template; without a collection the resources manager's is taken.
  std::shared_ptr<architecture::BalanceCollection> balanceCollection;
  std::shared_ptr<ServiceBuildSettings> servicesSettings;
  std::shared_ptr<ServicesSettingsControllers> servicesControllersSettings;

  // Null until the services are created.
  ServicesManager* Services() const { return services_.get(); }
  ServiceControllersManager* Controllers() const { return controllers_.get(); }

  // Writes every model's data to the player preferences.
  void SerializeAll();

 protected:
  void Awake() override;
  void CreateEnvironment() override;
  // Creates and connects the services now, then initialises them from the next frame on; any
  // failure is logged and the game goes on without the services that did not come up.
  void CreateServices() override;
  void CreateManagers() override {}

 private:
  static async::Task<void> InitializeLater(engine::Ref<ArchitectureManager> self);

  std::unique_ptr<ServicesManager> services_;
  std::unique_ptr<ServiceControllersManager> controllers_;
};

// The template and the build's settings records, whose services ask addresses; once per world.
void RegisterArchitectureResources(engine::World& world, const ServiceAddresses& addresses = {});
// The manager on object with the build's settings records from resources, as the template has
// it (the game core's template carries one so).
ArchitectureManager& AddArchitectureManager(engine::GameObject& object, engine::Resources& resources);

}  // namespace cairn
