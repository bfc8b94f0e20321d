// The account's small screens: the reset question and its code, the mail to the developers,
// the community buttons by language, and the hidden environment switch's tap sequence.

#include "client/ui/shell/account_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/template_parts.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using Language = GameLocalization::LanguageType;

// Counts the events that report a mail as sent. BindEventHandler binds its On method, and
// GetLifetime gives the subscription the lifetime it belongs to.
struct MailHeard {
  void On(const write_developers_pop_up_events::EmailToDevelopersSendEvent&) { ++sent; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int sent = 0;
  Lifetime lifetime;
};

class AccountViewsTest : public testsupport::UiTest {
 protected:
  // The language documents are added before English is chosen, and English is chosen before the
  // views are installed, since the tests compare English texts.
  AccountViewsTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(Language::en);
    InstallShell(world);
    InstallAccountViews(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&MailHeard::On>(&mails));
  }
  // The two frames after the tap give the button's action time to show its effect before the
  // caller checks it.
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  engine::RectTransform& Canvas() { return Windows().SafeTransform(); }

  MailHeard mails;
};

TEST_F(AccountViewsTest, TheResetAsksThenShowsAFreshCodeThatNoNearMatchAccepts) {
  engine::Text* label = nullptr;
  // TextButton hands its label back through the last argument. It is required by the call and not
  // used by this test.
  engine::Button& button = TextButton(Canvas(), "DeleteUser", {0.5f, 0.5f}, {0, 0}, {300, 120}, {0.5f, 0.2f, 0.2f, 1}, label);
  button.GetGameObject().AddComponent<DeleteUserBtn>();
  StepFrames(1);
  TapButton(button);
  YesNoDialog* question = YesNoDialog::Instance(world);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetParts().TitleText->GetText(), "Reset the game?");
  EXPECT_EQ(question->GetParts().YesText->GetText(), "YES");
  EXPECT_EQ(question->GetParts().NoText->GetText(), "Cancel");
  // The dialog slides in, so its button is tapped once it has come to rest.
  StepFrames(20);
  TapButton(*question->GetParts().YesButton);
  RunFor(1.0f);  // the question goes
  GameResetView* view = Windows().Get<GameResetView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->GetGameObject().ActiveInHierarchy());
  const std::string code = view->Code();
  // std::stoi throws on a text that does not start with a number, so this line also checks the
  // code's form. The bounds below keep it at four digits.
  const int number = std::stoi(code);
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9998);
  EXPECT_EQ(view->_description->GetText(), code);
  EXPECT_EQ(view->_inputText->GetText(), "");
  // For a code of 1234 these are " 1234", "1234 " and "123". The view staying open shows that the
  // comparison neither trims spaces nor accepts a beginning.
  for (const std::string& near : {" " + code, code + " ", code.substr(0, 3)}) {
    view->_inputText->SetText(near);
    EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy()) << near;
  }
  TapButton(*view->_cancelButton);
  EXPECT_FALSE(view->GetGameObject().ActiveInHierarchy());

  // Shown again: a new code each time, drawn from the world's random.
  std::vector<std::string> codes;
  // The first round also shows that the input is cleared, since the three digits typed last were
  // still in it when the view was cancelled.
  for (int i = 0; i < 5; ++i) {
    GameResetView::Show(world);
    codes.push_back(view->Code());
    EXPECT_EQ(view->_inputText->GetText(), "");
  }
  // Random codes may repeat, so the check asks for more than one distinct code among the five and
  // not for five.
  EXPECT_GT(std::set<std::string>(codes.begin(), codes.end()).size(), 1u);
  // The exact code resets the game: the shipped game's test types it.
}

TEST_F(AccountViewsTest, TheMailToTheDevelopersIsPrefilledEscapedAndAnnounced) {
  WriteDevelopersPopUp::Show(world);
  WriteDevelopersPopUp* popUp = Windows().Get<WriteDevelopersPopUp>();
  ASSERT_NE(popUp, nullptr);
  StepFrames(20);
  TapButton(*popUp->_writeDevelopersBtn);
  ASSERT_EQ(host.OpenedUrls.size(), 1u);
  // The subject and the body are percent-escaped, with %20 for a space, %2C for the comma and %3A
  // for the colon, so that the text cannot break up the address's own query.
  EXPECT_EQ(host.OpenedUrls[0],
            "mailto:help@cairn.example.com?subject=Cairn%20Survival%20-%20RATE%20US"
            "&body=Dear%20Cairn%20Team%2C%20I%20would%20like%20to%20tell%20you%20that%3A");
  EXPECT_EQ(mails.sent, 1);
  EXPECT_TRUE(popUp->GetGameObject().ActiveInHierarchy()) << "the pop-up stays open";
  // An address the outside-links gate refuses opens nothing, and nothing is told as sent.
  GameLocalization::Of(world).SetTexts(Language::en, {{"helpMail", "javascript:alert(1)"}});
  // The address is read again at each press, so the changed help text takes effect in the pop-up
  // that is already open.
  TapButton(*popUp->_writeDevelopersBtn);
  EXPECT_EQ(host.OpenedUrls.size(), 1u);
  EXPECT_EQ(mails.sent, 1);
  EXPECT_EQ(TakeErrors().size(), 1u) << "the refusal is logged";
}

