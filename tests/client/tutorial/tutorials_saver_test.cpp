// The tutorial's progress in the player preferences: the exact keys and their defaults, the
// exception-case list's blank-terminated ids, and the analytics report sent once per id.

#include "client/tutorial/tutorials_saver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/unpushed_logic_events.h"
#include "engine/engine_log.h"
#include "engine/prefs/player_prefs.h"
#include "logic/progression/tutorial_quest_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// The saver is checked from both sides: values go in through its methods and are read back from
// the raw preferences, or the other way round. The first tests need only preferences and a log,
// while the analytics test runs a local game because its reports travel over the event bridge.
// Flags and step results are stored as integers, and the exception cases as one string in which a
// blank follows each id. Stored keys and formats are spelled out literally, so changing one in the
// saver fails here before it loses players' progress.
class TutorialsSaverTest : public ::testing::Test {
 protected:
  // The order matters: the preferences are built on the log and the saver on the preferences, and
  // they are destroyed in reverse.
  CapturingEngineLog log;
  engine::PlayerPrefs prefs{log};
  TutorialsSaver saver{prefs};
};

TEST_F(TutorialsSaverTest, GlobalFlagsUseTheirKeysAndDefaults) {
  EXPECT_FALSE(saver.IsFirstPlayerLaunch());
  EXPECT_FALSE(saver.IsCompleted());
  EXPECT_TRUE(saver.IsMaterialAnimated()) << "the path line scrolls until switched off";
  EXPECT_FALSE(saver.IsWeaponSpawned());
  EXPECT_EQ(saver.ExceptionCase(), "");

  // Each flag is set to the opposite of its default, so a setter that wrote nothing would show.
  // Reading back with -1 as the fallback tells a missing key from a stored 0.
  saver.SetFirstPlayerLaunch(true);
  saver.SetCompleted(true);
  saver.SetMaterialAnimated(false);
  saver.SetWeaponSpawned(true);
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", -1), 1);
  EXPECT_EQ(prefs.GetInt("TutorialCompleted", -1), 1);
  EXPECT_EQ(prefs.GetInt("AnimatedMaterial", -1), 0);
  EXPECT_EQ(prefs.GetInt("weaponSpawned", -1), 1);

  prefs.SetInt("TutorialCompleted", 7);  // any non-zero value reads true
  EXPECT_TRUE(saver.IsCompleted());
}

TEST_F(TutorialsSaverTest, AStepIsCompletedByItsOwnKeyAndAllNeededStepsMustBe) {
  TutorialItem item;
  item.Id = "C";
  item.NeededId = {"A", "B"};
  EXPECT_FALSE(saver.IsTutorialCompleted("A"));
  saver.SetTutorialValue("A", true);
  EXPECT_EQ(prefs.GetInt("A", -1), 1);
  EXPECT_FALSE(saver.AllStartConditionsMet(item));
  saver.SetTutorialValue("B", true);
  EXPECT_TRUE(saver.AllStartConditionsMet(item));
  // Taking a step back stores 0 under its key and does not delete it; a deleted key would read as
  // -1 below.
  saver.SetTutorialValue("B", false);
  EXPECT_EQ(prefs.GetInt("B", -1), 0);
  EXPECT_FALSE(saver.IsTutorialCompleted("B"));
  item.NeededId.clear();
  EXPECT_TRUE(saver.AllStartConditionsMet(item)) << "nothing needed";
}

TEST_F(TutorialsSaverTest, TheExceptionListSplitsIntoItsIdsAndAnEmptyLastElement) {
  prefs.SetString("exceptionCaseTutorial", "A B ");
  // Splitting at every blank leaves an empty piece after the last one, so "A B " gives three
  // elements and the empty id counts as contained. Code that loops over this list has to expect
  // it.
  EXPECT_EQ(saver.GetExceptionCaseData(), (std::vector<std::string>{"A", "B", ""}));
  EXPECT_TRUE(saver.IsContainsInExceptionCase(""));
  EXPECT_TRUE(saver.IsContainsInExceptionCase("B"));
  EXPECT_FALSE(saver.IsContainsInExceptionCase("C"));
  // Empty ids are left out when writing, so a list that was read, with its empty tail, can be
  // written back without gaining a second blank.
  saver.SetNewExceptionCaseData({"X", "", "Y"});
  EXPECT_EQ(saver.ExceptionCase(), "X Y ");
  saver.SetNewExceptionCaseData({});
  // An empty list is stored as an empty string; the key stays.
  EXPECT_TRUE(prefs.HasKey("exceptionCaseTutorial"));
  EXPECT_EQ(saver.ExceptionCase(), "");
}

