#pragma once
// What the game core does with the start-up chain and the command facade, built in its own unit
// (game_core_logic.cpp): the chain over the game's own types is the costliest code the core
// needs, and game_core.cpp sees only the chain's task and the facade's declaration. Neither
// parses the whole facade: the chain registers it through commands_service.h, and the session's
// start is one member's call.

#include <memory>

#include "client/boot/initialize_game_task.h"
#include "client/boot/startup_types.h"
#include "core/di/service_collection.h"

namespace cairn {

class CommandFacadeBase;
class Commands;
namespace engine {
class Behaviour;
class World;
}  // namespace engine

using GameCoreStartupTask = GameTask<std::shared_ptr<StartupTypes::GameData>>;

// The start-up chain over the given sub-tasks; host gives it its waits.
std::shared_ptr<GameCoreStartupTask> MakeGameCoreStartupChain(engine::World& world, engine::Behaviour& host,
                                                               InitializeGameParts<StartupTypes> parts);

// The game data's shared objects as one collection (GameData::GetAllInCollection).
di::ServiceCollection GameCoreDataCollection(const StartupTypes::GameData& data);

// The facade seen as its base class (the hooks live there).
CommandFacadeBase* GameCoreFacadeBase(Commands* commands);

// The session's start, the first command of a started game.
void GameCoreRegisterSessionStart(Commands& commands);

}  // namespace cairn
