// The account button's label against the budget of 16-bit units, as a table, its icon by the
// saved sign-in, its redraw on a language change, and the sign-out question.

#include "client/ui/shell/social_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "net/auth/social_manager.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using Language = GameLocalization::LanguageType;

TEST(Utf16TextTest, CountsUnitsAndCutsOnlyBetweenCharacters) {
  EXPECT_EQ(Utf16Length("Ann"), 3);
  // Lengths count UTF-16 units, not bytes: é takes two bytes but one unit, so the five bytes of
  // été count as 3.
  EXPECT_EQ(Utf16Length("\xC3\xA9t\xC3\xA9"), 3);        // été
  EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80"), 3);        // a and an emoji of two units
  // The a uses one of the two units and the emoji needs two more, so the result is one unit
  // shorter than the budget allows.
  EXPECT_EQ(Utf16Prefix("a\xF0\x9F\x98\x80z", 2), "a");  // the emoji is not split
  EXPECT_EQ(Utf16Prefix("a\xF0\x9F\x98\x80z", 3), "a\xF0\x9F\x98\x80");
  // Each of the two characters is three bytes long but a single unit, so a budget of 1 keeps the
  // first three bytes.
  EXPECT_EQ(Utf16Prefix("\xE6\x97\xA5\xE6\x9C\xAC", 1), "\xE6\x97\xA5");
}

// A connected account that differs between tests only in its user name, which may be empty. Its
// answers are ready at once, so no frame has to pass for them.
class NamedClient final : public auth::ISocialClient {
 public:
  explicit NamedClient(std::string name) : name_(std::move(name)) {}
  bool IsConnected() override { return true; }
  void Auth(std::function<void(auth::SocialAuthResult)> callback) override { callback(auth::SocialAuthResult::Success); }
  void Disconnect() override {}
  std::string GetUserName() override { return name_; }
  async::Task<std::string> GetToken() override { return async::FromResult(std::string()); }
  auth::SocialType SocialNetworkName() const override { return auth::SocialType::GoogleMobile; }
  void Refresh() override {}
  std::string_view ClientName() const override { return "NamedClient"; }

 private:
  std::string name_;
};

// Stands in for the sign-in state. The tests set client and saved directly and independently:
// client supplies the name on the label, saved picks the icon.
class AccountManager final : public auth::ISocialManager {
 public:
  std::vector<auth::SocialType> GetAvailableSocialTypes() override { return {}; }
  std::optional<auth::SocialType> GetCurrentSocialType() override { return saved; }
  async::Task<bool> Auth(auth::SocialType) override { return async::FromResult(true); }
  void ExitAll() override {}
  std::shared_ptr<auth::ISocialClient> GetCurrentClient() override { return client; }
  bool IsAuthenticated() override { return client != nullptr; }
  std::shared_ptr<auth::IdentityProviderBase> Identity() override { return nullptr; }
  std::shared_ptr<auth::ISocialClient> client;
  std::optional<auth::SocialType> saved;
};

// Builds a switched-off button whose parts are wired by hand, over a manager that the tests go on
// changing through the shared pointer.
class SocialButtonTest : public testsupport::UiTest {
 protected:
  SocialButtonTest() {
    test::AddBuiltInLanguageDocuments(world);
    InstallShell(world);
    texts().SetTexts(Language::en, {{"disconnect_social_btn_key", "Sign out: "},  // ten units
                                    {"disconnect_social_title_key", "Sign out?"},
                                    {"you_connected_with_name_key", "You are"},
                                    {"disconnect_social_descr_key", "Bye."},
                                    {"yes_button_key", "Yes"},
                                    {"no_button_key", "No"}});
    engine::Text* label = nullptr;
    engine::Button& button = TextButton(Windows().SafeTransform(), "Social", {0.5f, 0.5f}, {0, 0}, {900, 100},
                                        {0.3f, 0.3f, 0.35f, 1}, label);
    // The object is off before the component is added, so the component is not enabled with its
    // fields still unset; a test that needs it enabled switches it on.
    button.GetGameObject().SetActive(false);
    social = &button.GetGameObject().AddComponent<SocialButton>();
    social->_disconnectButton = &button;
    social->_nameText = label;
    social->_socialImage = &FlatImage(Anchored(*button.GetComponent<engine::RectTransform>(), "Icon", {0, 0.5f}, {50, 0}, {60, 60}),
                                      engine::Color::White());
    // The pictures are registered first because the loads below look them up by these same names.
    app.Resources().AddPicture("Sprites/gp");
    app.Resources().AddPicture("Sprites/fb");
    social->_gpSprite = app.Resources().Load<engine::Sprite>("Sprites/gp");
    social->_fbSprite = app.Resources().Load<engine::Sprite>("Sprites/fb");
    social->_socialsManager = manager;
  }
  GameLocalization& texts() { return GameLocalization::Of(world); }
  std::string Label() { return social->_nameText->GetText(); }

