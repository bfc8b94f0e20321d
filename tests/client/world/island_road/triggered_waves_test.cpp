// The driftwood isle's triggered waves on a hand-made game: the bundled isle with triggers of the
// test's own. A chest that always calls mobs, opened for the first time, fires every chest
// trigger of the island, each wave at the nearest spawn point off screen; a second opening calls
// none, nor does a chest that never calls. The timed trigger fires in the first frame at its
// seconds, once; of two triggers for few mobs left, a death fires only the first. Without spawn
// points a wave waits uncounted and survivors stay counted, with an error naming the location;
// a mob whose point is off the navigation mesh stays on the point.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/world/mobs/add_mob.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/population/spawn_controller.h"
#include "core/defs/definitions.h"
#include "engine/app/device.h"
#include "engine/engine_log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/survival/damage_calculator.h"
#include "tests/client/world/island_road/driftwood_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

constexpr const char* kChestPoint = "driftwood_chest";
constexpr int kWaveCrabs = 2;  // the bundled crab wave

// A trigger record of the isle's, firing on action with counter, sending the crab wave.
std::string Trigger(const std::string& id, int action, int counter) {
  return "{\"id\": \"\\\"" + id + "\\\"\", \"locationId\": \"\\\"driftwood_isle\\\"\", \"action\": \"" +
         std::to_string(action) + "\", \"counter\": \"" + std::to_string(counter) +
         "\", \"compareType\": \"0\", \"activationObject\": \"\\\"\\\"\", \"spawnObject\": \"\\\"\\\"\", "
         "\"necessarilyOutsideCamera\": \"true\", \"destroyObjectAfterSpawn\": \"false\", \"spawnWaves\": "
         "\"[\\\"crab_wave\\\"]\", \"interval\": \"0\", \"waitInterval\": \"false\", \"restartsCount\": \"0\", "
         "\"cooldown\": \"0\", \"maxTriggerCount\": \"-1\", \"resetLastWaveTimeOnPause\": \"false\", "
         "\"resourcesVariants\": \"[]\"}";
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The bundled document with the chest's chance of calling mobs, two chest triggers and two
// few-mobs-left triggers, and, unless kept, the isle's spawn points.
std::shared_ptr<Definitions> WaveDefinitions(const std::string& chestChance, bool spawnPoints) {
  std::string text = testsupport::BundledDefinitionsText();
  Replace(text, "\"firstInteractionMobSpawnProbability\": \"0.2\"",
          "\"firstInteractionMobSpawnProbability\": \"" + chestChance + "\"");
  const std::string bundled = "{\"id\": \"\\\"driftwood_crabs\\\"\"";
  Replace(text, bundled,
          Trigger("chest_crabs_a", 1, 0) + ", " + Trigger("chest_crabs_b", 1, 0) + ", " + Trigger("last_crab_a", 51, 0) +
              ", " + Trigger("last_crab_b", 51, 0) + ", " + bundled);
  if (!spawnPoints) Replace(text, ", \\\"crab_spawn_point\\\": {\\\"\\\": 3}", "");
  return testsupport::GameDefinitionsFromText(text);
}

class WavesTest : public testsupport::DriftwoodIsleTest {
 protected:
  explicit WavesTest(std::shared_ptr<Definitions> definitions) : DriftwoodIsleTest(std::move(definitions)) {}

  SpawnController& Spawns() { return SpawnController::Instance(world); }
  const SpawnTriggerModuleCmd& Logic() { return MemberOf<SpawnTriggerModuleCmd>(Cmd()); }
  int32_t WavesSent(const std::string& trigger) { return Logic()->GetNextWaveIndex(trigger); }
  int32_t CrabsLeft() {
    const Dictionary<std::string, int32_t> left = Logic()->GetRemainingEnemies(kIsland);
    const int32_t* crabs = left.Find("crab");
    return crabs != nullptr ? *crabs : 0;
  }
  size_t Adds() { return AddMob::AllAddMobs(world).size(); }
  int32_t ChestPoint() {
    for (const auto& [id, point] : Map().Objects) {
      const LocationObjectState* state = State(point.Id);
      if (state != nullptr && state->ConfigID.value_or("") == kChestPoint) return point.Id;
    }
    return -1;
  }
  void OpenChest() {
    MemberOf<LocationObjectsModuleCmd>(Cmd()).ProcessStartBoxInteraction(kScene, ChestPoint());
    StepFrames(2);
  }
  // The spawn point nearest the player that the first camera does not see.
  engine::Vector3 NearestOffScreen() {
    const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
    const engine::Screen& screen = app.Screen();
    engine::Vector3 best{};
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [id, point] : Map().Objects) {
      const LocationObjectState* state = State(point.Id);
      if (state == nullptr || state->ConfigID.value_or("") != "crab_spawn_point") continue;
      const engine::Vector3 at{point.SpawnPosition.X, point.SpawnPosition.Y, point.SpawnPosition.Z};
      if (!cameras.empty()) {
        const engine::Vector3 p = cameras.front()->WorldToScreenPoint(at);
        if (p.x >= 0 && p.x <= static_cast<float>(screen.Width()) && p.y >= 0 && p.y <= static_cast<float>(screen.Height()))
          continue;
      }
      if (engine::Vector3::Distance(at, At()) < nearest) {
        nearest = engine::Vector3::Distance(at, At());
        best = at;
      }
    }
    return best;
  }
  int LogLines(const std::string& text) {
    int count = 0;
    for (const auto& line : engine.log->Lines()) count += line.Text.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};

class AlwaysCallingChestTest : public WavesTest {
 protected:
  AlwaysCallingChestTest() : WavesTest(WaveDefinitions("1.0", true)) {}
};

class NeverCallingChestTest : public WavesTest {
 protected:
  NeverCallingChestTest() : WavesTest(WaveDefinitions("0.0", true)) {}
};

class NoSpawnPointsTest : public WavesTest {
 protected:
  NoSpawnPointsTest() : WavesTest(WaveDefinitions("0.0", false)) {}
};

TEST_F(AlwaysCallingChestTest, AFirstOpeningFiresEveryChestTriggerAtTheNearestPointOffScreenAndASecondNone) {
  EXPECT_EQ(Spawns().GetAliveMobsCount(), std::numeric_limits<int32_t>::max()) << "no island read: no mob counted";
  OpenIsland();
  EXPECT_EQ(Spawns().SpawnPoints().size(), 3u);
  const engine::Vector3 expected = NearestOffScreen();
  OpenChest();
  EXPECT_EQ(WavesSent("chest_crabs_a"), 1);
  EXPECT_EQ(WavesSent("chest_crabs_b"), 1) << "every chest trigger fires";
  ASSERT_EQ(Adds(), static_cast<size_t>(2 * kWaveCrabs));
  for (AddMob* crab : AddMob::AllAddMobs(world)) {
    EXPECT_LT(engine::Vector3::Distance(crab->Transform().Position(), expected), 1.5f);
  }
  EXPECT_EQ(CrabsLeft(), 2 * kWaveCrabs);

  OpenChest();
  EXPECT_EQ(Adds(), static_cast<size_t>(2 * kWaveCrabs)) << "only a first opening calls mobs";
  EXPECT_EQ(LogLines("SpawnController: trigger chest_crabs_a"), 1);
  EXPECT_EQ(disagreements, 0);
}

// Survivors of an earlier visit come back spread over every spawn point of the isle, the last
// one listed included.
TEST_F(NeverCallingChestTest, SurvivorsComeBackAtEverySpawnPointTheLastOneIncluded) {
  OpenIsland();
  const std::vector<LocationMapPointDef>& points = Spawns().SpawnPoints();
  ASSERT_EQ(points.size(), 3u);
  const size_t before = Adds();
  Spawns().SpawnRemainingEnemies(Dictionary<std::string, int32_t>{{"crab", 30}});
  ASSERT_EQ(Adds(), before + 30);
  std::vector<int> near(points.size(), 0);
  for (AddMob* crab : AddMob::AllAddMobs(world)) {
    for (size_t i = 0; i < points.size(); ++i) {
      const engine::Vector3 at{points[i].SpawnPosition.X, points[i].SpawnPosition.Y, points[i].SpawnPosition.Z};
      if (engine::Vector3::Distance(crab->Transform().Position(), at) < 1.5f) ++near[i];
    }
  }
  for (size_t i = 0; i < points.size(); ++i) EXPECT_GT(near[i], 0) << "spawn point " << i << " of " << points.size();
  EXPECT_EQ(disagreements, 0);
}

TEST_F(NeverCallingChestTest, AChestThatNeverCallsDoesNotRoll) {
  OpenIsland();
  OpenChest();
  EXPECT_EQ(Adds(), 0u);
  EXPECT_EQ(LogLines("check probability"), 0);
  EXPECT_TRUE(Logic()->CanTrigger("chest_crabs_a"));
}

TEST_F(NeverCallingChestTest, TheTimedTriggerFiresOnceAtItsSecondsAndADeathLeavingFewMobsFiresOneTrigger) {
  OpenIsland();
  const float entered = world.Time().Time();
  ASSERT_TRUE(Logic()->CanTrigger("driftwood_crabs"));
  ASSERT_TRUE(RunUntil([&] { return !Logic()->CanTrigger("driftwood_crabs"); }, 11 * 60));
  const float after = world.Time().Time() - entered;
  EXPECT_GE(after, 10.0f);
  EXPECT_LT(after, 10.0f + 2.5f / 60.0f) << "in the first frame at its seconds";
  StepFrames(2);
  EXPECT_EQ(WavesSent("driftwood_crabs"), 1);
  EXPECT_EQ(Adds(), static_cast<size_t>(kWaveCrabs));

  // The island's own crab dies: no island mob is left, and the first of the two triggers fires.
  const std::vector<IslandMob*> mobs = Mobs();
  ASSERT_EQ(mobs.size(), 1u);
  BotController* body = mobs.front()->GetComponent<BotController>();
  ASSERT_NE(body, nullptr);
  cairn::Damage blow;
  blow.PhysicalDamage = body->MaxHealth() * 10.0f;
  body->Damage(blow, &Player()->GetTransform());
  StepFrames(3);
  EXPECT_FALSE(Logic()->CanTrigger("last_crab_a"));
  EXPECT_TRUE(Logic()->CanTrigger("last_crab_b")) << "one trigger per death";
  EXPECT_EQ(Adds(), static_cast<size_t>(2 * kWaveCrabs));
  RunFor(2.0f);
  EXPECT_EQ(WavesSent("driftwood_crabs"), 1) << "once per island";
  EXPECT_EQ(disagreements, 0);
}

TEST_F(NoSpawnPointsTest, AWaveWaitsUncountedAndSurvivorsStayCountedWithAnErrorNamingTheLocation) {
  OpenIsland();
  EXPECT_TRUE(Spawns().SpawnPoints().empty());
  MemberOf<SpawnTriggerModuleCmd>(Cmd()).Trigger("driftwood_crabs");
  StepFrames(5);
  EXPECT_EQ(WavesSent("driftwood_crabs"), 0) << "not counted";
  EXPECT_EQ(Adds(), 0u);
  EXPECT_GE(LogLines("can not spawn driftwood_crabs : no point"), 5) << "tried every frame";

  // The client's wave as another visit sent it: two crabs alive when the isle is entered again.
  MemberOf<SpawnTriggerModuleCmd>(Cmd()).SpawnEnemies("driftwood_crabs", "crab_wave");
  ASSERT_EQ(CrabsLeft(), kWaveCrabs);
  OpenIsland();
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(kIsland), std::string::npos) << errors[0];
  EXPECT_EQ(Adds(), 0u);
  EXPECT_EQ(CrabsLeft(), kWaveCrabs) << "the counts stay";

  // Off the navigation mesh by more than its reach, a mob stays on its point.
  const engine::Vector3 far{90.0f, 0.0f, 90.0f};
  Spawns().SpawnEnemy("crab", far);
  ASSERT_EQ(Adds(), 1u);
  EXPECT_EQ(AddMob::AllAddMobs(world).front()->Transform().Position(), far);
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace cairn
