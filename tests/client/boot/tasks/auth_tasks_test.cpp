// The sign-in step of each load mode: what ends the wait, the start screen shown when another
// scene is on, and the handlers dropped once the wait has ended.

#include "client/boot/tasks/auth_tasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/resources/client_scenes.h"
#include "client/resources/scene_names.h"
#include "tests/support/client/fake_social_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;
using Social = std::shared_ptr<auth::ISocialManager>;

// Drives the sign-in tasks against a fake social manager and an event manager bound to the world's
// main thread, then reads back the returned async task, the task's status and its handler
// subscriptions. SetUp registers the client scenes before a test loads one and records the name of
// each scene that loads. On moves the world to a chosen scene and clears that record, so what it
// holds afterwards is the task's own doing. Events pushed by a test stand for what the player
// chose on the start screen.
class SignInTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterClientScenes(world);
    world.SceneLoaded().Add([this](const engine::SceneInfo& scene, engine::LoadSceneMode) { loaded.push_back(scene.Name); });
  }
  // Loads name and forgets the load.
  void On(const std::string& name) {
    world.LoadScene(name);
    // The frame lets the load happen and report itself, so the clear() below drops this scene's
    // name too. Cleared before the frame, the name could still arrive later and pass for a load
    // the task had asked for.
    Step();
    loaded.clear();
  }

  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  std::shared_ptr<testsupport::FakeSocialManager> social = std::make_shared<testsupport::FakeSocialManager>(nullptr, false);
  std::vector<std::string> loaded;
};

TEST_F(SignInTest, TheEditorsSignInEndsAtOnceThoughNobodySignedIn) {
  EditorSocialAuth task(world, social);
  const async::Task<Social> running = task.Run();
  // No frame runs between Run and this check, so the work has to finish inside Run itself.
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_EQ(running.Result(), social);
}

TEST_F(SignInTest, ThePlayerSignedInAlreadyEndsTheStepAtOnceWithoutTheStartScreen) {
  On("Location_Home");
  social->signedIn = true;
  ProviderAuthTask provider(world, social, events);
  WithNetworkAuthTask network(world, social, events);
  // Both modes are driven through their common base. The tasks are locals of the test and not of
  // the loop, because the subscription checks at the end name them by address.
  for (GameTask<Social>* task : std::vector<GameTask<Social>*>{&provider, &network}) {
    const async::Task<Social> running = task->Run();
    ASSERT_TRUE(running.IsCompletedSuccessfully()) << task->TaskName();
    EXPECT_EQ(running.Result(), social);
  }
  // A requested load shows up in loaded only after a frame, so the emptiness check would prove
  // nothing without this step.
  Step();
  EXPECT_TRUE(loaded.empty());
  EXPECT_FALSE(events->IsSubscribed(BindEventHandler<&ProviderAuthTask::OnAuth>(&provider)));
  EXPECT_FALSE(events->IsSubscribed(BindEventHandler<&ProviderAuthTask::OnContinueOffline>(&provider)));
  EXPECT_FALSE(events->IsSubscribed(BindEventHandler<&WithNetworkAuthTask::OnAuth>(&network)));
}

TEST_F(SignInTest, TheShippedModeEndsOnASignInOrOnPlayingOfflineAndThenHearsNoMore) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "signed in");
    On(std::string(SceneNames::StartScene));
    // The task is new in each round, while events is shared by both rounds, so a handler left
    // behind by the first would still be attached during the second.
    ProviderAuthTask task(world, social, events);
    const async::Task<Social> running = task.Run();
    Step();
    EXPECT_FALSE(running.IsCompleted());
    EXPECT_TRUE(loaded.empty()) << "already on the start screen";
    if (offline) events->PushEvent(auth::ContinueOfflineEvent{});
    else events->PushEvent(auth::SocialAuthEvent{nullptr});
    // There is no frame between the push and this check: the handler runs, and the wait ends,
    // before PushEvent returns.
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result(), social) << "the same manager either way";
    EXPECT_FALSE(events->IsSubscribed(BindEventHandler<&ProviderAuthTask::OnAuth>(&task)));
    EXPECT_FALSE(events->IsSubscribed(BindEventHandler<&ProviderAuthTask::OnContinueOffline>(&task)));
    // Both kinds of event are pushed again, whichever one ended the wait. The status after one
    // more frame shows that neither reaches the finished task.
    events->PushEvent(auth::SocialAuthEvent{nullptr});
    events->PushEvent(auth::ContinueOfflineEvent{});
    Step();
    EXPECT_EQ(task.Status(), TaskStatus::Done);
  }
}

TEST_F(SignInTest, WaitingOnAnotherSceneShowsTheStartScreenFirst) {
  On("Location_Home");
  ProviderAuthTask provider(world, social, events);
  const async::Task<Social> running = provider.Run();
  Step();
  EXPECT_EQ(loaded, std::vector<std::string>{std::string(SceneNames::StartScene)});
  EXPECT_EQ(SceneNames::Of(world).CurrentSceneName(), SceneNames::StartScene);
  EXPECT_NE(world.Find(kStartScreenObject), nullptr);
  events->PushEvent(auth::ContinueOfflineEvent{});
  EXPECT_TRUE(running.IsCompletedSuccessfully());

  // Going back to another scene also empties loaded, so the comparison below sees just the second
  // task's load.
  On("Location_Home");
  WithNetworkAuthTask network(world, social, events);
  const async::Task<Social> waiting = network.Run();
  Step();
  EXPECT_EQ(loaded, std::vector<std::string>{std::string(SceneNames::StartScene)});
  events->PushEvent(auth::SocialAuthEvent{nullptr});
  EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(SignInTest, TheNetworkModeEndsOnlyOnASignIn) {
  On(std::string(SceneNames::StartScene));
  WithNetworkAuthTask task(world, social, events);
  const async::Task<Social> running = task.Run();
  events->PushEvent(auth::ContinueOfflineEvent{});
  // Two seconds of frames rule out a delayed reaction to the offline event as well as an immediate
  // one.
  RunFor(2.0f);
  EXPECT_FALSE(running.IsCompleted()) << "no playing offline here";
  events->PushEvent(auth::SocialAuthEvent{nullptr});
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_EQ(running.Result(), social);
  events->PushEvent(auth::SocialAuthEvent{nullptr});
  Step();
  EXPECT_EQ(task.Status(), TaskStatus::Done) << "a later sign-in changes nothing";
  std::vector<std::string> lines;
  for (const auto& line : engine.log->Lines()) lines.push_back(line.Text);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Start auth task"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Switched to main thread auth task"), lines.end());
}

}  // namespace
}  // namespace cairn
