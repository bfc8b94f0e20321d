#pragma once
// The craft's progress bar, one look for the in-hand craft and the building's craft panel: a dark
// track across the bottom, its green fill, and a white slider riding the fill's end.

#include "engine/math/vector.h"

namespace cairn::engine {
class RectTransform;
}  // namespace cairn::engine

namespace cairn::ui {

class InHandProgressBar;

// The bar anchored at the bottom centre of `parent`, `at` from it; the slider `sliderSize` large.
InHandProgressBar& CraftProgressBar(engine::RectTransform& parent, engine::Vector2 at, engine::Vector2 size,
                                    engine::Vector2 sliderSize);

}  // namespace cairn::ui
