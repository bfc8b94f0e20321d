/*
 * Builds the new-content pop-up in code and registers it with the world. The builder lays out a
 * panel with a title, a close button, a sideways scroll row and a mail button, and stores the
 * parts in the NewContentUI fields that its Awake and OnEnable read. The install function adds the
 * builder to the app's resources under a path and the window's type to WindowTypes.
 */
#include "client/ui/shell/new_content_ui.h"

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

namespace {

void BuildNewContentUI(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  auto& popUp = root.AddComponent<NewContentUI>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 760});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  engine::Text* label = nullptr;
  // TextButton points label at the new button's text. The same variable serves the mail button
  // below, so this text has to be set before that call.
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kDialogGrey, label);
  label->SetText("X");
  // Clear of the close button, on two lines where a language runs long.
  engine::Text& title = TitleClearOf(panel, *close.GetComponent<engine::RectTransform>(), "Title", 30, 130, 44);
  popUp._closeButton = &close;
  // This is a key, not the wording: LocalizedLabel reads the label's text at its start and
  // replaces it with the translation.
  title.SetText("new_content_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  engine::RectTransform& view = Anchored(panel, "Scroll", {0.5f, 0.5f}, {0, 30}, {860, 300});
  auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = Anchored(view, "Content", {0, 0.5f}, {20, 0}, {820, 260});
  scroll.SetContent(&content);
  scroll.SetVertical(false);
  popUp._scrollRect = &scroll;
  popUp._content = &content;
  loot_box::RewardElement& cell = loot_box::MakeRewardCell(content, "ElementTemplate", {100, 0}, {180, 180});
  // The template stays hidden; NewContentUI clones it into the row and switches the clones on as
  // items need them.
  cell.GetGameObject().SetActive(false);
  popUp._elementTemplate = &cell;
  // Despite the field's name, this button opens the mail: its click listener asks for
  // kMailStorageUI.
  popUp._openMainBtn = &TextButton(panel, "OpenMailButton", {0.5f, 0}, {0, 80}, {420, 110}, panel_colors::kDialogGreen, label);
  label->SetText("shop_mail_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  DialogMotion(popUp, panel, background);
}

}  // namespace

void InstallNewContentPopUp(engine::World& world) {
  world.App().Resources().AddTemplate("UI/NewContentUI", BuildNewContentUI);
  WindowTypes::Of(world).Register<NewContentUI>();
}

}  // namespace cairn::ui
