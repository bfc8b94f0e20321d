// The settings window through its controls: the sixteen languages in their own names, the
// bilingual notice of a machine-translated language and its decline, the frame-rate switch's
// notices, closing by the back key with the pending settings applied, and the support mail;
// pictures in English and Japanese.

#include "client/ui/shell/settings_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/ui/shell/account_views.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/widgets/view_helpers.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using Language = GameLocalization::LanguageType;
using Type = SettingsController::SettingsType;

class SettingsWindowTest : public testsupport::UiTest {
 protected:
  SettingsWindowTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(Language::en);
    InstallShell(world);
    InstallSettingsWindow(world);
  }
  SettingsUI& Open() {
    auto& window = Windows().Show<SettingsUI>();
    StepFrames(2);
    return window;
  }
  // Fetches the dialog that is open now, so a test must call it again for each new question
  // instead of keeping the earlier reference. The 20 frames come before any tap on its buttons.
  YesNoDialog& Question() {
    YesNoDialog* dialog = YesNoDialog::Instance(world);
    EXPECT_NE(dialog, nullptr);
    StepFrames(20);
    return *dialog;
  }
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  GameLocalization& Texts() { return GameLocalization::Of(world); }
};

TEST_F(SettingsWindowTest, TheLanguagesAreListedInTheirOwnNamesInTheFixedOrder) {
  // A row's place here is its dropdown value, so reordering the list would change which language a
  // value means. The loop checks both directions of that mapping.
  const std::vector<std::pair<std::string, Language>> expected = {
      {"English", Language::en},          {"Español", Language::es},       {"Português", Language::pt},
      {"Русский", Language::ru},          {"Italiano", Language::it},      {"Français", Language::fr},
      {"Polszczyzna", Language::pl},      {"日本語", Language::ja},        {"한국어", Language::ko},
      {"簡體中文", Language::zh_CN},      {"中國傳統的", Language::zh_TW}, {"ภาษาไทย", Language::th},
      {"Tiếng Việt", Language::vi},       {"हिन्दी", Language::hi},         {"Bahasa Indonesia", Language::id},
      {"Türkçe", Language::tr},
  };
  SettingsUI& window = Open();
  const std::vector<engine::Dropdown::OptionData>& options = window._languageDropDown->Options();
  ASSERT_EQ(options.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(options[i].Text, expected[i].first) << i;
    EXPECT_EQ(SettingsUI::ValueToLanguage(static_cast<int>(i)), expected[i].second) << i;
    EXPECT_EQ(SettingsUI::LanguageToValue(expected[i].second), static_cast<int>(i)) << i;
  }
  // The last place is 15, so 16 is the first value outside the list, and it falls back to English.
  EXPECT_EQ(SettingsUI::ValueToLanguage(16), Language::en);
  EXPECT_EQ(window._languageDropDown->Value(), 0);
  const std::vector<engine::Dropdown::OptionData>& graphics = window._graphicsDropDown->Options();
  // The place in this list is the graphics level itself, from 0 for Ultra low to 3 for High.
  ASSERT_EQ(graphics.size(), 4u);
  EXPECT_EQ(graphics[0].Text, "Ultra low");
  EXPECT_EQ(graphics[3].Text, "High");
  EXPECT_EQ(window._soundSlider->MinValue(), 0);
  // The slider's range is that of the sound level, where 5 is full volume.
  EXPECT_EQ(window._soundSlider->MaxValue(), 5);
  SavePicture("settings_window_en");
}

TEST_F(SettingsWindowTest, AMachineTranslatedLanguageAsksInBothLanguagesAndDecliningRestoresTheOldTable) {
  // The language is set before the window opens, so the dropdown has to start at 3, the place of
  // Russian.
  Texts().ChangeLanguage(Language::ru);
  SettingsUI& window = Open();
  EXPECT_EQ(window._languageDropDown->Value(), 3);
  // Read while Russian is still the current language, because the notice puts this title before
  // the Japanese one, with a slash between them.
  const std::string oldTitle = Texts().Localize("machine_translation_title");
  window._languageDropDown->SetValue(7);  // Japanese
  YesNoDialog& notice = Question();
  EXPECT_EQ(notice.GetParts().TitleText->GetText(), oldTitle + "/機械翻訳");
  EXPECT_NE(notice.GetParts().YesText->GetText().find("/適用"), std::string::npos);
  TapButton(*notice.GetParts().NoButton);
  // Declining has to undo three things together: the language in use, the value shown, and the
  // value the window remembers as last chosen.
  EXPECT_EQ(Texts().CurrentLanguage(), Language::ru);
  EXPECT_EQ(window._languageDropDown->Value(), 3);
  EXPECT_EQ(window.LastDropDownValue(), 3);
  // Gives the declined dialog time to go before the same language is picked again.
  StepFrames(40);

  // Accepted, it is applied and stored.
  window._languageDropDown->SetValue(7);
  TapButton(*Question().GetParts().YesButton);
  EXPECT_EQ(Texts().CurrentLanguage(), Language::ja);
  // Japanese is stored as 7, the same number as its place in the dropdown.
  EXPECT_EQ(SettingsController::GetSettingsByType(world, Type::LanguageNumber), 7.0f);
  StepFrames(40);
  SavePicture("settings_window_ja");

  // English and Russian apply at once.
  window._languageDropDown->SetValue(0);
  // Checked straight after the choice, with no frames between, so a question would have to be
  // missing from the start.
  EXPECT_EQ(YesNoDialog::Instance(world), nullptr);
  EXPECT_EQ(Texts().CurrentLanguage(), Language::en);
}

