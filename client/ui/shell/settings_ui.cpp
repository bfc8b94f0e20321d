/*
 * Runs the settings window: Start loads the stored values into the widgets and attaches handlers
 * that write changes through SettingsController. Sound and music are applied as the slider moves,
 * while graphics and the frame-rate lock are only stored until Exit calls ApplySettings or, for
 * graphics, until a language is accepted. A machine-translated language is first previewed and
 * then accepted or declined in a dialog, with _lastDropDownValue holding the row to return to.
 * Widgets are set without notification throughout, so showing a value never counts as the player
 * choosing it.
 */
#include "client/ui/shell/settings_ui.h"

#include <exception>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/shell/account_views.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/social_button.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/widget_steps.h"
#include "client/ui/widgets/view_helpers.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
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
#include "net/auth/identity_provider.h"

namespace cairn::ui {

namespace {

using Language = GameLocalization::LanguageType;
using Type = SettingsController::SettingsType;

}  // namespace

// The position in this table is the dropdown's row number, which need not equal the language's
// enum number. Convert with LanguageToValue and ValueToLanguage, never with a cast.
const std::array<SettingsUI::LanguageOptionData, GameLocalization::kLanguageCount>& SettingsUI::LanguageOptions() {
  // Some literals are split in two because a hex escape swallows every hex digit after it: without
  // the break, the "a" of "ais" would join \xA7. An entry beyond kLanguageCount does not compile,
  // but a missing one does and leaves a blank last row.
  static const std::array<LanguageOptionData, GameLocalization::kLanguageCount> options = {{
      {"English", Language::en},
      {"Espa\xC3\xB1ol", Language::es},
      {"Portugu\xC3\xAAs", Language::pt},
      {"\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", Language::ru},
      {"Italiano", Language::it},
      {"Fran\xC3\xA7" "ais", Language::fr},
      {"Polszczyzna", Language::pl},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", Language::ja},
      {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", Language::ko},
      {"\xE7\xB0\xA1\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87", Language::zh_CN},
      {"\xE4\xB8\xAD\xE5\x9C\x8B\xE5\x82\xB3\xE7\xB5\xB1\xE7\x9A\x84", Language::zh_TW},
      {"\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2", Language::th},
      {"Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t", Language::vi},
      {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80", Language::hi},
      {"Bahasa Indonesia", Language::id},
      {"T\xC3\xBCrk\xC3\xA7" "e", Language::tr},
  }};
  return options;
}

// A language that is not in the table gives row 0, English. Language::ru gives 3.
int SettingsUI::LanguageToValue(Language language) {
  const auto& options = LanguageOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].LanguageType == language) return static_cast<int>(i);
  }
  return 0;
}

// The reverse lookup: row 3 gives Language::ru, and a row outside the table, such as -1 or 16,
// gives English. The range is checked before the cast, which would turn a negative row into a huge
// index.
Language SettingsUI::ValueToLanguage(int value) {
  const auto& options = LanguageOptions();
  if (value < 0 || value >= static_cast<int>(options.size())) return Language::en;
  return options[static_cast<std::size_t>(value)].LanguageType;
}

// Copies the members and attaches no handlers; that is left to Start.
SettingsUI::SettingsUI(const SettingsUI& original) = default;

// Can run after every language change, because the texts are looked up from the keys in
// _localizeLabels and not from what the rows show now. It only rewrites rows that exist, so the
// options must be set first.
void SettingsUI::SetLocalization() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (engine::Dropdown* graphics = _graphicsDropDown.Get()) {
    std::vector<engine::Dropdown::OptionData> options = graphics->Options();
    for (std::size_t i = 0; i < options.size() && i < _localizeLabels.size(); ++i) {
      options[i].Text = texts.Localize(_localizeLabels[i]);
    }
    // Kept across the replacement of the options and put back without notification, so that a mere
    // translation does not store a graphics level.
    const int selected = graphics->Value();
    graphics->SetOptions(std::move(options));
    graphics->SetValueWithoutNotify(selected);
    graphics->RefreshShownValue();
  }
  SetLogging();
}

