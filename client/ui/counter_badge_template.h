#pragma once
// The red badge with a count that hangs on a button's, tab's or cell's corner: one look for every
// screen that counts what waits behind it (new quests, recipes, mail, offers).

#include "engine/math/vector.h"

namespace cairn::engine {
class RectTransform;
}  // namespace cairn::engine

namespace cairn::ui {

class CounterUnit;

// A `side` square placed as Anchored places it, its count `fontSize` large, centred.
CounterUnit& CounterBadge(engine::RectTransform& parent, engine::Vector2 anchor, engine::Vector2 at, float side, int fontSize);

}  // namespace cairn::ui
