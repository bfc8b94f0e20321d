// The name rule as a table, the name-entry window driven by typing and taps, and the nickname
// window against identity providers that take the name, refuse it with alternatives, or refuse
// it without any.

#include "client/ui/shell/profile_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

TEST(NameRuleTest, FiveToNineteenLettersDigitsDotsAndUnderscoresNotOnlyDigitsNoDotAtAnEndOrTwice) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Apart from the rows of 4 and 20 characters and the empty one, each refused name has an allowed
  // length, so it can fail only by the rule it is there for. The accented letter takes two bytes,
  // which makes that name six bytes long and still within range.
  const Case cases[] = {
      {"abcd", false},                  // 4
      {"abcde", true},                  // 5
      {"abcdefghijklmnopqrs", true},    // 19
      {"abcdefghijklmnopqrst", false},  // 20
      {"12345", false},                 // digits alone
      {"1234a", true},
      {".abcd", false},
      {"abcd.", false},
      {"ab..cd", false},
      {"a.b_c", true},                  // five, mixing a dot inside and an underscore
      {"ab cd", false},
      {"abc-d", false},
      {"abcd\xC3\xA9", false},          // a letter beyond ASCII
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidName(c.name), c.valid) << c.name;
}

// An identity provider whose answers the test sets.
class ScriptedIdentity final : public auth::ProviderIdentity {
 public:
  ScriptedIdentity() : ProviderIdentity({}, {}) {}
  async::Task<std::string> GetNickName() override { return async::FromResult(std::string(nick)); }
  // The name is noted before the answer is chosen, so refused names are listed too. The stored
  // nickname changes only when the name is taken.
  async::Task<bool> SetNickName(std::string nickName) override {
    asked.push_back(nickName);
    if (takes) nick = nickName;
    return async::FromResult(bool(takes));
  }
  async::Task<std::vector<std::string>> GetUniqueNickNames(std::string) override {
    return async::FromResult(std::vector<std::string>(alternatives));
  }
  // The quote is there on purpose: the window is expected to show this name as OldName.
  std::string nick = "Old\"Name";
  bool takes = true;
  std::vector<std::string> alternatives;
  std::vector<std::string> asked;
};

// Keeps the announced names in order. The lifetime is declared last and is therefore destroyed
// first, while the list still exists.
struct NickHeard {
  void On(const auth::ChangeNickNameEvent& e) { names.push_back(e.NewNickName); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> names;
  Lifetime lifetime;
};

class ProfileViewsTest : public testsupport::UiTest {
 protected:
  ProfileViewsTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
    InstallShell(world);
    InstallProfileViews(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&NickHeard::On>(&heard));
  }
  // Both conditions are needed, because the button can be greyed out or, after a refusal without
  // alternatives, hidden altogether.
  static bool Enabled(const NameEntryParts& parts) {
    return parts._changeButton->GetGameObject().ActiveSelf() && parts._changeButton->Interactable();
  }
  void Type(NameEntryParts& parts, const std::string& text) {
    parts._inputText->SetText(text);
    StepFrames(1);
  }
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  ChangeNickNameView& OpenNickName() {
    auto& view = Windows().GetOrCreate<ChangeNickNameView>();
    // The identity is set between creating and showing the window, so the window already has it
    // when it opens.
    view.UseIdentity(identity);
    Windows().Show<ChangeNickNameView>();
    StepFrames(2);
    return view;
  }

  // Shared with the window; the test keeps its own pointer to change the answers and read what was
  // asked.
  std::shared_ptr<ScriptedIdentity> identity = std::make_shared<ScriptedIdentity>();
  NickHeard heard;
};

