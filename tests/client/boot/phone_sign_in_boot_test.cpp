// The game as it ships, on an Android phone with the games platform (its scripted fake) and the
// platform's review sheet (its scripted fake), through the real start-up chain: the start screen
// holds the sign-in until a tap accepts the terms, then signs in with the only kind the phone
// offers and the local game loads; a sign-in the platform refuses offers playing offline, whose
// tap loads the game all the same. On the phone a good rating reaches the review sheet, not the
// store page. Both cores agree throughout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/boot/client_singletons.h"
#include "client/play/rate_us_pop_up.h"
#include "client/ui/cheats/cheats_manager.h"
#include "client/ui/shell/start_scene_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/ui/button.h"
#include "platform/sdk/fake_games_platform.h"
#include "platform/sdk/fake_in_app_review.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn {
namespace {

class PhoneSignInBootTest : public ::testing::Test {
 protected:
  PhoneSignInBootTest() {
    game.gamesPlatform = [platform = platform] { return platform; };
    game.whileBooting = [this] { PlayTheStartScreen(); };
    ServiceSdks::Of(world).InAppReview = review;
  }
  void TearDown() override {
    world.DestroyAllObjects();
    // The cloud watchers' last pushes (an open, then a commit, two frames each), answered by the
    // fake while it and its scheduler live.
    engine.driver.StepFrames(30);
  }

  // What the player does on the start screen: accepts the terms, and plays offline when the
  // sign-in failed and that is wanted.
  void PlayTheStartScreen() {
    auto* screen = world.FindObjectOfType<ui::StartSceneUI>();
    if (screen == nullptr) return;
    stages.push_back(screen->CurrentStage());
    ui::TermsOfServiceAcceptWindow* terms = screen->termsOfServiceAcceptWindow.Get();
    if (screen->CurrentStage() == ui::StartSceneUI::Stage::TermsPending && terms != nullptr &&
        terms->GetGameObject().ActiveInHierarchy()) {
      terms->_acceptButton->Press();
    }
    ui::YesNoDialog* dialog = ui::YesNoDialog::Instance(world);
    if (playOffline && screen->CurrentStage() == ui::StartSceneUI::Stage::Failed && dialog != nullptr) {
      offered.push_back(dialog->GetParts().YesText->GetText());
      dialog->GetParts().YesButton->Press();
    }
  }
  bool Saw(ui::StartSceneUI::Stage stage) const { return std::find(stages.begin(), stages.end(), stage) != stages.end(); }

  cairn::engine::test::EngineHarness engine{[](cairn::engine::ApplicationSettings& s) {
    s.Info.Platform = cairn::engine::RuntimePlatform::Android;
    s.Info.Identifier = "com.cairn.survival";
    s.Device.Model = "Pixel 7";
  }};
  cairn::engine::World& world = engine.world;
  cairn::engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeGamesCloud> cloud =
      std::make_shared<sdk::FakeGamesCloud>(cairn::engine::PlatformClockOf(world.App().WallClock()));
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(cloud, answers, test::FailTheTest());
  std::shared_ptr<sdk::FakeInAppReview> review = std::make_shared<sdk::FakeInAppReview>(answers, test::FailTheTest());
  testsupport::ShippedGame game{engine};
  bool playOffline = false;
  std::vector<ui::StartSceneUI::Stage> stages;
  std::vector<std::string> offered;
};

TEST_F(PhoneSignInBootTest, TheTermsTappedTheGamesPlatformSignsInAndAGoodRatingReachesTheReviewSheet) {
  platform->ScriptAll(sdk::FakeAnswer::Success(sdk::Latency::Frames(2)));
  ASSERT_TRUE(game.BootToHome());
  EXPECT_TRUE(Saw(ui::StartSceneUI::Stage::TermsPending));
  EXPECT_TRUE(ui::TermsOfServiceAcceptWindow::IsAccepted(world));
  EXPECT_TRUE(platform->IsSignedIn());
  EXPECT_EQ(platform->CallCount("SilentSignIn"), 1u) << "the only kind, by itself";
  EXPECT_TRUE(offered.empty());

  review->ScriptRequest({sdk::ReviewError::None, sdk::Latency::Frames(2)});
  review->ScriptLaunch({sdk::ReviewError::None, sdk::Latency::Frames(2)});
  ui::RateUsPromptHook::Of(world).ForceShow();
  engine.driver.StepFrames(40);
  auto& controller = client::RateUsController::Instance(world);
  ui::RateUsPopUp* popUp = controller.PopUp();
  ASSERT_NE(popUp, nullptr) << "the pop-up comes once the review is prepared";
  EXPECT_EQ(review->CallCount("RequestReviewFlow"), 1u);
  popUp->_stars[4]->OnClick().OnClick().Invoke();
  popUp->_rateBtn->OnClick().Invoke();
  engine.driver.RunFor(6.0f);
  EXPECT_EQ(review->Shown(), 1);
  EXPECT_TRUE(engine.host->OpenedUrls.empty()) << "the sheet, not the store page";
  EXPECT_FALSE(ui::UiWindowsManager::Instance(world).IsActive<ui::RateUsPopUp>());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(engine.TakeErrors(), std::vector<std::string>{});
}

TEST_F(PhoneSignInBootTest, ARefusedSignInOffersPlayingOfflineAndItsTapLoadsTheGame) {
  platform->ScriptAll(sdk::FakeAnswer::Success(sdk::Latency::Frames(2)));
  platform->Script(sdk::GamesCall::SilentSignIn, sdk::FakeAnswer::Failure(sdk::SignInStatus::InternalError, sdk::Latency::Frames(2)));
  platform->Script(sdk::GamesCall::InteractiveSignIn, sdk::FakeAnswer::Failure(sdk::SignInStatus::Canceled, sdk::Latency::Frames(2)));
  playOffline = true;
  ASSERT_TRUE(game.BootToHome());
  EXPECT_TRUE(Saw(ui::StartSceneUI::Stage::Failed));
  EXPECT_EQ(offered, std::vector<std::string>{"Play offline"}) << "one failure, one offer";
  EXPECT_FALSE(platform->IsSignedIn());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(engine.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
