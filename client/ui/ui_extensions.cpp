/*
 * Helpers for placing, hit testing, labelling, measuring and scrolling interface elements. The
 * scroll helpers build on each other: the target's box is brought into the viewport's space, its
 * offset from the wanted edge or centre is divided by the hidden length of the content, and the
 * result shifts the current normalised position. A layout rebuild runs partly at once and partly
 * in a routine at the end of the frame, on the behaviour passed as runner. The other helpers keep
 * no state and work directly on the objects given.
 */
#include "client/ui/ui_extensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_targets.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

void UIExtensions::ChangeAlpha(engine::ColorTarget& graphic, float alpha) {
  engine::Color color = graphic.GetColor();
  color.a = alpha;
  graphic.SetColor(color);
}

std::string UIExtensions::GetWithSign(int value) { return GetValueSign(value) + std::to_string(value); }
std::string UIExtensions::GetWithSign(float value) { return GetValueSign(value) + FormatArg(value).Format(""); }

std::string UIExtensions::Colorize(const std::string& value, engine::Color color) {
  return Colorize(value, engine::ToHtmlStringRGBA(color));
}
std::string UIExtensions::Colorize(float value, engine::Color color) { return Colorize(FormatArg(value).Format(""), color); }

// Takes the difference between the present and the wanted place in the parent's space and adds it
// to the anchored position, so the anchors need not be known. Under a parent scaled by 2, a point
// 100 world units to the right moves an anchored x of 10 to 60. Without a parent the world
// difference is added as it is.
Vector2 UIExtensions::AnchoredPositionAt(const RectTransform& rectTransform, Vector3 world) {
  const engine::Transform& transform = rectTransform.GetTransform();
  const Vector2 anchored = rectTransform.GetAnchoredPosition();
  const engine::Transform* parent = transform.Parent();
  if (parent == nullptr) return {anchored.x + world.x - transform.Position().x, anchored.y + world.y - transform.Position().y};
  const Vector3 now = parent->InverseTransformPoint(transform.Position());
  const Vector3 wanted = parent->InverseTransformPoint(world);
  return {anchored.x + wanted.x - now.x, anchored.y + wanted.y - now.y};
}

void UIExtensions::SetWorldPosition(engine::Transform& transform, Vector3 world) {
  auto* rect = transform.GetGameObject().GetComponent<RectTransform>();
  // Only a rectangle inside another rectangle is moved through its anchored position, which leaves
  // its depth alone. Anything else takes the world position whole, z included.
  if (rect != nullptr && rect->ParentRect() != nullptr) {
    // A copy placed in world space keeps its pose until its rectangle applies its anchors again.
    rect->Apply();
    rect->SetAnchoredPosition(AnchoredPositionAt(*rect, world));
  } else {
    transform.SetPosition(world);
  }
}

bool UIExtensions::ContainsPoint(const RectTransform& rectTransform, Vector2 point, float scaleFactor) {
  const Vector3 center = rectTransform.GetTransform().Position();
  const Vector2 size = rectTransform.Size();
  const float halfWidth = size.x * scaleFactor * 0.5f;
  const float halfHeight = size.y * scaleFactor * 0.5f;
  return point.x >= center.x - halfWidth && point.x <= center.x + halfWidth && point.y >= center.y - halfHeight &&
         point.y <= center.y + halfHeight;
}

bool UIExtensions::ContainsCenter(const RectTransform& rectTransform, const engine::Transform& other, float scaleFactor) {
  const Vector3 p = other.Position();
  return ContainsPoint(rectTransform, {p.x, p.y}, scaleFactor);
}

void UIExtensions::SetButtonInteractable(engine::Button& btn, bool interactable) {
  btn.SetInteractable(interactable);
  const float alpha = interactable ? 1.0f : 0.6f;
  // At most one plain and one rich label are faded; further labels under the button keep their
  // alpha.
  if (auto* text = btn.GetComponentInChildren<engine::Text>(true)) ChangeAlpha(*text, alpha);
  if (auto* rich = btn.GetComponentInChildren<engine::RichText>(true)) ChangeAlpha(*rich, alpha);
}

// Sums the real heights, so the elements may differ. Three of 100 with spacing 10 and padding 5
// above and below give 300 + 20 + 10 = 330.
float UIExtensions::GetEstimatedHeight(const engine::GridLayoutGroup& grid, const std::vector<RectTransform*>& elements) {
  float height = grid.Padding().Bottom + grid.Padding().Top;
  for (const RectTransform* e : elements) height += e->Size().y;
  return height + grid.Spacing().y * (static_cast<float>(elements.size()) - 1.0f);
}

