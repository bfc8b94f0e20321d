#pragma once
// Marks the root nodes under which the island map tool gathers the objects it spawns, one node
// per config id. It holds nothing: the node is found by name, the marker only says what it is.

#include "engine/scene/component.h"

namespace cairn {

class PlayerSpawnPointsContainer final : public engine::Behaviour {};

}  // namespace cairn
