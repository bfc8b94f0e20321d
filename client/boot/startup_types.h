#pragma once
// The classes the game's start-up chain and its result are made of (the chain's Types,
// initialize_game_task.h). Declared only: the facade's registration and its view as its base
// come from commands_service.h, so that every unit over these types takes the same ones.

#include "client/boot/game_data.h"
#include "client/boot/tasks/logic_core_task.h"
#include "logic/commands/commands_service.h"

namespace cairn {

class CommandExecutorBase;
class Commands;
class Definitions;
class ResourceManager;
class SharedLogicCore;
namespace contract {
class NetworkManager;
}  // namespace contract

struct StartupTypes {
  using NetworkManager = contract::NetworkManager;
  using ResourceManager = cairn::ResourceManager;
  using CoreResult = CommandAndLogicTaskResult;
  using Definitions = cairn::Definitions;
  using CommandExecutor = CommandExecutorBase;
  using LogicCore = SharedLogicCore;
  using Commands = cairn::Commands;
  using GameData = cairn::GameData<StartupTypes>;
};

}  // namespace cairn
