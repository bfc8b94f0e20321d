// Scene loads: what a Single load replaces and what survives it, additive loads, the activation
// gate of asynchronous loads, the notifications, and refusals.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

// Registers two small scenes and writes component callbacks and scene notifications into one
// journal, so their order relative to each other can be compared as a single list. Asking for a
// load changes nothing at once: the scene is built while a frame is stepped, so tests request,
// step and then look. Taking the journal also empties it, which lets a test drop the lines of its
// own setup first.
class ScenesTest : public EngineTest {
 protected:
  ScenesTest() {
    world.RegisterScene("StartScene", [this](World& w) {
      w.CreateObject("Start").AddComponent<Recorder>(journal, "Start", false);
      // Made second, yet its Awake is expected before that of Start: components made by a scene
      // builder do not wake as they are added, and creation order does not decide who wakes first.
      w.CreateObject("StartLate").AddComponent<EarlyRecorder>(journal, "Early", false);
    });
    world.RegisterScene("Island", [this](World& w) {
      GameObject& root = w.CreateObject("Island");
      w.CreateObject("Tree", &root.GetTransform()).AddComponent<Recorder>(journal, "Tree", false);
    });
    world.ActiveSceneChanged().Add([this](const SceneInfo& from, const SceneInfo& to) {
      journal.Add("active: " + from.Name + " -> " + to.Name);
    });
    world.SceneLoaded().Add([this](const SceneInfo& scene, LoadSceneMode mode) {
      journal.Add("loaded: " + scene.Name + (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& s : world.LoadedScenes()) out.push_back(s.Name);
    return out;
  }
  Journal journal;
};

TEST_F(ScenesTest, SingleLoadsReplaceEverythingButKeptObjects) {
  GameObject& bootstrap = world.CreateObject("GameCore");
  GameObject& listener = world.CreateObject("Listener", &bootstrap.GetTransform());
  world.KeepAcrossSceneLoads(listener);  // keeps the whole tree, from its root
  GameObject& loose = world.CreateObject("Loose");
  loose.AddComponent<Recorder>(journal, "Loose", false);
  // Drops the lines Loose wrote while being added, so the list below begins with the frame that
  // performs the load.
  journal.Take();

  world.LoadScene("StartScene");
  EXPECT_EQ(world.ActiveScene().Name, "") << "takes effect at the end of the frame";
  Step();
  // Loose still gets its Start, because the frame runs its normal course before the load at its
  // end removes the object. The old scene is torn down before the new one wakes, and both
  // notifications follow the wake-up. The first active scene has an empty name, hence the two
  // spaces after "active:".
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Loose.Start", "Loose.OnDisable", "Loose.OnDestroy",
                                                      "Early.Awake", "Early.OnEnable", "Start.Awake",
                                                      "Start.OnEnable", "active:  -> StartScene",
                                                      "loaded: StartScene single"}));
  EXPECT_EQ(world.ActiveScene().Name, "StartScene");
  EXPECT_EQ(Names(), (std::vector<std::string>{"StartScene"}));
  EXPECT_EQ(world.Find("Loose"), nullptr);
  ASSERT_NE(world.Find("GameCore/Listener"), nullptr);
  EXPECT_EQ(world.Find("Start")->Scene(), world.ActiveScene().Id);

  world.LoadScene("Island");
  Step();
  EXPECT_EQ(world.Find("Start"), nullptr);
  EXPECT_NE(world.Find("Island/Tree"), nullptr);
  EXPECT_NE(world.Find("GameCore"), nullptr) << "kept across the second load too";
  EXPECT_NE(world.ActiveScene().Id, SceneId{});
}

