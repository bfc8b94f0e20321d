/*
 * Builds a progress bar's objects under a given parent and returns its InHandProgressBar
 * component, already pointing at the fill, the slider and the bar's own rect.
 */
#include "client/ui/craft/craft_progress_bar_template.h"

#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "engine/math/color.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

InHandProgressBar& CraftProgressBar(engine::RectTransform& parent, engine::Vector2 at, engine::Vector2 size,
                                    engine::Vector2 sliderSize) {
  engine::RectTransform& bar = Anchored(parent, "ProgressBar", {0.5f, 0}, at, size);
  FlatImage(bar, panel_colors::kDark);
  engine::Image& fill = FlatImage(Stretched(bar, "Fill"), panel_colors::kGreen);
  // The fill amount cuts the image only when its type is Filled, so the two calls belong together;
  // at 0 no green shows until progress is set.
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillAmount(0.0f);
  engine::RectTransform& slider = Anchored(bar, "Slider", {0, 0.5f}, {0, 0}, sliderSize);
  FlatImage(slider, engine::Color::White());
  auto& progress = bar.GetGameObject().AddComponent<InHandProgressBar>();
  progress._progressBar = &fill;
  progress._slider = &slider;
  progress._rectTransform = &bar;
  return progress;
}

}  // namespace cairn::ui