TEST_F(SettingsWindowTest, TheFpsSwitchAsksEachTimeAndClosingByTheBackKeyAppliesThePendingSettings) {
  SettingsUI& window = Open();
  // The starting state depends on the device, so it is remembered here instead of being assumed.
  const bool locked = SettingsController::GetSettingsByTypeAsBool(world, Type::FpsLock);
  // Two accepted presses flip the switch there and back, so the lock must end as it began, and
  // each press must ask again.
  for (int press = 0; press < 2; ++press) {
    TapButton(*window._fpsLock->_button);
    YesNoDialog& notice = Question();
    EXPECT_EQ(notice.GetParts().TitleText->GetText(), "Frame rate");
    TapButton(*notice.GetParts().YesButton);
    StepFrames(40);
    // The label follows the stored switch: 30 when locked and 60 when not.
    EXPECT_EQ(window._fpsLock->_value->GetText(), SettingsController::GetSettingsByTypeAsBool(world, Type::FpsLock) ? "30 Fps" : "60 Fps");
  }
  EXPECT_EQ(SettingsController::GetSettingsByTypeAsBool(world, Type::FpsLock), locked);

  window._graphicsDropDown->SetValue(1);
  window.GraphicsDropDownHandler(9);  // outside the levels: ignored
  // The fallback of -1 tells a missing key from a stored level. The value is still 1, so the 9
  // handed to the handler changed nothing.
  EXPECT_EQ(app.Prefs().GetFloat("GraphicSettings_preset", -1), 1.0f);
  // The level has so far been written under its preset key; closing by the back key must apply it
  // without any other button.
  PressBack();
  StepFrames(2);
  EXPECT_FALSE(window.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(SettingsController::GetSettingsByType(world, Type::GraphicSettings), 1.0f);
  EXPECT_EQ(app.TargetFrameRate(), locked ? 30 : 60);
}

TEST_F(SettingsWindowTest, TheSupportMailCarriesTheNicknameEscaped) {
  // Static, so no window has to be open; the name passed in ends the subject line.
  SettingsUI::SendEmail(world, "Ann");
  ASSERT_EQ(host.OpenedUrls.size(), 1u);
  EXPECT_EQ(host.OpenedUrls[0],
            "mailto:help@cairn.example.com?subject=Cairn%20Survival%20help%20request%20from%20Ann"
            "&body=Describe%20your%20problem%20here.");
}

// The window's bottom row asks for the reset and shows the community pages the language has an
// address for (Discord only, in English); its four bare corners are the developers' switch of
// the environment, the eight taps of its sequence writing the other environment's name.
TEST_F(SettingsWindowTest, TheResetTheCommunityAndTheHiddenEnvironmentSwitchAreOnTheWindow) {
  InstallAccountViews(world);
  SettingsUI& window = Open();
  auto* group = window.GetComponentInChildren<SocialNetworkButtonsGroup>();
  // Stops the test here if the part is missing, since the pointer is used on the next lines.
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->_discordBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(group->_vkBtn->GetGameObject().ActiveSelf()) << "not in English";
  EXPECT_FALSE(group->_fbBtn->GetGameObject().ActiveSelf()) << "no address";

  auto* environment = window.GetComponentInChildren<SwitchEnvironmentView>();
  ASSERT_NE(environment, nullptr);
  const std::filesystem::path file = app.PersistentDataPath() / "Environment.txt";
  // A file left from before could satisfy the check below without any tap being handled. Removing
  // one that does not exist is no error.
  std::filesystem::remove(file);
  engine::Button* corners[] = {environment->_one.Get(), environment->_two.Get(), environment->_three.Get(), environment->_four.Get()};
  // The sequence numbers the corners from 1 and the array counts from 0, so a 1 in the sequence
  // taps the first corner.
  for (const int tap : SwitchEnvironmentView::_order) TapButton(*corners[tap - 1]);
  std::string written;
  // If the taps wrote no file, the line stays empty and the comparison fails.
  std::getline(std::ifstream(file), written);
  EXPECT_EQ(written, "Staging");
  EXPECT_EQ(Question().GetParts().TitleText->GetText(), "!!!");
  // The notice about the switch must be gone, or the next call to Question could return it instead
  // of the one about the reset.
  YesNoDialog::DestroyCurrent(world);
  StepFrames(2);

  auto* reset = window.GetComponentInChildren<DeleteUserBtn>();
  ASSERT_NE(reset, nullptr);
  TapButton(*reset->GetComponent<engine::Button>());
  EXPECT_EQ(Question().GetParts().TitleText->GetText(), "Reset the game?");
}

}  // namespace
}  // namespace cairn::ui
