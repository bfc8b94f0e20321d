/*
 * Looks up the world's GameCore at each call and hands out a bare pointer to one of its parts, or
 * null; the checks come first because the core's own getters throw when asked too early.
 */
#include "client/core/core_reach.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"

namespace cairn::reach {

Commands* Facade(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->IsInitialized() ? &core->SharedLogicCommands() : nullptr;
}

InGameEventManager* Events(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->HasGameEvents() ? &core->GameEvents() : nullptr;
}

const IDefinitions* Definitions(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->IsInitialized() ? core->GetDefinitions().get() : nullptr;
}

}  // namespace cairn::reach
