#pragma once
// The settings window: graphics level, sound and music levels (0 to 5, heard while sliding),
// the interface language (a machine-translated one asks first, in both languages, and
// declining puts the old table back), a 30/60 frames-per-second switch, a logging switch, the
// privacy page, a support mail and the appearance window. Closing, also by the back key or the
// background, applies the pending settings; the window is hidden even when applying fails, and
// the failure is passed on afterwards.
//
//   UiWindowsManager::Instance(world).Show<SettingsUI>();   // or a SettingsButton's tap
//   SettingsUI::SendEmail(world, "Ann");   // mailto:<helpMail>?subject=Cairn%20Survival%20help%20request%20from%20Ann&...
//
// Main thread only.

#include <array>
#include <string>
#include <string_view>

#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_window.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {
class ToggleLogging;
}

namespace cairn::engine {
class Button;
class GameObject;
class Dropdown;
class Slider;
}  // namespace cairn::engine

namespace cairn::ui {

class SettingsUI final : public UiWindow<SettingsUI>, public IBackButtonHandler {
 public:
  struct LanguageOptionData {
    std::string_view Text;
    GameLocalization::LanguageType LanguageType;
  };
  static constexpr std::array<std::string_view, 4> _localizeLabels = {"ultra_low_key", "low_key", "medium_key", "high_key"};
  static const std::array<LanguageOptionData, GameLocalization::kLanguageCount>& LanguageOptions();
  static constexpr std::string_view _machineTranslationTitleKey = "machine_translation_title";
  static constexpr std::string_view _machineTranslationDescriptionKey = "machine_translation_description";
  static constexpr std::string_view _machineTranslationApplyKey = "machine_translation_apply";
  static constexpr std::string_view _machineTranslationDeclineKey = "machine_translation_decline";

  SettingsUI() = default;
  SettingsUI(const SettingsUI& original);

  engine::Ref<engine::Button> _rulesButton;
  engine::Ref<engine::Button> _supportButton;
  engine::Ref<engine::Button> _changeNameButton;
  engine::Ref<engine::Button> _exitButton;
  engine::Ref<engine::Button> _background;
  engine::Ref<ToggleLogging> _toggleLogging;
  engine::Ref<ToggleLogging> _fpsLock;
  engine::Ref<engine::Dropdown> _languageDropDown;
  engine::Ref<engine::Dropdown> _graphicsDropDown;
  engine::Ref<engine::Slider> _soundSlider;
  engine::Ref<engine::Slider> _musicSlider;

  // The support mail with the identity provider's nickname.
  static async::Task<void> SendEmail(engine::World& world);
  static void SendEmail(engine::World& world, const std::string& nickname);
  static int LanguageToValue(GameLocalization::LanguageType language);
  // en for an index of no option.
  static GameLocalization::LanguageType ValueToLanguage(int value);

  void HandleBackButton() override { Exit(); }
  void Exit();
  void LanguageDropDownHandler(int value);
  void GraphicsDropDownHandler(int value);
  void SwitchFpsLock();
  void SwitchLogging();
  void SetSoundStartView();
  int LastDropDownValue() const { return _lastDropDownValue; }

 protected:
  void OnEnable() override { SetLocalization(); }
  void Start() override;

 private:
  void SetLocalization();
  void SetLanguageDropDown();
  void ApplyLanguage(int value);
  void DeclineLanguage();
  void SetFpsLock();
  void SetLogging();

  int _lastDropDownValue = 0;
};

// Opens the settings window from the button on its object.
class SettingsButton final : public engine::Behaviour {
 public:
  static void ShowSettingsUI(engine::World& world);

 protected:
  void Start() override;
};

// The window's template and key.
void InstallSettingsWindow(engine::World& world);
// The HUD's settings button, under the level indicator.
void AddSettingsButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
