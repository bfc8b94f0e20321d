#pragma once
// What the achievement bridge and the game-stats reporter share: both are singletons of the
// final container made over the world, its event bridge, the definitions and the command facade,
// and both tell in their logs how far the architecture manager has come.
//
// Only the two .cpp files include it.

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "client/boot/architecture_manager.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"
#include "core/di/service_collection.h"
#include "logic/commands/commands_service.h"

namespace cairn::client {

// T(world, events, definitions, facade) as a singleton of services.
template <class T>
void AddOverTheGame(di::ServiceCollection& services, engine::World& world) {
  services.AddSingletonFactory<T>(
      [&world](di::IServiceProvider& sp) {
        return std::make_shared<T>(world, *sp.GetRequiredService<InGameEventManager>(),
                                   *sp.GetRequiredService<Definitions>(), RequiredCommands(sp));
      },
      {{di::ServiceKey(typeid(InGameEventManager)), di::TypeDisplayName(typeid(InGameEventManager))},
       {di::ServiceKey(typeid(Definitions)), di::TypeDisplayName(typeid(Definitions))},
       {CommandsServiceKey(), CommandsServiceName()}});
}

// The world's service of class T, or null.
template <class T>
T* ServiceOf(engine::World& world) {
  ArchitectureManager* core = ArchitectureManager::Instance(world);
  if (core == nullptr || core->Services() == nullptr) return nullptr;
  return core->Services()->GetService<T>().get();
}

// Why there is no service yet; none once the services manager exists.
inline std::optional<std::string> MissingServicesManager(engine::World& world) {
  ArchitectureManager* core = ArchitectureManager::Instance(world);
  if (core == nullptr) return "ArchitectureManager.Instance == null";
  if (core->Services() == nullptr) return "ServicesManager ещё не создан";
  return std::nullopt;
}

}  // namespace cairn::client
