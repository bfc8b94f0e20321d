// Experience and levels: the level table, boosted and modified gains, the level-up events, the
// first session's level and the load check of the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/random/argument_errors.h"
#include "logic/game_library.h"
#include "logic/survival/combat_test_support.h"
#include "logic/survival/exp_boost_module.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::combat_test {
namespace {

using Names = std::vector<std::string>;
constexpr const char* kXp = "CommonModules.ExperienceModule";

// Gains go through the AddExp command, so each call also runs the level-up handling and leaves its
// events for the next TakeEvents.
void Add(CombatCore& g, int32_t count) {
  g.Ok(g.Run(kXp, "AddExp", count, ExperienceModule::XPReason::Quest).ResultCode);
}

TEST(Experience, TheTableGivesTheLevel) {
  CombatCore g;
  const ExperienceModule& xp = g.Xp();
  struct Case {
    float Xp;
    int32_t Level;
  };
  // A threshold belongs to the level it opens: 100 is already level 2, while 249.9 is still level
  // 2 and 250 is level 3. Below the table the answer stays at 1, and above it at the last level.
  for (const Case& k : {Case{-5, 1}, Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{249.9f, 2}, Case{250, 3}, Case{1e9f, 3}})
    EXPECT_EQ(xp.GetLvl(k.Xp), k.Level) << k.Xp;
  EXPECT_EQ(xp.XpForLevel(2), 100);
  try {
    // Level 4 lies past the last row, so the lookup throws an error naming its parameter instead
    // of returning a number.
    xp.XpForLevel(4);
    FAIL() << "no level 4";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "lvl");
  }
  EXPECT_EQ(xp.ExpToNextLvl(), 100);
  Add(g, 100);
  EXPECT_EQ(xp.ExpToNextLvl(), 250) << "a total, not a difference";
  EXPECT_FALSE(xp.IsMaxLvl());
  Add(g, 150);
  // At 100 + 150 = 250 the top level is reached and no next total exists. The -1 marks that, so a
  // caller has to rule it out before using the result as an amount of experience.
  EXPECT_EQ(xp.ExpToNextLvl(), -1);
  EXPECT_TRUE(xp.IsMaxLvl());

  // A table without level 1 keeps every player at level 1; a gap ends the table.
  CombatCore noFirst(CombatDefs(ExperienceRow(2, 100) + "," + ExperienceRow(3, 200)));
  // 500 is above both rows, yet without a row for level 1 neither of them counts.
  EXPECT_EQ(noFirst.Xp().GetLvl(500), 1);
  CombatCore gap(CombatDefs(ExperienceRow(1, 0) + "," + ExperienceRow(2, 100) + "," + ExperienceRow(4, 300)));
  // The 300 of level 4 is passed as well, but the missing level 3 stops the climb at 2.
  EXPECT_EQ(gap.Xp().GetLvl(500), 2);
}

TEST(Experience, GainsAreBoostedAndModifiedThenRoundedDown) {
  CombatCore g;
  g.Ok(g.Run("CommonModules.ExpBoostModule", "Activate", ExpBoostItemRef("boost30")).ResultCode);
  g.Values().Experience = AbsPctModificator{1, 0.25f};
  // Drops the events of the setup, so that the last check sees the gain alone.
  g.TakeEvents();
  Add(g, 10);
  // The boost's 10 comes on top of the modified gain and is not itself modified: 1 + 1.25 x 10 =
  // 13.5, and 10 more make 23.5, stored and announced as 23.
  EXPECT_EQ(g.Xp().GetXP(), 23.0f) << "floor(1 + (1 + 0.25) x 10 + 10)";
  EXPECT_EQ(g.TakeEvents(), (Names{"XP 23"}));
}

TEST(Experience, EveryLevelReachedIsAnnouncedInOrderAndTheMaximumAddsNothing) {
  CombatCore g;
  Add(g, 90);
  g.TakeEvents();
  // From 90 this single gain ends at 300 and passes both 100 and 250, so one command has to
  // announce two levels. The expected list fixes the order: the gain first, then for each level
  // its resets, the LevelUpModuleUpdate and last the LevelUp.
  Add(g, 210);
  // Each level refills health and stamina, each announcing a reset.
  EXPECT_EQ(g.TakeEvents(), (Names{"XP 210", "Health 0.667 1", "Reset", "Reset", "LevelUpModuleUpdate", "LevelUp 2", "Health 1 1",
                                     "Reset", "Reset", "LevelUpModuleUpdate", "LevelUp 3"}));
  EXPECT_EQ(g.Xp().GetXP(), 300.0f);
  // At the top level a gain still raises its event, now marked max, but the total stays as it was.
  // It is not cut back to the last threshold of 250 either.
  Add(g, 10);
  EXPECT_EQ(g.TakeEvents(), (Names{"XP 10 max"}));
  EXPECT_EQ(g.Xp().GetXP(), 300.0f);
}

