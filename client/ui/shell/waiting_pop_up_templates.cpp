/*
 * Builds the object tree of the waiting window and registers it as a template together with its
 * pictures. The tree is a full-screen, fully transparent background with a centred panel that
 * holds the title, the picture, the description and the button. The builder stores the elements
 * the window changes later in its Parts, which is how the window's own code reaches them.
 */
#include "client/ui/shell/waiting_pop_up.h"

#include <string>

#include "client/ui/panel_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/template_parts.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

namespace {

void BuildWaitingPopUp(engine::GameObject& root) {
  engine::RectTransform& rootRect = FullScreen(root);
  engine::Image& background = root.AddComponent<engine::Image>();
  background.SetColor(engine::Color{0, 0, 0, 0});
  WaitingPopUp& popUp = root.AddComponent<WaitingPopUp>();
  WaitingPopUp::Parts& parts = popUp.GetParts();

  engine::RectTransform& panel = Anchored(rootRect, "Panel", {0.5f, 0.5f}, {0, 0}, {820, 760});
  panel.GetGameObject().AddComponent<engine::Image>().SetColor(panel_colors::kDialogPanel);
  parts.ResultTitle = &RichLabel(Anchored(panel, "Title", {0.5f, 1}, {0, -30}, {760, 90}), "Text", 48, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& picture = Anchored(panel, "Picture", {0.5f, 0.5f}, {0, 60}, {220, 220});
  engine::Image& image = picture.GetGameObject().AddComponent<engine::Image>();
  // The window animates the fill amount and direction, so the image has to be a filled one;
  // Radial360 makes the fill sweep round the full circle.
  image.SetType(engine::Image::Type::Filled);
  image.SetFillMethod(engine::Image::FillMethod::Radial360);
  image.SetRaycastTarget(false);
  parts.ResultImage = &image;
  parts.ResultDescription = &RichLabel(Anchored(panel, "Description", {0.5f, 0}, {0, 190}, {760, 90}), "Text", 36, engine::TextAnchor::MiddleCenter);
  // TextButton hands the label back through this pointer, so the caption can be set once the
  // button exists.
  engine::Text* okText = nullptr;
  parts.OkButton = &TextButton(panel, "OkButton", {0.5f, 0}, {0, 40}, {360, 110}, panel_colors::kDialogGreen, okText);
  okText->SetText("OK");

  DialogMotion(popUp, panel, background, 140);
}

}  // namespace

void RegisterWaitingPopUp(engine::Resources& resources) {
  // Each picture is registered under the item atlas folder followed by the icon's name.
  for (const char* icon : {WaitingPopUp::kWaitIcon, WaitingPopUp::kOkIcon, WaitingPopUp::kFailIcon}) {
    resources.AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + icon);
  }
  resources.AddTemplate("UI/WaitingPopUp", BuildWaitingPopUp);
}

}  // namespace cairn::ui
