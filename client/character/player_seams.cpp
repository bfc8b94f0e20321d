/*
 * Looks up a world's PlayerSeams among its statics, so callers with the same world share one set
 * of screens.
 */
#include "client/character/player_seams.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

PlayerSeams& PlayerSeams::Of(engine::World& world) { return world.Statics().Get<PlayerSeams>(); }

}  // namespace cairn