  // Initialized before the constructor body runs, so the button already receives this manager
  // there.
  std::shared_ptr<AccountManager> manager = std::make_shared<AccountManager>();
  SocialButton* social = nullptr;
};

TEST_F(SocialButtonTest, TheNameIsShortenedToTheBudgetLeftByThePrefix) {
  struct Case {
    const char* prefix;
    const char* name;  // none: no current client
    std::string label;
  };
  // Prefix and name share 25 units: ten for the prefix leave 15 for the name, and a prefix of 32
  // leaves none. The brackets and the three dots come on top of that. With no client the label
  // says NA, while an empty name drops the brackets too.
  const std::vector<Case> cases = {
      {"Sign out: ", "ABCDEFGHIJKLMNO", "Sign out: (ABCDEFGHIJKLMNO)"},          // 15 of 15
      {"Sign out: ", "ABCDEFGHIJKLMNOP", "Sign out: (ABCDEFGHIJKLMNO...)"},      // 16: the first 15
      {"Sign out from this account now: ", "Ann", "Sign out from this account now: (...)"},  // no budget left
      {"Sign out: ", nullptr, "Sign out: (NA)"},
      {"Sign out: ", "", "Sign out: "},
      {"Sign out: ", "ABCDEFGHIJKLMN\xF0\x9F\x98\x80", "Sign out: (ABCDEFGHIJKLMN...)"},  // 14 + a 2-unit emoji: not split
  };
  for (const Case& c : cases) {
    texts().SetTexts(Language::en, {{"disconnect_social_btn_key", c.prefix}});
    manager->client = c.name ? std::make_shared<NamedClient>(c.name) : nullptr;
    // Called directly because the button is still off, and a change of texts does not redraw it
    // then.
    social->DrawName();
    EXPECT_EQ(Label(), c.label) << c.prefix << (c.name ? c.name : "(none)");
  }
}

TEST_F(SocialButtonTest, TheIconFollowsTheSavedSignInAndTheLabelTheLanguageWhileEnabled) {
  manager->client = std::make_shared<NamedClient>("Ann");
  const struct {
    std::optional<auth::SocialType> saved;
    const char* sprite;
  } icons[] = {{auth::SocialType::GoogleMobile, "gp"}, {auth::SocialType::FacebookMobile, "fb"},
               {auth::SocialType::None, nullptr},      {auth::SocialType::AppleMobile, nullptr},
               {std::nullopt, nullptr}};
  // The kinds without a picture come after those with one, so the null cases also show that the
  // earlier picture is taken away.
  for (const auto& icon : icons) {
    manager->saved = icon.saved;
    social->DrawSocialImage();
    const auto& shown = social->_socialImage->GetSprite();
    EXPECT_EQ(shown, icon.sprite == nullptr ? nullptr : (std::string(icon.sprite) == "gp" ? social->_gpSprite : social->_fbSprite));
  }
  social->GetGameObject().SetActive(true);
  StepFrames(1);
  texts().SetTexts(Language::ru, {{"disconnect_social_btn_key", "Выйти "}});
  // DrawName is not called here: the change of texts alone brings the new label, with the name
  // still taken from the client.
  EXPECT_EQ(Label(), "Выйти (Ann)");
  social->GetGameObject().SetActive(false);
  texts().SetTexts(Language::en, {{"disconnect_social_btn_key", "Out "}});
  EXPECT_EQ(Label(), "Выйти (Ann)") << "not redrawn while disabled";

  // The press asks first.
  social->GetGameObject().SetActive(true);
  StepFrames(1);
  texts().SetTexts(Language::en, {{"you_connected_with_name_key", "You are"}, {"disconnect_social_descr_key", "Bye."},
                                  {"disconnect_social_btn_key", "Out "}});
  TapOn(*social->GetComponent<engine::RectTransform>());
  StepFrames(2);
  ASSERT_NE(YesNoDialog::Instance(world), nullptr);
  // The sentence is put together from the connected text, the client's name and the description:
  // "You are", "Ann" and "Bye." become "You are Ann. Bye."
  EXPECT_EQ(YesNoDialog::Instance(world)->GetParts().DescriptionText->GetText(), "You are Ann. Bye.");
}

}  // namespace
}  // namespace cairn::ui
