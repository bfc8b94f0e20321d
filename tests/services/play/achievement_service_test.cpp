// Achievements on the games platform's fake: the steps while signed out kept in the preferences
// and replayed at the next start (increment, reveal, unlock; one achievement after another),
// overlapping steps of one achievement taken one at a time, group steps over unknown names, and
// the plain service by platform id.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "services/play/achievement_service.h"
#include "tests/support/services/games_platform_fixture.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;
using sdk::Latency;

// Runs the achievement services against the fake games platform, with the engine's preferences as
// the memory between runs. Start drops the services of the run before and builds new ones, while
// platform, cloud and preferences stay, so a second Start in a test acts as the next launch. A
// step goes from an achievement to the platform; with the cache on, a refused one is stored under
// that achievement's keys and replayed by a later Start. Tests then compare the platform's calls,
// the cloud's steps and the stored values.
class AchievementServiceTest : public test::GamesPlatformTest {
 protected:
  // The activation and an achievement service over table, both initialised.
  std::shared_ptr<AchievementService> Start(std::vector<AchieveConfig> table = {{"hunt", "P_HUNT"}, {"walls", "P_WALLS"}},
                                            bool cache = true) {
    entries.clear();
    games = Add(std::make_shared<GooglePlayGamesService>());
    auto service = Add(std::make_shared<AchievementService>(std::make_shared<GoogleBehaviour>(std::move(table)), cache));
    Load();
    // The games service is started first, so the achievement service finds it ready when it
    // replays what is owed.
    Finish(games->Initialize());
    EXPECT_TRUE(Finish(service->Initialize()));
    return service;
  }
  engine::PlayerPrefs& Prefs() { return world.App().Prefs(); }
  std::int64_t Steps(const std::string& id) const { return gamesCloud->AchievementOf(platform->Player().Id, id).Steps; }
  std::vector<std::string> Calls(std::string_view name) const {
    std::vector<std::string> details;
    for (const sdk::SdkCall& call : platform->Calls())
      if (call.Name == name) details.push_back(call.Detail);
    return details;
  }
};

TEST_F(AchievementServiceTest, SignedOutStepsAreKeptAndTheNextStartSendsThemInOneCall) {
  auto service = Start();
  IAchievement& hunt = (*service)["hunt"];
  EXPECT_FALSE(Finish(hunt.Increment(3)));
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_increment"), 3);
  // Refused steps add up in the one key, 3 + 2 = 5, instead of the later replacing the earlier.
  EXPECT_FALSE(Finish(hunt.Increment(2)));
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_increment"), 5);
  EXPECT_EQ(platform->CallCount("IncrementAchievement"), 0u);

  platform->SetSignedIn(true);
  platform->Script(GamesCall::IncrementAchievement, FakeAnswer::Success(Latency::Frames(1)));
  // The replay is part of initialisation: although the answer takes a frame, call and cloud steps
  // are complete when Start returns.
  Start();
  EXPECT_EQ(Calls("IncrementAchievement"), std::vector<std::string>{"P_HUNT +5"});
  EXPECT_EQ(Steps("P_HUNT"), 5);
  // The -1 default tells a stored 0 from a missing key: the settled amount is written as 0, not
  // deleted.
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_increment", -1), 0);
}

