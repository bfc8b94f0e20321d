#pragma once
// The layers a ray cast meets when its caller names none: every layer but one reserved layer,
// which a scene gives the colliders that rays should pass through.
//
//   physics.Raycast(origin, direction, length, engine::DefaultRaycastLayers());

#include "engine/scene/layers.h"

namespace cairn::engine {

inline constexpr int kIgnoreRaycastLayer = 2;

constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }

}  // namespace cairn::engine
