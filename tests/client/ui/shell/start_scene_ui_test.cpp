// The start scene driven through taps: the terms panel holds every sign-in until accepted, the
// automatic attempt's choice of kind, a button's attempt, the failure dialog's offline road and
// the retry, an attempt that throws, and the free-storage limit.

#include "client/ui/shell/start_scene_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/ui_window.h"
#include "client/ui/wait_view.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "net/auth/social_manager.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using auth::SocialType;
using namespace start_scene_ui_events;

// A social manager whose kinds, stored kind and answers the test sets.
class ScriptedSocialManager final : public auth::ISocialManager {
 public:
  std::vector<SocialType> GetAvailableSocialTypes() override { return available; }
  std::optional<SocialType> GetCurrentSocialType() override { return stored; }
  // The kind is noted before anything else, so asked also counts attempts that fail or hang. hold
  // wins over throws, and answer matters only when both are off.
  async::Task<bool> Auth(SocialType type) override {
    asked.push_back(type);
    if (hold) return pending.GetTask();
    // The error travels inside the returned task, so it reaches the screen when the result is
    // taken and not at the call.
    if (throws) return async::FromException<bool>(std::make_exception_ptr(std::runtime_error("the platform went away")));
    return async::FromResult(bool(answer));
  }
  void ExitAll() override {}
  std::shared_ptr<auth::ISocialClient> GetCurrentClient() override { return nullptr; }
  bool IsAuthenticated() override { return false; }
  std::shared_ptr<auth::IdentityProviderBase> Identity() override { return nullptr; }

  std::vector<SocialType> available;
  std::optional<SocialType> stored;
  bool answer = true;
  bool throws = false;
  bool hold = false;  // the answer never comes
  // A held attempt gets this source's task, which stays open until a test sets the result here.
  async::TaskCompletionSource<bool> pending;
  std::vector<SocialType> asked;
};

// Keeps one line per event in the order of arrival, so a test can compare a whole course of events
// at once, including that nothing else was raised among them.
struct Heard {
  void OnClick(const ClickAuthEvent& e) { lines.push_back(std::string("click ") + (e.IsAuto ? "auto=true" : "auto=false")); }
  void OnFirst(const FirstTimeAuth& e) { lines.push_back("first " + auth::SocialTypeName(e.SocialType)); }
  void OnSuccess(const AuthSuccessEvent&) { lines.push_back("success"); }
  // The reason is kept as its number: the tests below see 1 for a refused or throwing sign-in and
  // 2 for too little storage.
  void OnFail(const AuthFailEvent& e) { lines.push_back("fail " + std::to_string(static_cast<int>(e.ReasonOfFail))); }
  void OnTermsShown(const terms_of_service_accept_window_events::TermsOfServiceAcceptWindowShowEvent&) {
    lines.push_back("terms shown");
  }
  void OnAccepted(const TermsOfServiceAcceptedEvent&) { lines.push_back("terms accepted"); }
  void OnOffline(const auth::ContinueOfflineEvent&) { lines.push_back("offline"); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> lines;
  Lifetime lifetime;
};

// Prepares an English shell with ample storage and a listener on the game's events. A test sets up
// social first and then calls Open, which hands it to the screen.
class StartSceneTest : public testsupport::UiTest {
 protected:
  StartSceneTest() {
    test::AddBuiltInLanguageDocuments(world);
    // The tests compare English texts, so the language is set here and not left to the default.
    GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
    InstallShell(world);
    RegisterStartScene(world);
    // Where a sign-in or the offline road leads; the loading itself is not this screen's.
    world.RegisterScene(std::string(SceneNames::LoadingScene), [](engine::World&) {});
    // 2 to the power 34 is far above the 268435456 bytes that the last test finds sufficient, so
    // storage stops no other test. The 64-bit type is needed because the shifted value would not
    // fit in 32 bits.
    host.StorageBytes = std::int64_t{1} << 34;
    InGameEventManager& events = game.Root().GameEvents();
    // Subscribed before a screen opens, since showing the terms is already an event that a test
    // expects.
    events.SubscribeTo(BindEventHandler<&Heard::OnClick>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnFirst>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnSuccess>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnFail>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnTermsShown>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnAccepted>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnOffline>(&heard));
  }