TEST_F(AchievementServiceTest, AReplayGoesIncrementRevealUnlockPerAchievementOneAfterAnother) {
  for (const char* id : {"hunt", "walls"}) {
    Prefs().SetInt(achievement_cache::IncrementKey(id), 2);
    Prefs().SetInt(achievement_cache::ShouldRevealKey(id), 1);
    Prefs().SetInt(achievement_cache::ShouldUnlockKey(id), 1);
  }
  platform->SetSignedIn(true);
  // Answers take two frames, so calls that did not wait for one another would show up in another
  // order.
  platform->ScriptAll(FakeAnswer::Success(Latency::Frames(2)));
  // Fails only the first reveal, that of 'hunt'. Its unlock and the whole of 'walls' must still go
  // out.
  platform->ScriptOnce(GamesCall::RevealAchievement, FakeAnswer::Failure(Latency::Frames(2)));
  Start();
  std::vector<std::string> order;
  for (const sdk::SdkCall& call : platform->Calls())
    if (call.Name.find("Achievement") != std::string::npos) order.push_back(call.Name + " " + call.Detail);
  EXPECT_EQ(order, (std::vector<std::string>{"IncrementAchievement P_HUNT +2", "RevealAchievement P_HUNT",
                                             "UnlockAchievement P_HUNT", "IncrementAchievement P_WALLS +2",
                                             "RevealAchievement P_WALLS", "UnlockAchievement P_WALLS"}));
  // The refused reveal is still owed; the rest is settled.
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_shouldReveal"), 1);
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_shouldUnlock"), 0);
  EXPECT_EQ(Prefs().GetInt("Achievment_walls_shouldReveal"), 0);
  EXPECT_EQ(Prefs().GetInt("Achievment_walls_increment"), 0);
}

TEST_F(AchievementServiceTest, OverlappingIncrementsCarryTheStoredStepsOnce) {
  // Five steps owed from a run signed out, then two group steps of 1 in the same frame.
  Prefs().SetInt("Achievment_hunt_increment", 5);
  // Started while signed out, so the five steps are still owed when the player signs in.
  auto service = Start();
  platform->SetSignedIn(true);
  platform->Script(GamesCall::IncrementAchievement, FakeAnswer::Success(Latency::Frames(3)));
  // The first call takes the stored steps along, 5 + 1 = 6. The second waits for its answer, finds
  // 0 stored and sends 1, which makes 7. Had both read the store at once, the five would have been
  // counted twice.
  service->IncrementGroup({"hunt"}, 1);
  service->IncrementGroup({"hunt"}, 1);
  Frames(12);
  EXPECT_EQ(Calls("IncrementAchievement"), (std::vector<std::string>{"P_HUNT +6", "P_HUNT +1"}));
  EXPECT_EQ(Steps("P_HUNT"), 7);
  EXPECT_EQ(Prefs().GetInt("Achievment_hunt_increment"), 0);
}

TEST_F(AchievementServiceTest, ARefusedRevealIsOwedUntilOneIsTakenAndPreferencesChangeOnlyWithTheValue) {
  auto service = Start();
  IAchievement& walls = (*service)["walls"];
  EXPECT_FALSE(Finish(walls.Reveal()));
  EXPECT_EQ(Prefs().GetInt("Achievment_walls_shouldReveal"), 1);
  // Unchanged values are not written: a key cleared behind the cache's back stays cleared.
  Prefs().DeleteKey("Achievment_walls_shouldReveal");
  // The value is already 1 in memory, so refusing again writes nothing and the key stays missing.
  EXPECT_FALSE(Finish(walls.Reveal()));
  EXPECT_FALSE(Prefs().HasKey("Achievment_walls_shouldReveal"));
  platform->SetSignedIn(true);
  platform->Script(GamesCall::RevealAchievement, FakeAnswer::Success());
  EXPECT_TRUE(Finish(walls.Reveal()));
  EXPECT_EQ(Prefs().GetInt("Achievment_walls_shouldReveal", -1), 0);
  EXPECT_TRUE(gamesCloud->AchievementOf(platform->Player().Id, "P_WALLS").Revealed);
}

TEST_F(AchievementServiceTest, AGroupStepsTheNamesItKnowsAndLogsTheOthers) {
  platform->SetSignedIn(true);
  // 'hunt' is in the table twice, and the calls below show that the later platform id is used.
  auto service = Start({{"hunt", "P_OLD"}, {"walls", "P_WALLS"}, {"hunt", "P_HUNT"}}, false);
  platform->Script(GamesCall::IncrementAchievement, FakeAnswer::Success());
  // The unknown name stands in the middle to show that it is logged and does not stop the names
  // after it.
  service->IncrementGroup({"hunt", "missing", "walls"}, 4);
  Frames(2);
  EXPECT_EQ(Calls("IncrementAchievement"), (std::vector<std::string>{"P_HUNT +4", "P_WALLS +4"}));
  EXPECT_EQ(engine.TakeErrors(),
            std::vector<std::string>{"[AchievementService] Error:  achievement with id missing not found"});
  // Without the cache a refusal is simply lost.
  platform->SetSignedIn(false);
  EXPECT_FALSE(Finish((*service)["walls"].Unlock()));
  EXPECT_FALSE(Prefs().HasKey("Achievment_walls_shouldUnlock"));
}

