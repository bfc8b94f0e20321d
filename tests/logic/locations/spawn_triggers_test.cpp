// The spawn triggers' record of firings, waves and surviving enemies, and the condition checks.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/statistic_module.h"
#include "locations_fakes.h"
#include "locations_test_defs.h"
#include "tests/logic/items/items_core.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::locations_test {
namespace {

using items_test::ItemsCore;

constexpr const char* kSpawn = "CommonModules.SpawnTriggerModule";

// "crabs" on isle_a: three waves 10 s apart, a cool-down of 5 s, at most twice, its interval
// restarted on entering. "lone" on isle_b: one wave, no limit.
std::shared_ptr<Definitions> SpawnDefs() {
  // The catalogue is built once and shared, while each call parses a fresh set of definitions.
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  // Writes one trigger record. waves is inserted as ready-made JSON, unlike id and location, which
  // are quoted here. The interval is in seconds and the cool-down in milliseconds: the tests see
  // 10 as 10'000 ms and 5000 as it stands.
  auto trigger = [](const std::string& id, const std::string& location, const std::string& waves, int maxCount,
                    bool resetOnPause) {
    return "{\"id\":" + Quoted(id) + ",\"locationId\":" + Quoted(location) +
           ",\"action\":0,\"counter\":0,\"compareType\":0,\"activationObject\":" + Quoted("") +
           ",\"spawnObject\":" + Quoted("") +
           ",\"necessarilyOutsideCamera\":false,\"destroyObjectAfterSpawn\":false,\"spawnWaves\":" + waves +
           ",\"interval\":10,\"waitInterval\":false,\"restartsCount\":0,\"cooldown\":5000,\"maxTriggerCount\":" +
           std::to_string(maxCount) + ",\"resetLastWaveTimeOnPause\":" + (resetOnPause ? "true" : "false") +
           ",\"resourcesVariants\":[]}";
  };
  std::string doc = LocationsDocument(DefaultLocations());
  // Takes off the closing bracket of the locations array so that two more collections can follow;
  // the last piece appended puts it back. This relies on the bracket being the document's very
  // last character.
  doc.pop_back();
  doc += "," +
         Coll("SpawnTrigger", {trigger("crabs", "isle_a", "[\"w1\",\"w2\",\"w1\"]", 2, true),
                               trigger("lone", "isle_b", "[\"w2\"]", -1, false)}) +
         "," +
         Coll("SpawnTriggerWave", {"{\"id\":" + Quoted("w1") + ",\"enemiesList\":{\"crab\":2}}",
                                   "{\"id\":" + Quoted("w2") + ",\"enemiesList\":{\"crab\":1,\"tagged_crab\":1}}"}) +
         "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

// The timer reads as the next command's time, so commands are never ahead of it.
ItemsCore& Sync(ItemsCore& c) {
  // Every command sent through here moves the timer, so a test that reads at an exact moment has
  // to set Timer->Now after its last command.
  c.Timer->Now = c.time + 1000;
  return c;
}

// Runs one command that is expected to succeed. A failure is reported with the method's name, and
// the test carries on.
template <class... A>
void Ok(ItemsCore& c, const char* method, const A&... args) {
  EXPECT_EQ(Sync(c).Run(kSpawn, method, args...).ResultCode, CommandResultCode::Success) << method;
}

// Follows one trigger through its first firing, two waves, a death, a second firing and the
// re-creation of its island. The steps build on each other, so their order matters.
TEST(SpawnTriggers, AFiringSendsItsWavesOneIntervalApart) {
  ItemsCore c(Library(), SpawnDefs());
  auto& spawn = *c.Get<SpawnTriggerModule>();
  EXPECT_TRUE(spawn.CanTrigger("crabs"));
  EXPECT_TRUE(spawn.TriggerAvailable("crabs"));
  EXPECT_THROW(spawn.GetNextWaveIndex("crabs"), KeyNotFoundError) << "not fired yet";
  Ok(c, "Trigger", std::string("crabs"));
  const int64_t fired = c.time;
  EXPECT_EQ(spawn.GetNextWaveIndex("crabs"), 0);
  // CanTrigger and TriggerAvailable answer different questions: after a firing the first turns
  // false while the second stays true.
  EXPECT_FALSE(spawn.CanTrigger("crabs")) << "the island was not re-created since";
  EXPECT_TRUE(spawn.TriggerAvailable("crabs"));
  c.Timer->Now = fired;
  EXPECT_TRUE(spawn.CanSpawnNextWave("crabs")) << "the first wave comes at once";

  Ok(c, "SpawnEnemies", std::string("crabs"), std::string("w1"));
  // The interval runs from the time of the last wave's command, not from the firing.
  const int64_t wave = c.time;
  struct Case {
    int64_t After;
    bool Due;
  };
  // The wave is due at exactly 10'000 ms, so this limit is inclusive, whereas the cool-down below
  // still holds at exactly 5000 ms.
  for (const Case& k : std::vector<Case>{{9'999, false}, {10'000, true}}) {
    c.Timer->Now = wave + k.After;
    EXPECT_EQ(spawn.CanSpawnNextWave("crabs"), k.Due) << k.After;
  }
  Ok(c, "SpawnEnemies", std::string("crabs"), std::string("w2"));
  EXPECT_EQ(spawn.GetNextWaveIndex("crabs"), 2);
  // Wave w1 brings 2 crabs and w2 brings 1 crab and 1 tagged_crab, so the waves add up to 3 and 1
  // under the location's id.
  EXPECT_EQ(spawn.GetRemainingEnemies("isle_a"), (Dictionary<std::string, int32_t>{{"crab", 3}, {"tagged_crab", 1}}));
  Ok(c, "EnemyDied", std::string("isle_a"), std::string("crab"));
  Ok(c, "EnemyDied", std::string("isle_b"), std::string("crab"));  // nothing counted there: nothing
  EXPECT_EQ(spawn.GetRemainingEnemies("isle_a").At("crab"), 2);
  EXPECT_TRUE(spawn.GetRemainingEnemies("isle_b").Empty());

  // Cool-down: strictly after 5 s; the count allows a second firing, not a third.
  c.Timer->Now = fired + 5000;
  EXPECT_FALSE(spawn.CanProcessTriggerByCd("crabs"));
  c.Timer->Now = fired + 5001;
  EXPECT_TRUE(spawn.CanProcessTriggerByCd("crabs"));
  EXPECT_TRUE(spawn.CanProcessTriggerByCount("crabs"));
  Ok(c, "Trigger", std::string("crabs"));
  // This was the second firing of at most two, which uses up the count, and the wave index starts
  // again at 0.
  EXPECT_FALSE(spawn.CanProcessTriggerByCount("crabs"));
  EXPECT_EQ(spawn.GetNextWaveIndex("crabs"), 0);
  EXPECT_TRUE(spawn.CanProcessTriggerByCount("lone")) << "no limit";

  // The island re-created: its survivors and its firing counts go.
  c.Events().PushEvent(RecreateIslandEvent{"isle_a"});
  EXPECT_TRUE(spawn.GetRemainingEnemies("isle_a").Empty());
  EXPECT_TRUE(spawn.CanProcessTriggerByCount("crabs"));
}

TEST(SpawnTriggers, UnknownIdsAndUnfiredTriggersFailTheCommand) {
  struct Case {
    const char* Method;
    std::string First, Second;
  };
  // Each row fails for its own reason: an enemy not counted on an island that does have survivors,
  // a trigger that has not fired, and a wave that does not exist.
  for (const Case& k : std::vector<Case>{{"EnemyDied", "isle_a", "shark"},
                                         {"SpawnEnemies", "lone", "w2"},  // lone has not fired
                                         {"SpawnEnemies", "crabs", "w9"}}) {
    // Each row gets a fresh core with crabs fired and one wave out. Without that wave isle_a would
    // have no survivors counted, and EnemyDied would then succeed without doing anything, as it
    // does for isle_b in the test above.
    ItemsCore c(Library(), SpawnDefs());
    Ok(c, "Trigger", std::string("crabs"));
    Ok(c, "SpawnEnemies", std::string("crabs"), std::string("w1"));
    EXPECT_EQ(Sync(c).Run(kSpawn, k.Method, k.First, k.Second).ResultCode, CommandResultCode::FatalInLogicException)
        << k.Method << " " << k.First << " " << k.Second;
  }
  ItemsCore c(Library(), SpawnDefs());
  EXPECT_EQ(Sync(c).Run(kSpawn, "Trigger", std::string("ghost")).ResultCode, CommandResultCode::FatalInLogicException);
}

TEST(SpawnTriggers, EnteringTheLocationRestartsTheWaveInterval) {
  ItemsCore c(Library(), SpawnDefs());
  auto& spawn = *c.Get<SpawnTriggerModule>();
  Ok(c, "Trigger", std::string("crabs"));
  Ok(c, "SpawnEnemies", std::string("crabs"), std::string("w1"));
  // Twenty seconds are twice the interval, so the next wave would be due by now if entering the
  // island did not restart the wait.
  c.time += 20'000;
  ASSERT_EQ(Sync(c).Run("CommonModules.LocationsGeneratorModule", "EnterLocation", std::string("isle_a")).ResultCode,
            CommandResultCode::Success);
  c.Timer->Now = c.time + 9'999;
  EXPECT_FALSE(spawn.CanSpawnNextWave("crabs")) << "a full interval after entering";
  c.Timer->Now = c.time + 10'000;
  EXPECT_TRUE(spawn.CanSpawnNextWave("crabs"));
}

// A list is active when every And trigger holds and, if it has Or triggers, at least one of those
// holds as well.
TEST(TriggerChecks, AndTriggersMustHoldAndOneOrTriggerWhenThereAreAny) {
  ItemsCore c(Library(), SpawnDefs());
  // One kill of "yes" counted; a trigger holds from one kill of its id on.
  c.Get<StatisticModule>()->StoreStatitic(ActionType::Kill, "yes", 1);
  auto& check = *c.Get<TriggerCheckModule>();
  // One kill of "yes" is stored, so its count of 1 reaches the counter; "no" has no kills and
  // stays below it.
  const BaseTrigger yes{.Action = ActionType::Kill, .ItemId = "yes", .Counter = 1, .CompareType = CompareType::GreaterEqual};
  const BaseTrigger no{.Action = ActionType::Kill, .ItemId = "no", .Counter = 1, .CompareType = CompareType::GreaterEqual};
  using T = std::vector<CheckedTrigger>;
  struct Case {
    T Triggers;
    bool Active;
  };
  // In the second row the sole Or trigger fails, which a holding And trigger does not make up for;
  // in the third the failing And decides. A trigger without a comparer is accepted, and an empty
  // list is active.
  for (const Case& k : std::vector<Case>{
           {T{{&yes, ComparerType::And}, {&no, ComparerType::Or}, {&yes, ComparerType::Or}}, true},
           {T{{&yes, ComparerType::And}, {&no, ComparerType::Or}}, false},
           {T{{&no, ComparerType::And}, {&yes, ComparerType::Or}}, false},
           {T{{&yes, std::nullopt}}, true},
           {T{}, true}}) {
    EXPECT_EQ(check.IsTriggersActive(k.Triggers), k.Active) << k.Triggers.size();
  }
  const std::vector<const BaseTrigger*> mixed = {&yes, &no};
  EXPECT_FALSE(check.IsAllTriggersActive(mixed));
  EXPECT_TRUE(check.IsAnyTriggersActive(mixed));
  // On an empty list the two differ: all of nothing holds, any of nothing does not.
  EXPECT_TRUE(check.IsAllTriggersActive({}));
  EXPECT_FALSE(check.IsAnyTriggersActive({}));
}

}  // namespace
}  // namespace cairn::locations_test
