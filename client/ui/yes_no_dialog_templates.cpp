/*
 * Builds the dialog's template in code and registers it under the path that YesNoDialog::Open
 * loads. BuildDialog creates the canvas, blocker, panel and fade layer and stores each piece the
 * dialog drives in its Parts, which Setup and the click handlers later read. Title, description
 * and the yes and no captions get no text here, as Setup supplies them for each question.
 */
#include "client/ui/yes_no_dialog.h"

#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/text_fitters.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::World;

namespace {

void BuildDialog(GameObject& root) {
  World& world = root.GetWorld();
  RectTransform& rootRect = root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(1000);  // above every window
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  // Match 0 scales by width alone: on a screen 540 wide the factor is 540 / 1080 = 0.5, and the
  // 860 wide panel covers 430 pixels.
  scaler.SetMatchWidthOrHeight(0);
  // The dialog sits on the root, so destroying its object also takes the canvas, blocker and fade
  // layer.
  YesNoDialog& dialog = root.AddComponent<YesNoDialog>();
  YesNoDialog::Parts& parts = dialog.GetParts();

  // Created before the panel so that it is drawn behind it and catches only the taps that miss the
  // panel.
  RectTransform& blocker = Stretched(rootRect, "ModalBlocker");
  Image& blockerImage = blocker.GetGameObject().AddComponent<Image>();
  blockerImage.SetColor(engine::Color{0, 0, 0, 0});
  parts.ModalBlocker = &blockerImage;
  parts.ModalBlockerButton = &blocker.GetGameObject().AddComponent<Button>();

  RectTransform& panel = Anchored(rootRect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 620});
  panel.GetGameObject().AddComponent<Image>().SetColor(panel_colors::kDialogPanel);
  Text& title = Label(Anchored(panel, "Title", {0.5f, 1}, {0, -30}, {780, 80}), "Text", 48, engine::TextAnchor::MiddleCenter);
  title.SetFontStyle(engine::FontStyle::Bold);
  parts.TitleText = &title;
  RectTransform& descriptionRect = engine::ui::CreateElement(panel, "Description");
  descriptionRect.SetAnchorMin({0, 0});
  descriptionRect.SetAnchorMax({1, 1});
  // The insets leave 190 below for the buttons and 130 above for the title. In the 620 high panel
  // the text gets 620 - 190 - 130 = 300.
  descriptionRect.SetOffsetMin({50, 190});
  descriptionRect.SetOffsetMax({-50, -130});
  Text& description = descriptionRect.GetGameObject().AddComponent<Text>();
  description.SetFontSize(36);
  description.SetAlignment(engine::TextAnchor::MiddleCenter);
  description.SetColor(engine::Color{0.88f, 0.9f, 0.93f, 1.0f});
  description.SetRaycastTarget(false);
  parts.DescriptionText = &description;
  // The panel grows with its description, between its layout's own height and the screen's.
  BGTextFitter& fitter = panel.GetGameObject().AddComponent<BGTextFitter>();
  fitter._text = &description;
  fitter._controlAxes = BGTextFitter::Mode::Vertical;
  // The 320 equals the description's insets, 190 + 130, so change them together. A text 500 high
  // then needs a panel of 820, within the limits of 300 and 1300.
  fitter._padding = {0, 320};
  fitter._minSize = {0, 300};
  fitter._maxSize = {1000, 1300};
  parts.BgTextFitter = &fitter;

  // TextButton hands the button's label back through its last argument.
  Text* yesText = nullptr;
  parts.YesButton = &TextButton(panel, "YesButton", {0, 0}, {50, 50}, {360, 110}, panel_colors::kDialogGreen, yesText);
  parts.YesText = yesText;
  Text* noText = nullptr;
  // Yes and no hang on opposite bottom corners, so both follow the lower edge when the panel
  // grows.
  parts.NoButton = &TextButton(panel, "NoButton", {1, 0}, {-50, 50}, {360, 110}, panel_colors::kDialogGrey, noText);
  parts.NoText = noText;
  Text* closeText = nullptr;
  parts.CloseButton = &TextButton(panel, "CloseButton", {1, 1}, {-16, -16}, {84, 84}, panel_colors::kDialogGrey, closeText);
  closeText->SetText("X");

  // Created last to lie over the panel. It starts transparent and ignores raycasts, so it takes no
  // taps from the buttons below.
  RectTransform& fade = Stretched(rootRect, "Fade");
  Image& fadeImage = fade.GetGameObject().AddComponent<Image>();
  fadeImage.SetColor(engine::Color{0, 0, 0, 0});
  fadeImage.SetRaycastTarget(false);
  FadeView& fadeView = fade.GetGameObject().AddComponent<FadeView>();
  fadeView.SetFadeImage(&fadeImage);
  fade.GetGameObject().SetActive(false);
  parts.Fade = &fadeView;
  parts.ErrorBtnSprite = world.App().Resources().Load<engine::Sprite>("UI/Sprites/btn_error");

  DialogMotion(dialog, panel, blockerImage, 140);
}

}  // namespace

void RegisterYesNoDialog(engine::Resources& resources) {
  // Registered before the template, so the sprite can be found whenever BuildDialog runs and loads
  // it.
  resources.AddPicture("UI/Sprites/btn_error", 64, 64);
  resources.AddTemplate("UI/YesNoDialog", BuildDialog);
}

}  // namespace cairn::ui
