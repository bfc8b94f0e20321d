/*
 * Builds the object trees of four account windows in code and registers them as templates with
 * their window types. Each builder puts the window component on the root, makes the panel, buttons
 * and input field, and stores them in the component's references, through which the window reaches
 * its parts later. A text that depends on the language is set to its key first and then given a
 * LocalizedLabel. The two name windows share one builder, and their pictures have to be registered
 * before a template loads them.
 */
#include "client/ui/shell/account_views.h"

#include "client/boot/config.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

// ---- the templates ----

namespace {

engine::RectTransform& AccountRoot(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  return rect;
}

// Fills the references GameResetView binds and writes to: the input field, the code's text and two
// buttons that both close the window. There is no confirm button, because the window compares the
// input with the code at every change.
void BuildGameResetView(engine::GameObject& root) {
  engine::RectTransform& rect = AccountRoot(root);
  FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0.7f}, true);
  auto& window = root.AddComponent<GameResetView>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 640});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  // TextButton hands back the caption of the button it makes through this pointer. It is reused
  // for the next button, so a caption must be finished before the next TextButton call.
  engine::Text* label = nullptr;
  // In the panel's corner; the title keeps clear of it, on two lines where a language runs long.
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-10, -10}, {70, 70}, panel_colors::kDialogGrey, label);
  label->SetText("X");
  engine::Text& title = TitleClearOf(panel, *close.GetComponent<engine::RectTransform>(), "Title", 30, 120, 40);
  window._closeButton = &close;
  title.SetText("game_reset_code_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  // Left empty and without a LocalizedLabel: ResetView writes the code here, and it is no key to
  // translate.
  window._description = &Label(Anchored(panel, "Code", {0.5f, 1}, {0, -170}, {780, 100}), "Text", 72, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& fieldRect = Anchored(panel, "Input", {0.5f, 0.5f}, {0, -20}, {500, 100});
  FlatImage(fieldRect, panel_colors::kInputField, true);
  engine::Text& typed = Label(fieldRect, "Text", 48, engine::TextAnchor::MiddleCenter);
  typed.SetColor(panel_colors::kDark);
  // With rich text off, tags the player types stay visible as characters instead of being read as
  // markup.
  typed.SetSupportRichText(false);
  auto& input = fieldRect.GetGameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&typed);
  window._inputText = &input;
  window._cancelButton = &TextButton(panel, "CancelButton", {0.5f, 0}, {0, 70}, {360, 110}, panel_colors::kDialogGrey, label);
  label->SetText("cancel_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
}

void BuildWriteDevelopersPopUp(engine::GameObject& root) {
  engine::RectTransform& rect = AccountRoot(root);
  // Begins fully transparent, unlike the 0.7 black behind the reset window; DialogMotion below
  // receives it together with the panel.
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  auto& popUp = root.AddComponent<WriteDevelopersPopUp>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 520});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  engine::Text& text = Label(Anchored(panel, "Text", {0.5f, 1}, {0, -140}, {780, 200}), "Text", 38, engine::TextAnchor::MiddleCenter);
  text.SetText("write_developers_description_key");
  text.GetGameObject().AddComponent<LocalizedLabel>();
  engine::Text* label = nullptr;
  popUp._writeDevelopersBtn = &TextButton(panel, "WriteButton", {0.5f, 0}, {0, 70}, {420, 110}, panel_colors::kDialogGreen, label);
  label->SetText("write_developers_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kDialogGrey, label);
  label->SetText("X");
  // Comes last because it needs the finished panel and background.
  DialogMotion(popUp, panel, background);
}

}  // namespace

void InstallAccountViews(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/GameResetView", BuildGameResetView);
  resources.AddTemplate("UI/WriteDevelopersPopUp", BuildWriteDevelopersPopUp);
  WindowTypes::Of(world).Register<GameResetView>();
  WindowTypes::Of(world).Register<WriteDevelopersPopUp>();
  // Its buttons are bound as it opens.
  WindowTypes::Of(world).SetOpener(WindowType::Of<WriteDevelopersPopUp>(), [&world] { WriteDevelopersPopUp::Show(world); });
}

