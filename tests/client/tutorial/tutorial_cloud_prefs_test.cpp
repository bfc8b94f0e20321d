// The tutorial's keys in the cloud preferences sync: the fixed flags, and each step's flags from
// the loaded definitions once the game core holds them.

#include "client/tutorial/tutorial_cloud_prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/prefs/player_prefs.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

using Entry = PrefsSnapshot::PrefEntry;
using KeyList = SyncedPrefs::KeyList;

// A step record with every member; only the two ids differ.
std::string Step(const std::string& id, const std::string& analyticsId) {
  return R"({"id": "\")" + id + R"(\"", "neededId": "[]", "startsTutorials": "[]", "skipsTutorials": "[]",)"
         R"( "exceptionCase": "[]", "completeCondition": "0", "analyticTutorialId": "\")" + analyticsId +
         R"(\"", "pointerStatus": "0", "glowStatus": "0", "textStatus": "0", "isActive": "1"})";
}

// Three steps: one reported to analytics, one not, one without an id of its own.
const std::string kSteps = R"({"TypeName": "CommonModules.TutorialItem", "Data": [)" + Step("InventoryPath", "tut_inventory") +
                           ", " + Step("CraftOpened", "") + ", " + Step("", "tut_orphan") + "]}";

const KeyList kStepKeys{{"InventoryPath", SyncedPrefType::Int},
                        {"tut_inventory_analyticsPushed", SyncedPrefType::Int},
                        {"CraftOpened", SyncedPrefType::Int},
                        {"tut_orphan_analyticsPushed", SyncedPrefType::Int}};

// The bundled document with the three above for its steps.
std::shared_ptr<Definitions> BundledWithSteps() {
  return testsupport::DefinitionsWithSteps({{"InventoryPath", "None", {}, {}, {}, "tut_inventory"},
                                            {"CraftOpened", "None", {}, {}},
                                            {"", "None", {}, {}, {}, "tut_orphan"}});
}

TEST(TutorialStepKeys, EachStepGivesItsIdThenItsAnalyticsFlagAndEmptyOnesAreLeftOut) {
  EXPECT_EQ(TutorialCloudPrefs::StepKeys(*testsupport::GameDefinitionsFromText("[" + kSteps + "]")),
            kStepKeys);
}

class TutorialCloudPrefsTest : public engine::test::EngineTest {
 protected:
  SyncedPrefs& synced = SyncedPrefs::Of(world);
  engine::PlayerPrefs& prefs = app.Prefs();
};

TEST_F(TutorialCloudPrefsTest, TheStepKeysComeOnlyFromAGameCoreWhoseDefinitionsHoldSteps) {
  EXPECT_FALSE(TutorialCloudPrefs::EnumerateDynamicKeys(world));  // no game core
  world.CreateObject("root").AddComponent<GameCore>();
  EXPECT_FALSE(TutorialCloudPrefs::EnumerateDynamicKeys(world));  // not initialised yet
}

TEST_F(TutorialCloudPrefsTest, DefinitionsWithoutStepsGiveNothing) {
  testsupport::LocalGame game(world, testsupport::DefinitionsWithSteps({}));
  EXPECT_EQ(TutorialCloudPrefs::EnumerateDynamicKeys(world).value_or(KeyList{{"none", SyncedPrefType::Int}}), KeyList{});
}

TEST_F(TutorialCloudPrefsTest, RegisteredTheFlagsAndEveryStepTravelWithTheirValues) {
  TutorialCloudPrefs::Register(world);
  TutorialCloudPrefs::Register(world);  // a second call changes nothing
  EXPECT_EQ(synced.FixedKeys(), (KeyList{{"firstTutorialLaunch", SyncedPrefType::Int},
                                         {"TutorialCompleted", SyncedPrefType::Int},
                                         {"weaponSpawned", SyncedPrefType::Int},
                                         {"exceptionCaseTutorial", SyncedPrefType::String}}));

  prefs.SetInt("TutorialCompleted", 1);
  prefs.SetString("exceptionCaseTutorial", "InventoryPath ");
  prefs.SetInt("InventoryPath", 1);
  prefs.SetInt("tut_inventory_analyticsPushed", 1);
  prefs.SetInt("AnimatedMaterial", 1);  // stays on the device
  // Before the game core holds its definitions only the fixed flags travel.
  const std::vector<Entry> flags{{"TutorialCompleted", 0, "1"}, {"exceptionCaseTutorial", 1, "InventoryPath "}};
  EXPECT_EQ(synced.BuildSnapshot().entries, flags);

  testsupport::LocalGame game(world, BundledWithSteps());
  EXPECT_EQ(TutorialCloudPrefs::EnumerateDynamicKeys(world), kStepKeys);
  std::vector<Entry> all = flags;
  all.push_back({"InventoryPath", 0, "1"});
  all.push_back({"tut_inventory_analyticsPushed", 0, "1"});
  EXPECT_EQ(synced.BuildSnapshot().entries, all);
}

}  // namespace
}  // namespace cairn