// The widgets get their values before their listeners. The handlers hold the world by reference
// and the window by pointer, so neither may go away while a widget can still fire.
void SettingsUI::Start() {
  engine::World& world = GetWorld();
  ReplaceClick(_exitButton, [this] {
    Exit();
    UISounds::PlayBtnClick();
  });
  if (engine::Dropdown* graphics = _graphicsDropDown.Get()) {
    std::vector<engine::Dropdown::OptionData> options;
    for (const std::string_view key : _localizeLabels) options.push_back({std::string(key), nullptr});
    graphics->SetOptions(std::move(options));
    // Halves to even, as the stored level is a float.
    const float level = SettingsController::GetSettingsByType(world, Type::GraphicSettings);
    // With the default rounding mode 1.5 and 2.5 both give row 2.
    graphics->SetValueWithoutNotify(static_cast<int>(std::nearbyint(level)));
    // Turns the raw keys set above into texts and refreshes the caption.
    SetLocalization();
    graphics->OnValueChanged().AddListener([this](int value) {
      GraphicsDropDownHandler(value);
      UISounds::PlayBtnClick();
    });
  }
  SetLanguageDropDown();
  if (engine::Dropdown* language = _languageDropDown.Get()) {
    // SetLocalization runs after the handler, when the texts are already in the new language. For
    // a machine translation that is the preview, shown while the dialog is still open.
    language->OnValueChanged().AddListener([this](int value) {
      LanguageDropDownHandler(value);
      SetLocalization();
    });
  }
  if (engine::Slider* sound = _soundSlider.Get()) {
    // Reads the applied level, not the chosen one. The two agree again after each move, since the
    // handler stores and applies in one go and the change is heard at once.
    sound->SetValueWithoutNotify(SettingsController::GetSettingsByType(world, Type::SoundLevel));
    sound->OnValueChanged().RemoveAllListeners();
    sound->OnValueChanged().AddListener([&world](float value) {
      SettingsController::SetSettingsByType(world, Type::SoundLevel, value);
      SettingsController::ApplySoundSettings(world);
      UISounds::PlayBtnClick();
    });
  }
  if (engine::Slider* music = _musicSlider.Get()) {
    music->SetValueWithoutNotify(SettingsController::GetSettingsByType(world, Type::Music));
    music->OnValueChanged().RemoveAllListeners();
    music->OnValueChanged().AddListener([&world](float value) {
      SettingsController::SetSettingsByType(world, Type::Music, value);
      SettingsController::ApplyMusicSettings(world);
      UISounds::PlayBtnClick();
    });
  }
  ReplaceClick(_background, [this] {
    Exit();
    UISounds::PlayBtnClick();
  });
  ReplaceClick(_rulesButton, [&world] {
    // The address is itself a localized text, so each language can lead to its own page.
    OpenWebPage(world, GameLocalization::Of(world).Localize("privacy_url"), "the settings' privacy button");
    UISounds::PlayBtnClick();
  });
  ReplaceClick(_supportButton, [this, &world] {
    // The sound comes first because the mail may have to wait for the nickname.
    UISounds::PlayBtnClick();
    StartRoutine(SendEmail(world));
  });
  if (ToggleLogging* logging = _toggleLogging.Get()) logging->onClick.AddListener([this] { SwitchLogging(); });
  if (ToggleLogging* fps = _fpsLock.Get()) {
    fps->onClick.RemoveAllListeners();
    fps->onClick.AddListener([this] { SwitchFpsLock(); });
  }
  SetFpsLock();
  ReplaceClick(_changeNameButton, [&world] { ShowWindowByKey(world, window_keys::kCustomizationView, "the settings' change-name button"); });
}

