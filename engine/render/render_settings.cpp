/*
 * Finds a world's render settings in its statics, so each world has its own.
 */
#include "engine/render/render_settings.h"

#include "engine/render/material.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::engine {

RenderSettings& RenderSettings::Of(World& world) { return world.Statics().Get<RenderSettings>(); }

}  // namespace cairn::engine
