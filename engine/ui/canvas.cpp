/*
 * Fits canvases to the screen, works out their scale factors, and answers what the groups above an
 * object make of it. A scaler turns the screen's size into a factor and hands it to its root
 * canvas, whose Refresh writes the transform and rectangle. UiFrame drives this each layout phase
 * in a fixed order: scalers, then root canvases, then layout roots, each step building on the
 * sizes left by the one before. Its cached lists follow the world's structure version, and its
 * change stamp and screen size decide which canvases and roots need work.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

namespace {
// Refresh divides the screen's size by the factor, so the factor must stay above zero.
constexpr float kSmallestFactor = 1e-4f;
}

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Refresh();
}

void Canvas::SetScaleFactor(float factor) {
  // NaN and infinities become 1, while zero and negative factors rise to the floor: -2 gives
  // 0.0001.
  scaleFactor_ = std::isfinite(factor) ? std::max(factor, kSmallestFactor) : 1.0f;
  Refresh();
}

bool Canvas::IsRootCanvas() const {
  Transform* parent = GetTransform().Parent();
  return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    // No early exit: each canvas found higher up replaces the last, so the topmost one wins.
    if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  }
  return *root;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting_) return sortingOrder_;
  Transform* parent = GetTransform().Parent();
  const Canvas* above = parent ? parent->GetGameObject().GetComponentInParent<Canvas>(true) : nullptr;
  // Recurses upward until a canvas overrides sorting or has none above it. With a root of order 3
  // and a plain child of order 7, the child draws at 3.
  return above ? above->EffectiveSortingOrder() : sortingOrder_;
}

RectTransform& Canvas::Rect() const { return GetGameObject().GetOrAddComponent<RectTransform>(); }

// On a 1920 x 1080 screen with factor 2, the transform sits at (960, 540) with scale 2 and the
// rectangle is 960 x 540 units, which covers the screen again once scaled. Nested canvases and the
// other render modes just have their rectangle applied.
void Canvas::Refresh() {
  RectTransform& rect = Rect();
  if (renderMode_ == RenderMode::ScreenSpaceOverlay && IsRootCanvas()) {
    const Screen& screen = GetWorld().App().Screen();
    const auto w = static_cast<float>(screen.Width());
    const auto h = static_cast<float>(screen.Height());
    Transform& t = GetTransform();
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    t.SetLocalPosition({w / 2.0f, h / 2.0f, 0.0f});
    rect.pivot_ = {0.5f, 0.5f};
    rect.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {w / scaleFactor_, h / scaleFactor_}, {0.0f, 0.0f});
    return;
  }
  rect.Apply();
}

void Canvas::Awake() {
  UiFrame::Of(GetWorld());
  Rect();
}

void Canvas::OnEnable() { Refresh(); }

// ---- scaler ----

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  Refresh();
}

void CanvasScaler::SetScaleFactor(float factor) {
  constantFactor_ = factor;
  Refresh();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // Written as negated comparisons so that NaN is refused too; FactorFor divides by both axes.
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
    throw std::invalid_argument("a canvas scaler's reference resolution must be positive on both axes");
  }
  reference_ = resolution;
  Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  Refresh();
}

float CanvasScaler::FactorFor(float screenWidth, float screenHeight) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_;
  // A logarithmic blend, so that halving the width and doubling the height cancel out.
  const float byWidth = std::log2(screenWidth / reference_.x);
  const float byHeight = std::log2(screenHeight / reference_.y);
  // At 1600 x 600 against 800 x 600 the logarithms are 1 and 0, so match 0 gives 2, match 1 gives
  // 1 and match 0.5 gives about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

void CanvasScaler::Refresh() {
  if (!IsActiveAndEnabled()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  const Screen& screen = GetWorld().App().Screen();
  const float factor = FactorFor(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
  // Setting the factor refits the canvas, and this runs for every gathered scaler in each layout
  // phase, so an equal factor is left alone.
  if (factor != canvas->ScaleFactor()) canvas->SetScaleFactor(factor);
}

// ---- groups ----

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

namespace {
// Visits the enabled groups from the object upward until one ignores its parents.
template <typename Visit>
void ForEachGroup(const GameObject& object, const Visit& visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      if (!visit(*group)) return;
      // The walk stops after the whole object is visited: other groups beside the one that ignores
      // its parents still count, in whatever order they come.
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Groups of 0.5 and 0.4 give 0.2; with no enabled group the result stays 1.
    alpha *= g.GetAlpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  // The assignment is also the visitor's return value, so the first group that refuses both sets
  // the answer and ends the walk.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
  return allowed;
}

namespace ui {
Canvas& CreateCanvas(World& world, std::string name) {
  GameObject& object = world.CreateObject(std::move(name));
  // Added ahead of the canvas, so that Canvas::Rect finds this rectangle instead of adding one.
  object.AddComponent<RectTransform>();
  return object.AddComponent<Canvas>();
}
}  // namespace ui

// ---- the layout phase ----

UiFrame& UiFrame::Of(World& world) { return world.Statics().Get<UiFrame>(); }

void Canvas::ForceUpdateCanvases(World& world) { UiFrame::Of(world).Run(); }

UiFrame::UiFrame(World& world) : world_(world) {
  system_ = world_.AddSystem(SystemPhase::LayoutAndRender, [this] { Run(); });
}

// The registered callback holds this object's address, so it must not outlive it.
UiFrame::~UiFrame() { world_.RemoveSystem(SystemPhase::LayoutAndRender, system_); }

namespace {
// Whether the transform, one above it or one below it changed after the stamp.
bool ChangedAround(const Transform& t, std::uint64_t stamp) { return t.HierarchyChangeStamp() > stamp || t.ChangedSince(stamp); }
}  // namespace

void UiFrame::Gather() {
  if (gathered_ && gatheredFor_ == world_.StructureVersion()) return;
  scalers_ = world_.FindObjectsOfType<CanvasScaler>();
  canvases_ = world_.FindObjectsOfType<Canvas>();
  roots_ = LayoutRebuilder::LayoutRoots(world_);
  gathered_ = true;
  gatheredFor_ = world_.StructureVersion();
}

void UiFrame::Run() {
  Gather();
  for (CanvasScaler* scaler : scalers_) scaler->Refresh();
  const Screen& screen = world_.App().Screen();
  // The stored size starts at -1 x -1, so the first run counts as a resize and fits every active
  // root canvas.
  const bool resized = screen.Width() != screenWidth_ || screen.Height() != screenHeight_;
  for (Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
    if (resized || ChangedAround(canvas->GetTransform(), doneAt_)) canvas->Refresh();
  }
  // A scaler or a refit may have added a rectangle: the roots are looked for again then.
  Gather();
  for (RectTransform* root : roots_) {
    if (ChangedAround(root->GetTransform(), doneAt_)) LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
  }
  // Read after the fitting and layout, so that changes this run made itself do not count as new in
  // the next one. Until here the old stamp stands, which lets the loop over the roots notice what
  // the canvas refits changed.
  doneAt_ = world_.TransformChangeClock();
  screenWidth_ = screen.Width();
  screenHeight_ = screen.Height();
}

}  // namespace cairn::engine
