#pragma once
// Placeholder templates of the bundled passage objects, under the template names the
// definitions give: the reef's door broken down with an axe "reef_door_model" (an intact door,
// its broken remains, the obstacle it puts in the navigation mesh and a lock marker that fades
// once its lever is on), the reef's lever "reef_lever_model" (with its own marker) and the
// driftwood gate "driftwood_gate_model", which swings open on use; and the reef's spikes
// "spike_trap_model", a flame-burst trap with its loop "spikes"; and a pressure plate
// "floor_plate_model" for a lever pressed underfoot.

namespace cairn::engine {
class World;
}

namespace cairn {

void InstallPassageTemplates(engine::World& world);

}  // namespace cairn