TEST_F(AchievementServiceTest, ThePlainServiceAnswersByPlatformIdAndLogsDescriptions) {
  entries.clear();
  games = Add(std::make_shared<GooglePlayGamesService>());
  auto plain = Add(std::make_shared<GoogleAchievementsService>());
  Load();
  Finish(games->Initialize());
  EXPECT_TRUE(Finish(plain->Initialize()));  // signed out: nothing to log, still true
  bool answered = true;
  // Signed out, the callback gets false before the call returns, without a frame and without
  // reaching the platform.
  plain->UnlockAchievement("P_HUNT", [&](bool taken) { answered = taken; });
  EXPECT_FALSE(answered);
  EXPECT_EQ(platform->CallCount("UnlockAchievement"), 0u);

  platform->SetSignedIn(true);
  platform->SetAchievementDescriptions({{"P_HUNT", "Hunt", "Hunted", 10}});
  platform->Script(GamesCall::LoadAchievementDescriptions, FakeAnswer::Success());
  platform->Script(GamesCall::IncrementAchievement, FakeAnswer::Success());
  // Initialised a second time, now signed in, so that the descriptions can be loaded.
  EXPECT_TRUE(Finish(plain->Initialize()));
  plain->IncrementAchievement("P_HUNT", 3, [&](bool taken) { answered = taken; });
  Frames(2);
  EXPECT_TRUE(answered);
  EXPECT_EQ(Steps("P_HUNT"), 3);
}

// Mended: the platform's answers held the world and the service by reference, so an answer that
// came after the services went (a reload) wrote through what was gone.
TEST_F(AchievementServiceTest, AnAnswerAfterTheServicesWentIsHandedOnAndTouchesNothingOfTheirs) {
  platform->SetSignedIn(true);
  auto cached = Start();
  platform->Script(GamesCall::IncrementAchievement, FakeAnswer::Failure(Latency::Frames(3)));
  // Not waited for: the step has to be still open when the services are taken away.
  const async::Task<bool> step = (*cached)["hunt"].Increment(4);
  entries.clear();
  games = Add(std::make_shared<GooglePlayGamesService>());
  auto plain = Add(std::make_shared<GoogleAchievementsService>());
  Load();
  Finish(games->Initialize());
  platform->Script(GamesCall::UnlockAchievement, FakeAnswer::Success(Latency::Frames(3)));
  std::optional<bool> unlocked;
  plain->UnlockAchievement("P_HUNT", [&](bool taken) { unlocked = taken; });
  // The local pointers, entries and manager are released together, since one owner left over would
  // keep a service alive and prove nothing.
  cached.reset();
  plain.reset();
  games.reset();
  entries.clear();
  manager.reset();
  // Longer than the three frames of either answer, so both arrive with the services gone.
  Frames(5);
  EXPECT_EQ(unlocked, std::optional<bool>(true)) << "the caller hears the answer";
  ASSERT_TRUE(step.IsCompleted());
  // The task still completes, with the platform's refusal as its result, so whoever waits on it is
  // not left hanging.
  EXPECT_FALSE(step.Result());
  EXPECT_FALSE(Prefs().HasKey("Achievment_hunt_increment")) << "the refused steps are not written for a service that went";
  // The unlock succeeded, but its log line belongs to the service and must not appear either.
  for (const auto& line : engine.log->Lines())
    EXPECT_EQ(line.Text.find("Achievement unlocked"), std::string::npos) << line.Text;
}

}  // namespace
}  // namespace cairn
