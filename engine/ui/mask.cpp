/*
 * Walks up an object's parents to work out the screen area left to it, and tests points against
 * that area. The walk starts at the parent and each clipping ancestor can only narrow the result.
 * PassesMasks builds on ClipRect, so each point test repeats the walk.
 */
#include "engine/ui/mask.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine::ui {

namespace {
bool Clips(const GameObject& object) {
  const auto enabled = [](const Behaviour* b) { return b && b->Enabled(); };
  return enabled(object.GetComponent<Mask>()) || enabled(object.GetComponent<RectMask2D>());
}
}  // namespace

std::optional<Rect> ClipRect(const GameObject& object) {
  std::optional<Rect> clip;
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    const GameObject& above = t->GetGameObject();
    if (!Clips(above)) continue;
    const RectTransform* rect = above.GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect r = rect->WorldRect();
    if (!clip) {
      clip = r;
      continue;
    }
    const float xMin = std::max(clip->x, r.x);
    const float yMin = std::max(clip->y, r.y);
    // The far edges are held at or above the near ones, so masks that miss each other leave no
    // size: 0 to 10 against 20 to 30 gives 20 to 20, which PassesMasks refuses.
    const float xMax = std::max(xMin, std::min(clip->x + clip->width, r.x + r.width));
    const float yMax = std::max(yMin, std::min(clip->y + clip->height, r.y + r.height));
    clip = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  }
  return clip;
}

bool PassesMasks(const GameObject& object, Vector2 screenPoint) {
  const std::optional<Rect> clip = ClipRect(object);
  if (!clip) return true;
  return clip->width > 0.0f && clip->height > 0.0f && screenPoint.x >= clip->x &&
         screenPoint.x <= clip->x + clip->width && screenPoint.y >= clip->y && screenPoint.y <= clip->y + clip->height;
}

}  // namespace cairn::engine::ui
