/*
 * Builds the dialogue window in code and connects it to the rest of the game. InstallDialogueView
 * registers BuildDialogueView as the template and gives DialogueWindowSeam a handler that opens a
 * dialogue chain through DialogueView::Show. The builder lays out a speech panel with portrait,
 * title, text and skip button, and stores pointers to them in the DialogueView on the root. Titles
 * and lines are left unset here.
 */
#include "client/ui/hud/dialogue_view.h"

#include <functional>
#include <utility>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/object_windows.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/survival/dialogue_module.h"

namespace cairn::ui {

// ---- the template ----

namespace {

constexpr engine::Color kSpeechPanelColor{0.1f, 0.12f, 0.16f, 0.92f};
constexpr engine::Color kSkipColor{0.86f, 0.62f, 0.2f, 1.0f};
constexpr engine::Color kTitleColor{0.99f, 0.83f, 0.42f, 1.0f};

void BuildDialogueView(engine::GameObject& root) {
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(500);  // over the HUD and the windows, under the question dialog
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  // Zero scales by width alone: the 1000-wide panel keeps a margin of 40 on either side of the
  // 1080 reference width, whatever the screen's height.
  scaler.SetMatchWidthOrHeight(0);
  DialogueView& view = root.AddComponent<DialogueView>();

  engine::RectTransform& panel = Anchored(rootRect, "Panel", {0.5f, 0}, {0, 60}, {1000, 360});
  panel.GetGameObject().AddComponent<engine::Image>().SetColor(kSpeechPanelColor);

  engine::RectTransform& icon = Anchored(panel, "Portrait", {0, 0.5f}, {20, 0}, {240, 300});
  engine::Image& iconImage = icon.GetGameObject().AddComponent<engine::Image>();
  iconImage.SetPreserveAspect(true);
  // The portrait, title and text take no pointer input, so they do not block what lies beneath
  // them.
  iconImage.SetRaycastTarget(false);
  view._iconImage = &iconImage;
  view._iconImageRect = &icon;

  engine::RectTransform& titleRect = engine::ui::CreateElement(panel, "Title");
  titleRect.SetAnchorMin({0, 1});
  titleRect.SetAnchorMax({1, 1});
  titleRect.SetPivot({0.5f, 1});
  // Offsets from the panel's top edge: the title runs from 20 to 90 below it, 70 high, and is 1000
  // - 40 - 30 = 930 wide.
  titleRect.SetOffsetMin({40, -90});
  titleRect.SetOffsetMax({-30, -20});
  engine::Text& title = titleRect.GetGameObject().AddComponent<engine::Text>();
  title.SetFontSize(44);
  title.SetFontStyle(engine::FontStyle::Bold);
  title.SetAlignment(engine::TextAnchor::MiddleLeft);
  title.SetColor(kTitleColor);
  title.SetRaycastTarget(false);
  view._title = &title;

  engine::RectTransform& textRect = engine::ui::CreateElement(panel, "Text");
  textRect.SetAnchorMin({0, 0});
  textRect.SetAnchorMax({1, 1});
  // Keeps 100 free above and below, so the text gets 360 - 200 = 160 of height. The lower 100
  // exceeds the skip button's height of 72 plus its offset of 20.
  textRect.SetOffsetMin({40, 100});
  textRect.SetOffsetMax({-30, -100});
  engine::Text& text = textRect.GetGameObject().AddComponent<engine::Text>();
  text.SetFontSize(36);
  text.SetAlignment(engine::TextAnchor::UpperLeft);
  text.SetColor(engine::Color{0.92f, 0.93f, 0.95f, 1.0f});
  text.SetRaycastTarget(false);
  view._text = &text;

  // Filled in by TextButton through its last parameter, so it may be used only after that call.
  engine::Text* skipLabel = nullptr;
  view._skipBtn = &TextButton(panel, "SkipButton", {1, 0}, {-24, 20}, {220, 72}, kSkipColor, skipLabel);
  skipLabel->SetText(">>");
  view._skipBtn->SetInteractable(false);  // until the line has been up half a second
}

}  // namespace

// The handler keeps a reference to the world, so the world must outlive it. Call this before a
// dialogue is opened, since both the template and the handler are set here.
void InstallDialogueView(engine::World& world) {
  world.App().Resources().AddTemplate(kDialogueViewTemplate, BuildDialogueView);
  // The world's talking objects open their chains through the seam, without the HUD's headers.
  DialogueWindowSeam::Of(world).SetShow([&world](const DialogueChain& chain, std::function<void()> onClose) {
    DialogueView::Show(world, chain, std::move(onClose));
  });
}

}  // namespace cairn::ui