// The rows show each language under its own name and are not localized. The current language's row
// becomes the first one that DeclineLanguage can return to.
void SettingsUI::SetLanguageDropDown() {
  engine::Dropdown* dropdown = _languageDropDown.Get();
  if (dropdown == nullptr) return;
  std::vector<engine::Dropdown::OptionData> options;
  for (const LanguageOptionData& option : LanguageOptions()) options.push_back({std::string(option.Text), nullptr});
  dropdown->SetOptions(std::move(options));
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  const int value = LanguageToValue(texts.CurrentLanguage());
  dropdown->SetValueWithoutNotify(value);
  dropdown->RefreshShownValue();
  _lastDropDownValue = value;
  texts.ChangeLanguage(texts.CurrentLanguage());
}

// Other languages are applied at once; a machine translation needs the player's consent. The
// dialog is written in the old and the new language together, so it can be read whichever one the
// player knows.
void SettingsUI::LanguageDropDownHandler(int value) {
  const Language language = ValueToLanguage(value);
  if (!GameLocalization::IsMachineLocalization(language)) {
    ApplyLanguage(value);
    return;
  }
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  // The old texts have to be read before ChangeLanguage, after which the same keys give the new
  // language.
  const std::string oldTitle = texts.Localize(_machineTranslationTitleKey);
  const std::string oldDescription = texts.Localize(_machineTranslationDescriptionKey);
  const std::string oldApply = texts.Localize(_machineTranslationApplyKey);
  const std::string oldDecline = texts.Localize(_machineTranslationDeclineKey);
  // Only a preview: nothing is stored and _lastDropDownValue stays as it was. Every way out of the
  // dialog must therefore end in ApplyLanguage or DeclineLanguage, or the texts stay in a language
  // that was not accepted.
  texts.ChangeLanguage(language);
  const std::string title = oldTitle + "/" + texts.Localize(_machineTranslationTitleKey);
  const std::string description = oldDescription + "\n\n" + texts.Localize(_machineTranslationDescriptionKey);
  const std::string apply = oldApply + "/" + texts.Localize(_machineTranslationApplyKey);
  const std::string decline = oldDecline + "/" + texts.Localize(_machineTranslationDeclineKey);
  AdditionalYesNoDialogSettings settings;
  // A click outside the dialog counts as declining.
  settings.ModalBlockerClick = [this] { DeclineLanguage(); };
  YesNoDialog::Show(world, title, description, apply, [this, value] { ApplyLanguage(value); }, decline,
                    [this] { DeclineLanguage(); }, settings);
}

// Makes the row the new one to fall back to and stores the language. Setting the dropdown with
// notification would call LanguageDropDownHandler again and reopen the question.
void SettingsUI::ApplyLanguage(int value) {
  engine::World& world = GetWorld();
  const Language language = ValueToLanguage(value);
  _lastDropDownValue = value;
  if (engine::Dropdown* dropdown = _languageDropDown.Get()) {
    dropdown->SetValueWithoutNotify(value);
    dropdown->RefreshShownValue();
  }
  // Stores the enum number, not the row. This also commits the other pending values, so a graphics
  // level picked earlier takes effect here, before the window closes.
  SettingsController::SetSettingsByType(world, Type::LanguageNumber, static_cast<float>(language));
  GameLocalization::Of(world).ChangeLanguage(language);
}

// Goes back to the last accepted row and its language. It refreshes the texts itself, as the
// refresh in the dropdown's listener belonged to the preview.
void SettingsUI::DeclineLanguage() {
  if (engine::Dropdown* dropdown = _languageDropDown.Get()) {
    dropdown->SetValueWithoutNotify(_lastDropDownValue);
    dropdown->RefreshShownValue();
  }
  GameLocalization::Of(GetWorld()).ChangeLanguage(ValueToLanguage(_lastDropDownValue));
  SetLocalization();
}

// Ignores rows outside 0 to 3; a fifth graphics level would need this bound raised. The level is
// only stored here and reaches the engine through ApplySettings.
void SettingsUI::GraphicsDropDownHandler(int value) {
  if (value < 0 || value > 3) return;
  SettingsController::SetSettingsByType(GetWorld(), Type::GraphicSettings, static_cast<float>(value));
}

