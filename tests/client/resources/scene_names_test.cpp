// Scene names and the current-scene flags, following the world's scene loads.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/resources/scene_names.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;

// Scenes are registered with empty builders because only their names matter here. Each test starts
// on the harness's untitled scene, and the moment at which it first calls SceneNames::Of decides
// what the tracker has seen.
class SceneNamesTest : public EngineTest {
 protected:
  void SetUp() override {
    for (const char* name : {"StartScene", "SceneLoader", "GlobalMap2", "Location_Home", "Location_Tutorial",
                             "[DEV]Sandbox", "Location_Lagoon"}) {
      world.RegisterScene(name, [](engine::World&) {});
    }
  }
  // The frame after the request lets the scene change go through before a test reads the names.
  void Load(const std::string& name) {
    world.LoadScene(name);
    Step();
  }
};

TEST_F(SceneNamesTest, TheFlagsOfEachScene) {
  struct Case {
    const char* scene;
    bool game, location, globalMap, loader;
  };
  // The sandbox counts as a location without the Location_ prefix. A game scene is either a
  // location or the global map; the start scene and the loader are neither.
  const std::vector<Case> cases = {
      {"StartScene", false, false, false, false},        {"SceneLoader", false, false, false, true},
      {"GlobalMap2", true, false, true, false},          {"Location_Home", true, true, false, false},
      {"Location_Tutorial", true, true, false, false},   {"[DEV]Sandbox", true, true, false, false},
  };
  // Taken once and kept: the same object follows every load in the loop.
  const SceneNames& scenes = SceneNames::Of(world);
  EXPECT_EQ(scenes.CurrentSceneName(), "");
  EXPECT_FALSE(scenes.IsOnGameScene()) << "the untitled first scene is none";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Load(c.scene);
    EXPECT_EQ(scenes.CurrentSceneName(), c.scene);
    EXPECT_EQ(scenes.IsOnGameScene(), c.game);
    EXPECT_EQ(scenes.IsOnLocationScene(), c.location);
    EXPECT_EQ(scenes.IsOnGlobalMap(), c.globalMap);
    EXPECT_EQ(scenes.IsOnSceneLoader(), c.loader);
  }
}

TEST_F(SceneNamesTest, APreviousSceneIsALocationUnlessTheLoaderCameBetween) {
  Load("StartScene");
  SceneNames& scenes = SceneNames::Of(world);
  EXPECT_EQ(scenes.CurrentSceneName(), "StartScene") << "the first use reads the active scene";
  std::vector<std::pair<std::string, std::string>> changes;
  // Added after StartScene was loaded, so the first recorded pair starts from it.
  scenes.OnSceneChanged().Add([&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); });

  Load("SceneLoader");
  Load("Location_Home");
  EXPECT_EQ(scenes.PrevSceneName(), "SceneLoader");
  EXPECT_FALSE(scenes.IsPrevSceneLocation());
  Load("Location_Lagoon");
  EXPECT_TRUE(scenes.IsPrevSceneLocation()) << "straight from one island to another";
  Load("SceneLoader");
  Load("GlobalMap2");
  EXPECT_FALSE(scenes.IsPrevSceneLocation()) << "the way to the map passes the loader";
  // Five loads give five pairs, each starting where the one before ended; a lost or repeated
  // notification would break the chain.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"StartScene", "SceneLoader"},
                                                                       {"SceneLoader", "Location_Home"},
                                                                       {"Location_Home", "Location_Lagoon"},
                                                                       {"Location_Lagoon", "SceneLoader"},
                                                                       {"SceneLoader", "GlobalMap2"}}));
}

TEST_F(SceneNamesTest, AReloadStartsAfresh) {
  // Called only to start the tracking on the untitled scene. A first use after both loads would
  // just read the active scene and know no previous one.
  static_cast<void>(SceneNames::Of(world));
  Load("Location_Home");
  Load("GlobalMap2");
  EXPECT_EQ(SceneNames::Of(world).PrevSceneName(), "Location_Home");
  app.Reload();
  Step();
  // Fetched anew, since the reload drops the earlier state: both names are empty again, although
  // GlobalMap2 was active before.
  const SceneNames& fresh = SceneNames::Of(world);
  EXPECT_EQ(fresh.PrevSceneName(), "");
  EXPECT_EQ(fresh.CurrentSceneName(), "");
  Load("Location_Tutorial");
  EXPECT_EQ(fresh.PrevSceneName(), "") << "first use after the reload was on the untitled scene";
  EXPECT_TRUE(fresh.IsOnLocationScene());
}

}  // namespace
}  // namespace cairn