// ---- the name entry's templates ----

namespace {

// These names are used twice: InstallProfileViews registers the pictures under them and NameEntry
// loads them by them. A renamed icon has to change here, for both at once.
constexpr const char* kActiveButtonIcon = "name-button-active";
constexpr const char* kInactiveButtonIcon = "name-button-inactive";

// Builds the parts both name windows have and stores them in the window given. TW can be any type
// with the members _inputText, _closeButton, _changeButton, _buttonActiveSprite and
// _buttonInActiveSprite. The caller adds the component first; the panel is returned so that the
// caller can hang more parts on it.
template <class TW>
engine::RectTransform& NameEntry(engine::GameObject& root, TW& window) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0.6f}, true);
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 520});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  engine::RectTransform& fieldRect = Anchored(panel, "Input", {0.5f, 0.5f}, {0, 40}, {760, 100});
  FlatImage(fieldRect, panel_colors::kInputField, true);
  engine::Text& typed = Label(fieldRect, "Text", 40, engine::TextAnchor::MiddleLeft);
  typed.SetColor(panel_colors::kDark);
  typed.SetSupportRichText(false);
  auto& input = fieldRect.GetGameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&typed);
  window._inputText = &input;
  engine::Text* label = nullptr;
  window._closeButton = &TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kDialogGrey, label);
  label->SetText("X");
  window._changeButton = &TextButton(panel, "ChangeButton", {0.5f, 0}, {0, 70}, {360, 110}, engine::Color::White(), label);
  label->SetText("change_key");
  label->SetColor(panel_colors::kDark);
  label->GetGameObject().AddComponent<LocalizedLabel>();
  engine::World& world = root.GetWorld();
  // Both looks of the change button are kept in the window, so it can swap them without loading
  // again.
  window._buttonActiveSprite = GameItemExtensions::LoadIcon(world, kActiveButtonIcon);
  window._buttonInActiveSprite = GameItemExtensions::LoadIcon(world, kInactiveButtonIcon);
  return panel;
}

// This window has nothing beyond the shared parts, so the returned panel is dropped.
void BuildChangeNameView(engine::GameObject& root) { NameEntry(root, root.AddComponent<ChangeNameView>()); }

void BuildChangeNickNameView(engine::GameObject& root) {
  auto& window = root.AddComponent<ChangeNickNameView>();
  engine::RectTransform& panel = NameEntry(root, window);
  // Takes the place of ChangeButton: the same anchor, offset and height of 110, but 760 wide
  // instead of 360. The two overlap if both are active.
  engine::Text& notice = Label(Anchored(panel, "CanNotUse", {0.5f, 0}, {0, 70}, {760, 110}), "Text", 34,
                               engine::TextAnchor::MiddleCenter);
  notice.SetText("nickname_cannot_use_key");
  notice.GetGameObject().AddComponent<LocalizedLabel>();
  // The window gets the "CanNotUse" object, the parent of the text, so switching it on or off
  // takes the text along.
  window._canNotUseThisNickNameObject = &notice.GetGameObject().GetTransform().Parent()->GetGameObject();
}

}  // namespace

void InstallProfileViews(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // The pictures go in before the templates, because NameEntry loads them while it builds.
  for (const char* icon : {kActiveButtonIcon, kInactiveButtonIcon}) {
    resources.AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + icon);
  }
  resources.AddTemplate("UI/ChangeNameView", BuildChangeNameView);
  resources.AddTemplate("UI/ChangeNickNameView", BuildChangeNickNameView);
  WindowTypes::Of(world).Register<ChangeNameView>();
  WindowTypes::Of(world).Register<ChangeNickNameView>();
}

}  // namespace cairn::ui
