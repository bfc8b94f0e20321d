#pragma once
// Stateless helpers of the screens: rich-text colouring and signed numbers, point-in-rectangle
// tests, button dimming, height estimates for lists and filler counts for grids, forced layout
// rebuilds, scroll positions that bring a child into view, a frame-delayed call, a clamp and an
// in-place shuffle on the world's seeded random source.

#include <string>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/scene/world.h"

namespace cairn::engine {
class Behaviour;
class Button;
class ColorTarget;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace cairn::engine

namespace cairn::ui {

struct UIExtensions {
  static inline const std::string InfinitySign = "\xE2\x88\x9E";  // ∞

  static void ChangeAlpha(engine::ColorTarget& graphic, float alpha);
  static void SetupAlpha(engine::ColorTarget& label, float alpha) { ChangeAlpha(label, alpha); }
  static std::string GetValueSign(int value) { return value >= 1 ? "+" : ""; }
  static std::string GetValueSign(float value) { return value > 0.0f ? "+" : ""; }
  static std::string GetWithSign(int value);
  static std::string GetWithSign(float value);
  static std::string Colorize(const std::string& value, const std::string& color) {
    return "<color=#" + color + ">" + value + "</color>";
  }
  // The colour as eight upper-case hex digits, red, green, blue, alpha.
  static std::string Colorize(const std::string& value, engine::Color color);
  static std::string Colorize(int value, engine::Color color) { return Colorize(std::to_string(value), color); }
  static std::string Colorize(float value, engine::Color color);
  // Within the rectangle centred on the transform's position, half sizes scaled; edges in.
  static bool ContainsPoint(const engine::RectTransform& rectTransform, engine::Vector2 point, float scaleFactor);
  static bool ContainsCenter(const engine::RectTransform& rectTransform, const engine::Transform& other, float scaleFactor);
  // The anchored position that puts the element's pivot at the world point (an element's place
  // comes from its anchored position, which its rectangle keeps applying).
  static engine::Vector2 AnchoredPositionAt(const engine::RectTransform& rectTransform, engine::Vector3 world);
  // Moves the transform's pivot to the world point: through the anchored position for an element
  // inside another, else directly.
  static void SetWorldPosition(engine::Transform& transform, engine::Vector3 world);
  // The flag, and its first plain and first rich label at alpha 1 or 0.6.
  static void SetButtonInteractable(engine::Button& btn, bool interactable);
  // Vertical lists: margins, the elements' heights and the spacing between them.
  static float GetEstimatedHeight(const engine::GridLayoutGroup& grid, const std::vector<engine::RectTransform*>& elements);
  static float GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount, float elementYSize);
  // A grid: whole rows of its constraint count.
  static float GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount);
  // The same for a constraint count as layouts store it (0 counts no rows, -1 counts -count).
  static float GetEstimatedHeight(const engine::GridLayoutGroup& grid, int elementsCount, int constraintCount);
  // Empty cells that complete the last row (constraint counts 0 and -1 as above).
  static int GetCraftElementsDeltaFill(int constraintCount, int craftElementsCount);
  // Throws std::invalid_argument for a divider of 0.
  static int GetDeltaToNearestMult(int dividend, int divider);
  // Brings layouts up to date now and again at the end of the frame (run by the behaviour).
  static void ForceLayoutRebuild(engine::Behaviour& runner, engine::RectTransform& rect, bool immediately);
  static void ForceLayoutRebuild(engine::Behaviour& runner, engine::ScrollRect& scrollRect, bool immediately);
};

struct UIScrollExtensions {
  enum class ScrollOrientation { Start = 0, Center = 1, End = 2 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // The box, in target's space, of source's world corners; an empty one without a source.
  static engine::Rect TransformBoundsTo(const engine::RectTransform* source, const engine::Transform& target);
  // Throws std::invalid_argument for an orientation it does not know.
  static float GetOffset(engine::Rect rect, engine::Rect bounds, Axis axis, ScrollOrientation orientation);
  static float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, Axis axis, float distance);
  static float ScrollPosOrientation(const engine::ScrollRect& scrollRect, const engine::RectTransform& target, Axis axis,
                                    ScrollOrientation orientation);
  // Horizontal: the position that centres target; vertical: the current one.
  static float ScrollPos(const engine::ScrollRect& scrollRect, const engine::RectTransform& target, Axis axis);
};

struct UiUtils {
  // Runs action once after waiting frames frames (at its first step for 0).
  static async::Task<void> DoAfterWaitFrames(engine::Behaviour& runner, std::function<void()> action, int frames);
};

struct SomeUtils {
  template <class T>
  static T Clamp(T val, T min, T max) {
    if (val < min) return min;
    if (max < val) return max;
    return val;
  }
  // Swaps each element with one drawn from the whole list; the same list back.
  template <class T>
  static std::vector<T>& RandomChilds(engine::World& world, std::vector<T>& someList) {
    const int count = static_cast<int>(someList.size());
    for (int i = 0; i < count; ++i) {
      const int j = world.Random().Range(0, count);
      std::swap(someList[static_cast<std::size_t>(j)], someList[static_cast<std::size_t>(i)]);
    }
    return someList;
  }
};

}  // namespace cairn::ui
