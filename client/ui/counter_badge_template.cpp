/*
 * Builds the badge as a coloured square that carries a CounterUnit, with a rich-text child which
 * that unit holds as its text.
 */
#include "client/ui/counter_badge_template.h"

#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"  // ui_widgets.h reads its buttons inline
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

CounterUnit& CounterBadge(engine::RectTransform& parent, engine::Vector2 anchor, engine::Vector2 at, float side, int fontSize) {
  engine::RectTransform& rect = Anchored(parent, "Badge", anchor, at, {side, side});
  FlatImage(rect, panel_colors::kBadgeRed);
  auto& badge = rect.GetGameObject().AddComponent<CounterUnit>();
  // Set after the component is attached, so the unit has no text yet while it is being added.
  badge._text = &RichLabel(rect, "Text", fontSize, engine::TextAnchor::MiddleCenter);
  return badge;
}

}  // namespace cairn::ui
