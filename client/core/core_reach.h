#pragma once
// How client code reaches the game: the command facade, the client event bridge and the
// definitions of the world's game core. One rule for every caller: the facade and the
// definitions are there once the core is initialised, the bridge as soon as the core is made;
// before that (and in a world without a core) each is none, so a component shown early draws
// nothing, subscribes to nothing and waits.
//
//   if (Commands* commands = reach::Facade(GetWorld())) Show(MemberOf<EnergyModuleCmd>(*commands)->GetCurrentEnergy());

namespace cairn {
class Commands;
class IDefinitions;
class InGameEventManager;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::reach {

Commands* Facade(engine::World& world);
InGameEventManager* Events(engine::World& world);
const IDefinitions* Definitions(engine::World& world);

}  // namespace cairn::reach