TEST_F(ProfileViewsTest, TheNameEntryTakesAValidNewNameOnlyAndStoresNamesWithoutQuotes) {
  auto& view = Windows().Show<ChangeNameView>();
  std::vector<std::string> confirmed;
  view.NameChanged = [&](const std::string& name) { confirmed.push_back(name); };
  // The quotes are dropped both from the stored name and from the text in the field.
  view.SetName("Sp\"ar\"ky");
  StepFrames(1);
  EXPECT_EQ(view.CurrentName(), "Sparky");
  EXPECT_EQ(view._inputText->GetText(), "Sparky");
  EXPECT_FALSE(Enabled(view));  // the current name again

  Type(view, "Sparky");
  EXPECT_FALSE(Enabled(view));
  // Four letters, one short of the least length; Bolt_2 below has six characters and passes.
  Type(view, "Bolt");
  EXPECT_FALSE(Enabled(view));
  Type(view, "Bolt_2");
  EXPECT_TRUE(Enabled(view));
  EXPECT_EQ(view._changeButton->GetComponent<engine::Image>()->GetSprite(), view._buttonActiveSprite);
  TapButton(*view._changeButton);
  EXPECT_EQ(confirmed, (std::vector<std::string>{"Bolt_2"}));
  // The confirmed name is now the current one, so the same text in the field no longer counts as a
  // change.
  EXPECT_FALSE(Enabled(view));
  EXPECT_EQ(view._changeButton->GetComponent<engine::Image>()->GetSprite(), view._buttonInActiveSprite);

  // A caller's rule replaces the class's.
  view.OverrideValidator = std::regex("^[a-z]{2}$");
  // The two names swap verdicts under the new rule: ab is too short for the class's own rule, and
  // abcde would pass it.
  Type(view, "ab");
  EXPECT_TRUE(Enabled(view));
  Type(view, "abcde");
  EXPECT_FALSE(Enabled(view));
}

TEST_F(ProfileViewsTest, ATakenNicknameIsAnnouncedAndClosesTheWindow) {
  ChangeNickNameView& view = OpenNickName();
  EXPECT_EQ(view.CurrentName(), "OldName");
  Type(view, "Player1");
  ASSERT_TRUE(Enabled(view));
  SavePicture("change_nickname");
  TapButton(*view._changeButton);
  EXPECT_EQ(identity->asked, (std::vector<std::string>{"Player1"}));
  EXPECT_EQ(heard.names, (std::vector<std::string>{"Player1"}));
  EXPECT_EQ(view.CurrentName(), "Player1");
  // The name is announced right after the tap, but the window is given 30 frames to close before
  // it is checked.
  StepFrames(30);
  EXPECT_FALSE(view.GetGameObject().ActiveInHierarchy());
}

TEST_F(ProfileViewsTest, ARefusedNicknameOffersItsFirstAlternativeWhichOneTapTakes) {
  identity->takes = false;
  // Two alternatives are given so that the dialog's text can show that the first is the one
  // offered.
  identity->alternatives = {"Player1_7", "Player1_8"};
  ChangeNickNameView& view = OpenNickName();
  Type(view, "Player1");
  TapButton(*view._changeButton);
  EXPECT_TRUE(heard.names.empty());
  YesNoDialog* dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetParts().DescriptionText->GetText(), "You can use this one instead:\nPlayer1_7");
  StepFrames(20);
  TapButton(*dialog->GetParts().YesButton);
  // Accepting puts the alternative in the field and leaves the window open.
  EXPECT_EQ(view._inputText->GetText(), "Player1_7");
  EXPECT_TRUE(view.GetGameObject().ActiveInHierarchy());
}

TEST_F(ProfileViewsTest, ARefusedNicknameWithoutAlternativesShowsTheCannotUseNoticeUntilTheNextKeystroke) {
  // The alternatives stay empty, as the script has them by default, and that leads to the notice
  // instead of the dialog.
  identity->takes = false;
  ChangeNickNameView& view = OpenNickName();
  Type(view, "Player1");
  TapButton(*view._changeButton);
  EXPECT_EQ(YesNoDialog::Instance(world), nullptr);
  EXPECT_TRUE(view._canNotUseThisNickNameObject->ActiveSelf());
  // The refused name turns the button off by hiding it; the next typed text has to bring it back
  // as well as remove the notice.
  EXPECT_FALSE(view._changeButton->GetGameObject().ActiveSelf());
  Type(view, "Player2");
  EXPECT_FALSE(view._canNotUseThisNickNameObject->ActiveSelf());
  EXPECT_TRUE(Enabled(view));
}

}  // namespace
}  // namespace cairn::ui
