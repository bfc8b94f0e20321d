/*
 * Builds the banner strip of the HUD in code: templates for its pages, and the panel that slides
 * in from the right edge to show them. InstallBannerTemplates registers builders under resource
 * paths, and they run later on an empty root object. AddHudBanners makes the panel at once, kept
 * inactive while its parts are wired together by pointer: BannersPanel holds the carousel,
 * BannersController the content rectangle and the dots, BannersScrollView the scroll. Pages,
 * viewport and panel take their sizes from kPageSize, so they change together.
 */
#include "client/ui/hud/hud_banners.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "client/ui/hud/banners.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/template_parts.h"
#include "client/ui/window_keys.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace {

using engine::RectTransform;
using engine::Vector2;

// Width also sets how far the closed panel is moved aside, and height the room kept above the
// dots.
constexpr Vector2 kPageSize{460, 220};

// A page: the picture over all of it, the title along its bottom, the whole page the button.
void BuildBannerPage(engine::GameObject& root, engine::Color tint, Vector2 size) {
  auto& rect = root.AddComponent<RectTransform>();
  // Anchors and pivot sit at the left middle, so a page's x position is the distance of its left
  // edge from the left edge of its parent.
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({0, 0.5f});
  rect.SetPivot({0, 0.5f});
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
  FlatImage(rect, tint, true);
  auto& button = root.AddComponent<engine::Button>();
  // For a 460 x 220 page the picture is 420 x 130, and the title below gets a box of 440 x 60.
  engine::Image& image = FlatImage(Anchored(rect, "Image", {0.5f, 0.6f}, {0, 0}, {size.x - 40, size.y - 90}), {1, 1, 1, 1});
  RectTransform& titleRect = Anchored(rect, "Title", {0.5f, 0}, {0, 10}, {size.x - 20, 60});
  engine::Text& title = ShrinkToFit(Label(titleRect, "Label", 34, engine::TextAnchor::MiddleCenter));
  // The view gets plain pointers to parts of this same object tree, so each part must exist before
  // it is assigned here.
  auto& view = root.AddComponent<BannerView>();
  view._titleText = &title;
  view._image = &image;
  view._button = &button;
}

// The premium page: the picture over all of it, the status line (its label and countdown) along
// its bottom.
void BuildPremiumBannerPage(engine::GameObject& root, Vector2 size) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({0, 0.5f});
  rect.SetPivot({0, 0.5f});
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
  // The tint is fixed here, while ordinary pages get theirs from the caller.
  FlatImage(rect, {0.45f, 0.2f, 0.5f, 0.95f}, true);
  // Height less 112 leaves 220 - 112 = 108 for the picture; the rest holds the 12 above it and the
  // status line of 84 with its offset of 8.
  engine::Image& image = FlatImage(Anchored(rect, "Image", {0.5f, 1}, {0, -12}, {size.x - 40, size.y - 112}), {1, 1, 1, 1});
  RectTransform& statusRect = Anchored(rect, "Status", {0.5f, 0}, {0, 8}, {size.x - 20, 84});
  auto& status = statusRect.GetGameObject().AddComponent<PremiumStatusView>();
  // State hangs at the top of the status line and Timer at its bottom; their heights of 42 and 38
  // make 80, which fits in the 84 without overlap.
  status._label = &Label(Anchored(statusRect, "State", {0.5f, 1}, {0, 0}, {size.x - 20, 42}), "Label", 32,
                         engine::TextAnchor::MiddleCenter);
  status._timer = &Label(Anchored(statusRect, "Timer", {0.5f, 0}, {0, 0}, {size.x - 20, 38}), "Label", 28,
                         engine::TextAnchor::MiddleCenter);
  auto& view = root.AddComponent<PremiumBanner>();
  view._statusView = &status;
  view._image = &image;
}

// With dots 18 wide and placed 40 apart, 22 units stay free between neighbours.
engine::Image& Dot(RectTransform& parent, const std::string& name, float x) {
  return FlatImage(Anchored(parent, name, {0.5f, 0}, {x, 12}, {18, 18}), {1, 1, 1, 0.6f});
}

}  // namespace