TEST_F(ScenesTest, AdditiveLoadsKeepTheActiveScene) {
  world.LoadScene("StartScene");
  Step();
  world.LoadScene("Island", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"StartScene", "Island"}));
  EXPECT_EQ(world.ActiveScene().Name, "StartScene");
  EXPECT_NE(world.Find("Start"), nullptr);
  EXPECT_NE(world.Find("Island"), nullptr);
  EXPECT_EQ(world.CreateObject("later").Scene(), world.ActiveScene().Id) << "new objects go to the active scene";
  EXPECT_NE(world.Find("Island")->Scene(), world.ActiveScene().Id);
  // The journal still holds lines from the first load too, so just the last is compared. That it
  // is the additive notification also shows that no change of active scene was reported after it.
  const auto lines = journal.Take();
  EXPECT_EQ(lines.back(), "loaded: Island additive");
}

TEST_F(ScenesTest, AsynchronousLoadsWaitForActivation) {
  auto first = world.LoadSceneAsync("StartScene");
  // Closed before any frame is stepped, since a step with the gate open would finish the load.
  first->SetAllowSceneActivation(false);
  // This load has its gate open and waits purely because of its place in the queue. Once the first
  // is released, a single step finishes both, in the order they were asked for.
  auto second = world.LoadSceneAsync("Island", LoadSceneMode::Additive);
  EXPECT_EQ(first->Progress(), 0.0f);
  StepFrames(3);
  EXPECT_EQ(first->Progress(), 0.9f) << "held until activation is allowed";
  EXPECT_FALSE(first->IsDone());
  EXPECT_FALSE(second->IsDone()) << "later loads wait behind it";
  EXPECT_EQ(world.Find("Start"), nullptr);
  first->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(first->Progress(), 1.0f);
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(Names(), (std::vector<std::string>{"StartScene", "Island"}));
}

TEST_F(ScenesTest, RefusalsAndFailures) {
  // An unknown name is refused at the call itself, not at the end of the frame.
  EXPECT_THROW(world.LoadScene("Nowhere"), std::invalid_argument);
  EXPECT_THROW(world.RegisterScene("Island", [](World&) {}), std::invalid_argument);
  EXPECT_TRUE(world.HasScene("Island"));
  // The builder throws after making one object. The exception does not come out of Step; it is
  // reported as an error, and the load still makes the scene active with the object made so far.
  world.RegisterScene("Broken", [](World& w) {
    w.CreateObject("half");
    throw std::runtime_error("missing template");
  });
  world.LoadScene("Broken");
  Step();
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The scene \"Broken\" failed to build: missing template"}));
  EXPECT_EQ(world.ActiveScene().Name, "Broken") << "what was built stays";
  EXPECT_NE(world.Find("half"), nullptr);
}

// The operation is taken by value, so the suspended coroutine shares ownership of it. The world
// and the journal are references and must outlive the task.
async::Task<void> AwaitScene(std::shared_ptr<SceneLoadOperation> operation, World& world, Journal& journal) {
  co_await operation->Completed();
  journal.Add("resumed in " + world.ActiveScene().Name);
}

TEST_F(ScenesTest, AnAsynchronousLoadCompletesAsATaskOnceItsSceneIsActive) {
  auto operation = world.LoadSceneAsync("Island");
  operation->SetAllowSceneActivation(false);
  // The body starts running at the call and stops at the await, since the load is not finished.
  // The last line of the test relies on the same: with the load done, the task is complete as soon
  // as it is returned.
  const async::Task<void> waiting = AwaitScene(operation, world, journal);
  StepFrames(2);
  EXPECT_FALSE(waiting.IsCompleted());
  operation->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(waiting.IsCompletedSuccessfully());
  const auto lines = journal.Take();
  // Stops the test if there are fewer than three lines, as stepping back three from the end would
  // then leave the vector.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"active:  -> Island", "loaded: Island single", "resumed in Island"}))
      << "after the scene's notifications";
  EXPECT_TRUE(AwaitScene(operation, world, journal).IsCompletedSuccessfully()) << "a finished load awaits nothing";
}

}  // namespace
}  // namespace cairn::engine::test
