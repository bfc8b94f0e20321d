// The clock of the rewards for time online on a game of its own: time counts on game scenes
// only, the store runs each save period wherever the player is, and each reward reached is
// announced once, after the time is stored. The bundled period's rewards are reached at 300 s
// and 1800 s; the bundled save period is 60 s.

#include "client/play/reward_for_online_time_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class OnlineTimeClockTest : public engine::test::EngineTest {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnUnlocked(const RewardForOnlineUnlockedByTimeEvent&) {
    storedAtAnnouncement.push_back(Stored());
    clockAtAnnouncement.push_back(client::RewardForOnlineTimeManager::Instance(world).InGameTime());
  }

 protected:
  void SetUp() override {
    for (const char* name : {"StartScene", "Location_Home"}) world.RegisterScene(name, [](engine::World&) {});
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&OnlineTimeClockTest::OnUnlocked>(this));
    MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();  // rolls the period's rewards
  }
  void TearDown() override { world.DestroyAllObjects(); }
  void Load(const std::string& name) {
    world.LoadScene(name);
    Step();
  }
  float Stored() { return MemberOf<RewardForOnlineModuleCmd>(game.Facade())->GetOnlineTime(); }
  client::RewardForOnlineTimeManager& Clock() { return SingletonComponents::Create<client::RewardForOnlineTimeManager>(world); }

  testsupport::LocalGame game{world};
  std::vector<float> storedAtAnnouncement;
  std::vector<float> clockAtAnnouncement;
  Lifetime lifetime_;
};

TEST_F(OnlineTimeClockTest, EachReachedRewardIsAnnouncedOnceAfterTheTimeIsStored) {
  Load("Location_Home");
  client::RewardForOnlineTimeManager& clock = Clock();
  clock.SetInGameTime(299.5f);
  StepFrames(40);  // two thirds of a second
  ASSERT_EQ(storedAtAnnouncement.size(), 1u);
  EXPECT_GE(storedAtAnnouncement[0], 300.0f);
  EXPECT_EQ(storedAtAnnouncement, clockAtAnnouncement);
  StepFrames(20);
  EXPECT_EQ(storedAtAnnouncement.size(), 1u);
  clock.SetInGameTime(1799.5f);
  StepFrames(40);
  ASSERT_EQ(storedAtAnnouncement.size(), 2u);
  EXPECT_GE(storedAtAnnouncement[1], 1800.0f);
  EXPECT_EQ(storedAtAnnouncement, clockAtAnnouncement);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(OnlineTimeClockTest, AfterARestartTheRewardsAlreadyReachedAreNotAnnouncedAgain) {
  MemberOf<RewardForOnlineModuleCmd>(game.Facade()).SaveOnlineTime(400.0f);
  Load("Location_Home");
  client::RewardForOnlineTimeManager& clock = Clock();
  EXPECT_EQ(clock.InGameTime(), 400.0f);
  EXPECT_EQ(clock.LastThreshold(), 300.0f);
  StepFrames(30);
  EXPECT_TRUE(storedAtAnnouncement.empty());
  clock.SetInGameTime(1799.9f);
  StepFrames(30);
  EXPECT_EQ(storedAtAnnouncement.size(), 1u);
}

TEST_F(OnlineTimeClockTest, TimeOutsideGameScenesDoesNotCountButIsStoredEachPeriod) {
  Load("StartScene");
  client::RewardForOnlineTimeManager& clock = Clock();
  clock.SetInGameTime(42.0f);
  StepFrames(59 * 4, 0.25f);
  EXPECT_EQ(Stored(), 0.0f) << "the period has not passed";
  StepFrames(2 * 4, 0.25f);
  EXPECT_EQ(clock.InGameTime(), 42.0f);
  EXPECT_EQ(Stored(), 42.0f);
  Load("Location_Home");
  StepFrames(3 * 4, 0.25f);
  EXPECT_GT(clock.InGameTime(), 44.0f);
  EXPECT_TRUE(storedAtAnnouncement.empty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(OnlineTimeClockTest, AfterARenewalTheNewPeriodsFirstRewardIsAnnouncedAgain) {
  Load("Location_Home");
  client::RewardForOnlineTimeManager& clock = Clock();
  clock.SetInGameTime(1799.5f);
  StepFrames(40);  // 300 s on the first frame, 1800 s a little later
  ASSERT_EQ(storedAtAnnouncement.size(), 2u);
  ASSERT_EQ(clock.LastThreshold(), 1800.0f);
  // A new session two days later renews the period: its time starts again from nothing.
  engine.driver.Advance(2 * 24 * 3600.0);
  MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();
  Step();
  EXPECT_LT(clock.InGameTime(), 1.0f) << "the keeper took the renewed period's time";
  EXPECT_EQ(clock.LastThreshold(), 0.0f);
  clock.SetInGameTime(299.5f);
  StepFrames(40);
  ASSERT_EQ(storedAtAnnouncement.size(), 3u) << "300 s is below the last period's 1800 s, yet new";
  EXPECT_GE(storedAtAnnouncement[2], 300.0f);
  EXPECT_LT(storedAtAnnouncement[2], 301.0f);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