// The type of the third argument chooses the overload: a float is the height of one element, an
// int the number of cells in a row. For 12 elements, 4.0f means twelve heights of 4, while 4 means
// three rows of the grid's cell height.
float UIExtensions::GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount, float elementYSize) {
  const float n = static_cast<float>(elementsCount);
  return grid.Spacing().y * (n - 1.0f) + n * elementYSize + grid.Padding().Bottom + grid.Padding().Top;
}

float UIExtensions::GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount) {
  return GetEstimatedHeight(grid, elementsCount, grid.ConstraintCount());
}

float UIExtensions::GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount, int constraintCount) {
  // A count of 0 is answered before the division, which would be undefined. Twelve elements at 4
  // to a row make 3 rows, so three cell heights and two gaps.
  const int rows = constraintCount == 0 ? 0 : constraintCount == -1 ? -elementsCount : elementsCount / constraintCount;
  const float r = static_cast<float>(rows);
  return grid.Padding().Top + grid.Padding().Bottom + grid.CellSize().y * r + grid.Spacing().y * (r - 1.0f);
}

// How many empty cells complete the last row. With 5 to a row, 3 elements need 2, 7 need 3 (7 % 5
// = 2), and 10 need none.
int UIExtensions::GetCraftElementsDeltaFill(int constraintCount, int craftElementsCount) {
  if (craftElementsCount <= constraintCount) return constraintCount - craftElementsCount;
  const int r = constraintCount == 0    ? craftElementsCount
                : constraintCount == -1 ? 0
                                        : craftElementsCount % constraintCount;
  return r < 1 ? 0 : constraintCount - r;
}

// For a positive divider this is what must be added to reach the next multiple upwards, even if
// the one below is closer: 11 and 5 give 4. A negative dividend has a remainder of zero or less,
// so -7 and 5 give 2, reaching -5.
int UIExtensions::GetDeltaToNearestMult(int dividend, int divider) {
  if (divider == 0) throw std::invalid_argument("GetDeltaToNearestMult: a divider of 0");
  // A divider of -1 is kept from the operator because the lowest int % -1 overflows.
  const int r = divider == -1 ? 0 : dividend % divider;
  return r < 1 ? -r : divider - r;
}

namespace {

// Switches off and on again every child whose own switch is on, so its layout recomputes.
void ToggleChildren(engine::Transform& parent) {
  // The children are collected first, because switching one can run code that changes the parent's
  // list. The references are tested again in the second loop, as an earlier switch may have
  // destroyed a later child.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (engine::Transform* child : parent.Children()) {
    if (child->GetGameObject().ActiveSelf()) children.emplace_back(&child->GetGameObject());
  }
  for (auto& child : children) {
    if (!child) continue;
    child->SetActive(false);
    child->SetActive(true);
  }
}

// The rectangle is held by a reference and tested after the wait, since it can be destroyed before
// the frame ends. The runner is a plain reference and has to outlive the routine.
async::Task<void> RebuildAtEndOfFrame(engine::Behaviour& runner, engine::Ref<RectTransform> rect) {
  co_await runner.WaitEndOfFrame();
  if (!rect) co_return;
  ToggleChildren(rect->GetTransform());
  engine::Canvas::ForceUpdateCanvases(runner.GetWorld());
  engine::LayoutRebuilder::MarkForRebuild(*rect);
}

async::Task<void> RebuildScrollAtEndOfFrame(engine::Behaviour& runner, engine::Ref<engine::ScrollRect> scroll) {
  co_await runner.WaitEndOfFrame();
  if (!scroll || scroll->Content() == nullptr) co_return;
  ToggleChildren(scroll->Content()->GetTransform());
  engine::Canvas::ForceUpdateCanvases(runner.GetWorld());
  // 1 is the top of the list. It is set after the canvases are updated, so that it applies to the
  // content's new height.
  scroll->SetVerticalNormalizedPosition(1.0f);
  engine::LayoutRebuilder::MarkForRebuild(*scroll->Content());
}

}  // namespace

// The routine at the end of the frame is started in either case; immediately only adds a first
// pass now. Children that are on are switched off and on in each pass, so their enable and disable
// handlers run again.
void UIExtensions::ForceLayoutRebuild(engine::Behaviour& runner, RectTransform& rect, bool immediately) {
  engine::Canvas::ForceUpdateCanvases(runner.GetWorld());
  if (immediately) ToggleChildren(rect.GetTransform());
  runner.StartRoutine(RebuildAtEndOfFrame(runner, &rect));
}

