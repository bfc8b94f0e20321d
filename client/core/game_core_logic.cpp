/*
 * Stateless forwarders through which the game core builds its start-up chain, collects the chain's
 * data and reaches the facade.
 */
#include "client/core/game_core_logic.h"

#include <utility>

#include "core/logic/shared_logic_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "net/contract/network_manager.h"
#include "client/resources/resource_manager.h"

namespace cairn {

std::shared_ptr<GameCoreStartupTask> MakeGameCoreStartupChain(engine::World& world, engine::Behaviour& host,
                                                               InitializeGameParts<StartupTypes> parts) {
  return std::make_shared<InitializeGameTask<StartupTypes>>(world, host, std::move(parts));
}

di::ServiceCollection GameCoreDataCollection(const StartupTypes::GameData& data) { return data.GetAllInCollection(); }

// Null passes through, because FacadeBase is given a reference and dereferencing a null pointer to
// make one would be undefined. The result owns nothing, so the facade must outlive it.
CommandFacadeBase* GameCoreFacadeBase(Commands* commands) { return commands != nullptr ? &FacadeBase(*commands) : nullptr; }

void GameCoreRegisterSessionStart(Commands& commands) {
  MemberOf<SessionStartSystemModuleCmd>(commands).RegisterSessionStart();
}

}  // namespace cairn
