#pragma once
// A game saved on the global map (killed mid-trip, say) starts there, and until the map's
// screens exist nothing on the map plays the trip out. The start-up lands such a player as the
// map would: a trip under way runs on to its end on the logic's clock; a trip whose time ran out
// is ended by command (EndTravel, as the raft does at the end of its route); then the player
// lands where the trip went, through the loading scene, in place of the tap on that island's
// marker. The map's screens take this over when they land.

#include <string>

namespace cairn {

namespace engine {
class World;
}  // namespace engine

class Commands;

// Where the player stands on the global map, for a start-up that tells where it waits:
// "on the way to driftwood_isle, 12 s left", "arrived at driftwood_isle" or "resting at
// driftwood_isle".
std::string DescribeTrip(const Commands& commands);

// One frame of the landing: false while the trip is under way; otherwise ends it by command,
// sends the player to its destination and returns true. A refused end returns true too: the
// game core shows that failure.
bool LandAfterTrip(engine::World& world, Commands& commands);

}  // namespace cairn
