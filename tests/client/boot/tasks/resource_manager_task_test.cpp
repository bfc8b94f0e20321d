// The resources step of start-up: the bundle-manager step's text shown as its own, the resource
// manager made over its result, over no bundle manager when it failed, and failing when the
// resources map does not read.

#include "client/boot/tasks/resource_manager_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/boot/config.h"
#include "client/boot/tasks/bundle_manager_tasks.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// A bundle-manager step the test finishes, with the text the test gives it.
class ScriptedBundleManagerTask final : public GameTask<std::shared_ptr<AbstractBundleResourceManager>> {
 public:
  using GameTask::GameTask;
  // GetStatusMessage returns this by value on each call, so a test can change it while the step
  // runs and see whether the outer step reads it anew or kept an old copy.
  std::string text;
  // OnRun hands out this source's task, so the step stays running until the test calls SetResult
  // or SetException. The test thereby chooses the moment at which the outer step goes on.
  async::TaskCompletionSource<std::shared_ptr<AbstractBundleResourceManager>> outcome;
  std::string GetStatusMessage() const override { return text; }

 protected:
  async::Task<std::shared_ptr<AbstractBundleResourceManager>> OnRun() override { return outcome.GetTask(); }
};

// Puts one picture and one text among the app's resources but no resources map. Each test adds the
// map itself, because one of them needs a map that does not read.
class ResourceManagerTaskTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<const Config> config = std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, app);

  ResourceManagerTaskTest() {
    // Stored under a path the tests never load by. They ask for "wood_icon" or
    // "Icons/wood_icon.png", so a load that succeeds must have found this path through the map.
    app.Resources().AddPicture("Atlasses/GameItems/wood_icon");
    app.Resources().AddText("Texts/intro", "Washed ashore.");
  }
};

TEST_F(ResourceManagerTaskTest, TheStepShowsTheBundleManagerStepsTextAndWrapsItsResult) {
  app.Resources().AddResourceMapDocument();
  auto bundleStep = std::make_shared<ScriptedBundleManagerTask>(world);
  InitializeResourceManagerTask task(world, bundleStep);
  bundleStep->text = "Bundles 1/2";
  EXPECT_EQ(task.GetStatusMessage(), "Bundles 1/2");
  const auto running = task.Run();
  // Compared by address: while the outer step waits, it reports the very step it was given as the
  // one running.
  EXPECT_EQ(task.CurrentSafeRunningTask(), bundleStep.get());
  bundleStep->text = "Bundles 2/2";
  EXPECT_EQ(task.GetStatusMessage(), "Bundles 2/2") << "read at each call";

  const auto bundles = std::make_shared<BundleResourceManager>(world, config, BundlesManifest::CreateEmpty());
  // Finishes the inner step only. The outer step still has to take the result and build its
  // manager, so the test runs on until its status is Done.
  bundleStep->outcome.SetResult(bundles);
  ASSERT_TRUE(RunUntil([&] { return task.Status() == TaskStatus::Done; }, 3));
  ASSERT_NE(task.TaskResult(), nullptr);
  EXPECT_EQ(task.TaskResult()->BundlesManager(), bundles);
}

TEST_F(ResourceManagerTaskTest, AfterTheLocalBundleManagerStepEveryAssetComesThroughTheResourcesMap) {
  app.Resources().AddResourceMapDocument();
  InitializeResourceManagerTask task(world, std::make_shared<InitializeLocalBundleManagerTask>(world, config));
  const auto running = task.Run();
  ASSERT_TRUE(RunUntil([&] { return task.Status() == TaskStatus::Done; }, 3));
  ResourceManager& manager = *task.TaskResult();
  ASSERT_NE(manager.BundlesManager(), nullptr);
  // The folder and the extension in this name match nothing in the stored path; the picture is
  // still found as wood_icon.
  EXPECT_EQ(manager.Load<engine::Sprite>("Icons/wood_icon.png")->Name(), "wood_icon");
  EXPECT_EQ(manager.Load<engine::TextAsset>("intro")->Text(), "Washed ashore.");
  // A bundle manager is present here but holds no such asset, so the loads above were served from
  // the app's resources.
  EXPECT_FALSE(manager.IsResourceInBundle("wood_icon"));
}

TEST_F(ResourceManagerTaskTest, AFailedBundleManagerStepLeavesAManagerServingFromTheMapAlone) {
  app.Resources().AddResourceMapDocument();
  auto bundleStep = std::make_shared<ScriptedBundleManagerTask>(world);
  InitializeResourceManagerTask task(world, bundleStep);
  const auto running = task.Run();
  // The failure arrives after the outer step has begun to wait for it. That step must still end as
  // Done with a usable manager, so the wait below is for Done and not for Failed.
  bundleStep->outcome.SetException(std::make_exception_ptr(std::runtime_error("no bundles today")));
  ASSERT_TRUE(RunUntil([&] { return task.Status() == TaskStatus::Done; }, 3));
  EXPECT_FALSE(TakeErrors().empty()) << "the failure is logged";

  ResourceManager& manager = *task.TaskResult();
  // Null marks the failed case. After the local bundle manager step the same call gives a manager,
  // if one without this asset.
  EXPECT_EQ(manager.BundlesManager(), nullptr);
  EXPECT_NE(manager.Load<engine::Sprite>("wood_icon"), nullptr);
  auto async = manager.LoadAsync<engine::TextAsset>("intro");
  // The load is asked for asynchronously and is given one frame to complete before its result is
  // read.
  StepFrames(1);
  ASSERT_TRUE(async.IsCompletedSuccessfully());
  EXPECT_EQ(async.Result()->Text(), "Washed ashore.");
  EXPECT_FALSE(manager.IsResourceInBundle("wood_icon"));
  // Runs the unload with no bundle manager behind it, a path that must cope with the null checked
  // above.
  manager.Unload(true);
}

TEST_F(ResourceManagerTaskTest, AResourcesMapThatDoesNotReadFailsTheStep) {
  // Valid JSON of the wrong shape: an array where an object is expected. The step is therefore
  // refused for the map's form and not for a syntax error.
  app.Resources().AddText("ResourcesMap", "[]");
  InitializeResourceManagerTask task(world, std::make_shared<InitializeLocalBundleManagerTask>(world, config));
  const auto running = task.Run();
  ASSERT_TRUE(RunUntil([&] { return task.Status() == TaskStatus::Failed; }, 3));
  const auto errors = TakeErrors();
  // One failure gives one log line, so the step does not report the same cause twice.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "InitializeResourceManagerTask resources map: it is not a JSON object");
}

}  // namespace
}  // namespace cairn
