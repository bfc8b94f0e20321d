/*
 * Turns the world's game core into pointers that may be null: commands need an initialised core,
 * events only HasGameEvents, so one can be null while the other is not.
 */
#include "client/ui/hud/hud_facade.h"

#include "client/core/game_core.h"
#include "engine/scene/world.h"

namespace cairn::ui::hud {

Commands* HudFacade(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return nullptr;
  return &core->SharedLogicCommands();
}

InGameEventManager* HudEvents(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->HasGameEvents()) return nullptr;
  return &core->GameEvents();
}

}  // namespace cairn::ui::hud