// Has to run before a page is created from one of these paths. The wide and small banners share a
// builder and a size here and differ in tint alone.
void InstallBannerTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/Banners/banner_wide",
                        [](engine::GameObject& root) { BuildBannerPage(root, {0.55f, 0.35f, 0.12f, 0.95f}, kPageSize); });
  resources.AddTemplate("UI/Banners/banner_small",
                        [](engine::GameObject& root) { BuildBannerPage(root, {0.15f, 0.4f, 0.55f, 0.95f}, kPageSize); });
  resources.AddTemplate("UI/Banners/banner_premium", [](engine::GameObject& root) { BuildPremiumBannerPage(root, kPageSize); });
}

// Checks for the rectangle before creating anything, so a throw leaves the HUD as it was.
void AddHudBanners(engine::GameObject& hudRoot) {
  RectTransform* root = hudRoot.GetComponent<RectTransform>();
  if (root == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  // Out: its right edge 20 from the screen's; in: only the toggle shows at the edge.
  // Under the HUD's target panels, above the switch-weapon button.
  constexpr Vector2 kShown{-20, -965};
  // Measured from the parent's right edge to the panel's right edge: at 460, the panel's own
  // width, its left edge lies exactly on the parent's edge and the toggle outside it stays
  // visible.
  constexpr Vector2 kHidden{kPageSize.x, -965};
  RectTransform& panelRect = Anchored(*root, kHudBanners, {1, 1}, kHidden, {kPageSize.x, kPageSize.y + 40});
  // With the pivot at the right middle, -965 places the panel's centre: its 260 units of height
  // run from 835 to 1095 below the parent's top.
  panelRect.SetPivot({1, 0.5f});
  // Its components wake once they are all set up.
  panelRect.GetGameObject().SetActive(false);

  // Outside the panel's left edge, so the pages never lie over it.
  RectTransform& toggleRect = Anchored(panelRect, "Toggle", {0, 0.5f}, {-70, 0}, {70, 140});
  FlatImage(toggleRect, {0.1f, 0.12f, 0.14f, 0.85f}, true);
  auto& toggle = toggleRect.GetGameObject().AddComponent<engine::Button>();
  RectTransform& openRect = Stretched(toggleRect, "Open");
  Label(openRect, "Label", 44, engine::TextAnchor::MiddleCenter).SetText("<");
  RectTransform& closeRect = Stretched(toggleRect, "Close");
  Label(closeRect, "Label", 44, engine::TextAnchor::MiddleCenter).SetText(">");

  RectTransform& container = Stretched(panelRect, "Container");
  // The viewport takes the upper 220 of the container's 260, leaving 40 at the bottom for the
  // dots.
  RectTransform& viewport = Anchored(container, "Viewport", {0.5f, 1}, {0, 0}, kPageSize);
  viewport.SetPivot({0.5f, 1});
  // Clips the pages to the viewport, so neighbours in the row do not show beside the current one.
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  // Starts as wide as one page and is anchored to the left; the carousel below receives it as the
  // root for its banners.
  RectTransform& content = Anchored(viewport, "Content", {0, 0.5f}, {0, 0}, kPageSize);
  content.SetPivot({0, 0.5f});
  auto& scroll = container.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  scroll.SetHorizontal(true);
  scroll.SetVertical(false);
  // Clamped movement without inertia keeps a drag within the content and stops it on release.
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll.SetInertia(false);

  auto& dots = container.GetGameObject().AddComponent<BannersScrollView>();
  dots._scroll = &scroll;
  dots._first = &Dot(container, "First", -40);
  dots._middle = &Dot(container, "Middle", 0);
  dots._last = &Dot(container, "Last", 40);
  dots._filledSprite = std::make_shared<engine::Sprite>("banner_dot_filled", nullptr, engine::Rect{0, 0, 18, 18});

  // Beside the container, not in it: it hears the logic's refreshes while there is no banner.
  auto& carousel = panelRect.GetGameObject().AddComponent<BannersController>();
  carousel._bannersRoot = &content;
  carousel._queueIndicator = &dots;
  carousel._scrollDuration = 0.4f;

  auto& panel = panelRect.GetGameObject().AddComponent<BannersPanel>();
  panel._hiddenPos = kHidden;
  panel._shownPos = kShown;
  panel._bannersView = &carousel;
  panel._container = &container.GetGameObject();
  panel._openIndicator = &openRect.GetGameObject();
  panel._closeIndicator = &closeRect.GetGameObject();
  panel._switchButton = &toggle;
  panel._openHideSpeed = 24.0f;
  panel._windowsToCheck = {std::string(window_keys::kBuildingUI)};
  panelRect.GetGameObject().SetActive(true);
}

}  // namespace cairn::ui