  // Writes the stored mark directly, so no acceptance event is raised and the recorded lines begin
  // with the sign-in itself.
  void AcceptTermsBefore() { app.Prefs().SetString(TermsOfServiceAcceptWindow::POLICY_PLAYER_PREFS_KEY, ""); }

  // The screen is looked up once the scene has loaded and a frame has run, and the manager is
  // handed over then. The four frames after that give an automatic attempt time to start, which is
  // why social has to be ready before the call.
  StartSceneUI& Open() {
    world.LoadScene(SceneNames::StartScene);
    StepFrames(1);
    StartSceneUI* screen = world.FindObjectOfType<StartSceneUI>();
    EXPECT_NE(screen, nullptr);
    screen->UseSocialManager(social);
    StepFrames(4);
    return *screen;
  }
  void TapButton(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    TapOn(*button->GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  bool WaitViewShown() {
    WaitView* wait = Windows().Get<WaitView>();
    return wait != nullptr && wait->GetGameObject().ActiveInHierarchy();
  }
  bool OnLoadingScene() {
    // Runs frames until the scene is reached or the limit has passed and returns which it was, so
    // a caller has to check the result.
    return RunUntil([&] { return SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene; }, 30);
  }

  // A test that replaces this pointer has to call Open again, because a screen already open is not
  // told about the new manager.
  std::shared_ptr<ScriptedSocialManager> social = std::make_shared<ScriptedSocialManager>();
  Heard heard;
};

TEST_F(StartSceneTest, TheTermsHoldTheSignInUntilATapAcceptsThemAndThenTheOnlyKindSignsInByItself) {
  // A single kind is what makes an automatic attempt possible, so only the terms can be holding it
  // back.
  social->available = {SocialType::GoogleMobile};
  StartSceneUI& screen = Open();
  TermsOfServiceAcceptWindow& terms = *screen.termsOfServiceAcceptWindow;
  ASSERT_TRUE(terms.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(screen.CurrentStage(), StartSceneUI::Stage::TermsPending);
  EXPECT_EQ(terms._titleText->GetText(), "Terms of Service");
  EXPECT_EQ(terms._acceptButtonText->GetText(), "Accept");
  EXPECT_EQ(screen._version->GetText(), "v." + app.Version());
  EXPECT_TRUE(screen.ButtonOf(SocialType::GoogleMobile)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(screen.ButtonOf(SocialType::None)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(social->asked.empty());
  SavePicture("start_scene_terms");

  // The agreement button opens the privacy page of the language document.
  TapButton(terms._agreementButton.Get());
  EXPECT_EQ(host.OpenedUrls, (std::vector<std::string>{"https://cairn.example.com/privacy"}));

  // Accepted, the sign-in succeeds and the start scene may give way at once: read the screen and
  // its panel only while they stand.
  const engine::Ref<StartSceneUI> held(&screen);
  const engine::Ref<TermsOfServiceAcceptWindow> heldTerms(&terms);
  TapButton(terms._acceptButton.Get());
  // The reference terms may be dead by now, so the window is reached through its Ref, which gives
  // null once it is gone.
  if (const TermsOfServiceAcceptWindow* still = heldTerms.Get()) {
    EXPECT_FALSE(still->GetGameObject().ActiveInHierarchy());
  }
  EXPECT_TRUE(TermsOfServiceAcceptWindow::IsAccepted(world));
  // The default "absent" would come back for a missing key, so this also shows that the acceptance
  // was stored.
  EXPECT_EQ(app.Prefs().GetString(TermsOfServiceAcceptWindow::POLICY_PLAYER_PREFS_KEY, "absent"), "");
  EXPECT_EQ(social->asked, (std::vector<SocialType>{SocialType::GoogleMobile}));
  // Automatic: no first-time sign-in, and IsAuto false.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"terms shown", "terms accepted", "click auto=false", "success"}));
  if (const StartSceneUI* still = held.Get()) {
    EXPECT_EQ(still->CurrentStage(), StartSceneUI::Stage::SignedIn);
  }
  EXPECT_TRUE(OnLoadingScene());

  // A second acceptance reaches no screen.
  TermsOfServiceAcceptWindow::SetAccepted(world, true);
  EXPECT_EQ(social->asked.size(), 1u);
}

TEST_F(StartSceneTest, TheAutomaticAttemptTakesTheStoredKindElseTheOnlyOne) {
  struct Case {
    const char* name;
    std::vector<SocialType> available;
    std::optional<SocialType> stored;
    std::vector<SocialType> asked;
  };
  // A stored kind wins even if it is not offered: AppleMobile is asked for although only None is
  // available. Without a stored kind, two offers leave the choice to the player and a single one
  // is taken.
  const std::vector<Case> cases = {
      {"one kind", {SocialType::GoogleMobile}, std::nullopt, {SocialType::GoogleMobile}},
      {"two kinds", {SocialType::None, SocialType::FacebookMobile}, std::nullopt, {}},
      {"stored among them", {SocialType::None, SocialType::FacebookMobile}, SocialType::FacebookMobile, {SocialType::FacebookMobile}},
      {"stored but not offered", {SocialType::None}, SocialType::AppleMobile, {SocialType::AppleMobile}},
      {"nothing", {}, std::nullopt, {}},
  };
  AcceptTermsBefore();
  for (const Case& c : cases) {
    // A new manager for each case starts with an empty asked list and an unanswered source.
    social = std::make_shared<ScriptedSocialManager>();
    social->available = c.available;
    social->stored = c.stored;
    // With the answer held back the attempt cannot lead off to the loading scene, so the buttons
    // can still be read after Open.
    social->hold = true;
    StartSceneUI& screen = Open();
    EXPECT_EQ(social->asked, c.asked) << c.name;
    for (const SocialType kind : {SocialType::None, SocialType::GoogleMobile, SocialType::FacebookMobile,
                                  SocialType::AppleMobile, SocialType::AppleGameCenter}) {
      const bool offered = std::find(c.available.begin(), c.available.end(), kind) != c.available.end();
      EXPECT_EQ(screen.ButtonOf(kind)->GetGameObject().ActiveSelf(), offered) << c.name << " " << auth::SocialTypeName(kind);
    }
    // The held attempt answers before the next case reloads the scene, so its routine ends.
    social->pending.SetResult(false);
    StepFrames(2);
  }
}

TEST_F(StartSceneTest, AButtonSignsInAsAFirstTimeSignIn) {
  AcceptTermsBefore();
  // Two kinds and none stored, so no automatic attempt runs before the tap.
  social->available = {SocialType::None, SocialType::FacebookMobile};
  StartSceneUI& screen = Open();
  TapButton(screen.ButtonOf(SocialType::FacebookMobile));
  EXPECT_EQ(social->asked, (std::vector<SocialType>{SocialType::FacebookMobile}));
  // The first-time event comes after the success; the automatic attempt in the terms test raises
  // none.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"click auto=true", "success", "first FacebookMobile"}));
  EXPECT_TRUE(WaitViewShown());  // until the loading scene hides the windows
  EXPECT_TRUE(OnLoadingScene());
}

TEST_F(StartSceneTest, AFailedOrThrowingSignInOffersPlayingOfflineAndTheButtonsStayTheRetry) {
  // A refusal and an exception must look the same to the player: the same event, stage and dialog.
  // Only the error log tells them apart, with one entry for the exception and none for the
  // refusal.
  for (const bool throws : {false, true}) {
    heard.lines.clear();
    social = std::make_shared<ScriptedSocialManager>();
    social->available = {SocialType::None, SocialType::GoogleMobile};
    social->answer = false;
    social->throws = throws;
    AcceptTermsBefore();
    StartSceneUI& screen = Open();
    TapButton(screen.ButtonOf(SocialType::None));
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"click auto=true", "fail 1"})) << throws;
    EXPECT_EQ(screen.CurrentStage(), StartSceneUI::Stage::Failed);
    EXPECT_FALSE(WaitViewShown());
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_EQ(errors.size(), throws ? 1u : 0u);
    if (throws && !errors.empty()) {
      EXPECT_NE(errors.front().find("the platform went away"), std::string::npos);
    }
    YesNoDialog* dialog = YesNoDialog::Instance(world);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParts().TitleText->GetText(), "Sign-in failed");
    EXPECT_EQ(dialog->GetParts().YesText->GetText(), "Play offline");
    YesNoDialog::DestroyCurrent(world);

    // The button again is the retry.
    TapButton(screen.ButtonOf(SocialType::None));
    EXPECT_EQ(social->asked.size(), 2u);
    TakeErrors();
    // The second pass leaves its dialog open, because the steps after the loop press its offline
    // button.
    if (!throws) YesNoDialog::DestroyCurrent(world);
  }
  // This time the dialog's button: play offline.
  heard.lines.clear();
  StepFrames(2);
  YesNoDialog* dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  StepFrames(20);
  TapOn(*dialog->GetParts().YesButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"offline"}));
  EXPECT_TRUE(OnLoadingScene());
}

