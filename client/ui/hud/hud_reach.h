#pragma once
// How the HUD's components reach the game: the client event bridge and the command facade of
// the world's game core, or none while the core is missing or not yet initialised (a HUD shown
// before the game is ready draws nothing and subscribes to nothing).

namespace cairn {
class Commands;
class IDefinitions;
class InGameEventManager;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::ui::hud {

InGameEventManager* Events(engine::World& world);
Commands* Facade(engine::World& world);
const IDefinitions* Definitions(engine::World& world);

}  // namespace cairn::ui::hud