void UIExtensions::ForceLayoutRebuild(engine::Behaviour& runner, engine::ScrollRect& scrollRect, bool immediately) {
  engine::Canvas::ForceUpdateCanvases(runner.GetWorld());
  if (immediately) {
    scrollRect.SetVerticalNormalizedPosition(1.0f);
    if (RectTransform* content = scrollRect.Content()) ToggleChildren(content->GetTransform());
  }
  runner.StartRoutine(RebuildScrollAtEndOfFrame(runner, &scrollRect));
}

// The result is the upright box around the four corners in the target's space, so a rotated source
// gives a box larger than itself. No source gives an empty rectangle.
Rect UIScrollExtensions::TransformBoundsTo(const RectTransform* source, const engine::Transform& target) {
  if (source == nullptr) return {};
  const auto corners = source->GetWorldCorners();
  // Starting from a real corner matters: starting from zero would stretch the box to the target's
  // origin.
  Vector3 first = target.InverseTransformPoint(corners[0]);
  float xMin = first.x, xMax = first.x, yMin = first.y, yMax = first.y;
  for (const Vector3& corner : corners) {
    const Vector3 p = target.InverseTransformPoint(corner);
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Both rectangles must be in the same space. y grows upwards, so the vertical start is the top
// edge: a viewport top at 0 and a target top at -300 give 300. A target further down gives a
// positive offset, one further right a negative offset.
float UIScrollExtensions::GetOffset(Rect rect, Rect bounds, Axis axis, ScrollOrientation orientation) {
  const bool horizontal = axis == Axis::Horizontal;
  switch (orientation) {
    case ScrollOrientation::Start:
      return horizontal ? rect.XMin() - bounds.XMin() : rect.YMax() - bounds.YMax();
    case ScrollOrientation::Center:
      return horizontal ? rect.Center().x - bounds.Center().x : rect.Center().y - bounds.Center().y;
    case ScrollOrientation::End:
      return horizontal ? rect.XMax() - bounds.XMax() : rect.YMin() - bounds.YMin();
  }
  throw std::invalid_argument("orientation");
}

namespace {
const RectTransform& ViewportOf(const engine::ScrollRect& scrollRect) {
  // A scroll without a viewport of its own is measured by its own rectangle.
  if (const RectTransform* viewport = scrollRect.Viewport()) return *viewport;
  return scrollRect.GetGameObject().GetOrAddComponent<RectTransform>();
}
}  // namespace

float UIScrollExtensions::NormalizeScrollDistance(const engine::ScrollRect& scrollRect, Axis axis, float distance) {
  const RectTransform& viewport = ViewportOf(scrollRect);
  const Rect viewRect = viewport.GetRect();
  // The content is measured in the viewport's space, so its scale counts. Content 1000 high in a
  // viewport of 400 hides 600, and a distance of 300 becomes 0.5.
  const Rect content = TransformBoundsTo(scrollRect.Content(), viewport.GetTransform());
  const bool horizontal = axis == Axis::Horizontal;
  const float hidden = horizontal ? content.width - viewRect.width : content.height - viewRect.height;
  return distance / hidden;
}

float UIScrollExtensions::ScrollPosOrientation(const engine::ScrollRect& scrollRect, const RectTransform& target, Axis axis,
                                               ScrollOrientation orientation) {
  const RectTransform& viewport = ViewportOf(scrollRect);
  const Rect bounds = TransformBoundsTo(&target, viewport.GetTransform());
  const float distance = GetOffset(viewport.GetRect(), bounds, axis, orientation);
  const float current =
      axis == Axis::Vertical ? scrollRect.VerticalNormalizedPosition() : scrollRect.HorizontalNormalizedPosition();
  // Subtracting suits both axes: the vertical position falls towards the bottom, the horizontal
  // one rises to the right. From the top, 1 - 0.5 gives 0.5; the clamp below stops targets near an
  // end at that end.
  const float result = current - NormalizeScrollDistance(scrollRect, axis, distance);
  // A content no larger than its viewport (a distance over nothing) scrolls nowhere.
  if (std::isnan(result)) return std::clamp(current, 0.0f, 1.0f);
  return std::clamp(result, 0.0f, 1.0f);
}

float UIScrollExtensions::ScrollPos(const engine::ScrollRect& scrollRect, const RectTransform& target, Axis axis) {
  if (axis == Axis::Vertical) return std::clamp(scrollRect.VerticalNormalizedPosition(), 0.0f, 1.0f);
  return ScrollPosOrientation(scrollRect, target, Axis::Horizontal, ScrollOrientation::Center);
}

// The action is taken by value, so the routine owns it through the waits. With frames at zero or
// below it runs without waiting for a frame.
async::Task<void> UiUtils::DoAfterWaitFrames(engine::Behaviour& runner, std::function<void()> action, int frames) {
  for (int i = 0; i < frames; ++i) co_await runner.WaitNextFrame();
  action();
}

}  // namespace cairn::ui