TEST_F(AccountViewsTest, TheCommunityButtonsFollowTheLanguagesAddressesWithOneSubscriptionWhileShown) {
  engine::RectTransform& group = Anchored(Canvas(), "Community", {0.5f, 0.5f}, {0, 0}, {900, 200});
  // Switched off before the component is added, so the component is not enabled while its button
  // pointers are still unset. It also makes the count taken below one without this group's
  // subscription.
  group.GetGameObject().SetActive(false);
  auto& buttons = group.GetGameObject().AddComponent<SocialNetworkButtonsGroup>();
  engine::Text* label = nullptr;
  buttons._discordBtn = &TextButton(group, "Discord", {0.5f, 0.5f}, {-300, 0}, {250, 120}, {0.3f, 0.3f, 0.8f, 1}, label);
  buttons._vkBtn = &TextButton(group, "Vk", {0.5f, 0.5f}, {0, 0}, {250, 120}, {0.3f, 0.5f, 0.8f, 1}, label);
  buttons._fbBtn = &TextButton(group, "Fb", {0.5f, 0.5f}, {300, 0}, {250, 120}, {0.2f, 0.3f, 0.7f, 1}, label);
  GameLocalization& texts = GameLocalization::Of(world);
  texts.SetTexts(Language::en, {{"community_Vk_url_key", "https://vk.example.com/cairn"},
                                {"community_Discord_url_key", "https://discord.example.com/cairn"}});
  const std::size_t before = texts.OnLocalizationChanged().Count();
  // Repeated because a subscription left behind would raise the count by one each round, which a
  // single round could miss if it looked at the shown state alone.
  for (int i = 0; i < 3; ++i) {
    group.GetGameObject().SetActive(true);
    EXPECT_EQ(texts.OnLocalizationChanged().Count(), before + 1);
    group.GetGameObject().SetActive(false);
    EXPECT_EQ(texts.OnLocalizationChanged().Count(), before);
  }
  group.GetGameObject().SetActive(true);
  // English: no VK even with its address; no Facebook without one.
  EXPECT_FALSE(buttons._vkBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(buttons._fbBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(buttons._discordBtn->GetGameObject().ActiveSelf());
  // Russian with the VK address, without Discord's: the buttons follow the new table at once.
  texts.SetTexts(Language::ru, {{"community_Vk_url_key", "https://vk.example.com/cairn"}});
  // The group was not switched off and on in between, so this change comes from the localization
  // event alone.
  EXPECT_TRUE(buttons._vkBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(buttons._discordBtn->GetGameObject().ActiveSelf());
  StepFrames(1);
  TapButton(*buttons._vkBtn);
  EXPECT_EQ(host.OpenedUrls, (std::vector<std::string>{"https://vk.example.com/cairn"}));
  // An address of another kind is not opened.
  texts.SetTexts(Language::ru, {{"community_Vk_url_key", "javascript:alert(1)"}});
  // The button is still shown with this address; the refusal comes at the press, with one logged
  // error and no second opened link.
  TapButton(*buttons._vkBtn);
  EXPECT_EQ(host.OpenedUrls.size(), 1u);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(AccountViewsTest, EightTapsInOrderSwitchTheEnvironmentAndAPauseOrAWrongTapStartsAgain) {
  auto& view = world.CreateObject("Switch").AddComponent<SwitchEnvironmentView>();
  const std::filesystem::path file = app.PersistentDataPath() / "Environment.txt";
  // The environment is kept in this file, so one left from an earlier run would change which
  // environment the first switch leads to.
  std::filesystem::remove(file);
  // Enters the whole sequence with a frame between taps. The pause comes after the tap with index
  // pauseAfter; -1 matches no index and gives no pause.
  const auto tapAll = [&](int pauseAfter, float pause) {
    for (std::size_t i = 0; i < SwitchEnvironmentView::_order.size(); ++i) {
      view.Process(SwitchEnvironmentView::_order[i]);
      StepFrames(1);
      if (static_cast<int>(i) == pauseAfter) RunFor(pause);
    }
  };
  // Returns the first line, or an empty text when the file cannot be opened.
  const auto read = [&] {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
  };
  // Index 3 is the fourth tap, so 1.2 s pass in the middle of the sequence, and the four taps left
  // are too few to complete it.
  tapAll(3, 1.2f);
  EXPECT_FALSE(std::filesystem::exists(file)) << "a pause of more than a second starts the sequence again";
  view.Process(SwitchEnvironmentView::_order[0]);
  view.Process(SwitchEnvironmentView::_order[0] == 4 ? 1 : 4);  // wrong
  // Back at position 0, so the full pass that follows is counted from its first tap.
  EXPECT_EQ(view.CurrentNeed(), 0);
  tapAll(-1, 0);
  EXPECT_EQ(read(), "Staging");
  ASSERT_NE(YesNoDialog::Instance(world), nullptr);
  EXPECT_EQ(YesNoDialog::Instance(world)->GetParts().DescriptionText->GetText(), "Environment switched to Staging, need restart");
  // Closes the dialog so that the later checks read the text of a new one and not of this one.
  YesNoDialog::DestroyCurrent(world);
  tapAll(-1, 0);
  EXPECT_EQ(read(), "Production");
  YesNoDialog::DestroyCurrent(world);
  // A file that cannot be written switches nothing, and the dialog says so.
  std::filesystem::remove(file);
  // A directory under the file's name makes opening it for writing fail. The file has to be
  // removed first, or the directory could not be created.
  std::filesystem::create_directory(file);
  tapAll(-1, 0);
  ASSERT_NE(YesNoDialog::Instance(world), nullptr);
  EXPECT_EQ(YesNoDialog::Instance(world)->GetParts().DescriptionText->GetText().rfind("Environment not switched", 0), 0u)
      << YesNoDialog::Instance(world)->GetParts().DescriptionText->GetText();
  EXPECT_EQ(TakeErrors().size(), 1u);
  // std::filesystem::remove takes away an empty directory as well as a file.
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace cairn::ui