TEST(Experience, ANegativeCountIsIgnoredAndZeroIsAnOrdinaryGain) {
  CombatCore g;
  Add(g, 120);
  g.TakeEvents();
  // Applied, this would take 120 down to 70, below the threshold of level 2. The count is dropped
  // whole and raises no event.
  Add(g, -50);
  EXPECT_EQ(g.Xp().GetXP(), 120.0f) << "experience only grows";
  EXPECT_EQ(g.TakeEvents(), Names{});
  Add(g, 0);
  EXPECT_EQ(g.Xp().GetXP(), 120.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"XP 0"}));
}

// Both starts run on one core, so the second finds the state the first one left. The checks count
// single names because a session start raises several events.
TEST(Experience, OnlyTheFirstSessionOfANewGameAnnouncesTheFirstLevel) {
  CombatCore g;
  g.Ok(g.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode);
  const Names first = g.TakeEvents();
  EXPECT_EQ(std::count(first.begin(), first.end(), "LevelUp 1"), 1);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Reset"), 2) << "health and stamina refill";
  g.Ok(g.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode);
  const Names second = g.TakeEvents();
  EXPECT_EQ(std::count(second.begin(), second.end(), "LevelUp 1"), 0);
}

// The last seen level moves along by itself when a level brings nothing new. Otherwise it stays
// behind until ProcessLvlUpSeen is run, and NeedSeeLvlUp is true in between.
TEST(Experience, ALevelUpWaitsToBeSeenOnlyWhenItUnlocksSomething) {
  CombatCore g;
  const LevelUpModule& seen = *g.c.Get<LevelUpModule>();
  Add(g, 100);
  EXPECT_FALSE(seen.NeedSeeLvlUp()) << "nothing new at level 2";
  EXPECT_EQ(seen.GetLastLvlUpSeenLvl(), 2);
  const Names first = g.TakeEvents();
  EXPECT_EQ(std::count(first.begin(), first.end(), "LevelUpModuleUpdate"), 1);

  g.Values().NewRecipes = true;
  // 100 + 150 reaches level 3, now with new recipes, so the seen level stays at 2 until the
  // command moves it to 3.
  Add(g, 150);
  EXPECT_TRUE(seen.NeedSeeLvlUp());
  EXPECT_EQ(seen.GetLastLvlUpSeenLvl(), 2);
  g.Ok(g.Run("CommonModules.LevelUpModule", "ProcessLvlUpSeen").ResultCode);
  EXPECT_FALSE(seen.NeedSeeLvlUp());
  EXPECT_EQ(seen.GetLastLvlUpSeenLvl(), 3);
}

TEST(Experience, TheLoadRefusesARepeatedLevelOrStatAndNoPlayerLevels) {
  const std::string config = R"({"statType":"\"Accuracy\"","default":"1"})";
  struct Case {
    std::string Experience;
    std::string Levels;
    std::string Configs;
    std::string Error;
  };
  // The record numbers in the messages count from 0: the third ExperienceRow of the first case is
  // reported as ExperienceDef 2.
  const Case cases[] = {
      {ExperienceRow(1, 0) + "," + ExperienceRow(2, 100) + "," + ExperienceRow(2, 150), PlayerLevelRecord(1, 100, 50),
       "", "ExperienceDef 2 (level 2), member 'lvl': the level is already given by ExperienceDef 1"},
      {ExperienceRow(1, 0), PlayerLevelRecord(1, 100, 50) + "," + PlayerLevelRecord(1, 90, 50), "",
       "PlayerStatsDef 1 (level 1), member 'lvl': the level is already given by PlayerStatsDef 0"},
      {ExperienceRow(1, 0), "", "", "PlayerStatsDef: no record"},
      {ExperienceRow(1, 0), PlayerLevelRecord(1, 100, 50), config + "," + config,
       "CharacterStatsConfig 3 (stat Accuracy), member 'statType': the stat is already given by CharacterStatsConfig 2"},
  };
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  for (const Case& k : cases) {
    std::string doc = Document(k.Levels);
    // Takes off the bracket that closes the document's array, so that more type blocks can be
    // appended before it is closed again. This needs Document to end with that very character.
    doc.pop_back();
    doc += ",{\"TypeName\":\"CommonModules.ExperienceDef\",\"Data\":[" + k.Experience + "]}";
    if (!k.Configs.empty()) doc += ",{\"TypeName\":\"CommonModules.CharacterStatsConfig\",\"Data\":[" + k.Configs + "]}";
    doc += "]";
    // Reading the document stays outside the try block: an error thrown here fails the test
    // instead of passing for the refusal expected from the check.
    const Definitions defs = Definitions::FromDocument(doc, catalogue, 1);
    try {
      CheckGameDefinitions(defs);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << k.Error;
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Error), std::string::npos) << e.what();
    }
  }
  // The unchanged definitions pass, which ties the refusals above to the rows of each case.
  EXPECT_NO_THROW(CheckGameDefinitions(*CombatDefs()));
}

}  // namespace
}  // namespace cairn::combat_test
