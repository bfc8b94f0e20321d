#pragma once
// Delayed work of the NPC data processors, which are no scene components: it runs on one
// routine host of the world, so that neither the state being left nor the NPC's components
// being switched off cancels it. Only the end of the host's scene drops what is pending.

#include <functional>

namespace cairn {
namespace engine {
class World;
}

// Runs action after seconds of the world's game time (scaled), in its frame loop.
void RunAfterGameTime(engine::World& world, float seconds, std::function<void()> action);

}  // namespace cairn
