#pragma once
// Canvases, their scalers and canvas groups.
//
// A Canvas is the top of a UI tree. An overlay canvas covers the screen: its rectangle is the
// screen's size divided by its scale factor, its transform sits at the screen's centre scaled by
// the factor, so the world positions of everything below it are screen pixels (origin at the
// bottom left) while its elements are sized in canvas units. A CanvasScaler on the canvas's
// object sets the factor from the screen: constant, or with the screen's size against a
// reference resolution (matching the width, the height, or between the two).
//
// Canvases are kept fitted to the screen in the frame's layout phase (and when made or changed).
// A canvas below another is drawn within it and sorts with it unless it overrides the sorting.
//
// A CanvasGroup gives everything below its object an alpha (multiplied down nested groups) and
// may make it non-interactable or let pointer rays through it; a group that ignores its parent
// groups starts the product afresh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/tween/tween_targets.h"

namespace cairn::engine {

class Camera;
class GameObject;
class RectTransform;
class World;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // Canvas units to screen pixels; at least a small positive number.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The camera a camera-space or world-space canvas is seen through; none once it is destroyed.
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  bool IsRootCanvas() const;
  Canvas& RootCanvas();
  // The order it draws in: its own for a root canvas or one that overrides sorting, else its
  // parent canvas's.
  int EffectiveSortingOrder() const;
  // The rectangle of its object (every canvas has one).
  RectTransform& Rect() const;

  // Fits an overlay root canvas to the screen now.
  void Refresh();
  // The UI's layout-phase work now (scalers, canvases, layouts), for code that measures what it
  // just changed.
  static void ForceUpdateCanvases(World& world);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Ref<Camera> worldCamera_;
};

class CanvasScaler final : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  ScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  float ScaleFactor() const { return constantFactor_; }  // for ConstantPixelSize
  void SetScaleFactor(float factor);
  Vector2 ReferenceResolution() const { return reference_; }
  // Refused (std::invalid_argument) unless both are positive.
  void SetReferenceResolution(Vector2 resolution);
  // 0 scales with the width, 1 with the height, between in logarithmic blend.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // The factor for a screen of that size.
  float FactorFor(float screenWidth, float screenHeight) const;
  // Sets the canvas's factor from the current screen.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float constantFactor_ = 1.0f;
  Vector2 reference_{800.0f, 600.0f};
  float match_ = 0.0f;
};

class CanvasGroup final : public Behaviour, public AlphaTarget {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  // Clamped to 0..1.
  float GetAlpha() const override { return alpha_; }
  void SetAlpha(float alpha) override;
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the enabled groups on the object and above it make of it.
  static float GroupAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

namespace ui {
// A new overlay canvas at the root of the active scene, fitted to the screen.
Canvas& CreateCanvas(World& world, std::string name = "Canvas");
}  // namespace ui

// The UI's work in the frame's layout phase: scalers and canvases follow the screen, then every
// layout root is rebuilt (layout.h). Made when the first canvas wakes.
//
// What did not change is not done again: a root canvas is fitted again only when the screen,
// or a transform or rectangle at, above or below it, changed since it was last fitted, and a
// layout root is rebuilt only when something at, above or below it changed since its last
// rebuild (a transform, a rectangle, a component come, gone or switched, a layout's or a
// graphic's values: see LayoutRebuilder::MarkForRebuild). Fitting and laying out what did not
// change would give what is already there.
class UiFrame {
 public:
  static UiFrame& Of(World& world);
  explicit UiFrame(World& world);
  ~UiFrame();
  UiFrame(const UiFrame&) = delete;
  UiFrame& operator=(const UiFrame&) = delete;

  void Run();

 private:
  // The scalers, canvases and layout roots as of the world's structure version: pointers, since
  // a destruction changes the version, so none is kept past one.
  void Gather();

  World& world_;
  Signal<>::Connection system_;
  bool gathered_ = false;
  std::uint64_t gatheredFor_ = 0;
  std::vector<CanvasScaler*> scalers_;
  std::vector<Canvas*> canvases_;
  std::vector<RectTransform*> roots_;
  // As the last run left them: the world's change clock and the screen's size.
  std::uint64_t doneAt_ = 0;
  int screenWidth_ = -1;
  int screenHeight_ = -1;
};

}  // namespace cairn::engine