TEST_F(TutorialsSaverTest, ChangesToTheExceptionList) {
  enum class Op { Add, RemoveOne, RemoveCases, Clear };
  struct Case {
    const char* name;
    const char* stored;  // null: the key absent
    Op op;
    std::vector<std::string> ids;
    const char* after;
  };
  // Traced for the first row: "A B " already holds B, so only C is appended, giving "A B C ".
  // Removing one id from "A B B " takes the first B and leaves "A B ", while removing the cases A
  // and C from "A B C " leaves "B ".
  const std::vector<Case> cases{
      {"adding skips an id already there", "A B ", Op::Add, {"B", "C"}, "A B C "},
      {"adding to nothing", nullptr, Op::Add, {"A"}, "A "},
      {"only the first occurrence goes", "A B B ", Op::RemoveOne, {"B"}, "A B "},
      {"an absent id writes nothing", "A B ", Op::RemoveOne, {"C"}, "A B "},
      {"cases given are dropped", "A B C ", Op::RemoveCases, {"A", "C"}, "B "},
      {"the empty tail counts as dropped", "A ", Op::RemoveCases, {"Z"}, "A "},
      {"no ids change nothing", "A ", Op::RemoveCases, {}, "A "},
      {"an empty list changes nothing", "", Op::RemoveCases, {"A"}, ""},
      {"clearing", "A B ", Op::Clear, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row stored, so that a row with a null string really starts without
    // the key.
    prefs.DeleteAll();
    if (c.stored != nullptr) prefs.SetString("exceptionCaseTutorial", c.stored);
    switch (c.op) {
      case Op::Add: saver.AddToExceptionCaseTutorialWithId(c.ids); break;
      // This call takes a single id, so a RemoveOne row must list at least one; front() on an
      // empty vector is undefined.
      case Op::RemoveOne: saver.RemoveFromExceptionCaseTutorialWithId(c.ids.front()); break;
      case Op::RemoveCases: saver.RemoveFromExceptionCaseTutorialCases(c.ids); break;
      case Op::Clear: saver.ClearExceptionCase(); break;
    }
    EXPECT_EQ(saver.ExceptionCase(), c.after);
  }
}

// Joins the id and the way of completion into one string, so a single comparison checks both.
struct Reports {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const TutorialAnalyticsCompletedEvent& e) {
    heard.push_back(e.TutorialId + (e.TutorialCompletedType == CompletedType::Skip ? " skipped" : " passed"));
  }
  std::vector<std::string> heard;
  Lifetime lifetime;
};

class TutorialAnalyticsTest : public engine::test::EngineTest {};

TEST_F(TutorialAnalyticsTest, EachAnalyticsIdIsReportedOnceAndOnlyForActiveSteps) {
  testsupport::LocalGame game(world);
  InGameEventManager& events = game.Root().GameEvents();
  Reports reports;
  events.SubscribeTo(BindEventHandler<&Reports::On>(&reports));
  engine::PlayerPrefs& prefs = app.Prefs();
  TutorialsSaver saver(prefs);

  TutorialItem inactive;
  inactive.Id = "Quiet";
  inactive.AnalyticTutorialId = "tut_quiet";
  saver.PushAnalyticEvent(inactive, CompletedType::Passed, &events);
  TutorialItem blank;
  blank.Id = "Blank";
  // The step is active, so the blank id alone must be what holds the report back. Two spaces also
  // show that testing for an empty string would not be enough.
  blank.AnalyticTutorialId = "  ";
  blank.IsActive = true;
  saver.PushAnalyticEvent(blank, CompletedType::Passed, &events);
  EXPECT_TRUE(reports.heard.empty());
  // A report that was not sent must leave no mark, since the mark is what stops later ones.
  EXPECT_FALSE(prefs.HasKey("tut_quiet_analyticsPushed"));

  TutorialItem step;
  step.Id = "Axe";
  step.AnalyticTutorialId = "tut_axe";
  step.IsActive = true;
  // The two calls differ in type to show which one got through: the skip is reported first, and
  // the later pass is dropped. The mark is kept under the analytics id, not under the step's Id.
  saver.PushAnalyticEvent(step, CompletedType::Skip, &events);
  saver.PushAnalyticEvent(step, CompletedType::Passed, &events);
  EXPECT_EQ(reports.heard, std::vector<std::string>{"tut_axe skipped"});
  EXPECT_EQ(prefs.GetInt("tut_axe_analyticsPushed", 0), 1);
}

}  // namespace
}  // namespace cairn