void SettingsUI::SetSoundStartView() {
  if (engine::Slider* sound = _soundSlider.Get()) {
    sound->SetValueWithoutNotify(SettingsController::GetSettingsByType(GetWorld(), Type::SoundLevel));
  }
}

// The switch is the reverse of the flag: locked shows "30 Fps" with the switch off, unlocked "60
// Fps" with it on.
void SettingsUI::SetFpsLock() {
  ToggleLogging* fps = _fpsLock.Get();
  if (fps == nullptr) return;
  const bool locked = SettingsController::GetSettingsByTypeAsBool(GetWorld(), Type::FpsLock);
  fps->SetValue(locked ? "30 Fps" : "60 Fps", !locked);
}

// The new flag shows at once, but the frame rate follows at the next ApplySettings, normally when
// the window closes.
void SettingsUI::SwitchFpsLock() {
  engine::World& world = GetWorld();
  SettingsController::SetSettingsByTypeAsBool(world, Type::FpsLock, !SettingsController::GetSettingsByTypeAsBool(world, Type::FpsLock));
  SetFpsLock();
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("fps_lock_change_title"), texts.Localize("fps_lock_change_desc"),
                    texts.Localize("ok_key"));
}

// The state comes from the application, not from the stored flag, and the text names what a click
// will do: while logging is on it offers to disable it.
void SettingsUI::SetLogging() {
  ToggleLogging* logging = _toggleLogging.Get();
  if (logging == nullptr) return;
  const bool enabled = GetWorld().App().LogEnabled();
  logging->SetValue(GameLocalization::Of(GetWorld()).Localize(enabled ? "disable_logging_key" : "enable_logging_key"), enabled);
}

// Decides by the stored flag. SetLogging comes last because it reads the application's state,
// which has to be current by then.
void SettingsUI::SwitchLogging() {
  engine::World& world = GetWorld();
  const bool wasOn = SettingsController::GetSettingsByTypeAsBool(world, Type::Logging);
  SettingsController::SetSettingsByTypeAsBool(world, Type::Logging, !wasOn);
  if (wasOn) {
    LogManager::Stop(world);
  } else {
    LogManager::EnableLogger(world);
  }
  SetLogging();
}

// The window closes even when applying fails: the exception is held, the window hidden, and the
// exception then thrown on to the caller. After Hide only locals are used, so this does not depend
// on the window still existing.
void SettingsUI::Exit() {
  engine::World& world = GetWorld();
  std::exception_ptr failure;
  try {
    SettingsController::ApplySettings(world);
  } catch (...) {
    failure = std::current_exception();
  }
  UiWindowsManager::Instance(world).Hide<SettingsUI>();
  if (failure) std::rethrow_exception(failure);
}

// Without a core or an identity the nickname stays empty and the mail still opens. The local
// shared pointer keeps the provider alive during the wait; the world is held by reference and must
// outlast it.
async::Task<void> SettingsUI::SendEmail(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  const std::shared_ptr<auth::IdentityProviderBase> identity = core ? core->Identity() : nullptr;
  std::string nickname;
  if (identity) nickname = co_await identity->GetNickName();
  SendEmail(world, nickname);
}

// The address and the body follow the player's language, while the subject is always English with
// the nickname at its end.
void SettingsUI::SendEmail(engine::World& world, const std::string& nickname) {
  OpenMail(world, GameLocalization::Of(world).Localize("helpMail"), "Cairn Survival help request from " + nickname,
           GameLocalization::Of(world).Localize("help_mail_body_key"), "the support mail");
}

void SettingsButton::ShowSettingsUI(engine::World& world) {
  UISounds::PlayBtnClick();
  UiWindowsManager::Instance(world).Show<SettingsUI>();
}

// Clearing the listeners first means one click opens the window once, even if Start runs again.
// Without a Button on the object it does nothing.
void SettingsButton::Start() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([this] { ShowSettingsUI(GetWorld()); });
}

}  // namespace cairn::ui
