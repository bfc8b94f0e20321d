#pragma once
// What the start-up built, as one record: the start-up chain's result (initialize_game_task.h),
// made from its container by constructor injection. The bootstrap object copies it and turns it
// into the running game's container with GetAllInCollection, to which the client's services
// are then added.
//
// The classes of the logic side come from the chain's Types (the chain's own header lists
// them), so that this header pulls in neither the command facade nor the logic core:
//   Types::Definitions, Types::LogicCore, Types::Commands (a CommandFacadeBase),
//   Types::NetworkManager, Types::ResourceManager.

#include <memory>
#include <utility>

#include "client/boot/config.h"
#include "client/boot/facade_service.h"
#include "client/events/in_game_event_manager.h"
#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"

namespace cairn {

class CommandFacadeBase;

namespace game_data_detail {
// Registers every member wrapper of facade under the wrapper's own class, each sharing the
// facade's ownership.
void AddCommandWrappers(di::ServiceCollection& services, const std::shared_ptr<CommandFacadeBase>& facade);
}  // namespace game_data_detail

template <class Types>
class GameData final {
 public:
  using Definitions = typename Types::Definitions;
  using LogicCore = typename Types::LogicCore;
  using Commands = typename Types::Commands;
  using NetworkManager = typename Types::NetworkManager;

  using CairnInject = di::Inject<std::shared_ptr<auth::ISocialManager>, std::shared_ptr<cairn::Config>,
                                 std::shared_ptr<InGameEventManager>, std::shared_ptr<Definitions>,
                                 std::shared_ptr<LogicCore>, std::shared_ptr<Commands>,
                                 std::shared_ptr<typename Types::ResourceManager>, std::shared_ptr<NetworkManager>>;

  GameData(std::shared_ptr<auth::ISocialManager> socialManager, std::shared_ptr<cairn::Config> config,
           std::shared_ptr<InGameEventManager> eventManager, std::shared_ptr<Definitions> defs,
           std::shared_ptr<LogicCore> sharedLogic, std::shared_ptr<Commands> logicCommands,
           std::shared_ptr<typename Types::ResourceManager> resourceManager, std::shared_ptr<NetworkManager> networkClient)
      : SocialManager(std::move(socialManager)),
        Config(std::move(config)),
        EventManager(std::move(eventManager)),
        Defs(std::move(defs)),
        SharedLogic(std::move(sharedLogic)),
        LogicCommands(std::move(logicCommands)),
        NetworkClient(std::move(networkClient)),
        ResourceManager(std::move(resourceManager)),
        IdentityManager(SocialManager->Identity()) {}

  // A new collection of the game's shared objects, as singletons, in this order: the social
  // manager, the configuration, the event bridge, the definitions, the logic core, the command
  // facade and then each of its member wrappers under its own class (<Module>Cmd), the network
  // manager, the resource manager and the identity. A missing object is refused
  // (std::invalid_argument naming its type).
  di::ServiceCollection GetAllInCollection() const {
    di::ServiceCollection services;
    services.AddSingletonInstance<auth::ISocialManager>(SocialManager);
    services.AddSingletonInstance<cairn::Config>(Config);
    services.AddSingletonInstance<InGameEventManager>(EventManager);
    services.AddSingletonInstance<Definitions>(Defs);
    services.AddSingletonInstance<LogicCore>(SharedLogic);
    AddFacadeInstance(services, LogicCommands);
    game_data_detail::AddCommandWrappers(services, FacadeBasePtr(LogicCommands));
    services.AddSingletonInstance<NetworkManager>(NetworkClient);
    services.AddSingletonInstance<typename Types::ResourceManager>(ResourceManager);
    services.AddSingletonInstance<auth::IdentityProviderBase>(IdentityManager);
    return services;
  }

  std::shared_ptr<auth::ISocialManager> SocialManager;
  std::shared_ptr<cairn::Config> Config;
  std::shared_ptr<InGameEventManager> EventManager;
  std::shared_ptr<Definitions> Defs;
  std::shared_ptr<LogicCore> SharedLogic;
  std::shared_ptr<Commands> LogicCommands;
  std::shared_ptr<NetworkManager> NetworkClient;
  std::shared_ptr<typename Types::ResourceManager> ResourceManager;
  std::shared_ptr<auth::IdentityProviderBase> IdentityManager;
};

}  // namespace cairn