// Mended: against the game server the failed sign-in's only button played offline, which the
// network mode's sign-in step does not take: the player was left on a loading screen that never
// ended. Without an offline road the dialog offers the attempt again, and the start screen's
// buttons back.
TEST_F(StartSceneTest, WithoutAnOfflineRoadAFailedSignInOffersTheAttemptAgainOrTheButtonsBack) {
  AcceptTermsBefore();
  social->available = {SocialType::None, SocialType::GoogleMobile};
  social->answer = false;
  StartSceneUI& screen = Open();
  // Set after Open and before the tap: with two kinds on offer no attempt has run yet, so the
  // failure dialog is built with this setting.
  screen.UseOfflineRoad(false);
  TapButton(screen.ButtonOf(SocialType::None));
  EXPECT_EQ(screen.CurrentStage(), StartSceneUI::Stage::Failed);
  YesNoDialog* dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetParts().TitleText->GetText(), "Sign-in failed");
  EXPECT_EQ(dialog->GetParts().DescriptionText->GetText(),
            "We could not sign you in. Try again, or go back to the start screen.");
  EXPECT_EQ(dialog->GetParts().YesText->GetText(), "Try again");
  EXPECT_EQ(dialog->GetParts().NoText->GetText(), "Cancel");
  SavePicture("start_scene_sign_in_failed_online");

  // Try again: the same kind once more, failing again.
  StepFrames(20);
  TapOn(*dialog->GetParts().YesButton->GetComponent<engine::RectTransform>());
  RunFor(0.6f);
  // The retry asks for the kind of the failed attempt without another tap on a sign-in button.
  EXPECT_EQ(social->asked, (std::vector<SocialType>{SocialType::None, SocialType::None}));
  // Fetched anew because the pointer above belongs to the dialog that was answered.
  dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr) << "the second failure asks again";
  // Back to the start screen: the buttons stand ready, no loading scene, nothing offline.
  StepFrames(20);
  TapOn(*dialog->GetParts().NoButton->GetComponent<engine::RectTransform>());
  RunFor(0.6f);
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  EXPECT_EQ(screen.CurrentStage(), StartSceneUI::Stage::Ready);
  EXPECT_EQ(SceneNames::Of(world).CurrentSceneName(), SceneNames::StartScene);
  // The recorded lines are not cleared in this test, so the count covers it from the start.
  EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "offline"), 0);
  EXPECT_TRUE(screen.ButtonOf(SocialType::None)->GetGameObject().ActiveInHierarchy());
  // And a button signs in.
  social->answer = true;
  TapButton(screen.ButtonOf(SocialType::None));
  EXPECT_TRUE(OnLoadingScene());
}

TEST_F(StartSceneTest, ExactlyTheFreeStorageLimitIsEnoughAndOneByteLessRefusesTheAttempt) {
  AcceptTermsBefore();
  social->available = {SocialType::None, SocialType::GoogleMobile};
  StartSceneUI& screen = Open();
  // Lowered after Open, so the attempt has to read the storage when it is made. 268435455 is one
  // byte less than the 268435456 used below.
  host.StorageBytes = 268435455;
  TapButton(screen.ButtonOf(SocialType::None));
  // The storage check comes before the social manager is asked, yet the click event is still
  // raised.
  EXPECT_TRUE(social->asked.empty());
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"click auto=true", "fail 2"}));
  ASSERT_NE(YesNoDialog::Instance(world), nullptr);
  EXPECT_EQ(YesNoDialog::Instance(world)->GetParts().YesText->GetText(), "OK");
  YesNoDialog::DestroyCurrent(world);

  host.StorageBytes = 268435456;
  TapButton(screen.ButtonOf(SocialType::None));
  // The only entry comes from this second tap, so a value equal to the limit passes.
  EXPECT_EQ(social->asked, (std::vector<SocialType>{SocialType::None}));
}

}  // namespace
}  // namespace cairn::ui
