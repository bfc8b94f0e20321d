// The balance simulations on the bundled game, every command also run on a second core: what a
// location visit rolls, the energy a trip costs, the inventory's room, whole sets, where items
// come from and how far weapons last. The rolls are the game's own, so the cases check what
// must hold for any roll.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/defs/definitions.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/items/drop_module.h"
#include "logic/locations/island_object_defs.h"
#include "tests/support/client/local_game.h"
#include "tools/analysis/balance_runners.h"

namespace cairn::analysis {
namespace {

RunnerOptions Options() {
  return RunnerOptions{.Defs = testsupport::BundledGameDefinitions(), .Seed = 7, .DebugChecks = true, .Log = nullptr};
}

// Every item the objects of a location can give, by the drops' own lists.
std::set<std::string> PossibleItems(const std::string& locationId) {
  BalanceRun run(Options());
  run.NewGame(1);
  std::set<std::string> items;
  const Definitions& defs = run.Defs();
  for (const std::string& object : run.Enter(run.LocationOf(locationId))) {
    std::vector<std::string> drops;
    if (const IslandPrefabs* resource = nullptr; defs.TryGetValue(object, resource)) drops.push_back(resource->DropId);
    if (const EnemyConfig* mob = nullptr; defs.TryGetValue(object, mob) && !mob->DropId.empty()) drops.push_back(mob->DropId.front());
    if (const IslandChests* chest = nullptr; defs.TryGetValue(object, chest)) drops.push_back(chest->DropTableID);
    for (const std::string& drop : drops) {
      for (const auto& possible : MemberOf<DropModuleCmd>(run.Cmd())->GetAllPossibleDrop(drop)) items.insert(possible.Id);
    }
  }
  return items;
}

// A trip to driftwood isle is 1 s of raft (1 energy); reef isle has no raft time, so its trip
// is the map distance from home, 44.04, times 10: 440 s, 14 energy at 30 s an energy.
TEST(ResourceCollectAnalysisTest, EnergyBuysTheTripsTheTravelTimesPriceAndOnlyThem) {
  struct Case {
    const char* location;
    int32_t energy;
    bool collects;
  } cases[] = {{"driftwood_isle", 0, false}, {"driftwood_isle", 1, true}, {"reef_isle", 13, false}, {"reef_isle", 14, true}};
  for (const Case& c : cases) {
    ResourceCollectAnalysisRunner runner(Options());
    const std::string json = runner.RunResourceCollectGameAnalysis(1, 1, 1, c.energy, 30, 1.0f, false, {c.location});
    EXPECT_EQ(!runner.Result().Items.empty(), c.collects) << c.location << " with " << c.energy << ": " << json;
    if (!c.collects) {
      EXPECT_EQ(json, R"({"Lvl":1,"Items":{}})");
    }
  }
}

TEST(ResourceCollectAnalysisTest, TheClearCoefficientIsClampedAndTakesOnlyWhatTheIslandGives) {
  for (const float coefficient : {0.0f, -1.0f}) {
    ResourceCollectAnalysisRunner runner(Options());
    runner.RunResourceCollectGameAnalysis(1, 2, 2, 10, 30, coefficient, false, {"driftwood_isle"});
    EXPECT_TRUE(runner.Result().Items.empty()) << coefficient << ": no object is taken";
    EXPECT_EQ(runner.Result().Lvl, 1);
  }
  ResourceCollectAnalysisRunner runner(Options());
  runner.RunResourceCollectGameAnalysis(1, 1, 1, 3, 30, 5.0f, true, {"driftwood_isle"});
  const std::set<std::string> possible = PossibleItems("driftwood_isle");
  ASSERT_FALSE(runner.Result().Items.empty());
  for (const auto& [item, count] : runner.Result().Items) {
    EXPECT_TRUE(possible.contains(item)) << item;
    EXPECT_GT(count, 0);
  }
  EXPECT_GT(runner.Result().Lvl, 1) << "chopping and killing gave experience";
}

// The inventory is the base size and the bag of the last bag recipe the level reaches: the
// leather bag's 6 at level 1. A visit brings home what 6 slots hold: the hits stop once the
// resource's first possible drop no longer fits.
TEST(ResourceCollectAnalysisTest, TheInventoryHoldsTheBaseSizeAndTheBagOfTheLevel) {
  ResourceCollectAnalysisRunner runner(Options());
  runner.RunResourceCollectGameAnalysis(1, 1, 1, 1, 0, 1.0f, false, {"driftwood_isle"});
  ASSERT_FALSE(runner.Result().Items.empty());
  int32_t stacks = 0;
  for (const auto& [item, count] : runner.Result().Items) {
    const int32_t size = testsupport::BundledGameDefinitions()->Get<GameItemDef>(item)->StackSize;
    stacks += (count + size - 1) / size;
  }
  EXPECT_LE(stacks, 6);
}

TEST(EntersFromDropAnalysisTest, WholeSetsAreTakenOneAtATimeWhileEveryNeededCountIsThere) {
  struct Case {
    std::map<std::string, int32_t> collected, needed;
    int32_t sets;
  } cases[] = {
      {{{"wood", 3}, {"rope", 2}}, {{"wood", 1}, {"rope", 1}}, 2},
      {{{"wood", 5}}, {{"wood", 2}}, 2},
      {{{"wood", 3}}, {{"wood", 1}, {"rope", 1}}, 0},
      {{}, {{"wood", 1}}, 0},
      {{{"wood", 3}}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EntersFromDropGameAnalysisRunner::CompleteSets(c.collected, c.needed), c.sets);
}

TEST(EntersFromDropAnalysisTest, ASetTheIslandGivesIsFoundAtTheFirstVisitAndOneItNeverGivesNever) {
  EntersFromDropGameAnalysisRunner runner(Options(), 4);
  const std::string found = runner.RunEntersFromDropGameAnalysis({"driftwood_isle"}, {{"wood", 1}}, false, 0.5f, 1,
                                                                   true, false, false, 3);
  EXPECT_EQ(runner.Result().SetsFound, 3);
  EXPECT_EQ(runner.Result().TotalEnters, 3);
  EXPECT_EQ(runner.Result().NumberOfVisits, 1.0f);
  EXPECT_EQ(found, R"({"Locations":["driftwood_isle"],"NeededSet":{"wood":1},"WithRandomLocations":false,)"
                   R"("UserLvl":1,"TotalEnters":3,"SetsFound":3,"Probability":0.5,"NumberOfVisits":1.0})");

  // Nothing rolled: every run ends at its limit.
  runner.RunEntersFromDropGameAnalysis({"driftwood_isle", "lagoon_isle"}, {{"wood", 1}}, true, 0.5f, 1, false, false,
                                       false, 2);
  EXPECT_EQ(runner.Result().SetsFound, 0);
  EXPECT_EQ(runner.Result().TotalEnters, 8);
  EXPECT_EQ(runner.Result().NumberOfVisits, 0.0f);
}

TEST(ItemsAllocationAnalysisTest, EachItemIsCountedUnderTheObjectsThatRolledIt) {
  ItemsAllocationGameAnalysisRunner runner(Options());
  const std::string json =
      runner.RunItemsAllocationAnalysing({"driftwood_isle", "lagoon_isle"}, {"wood", "rope"}, 1, 2, true, false, false);
  EXPECT_NE(json.find("\n  \"LocationId\": [\n"), std::string::npos) << "written indented";
  ASSERT_EQ(runner.Result().ItemData.size(), 2u);
  const auto& wood = runner.Result().ItemData[0];
  EXPECT_EQ(wood.ItemId, "wood");
  EXPECT_EQ(wood.EntersCount, 4) << "two visits of each of two locations";
  int32_t total = 0;
  const Definitions& defs = *testsupport::BundledGameDefinitions();
  for (const auto& [source, count] : wood.Allocation) {
    const IslandPrefabs* resource = nullptr;
    EXPECT_TRUE(defs.TryGetValue(source, resource)) << source << " is no resource, and only resources were hit";
    total += count;
  }
  EXPECT_EQ(total, wood.TotalResourceCount);
  EXPECT_GT(wood.TotalResourceCount, 0);
  EXPECT_GE(wood.Probability, 0.0f);
  EXPECT_LE(wood.Probability, 1.0f);
  // Rope comes from the crab and the chest of driftwood isle, which were left alone.
  EXPECT_EQ(runner.Result().ItemData[1].TotalResourceCount, 0);
  EXPECT_EQ(runner.Result().ItemData[1].Probability, 0.0f);
}

TEST(DurabilityAnalysisTest, ALocationsCoefficientIsItsKilledShareOfTheEnemiesConsidered) {
  DurabilityAnalysisRunner unarmed(Options());
  unarmed.RunDurabilityAnalysis(1, {"driftwood_isle"}, false, {}, {}, {});
  EXPECT_EQ(unarmed.Result().LocationsClearCoefficients.at("driftwood_isle"), 0.0f) << "no weapon kills nothing";

  DurabilityAnalysisRunner excluded(Options());
  excluded.RunDurabilityAnalysis(1, {"driftwood_isle", "cannibal_isle"}, false, {}, {"eel"}, {"shore", "cannibal"});
  EXPECT_EQ(excluded.Result().LocationsClearCoefficients,
            (std::map<std::string, float>{{"cannibal_isle", 1.0f}, {"driftwood_isle", 1.0f}}))
      << "nothing considered leaves nothing standing";

  // A landed hit of the iron sword takes 13 of a crab's 25 hit points; three swords of 60
  // durability, one a landed hit, are more than the island's crabs need. A location listed twice
  // sums its coefficients.
  DurabilityAnalysisRunner armed(Options());
  armed.RunDurabilityAnalysis(1, {"driftwood_isle", "driftwood_isle"}, true, {{"iron_sword", 3}}, {}, {});
  EXPECT_EQ(armed.Result().LocationsClearCoefficients.at("driftwood_isle"), 2.0f);

  // One club's 3 hits wear out long before the cannibals' hundreds of hit points.
  DurabilityAnalysisRunner worn(Options());
  worn.RunDurabilityAnalysis(1, {"cannibal_isle"}, false, {{"wooden_club", 1}}, {}, {});
  EXPECT_LT(worn.Result().LocationsClearCoefficients.at("cannibal_isle"), 1.0f);
}

TEST(BalanceRunTest, IdsNoDefinitionHasFailWithTheDefinitionsErrors) {
  ResourceCollectAnalysisRunner collect(Options());
  EXPECT_THROW(collect.RunResourceCollectGameAnalysis(1, 1, 1, 5, 10, 1.0f, false, {"atlantis"}), DefinitionNotFoundError);
  EXPECT_THROW(collect.RunResourceCollectGameAnalysis(99, 1, 1, 5, 10, 1.0f, false, {"driftwood_isle"}),
               std::invalid_argument);
  DurabilityAnalysisRunner durability(Options());
  EXPECT_THROW(durability.RunDurabilityAnalysis(1, {"driftwood_isle"}, false, {{"wood", 1}}, {}, {}), DefinitionNotFoundError);
}

}  // namespace
}  // namespace cairn::analysis
