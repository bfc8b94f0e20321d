/*
 * Builds the settings window in code, registers it, and places the button that opens it on the
 * HUD. BuildSettingsUI lays out a fixed-size panel and stores pointers to its widgets in the
 * SettingsUI component, whose Start fills in the stored values and attaches the handlers. Parts
 * with a component of their own, such as the account button and the community links, get their
 * fields here in the same way. A text to be translated is set as its localization key first, and
 * LocalizedLabel is added after it.
 */
#include "client/ui/shell/settings_ui.h"

#include "client/core/game_core.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/account_views.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/social_button.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/widgets/view_helpers.h"
#include "client/ui/yes_no_dialog.h"
#include "client/util/log_manager.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace cairn::ui {

// ---- the template ----

namespace {

// Shared by the dropdowns, the sliders, the switches, the nickname button and the account button,
// which sets them apart from the grey and green buttons below.
constexpr engine::Color kSettingsField{0.26f, 0.3f, 0.36f, 1};

// A row of the settings' column: its label at the left, its control at the right.
engine::RectTransform& SettingRow(engine::RectTransform& rows, const std::string& name) { return Sized(rows, name, {1000, 90}); }

// The label covers 50 to 470 of the row's 1000 units. The controls are 460 wide and end 50 short
// of the right edge, so they start at 490 and leave a gap of 20. Widening either side by more than
// that makes them overlap, so a long translation is shrunk instead.
engine::Text& RowLabel(engine::RectTransform& row, const std::string& name, const char* key) {
  engine::Text& label =
      ShrinkToFit(Label(Anchored(row, name, {0, 0.5f}, {50, 0}, {420, 90}), "Text", 38, engine::TextAnchor::MiddleLeft));
  label.SetText(key);
  label.GetGameObject().AddComponent<LocalizedLabel>();
  return label;
}

// Returns the dropdown with neither options nor a handler: SettingsUI::Start supplies the graphics
// rows and SetLanguageDropDown the languages.
engine::Dropdown& DropDown(engine::RectTransform& row, const std::string& name) {
  engine::RectTransform& rect = Anchored(row, name, {1, 0.5f}, {-50, 0}, {460, 90});
  FlatImage(rect, kSettingsField, true);
  auto& dropdown = rect.GetGameObject().AddComponent<engine::Dropdown>();
  dropdown.SetCaptionText(&Label(rect, "Caption", 36, engine::TextAnchor::MiddleCenter));
  DropDownList(dropdown, 5, 36, panel_colors::kDialogPanel, kSettingsField);
  return dropdown;
}

// The slider has six positions, 0 to 5, on the same scale as the stored level, so the handlers
// pass its value on unconverted. Position 3 reaches the audio as 3 / 5 = 0.6 through
// AudioVolumeOf. A different maximum here would break that match.
engine::Slider& LevelSlider(engine::RectTransform& row, const std::string& name) {
  engine::RectTransform& rect = Anchored(row, name, {1, 0.5f}, {-50, 0}, {460, 40});
  FlatImage(rect, kSettingsField, true);
  engine::RectTransform& fill = Stretched(rect, "Fill");
  FlatImage(fill, panel_colors::kDialogGreen);
  auto& slider = rect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetMinValue(0);
  slider.SetMaxValue(SettingsController::kMaxSoundLevel);
  slider.SetWholeNumbers(true);
  return slider;
}

// Serves the frame-rate lock as well as logging, whatever the component's name says. It is built
// without a value; SetFpsLock and SetLogging give it one through SetValue, and SettingsUI listens
// to the component's onClick, not to the inner button.
ToggleLogging& Switch(engine::RectTransform& row, const std::string& name) {
  engine::RectTransform& rect = Anchored(row, name, {1, 0.5f}, {-50, 0}, {460, 90});
  engine::Text* text = nullptr;
  engine::Button& button = TextButton(rect, "Button", {0.5f, 0.5f}, {0, 0}, {460, 90}, kSettingsField, text);
  auto& toggle = rect.GetGameObject().AddComponent<ToggleLogging>();
  toggle._button = &button;
  toggle._value = text;
  engine::RectTransform& track = Anchored(rect, "Track", {0, 0.5f}, {50, 0}, {80, 40});
  // The value reads right of the switch, never under its circle, and shrinks where a language's
  // word is long.
  const float trackEnd = track.GetAnchoredPosition().x + track.Size().x;
  // The track starts at 50 and is 80 wide, so the text begins at 130 and keeps 330 of the 460
  // units. Computed from the track, the inset follows when the track is moved or resized.
  text->GetComponent<engine::RectTransform>()->SetOffsetMin({trackEnd, 0});
  ShrinkToFit(*text);
  Stretched(track, "Off");
  engine::RectTransform& circle = Anchored(track, "Circle", {0.5f, 0.5f}, {0, 0}, {40, 40});
  FlatImage(circle, engine::Color::White());
  toggle._circle = &circle;
  return toggle;
}

// The window component comes first and its pointers are filled as the children are made. A new
// control needs three things: its row here, its field on the window, and its handler in
// SettingsUI::Start.
void BuildSettingsUI(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  auto& window = root.AddComponent<SettingsUI>();
  engine::RectTransform& backdrop = Stretched(rect, "Background");
  FlatImage(backdrop, {0, 0, 0, 0.7f}, true);
  // A click beside the panel closes the window: Start gives this button the same handler as the
  // close button.
  window._background = &backdrop.GetGameObject().AddComponent<engine::Button>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 1520});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  engine::Text& title = Label(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {900, 100}), "Text", 56, engine::TextAnchor::MiddleCenter);
  title.SetText("settings_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  // The settings one under the other, above the account and the buttons along the bottom.
  engine::RectTransform& rows = Column(panel, "Rows", {0.5f, 1}, {0, -150}, {1000, 760}, 20);
  // The player's nickname, as the identity knows it, and the button to the nickname window.
  engine::RectTransform& name = SettingRow(rows, "NickNameRow");
  engine::Text& nickname =
      Label(Anchored(name, "NickName", {0, 0.5f}, {50, 0}, {420, 90}), "Text", 38, engine::TextAnchor::MiddleLeft);
  // A nickname is the player's own text, so tags in it must show as typed and not be read as
  // formatting. It is no localization key either, hence no LocalizedLabel.
  nickname.SetSupportRichText(false);
  nickname.GetGameObject().AddComponent<NickName>();
  {
    engine::Text* label = nullptr;
    engine::Button& change = TextButton(name, "ChangeNickNameButton", {1, 0.5f}, {-50, 0}, {460, 90}, kSettingsField, label);
    label->SetText("change_key");
    label->GetGameObject().AddComponent<LocalizedLabel>();
    change.GetGameObject().AddComponent<ChangeNameBtn>();
  }
  // With the nickname's row there are seven rows: 7 * 90 plus six gaps of 20 is 750 of the
  // column's 760 units. An eighth would need 860 and run down over the account button.
  engine::RectTransform& graphics = SettingRow(rows, "GraphicsRow");
  RowLabel(graphics, "GraphicsLabel", "graphics_key");
  window._graphicsDropDown = &DropDown(graphics, "Graphics");
  engine::RectTransform& sound = SettingRow(rows, "SoundRow");
  RowLabel(sound, "SoundLabel", "sound_key");
  window._soundSlider = &LevelSlider(sound, "Sound");
  engine::RectTransform& music = SettingRow(rows, "MusicRow");
  RowLabel(music, "MusicLabel", "music_key");
  window._musicSlider = &LevelSlider(music, "Music");
  engine::RectTransform& language = SettingRow(rows, "LanguageRow");
  RowLabel(language, "LanguageLabel", "language_key");
  window._languageDropDown = &DropDown(language, "Language");
  engine::RectTransform& fps = SettingRow(rows, "FpsRow");
  RowLabel(fps, "FpsLabel", "fps_key");
  window._fpsLock = &Switch(fps, "FpsLock");
  engine::RectTransform& logging = SettingRow(rows, "LoggingRow");
  RowLabel(logging, "LoggingLabel", "logging_key");
  window._toggleLogging = &Switch(logging, "Logging");
  // Positions count from the middle of the panel's bottom edge, with y upward. In the lowest line
  // the close button spans -220 to 220; the delete button and the community group, each 200 wide
  // and centered at -330 and 330, begin 10 units beyond it.
  const auto keyButton = [&panel](const std::string& name, engine::Vector2 at, engine::Vector2 size, engine::Color color,
                                  const char* key) -> engine::Button& {
    engine::Text* label = nullptr;
    engine::Button& button = TextButton(panel, name, {0.5f, 0}, at, size, color, label);
    label->SetText(key);
    label->GetGameObject().AddComponent<LocalizedLabel>();
    // Shrinks rather than split a long word ("Конфиденциальность") between its letters.
    ShrinkToFit(*label);
    return button;
  };
  window._rulesButton = &keyButton("RulesButton", {-240, 370}, {440, 100}, panel_colors::kDialogGrey, "privacy_policy_key");
  window._supportButton = &keyButton("SupportButton", {240, 370}, {440, 100}, panel_colors::kDialogGrey, "support_key");
  // The field speaks of a name, but the text is about appearance, and Start makes the button open
  // the customization view. The nickname has its own button in the first row.
  window._changeNameButton = &keyButton("ChangeNameButton", {0, 250}, {680, 100}, panel_colors::kDialogGrey, "change_appearance_key");
  window._exitButton = &keyButton("ExitButton", {0, 90}, {440, 110}, panel_colors::kDialogGreen, "close_key");
  // The game's reset, asked for twice (a question, then a typed code).
  keyButton("DeleteUserButton", {-330, 90}, {200, 110}, panel_colors::kDialogGrey, "delete_user_key").GetGameObject().AddComponent<DeleteUserBtn>();
  // The community's pages that the language's texts give addresses for.
  engine::RectTransform& community = Anchored(panel, "Community", {0.5f, 0}, {330, 90}, {200, 110});
  auto& group = community.GetGameObject().AddComponent<SocialNetworkButtonsGroup>();
  // The texts are fixed letters, not keys, so they get no LocalizedLabel. Three buttons of 60 at
  // -65, 0 and 65 leave gaps of 5 and span -95 to 95, inside the group's 200.
  const auto communityButton = [&community](const std::string& name, float x, const char* text) -> engine::Button& {
    engine::Text* label = nullptr;
    engine::Button& button = TextButton(community, name, {0.5f, 0.5f}, {x, 0}, {60, 60}, panel_colors::kDialogGrey, label);
    label->SetText(text);
    return button;
  };
  group._discordBtn = &communityButton("Discord", -65, "D");
  group._fbBtn = &communityButton("Facebook", 0, "f");
  group._vkBtn = &communityButton("Vk", 65, "VK");
  // The developers' hidden switch of the environment: four bare corners of the panel.
  auto& environment = panel.GetGameObject().AddComponent<SwitchEnvironmentView>();
  // Nothing shows where these buttons are: the image is fully transparent and there is no label.
  const auto corner = [&panel](const std::string& name, engine::Vector2 anchor, engine::Vector2 at) -> engine::Button& {
    engine::RectTransform& rect = Anchored(panel, name, anchor, at, {60, 60});
    FlatImage(rect, {0, 0, 0, 0}, true);
    return rect.GetGameObject().AddComponent<engine::Button>();
  };
  environment._one = &corner("EnvironmentOne", {0, 1}, {0, 0});
  environment._two = &corner("EnvironmentTwo", {1, 1}, {0, 0});
  environment._three = &corner("EnvironmentThree", {0, 0}, {0, 0});
  environment._four = &corner("EnvironmentFour", {1, 0}, {0, 0});
  // The signed-in account, with its sign-out.
  engine::Text* accountText = nullptr;
  // One button both shows the account and serves as the disconnect button. Its top is at 490 + 90
  // = 580 above the panel's bottom, and the rows end at 1520 - 150 - 760 = 610, which leaves 30
  // between them.
  engine::Button& account = TextButton(panel, "SocialButton", {0.5f, 0}, {0, 490}, {900, 90}, kSettingsField, accountText);
  accountText->SetFontSize(32);
  auto& social = account.GetGameObject().AddComponent<SocialButton>();
  social._disconnectButton = &account;
  social._nameText = accountText;
  social._socialImage = &FlatImage(Anchored(*account.GetComponent<engine::RectTransform>(), "Icon", {0, 0.5f}, {50, 0}, {60, 60}),
                                   engine::Color::White());
}

}  // namespace

// The HUD root must already have its kHudButtons place. The dots are literal text, not a key, and
// the click is attached later by SettingsButton::Start.
void AddSettingsButton(engine::GameObject& hudRoot) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(RequireHudPlace(hudRoot, kHudButtons), "SettingsButton", {0.5f, 0.5f}, {0, 0},
                                      {kHudButtonSize, kHudButtonSize}, panel_colors::kDialogGrey, label);
  label->SetText("...");
  button.GetGameObject().AddComponent<SettingsButton>();
}

// Hands over the builder as a function and builds nothing itself. The type registered here is the
// one SettingsButton::ShowSettingsUI asks the windows manager for, so this has to run before the
// window is first shown.
void InstallSettingsWindow(engine::World& world) {
  world.App().Resources().AddTemplate("UI/SettingsUI", BuildSettingsUI);
  WindowTypes::Of(world).Register<SettingsUI>();
}

}  // namespace cairn::ui
