// The application: facts and device from its settings, the system through the host, pause and
// quit reaching behaviours and then the notices, preferences saved on pause and quit, the
// target frame rate, the start-up hooks and the first scene, and a reload that tears the world
// down and starts it again in the same process.

#include "engine/app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/loop/frame_loop.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine::test {
namespace {

using namespace std::chrono_literals;

// Adds a journal to the shared engine fixture. A recorder put on an object writes its life-cycle
// calls here, handlers add their own lines, and one list then shows the order between the two.
class ApplicationTest : public EngineTest {
 protected:
  Journal journal;
};

TEST_F(ApplicationTest, FactsAndTheDeviceComeFromTheSettings) {
  EXPECT_EQ(app.PersistentDataPath(), engine.dataFolder.Path());
  // The read-only checks use two different folders: the persistent path is the harness's own data
  // folder, while this one must already hold the project's definitions.
  EXPECT_TRUE(std::filesystem::is_regular_file(app.DataPath() / "definitions.json")) << "the project's data folder";
  EXPECT_EQ(app.Version(), "0.56.3");
  EXPECT_EQ(app.Identifier(), "com.cairn.test");
  EXPECT_EQ(app.Platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(app.IsEditor());
  EXPECT_FALSE(app.IsDebugBuild());
  EXPECT_EQ(app.Device().SystemMemoryMb, 4096);
  EXPECT_EQ(app.Device().GraphicsShaderLevel, 45);
  EXPECT_EQ(app.Device().UniqueIdentifier, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(app.Screen().Width(), 1080);
  EXPECT_EQ(app.Screen().Height(), 1920);
  EXPECT_EQ(app.Screen().SafeArea(), kTestSafeArea);
  EXPECT_EQ(app.Screen().Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(app.Quality().Level(), 3);
  EXPECT_EQ(app.Quality().LevelCount(), 6);
  EXPECT_TRUE(app.Prefs().File().empty()) << "preferences in memory";

  // Editor and mobile are separate questions, and a platform may be neither: the Linux and WebGL
  // players answer false to both.
  struct Case {
    RuntimePlatform platform;
    bool editor;
    bool mobile;
  };
  for (const Case& c : std::vector<Case>{{RuntimePlatform::LinuxPlayer, false, false},
                                         {RuntimePlatform::LinuxEditor, true, false},
                                         {RuntimePlatform::OSXEditor, true, false},
                                         {RuntimePlatform::Android, false, true},
                                         {RuntimePlatform::IPhonePlayer, false, true},
                                         {RuntimePlatform::WebGLPlayer, false, false}}) {
    // EXPECT lets the loop go on after a mismatch, so the platform name is streamed to tell which
    // row failed.
    EXPECT_EQ(IsEditorPlatform(c.platform), c.editor) << RuntimePlatformName(c.platform);
    EXPECT_EQ(IsMobilePlatform(c.platform), c.mobile) << RuntimePlatformName(c.platform);
  }
}

TEST_F(ApplicationTest, TheSystemIsReachedThroughTheHost) {
  app.OpenUrl("mailto:help@example.com?subject=Cairn%20Survival%20help");
  app.OpenUrl("https://discord.example/cairn");
  // An empty address is dropped before it reaches the host: three calls, two recorded.
  app.OpenUrl("");
  EXPECT_EQ(host.OpenedUrls, (std::vector<std::string>{"mailto:help@example.com?subject=Cairn%20Survival%20help",
                                                       "https://discord.example/cairn"}));
  // The host is changed after the application was built, so the getters below must ask it at the
  // time of the call; a value captured at start-up would fail here.
  host.Reachability = NetworkReachability::NotReachable;
  host.StorageBytes = 100;
  host.MemoryBytes = 200;
  EXPECT_EQ(app.InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(app.AvailableStorageBytes(), 100);
  EXPECT_EQ(app.AvailableMemoryBytes(), 200);
  app.Screen().SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(app.Screen().SleepTimeout(), Screen::kNeverSleep);
}

TEST_F(ApplicationTest, PauseAndQuitReachTheBehavioursFirstThenTheNotices) {
  world.CreateObject("Core").AddComponent<Recorder>(journal, "Core", false);
  app.PauseChanged().Add([&](bool paused) { journal.Add(paused ? "notice: paused" : "notice: resumed"); });
  // A handler that throws must not break the pause for the caller or the other handlers. Its
  // exception ends up in the error log, once for each real change.
  app.PauseChanged().Add([](bool) { throw std::runtime_error("no network"); });
  app.Quitting().Add([&] { journal.Add("notice: quitting"); });
  // The first step brings the recorder to life, and taking the journal empties it, so the
  // comparisons below see only what pause and quit cause.
  Step();
  journal.Take();

  world.SetPaused(true);
  world.SetPaused(true);  // no change, no notice
  world.SetPaused(false);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Core.OnApplicationPause(true)", "notice: paused",
                                                      "Core.OnApplicationPause(false)", "notice: resumed"}));
  // Three calls to SetPaused made two changes, hence two errors and not three.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Exception in a pause handler: no network",
                                                    "Exception in a pause handler: no network"}));

  // Quit only files a request. The behaviours hear of it during the next step, then the notice
  // goes out, and only after that are the objects disabled and destroyed, so quit handlers still
  // find the world whole.
  app.Quit();
  EXPECT_TRUE(journal.Take().empty()) << "at the end of the frame";
  Step();
  EXPECT_TRUE(engine.loop.HasQuit());
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"Core.OnApplicationQuit", "notice: quitting", "Core.OnDisable", "Core.OnDestroy"}));
}

TEST(ApplicationPrefs, AreSavedInTheDataFolderWhenTheAppPausesAndQuits) {
  // The settings have to be altered before the application is built, so this test makes its own
  // harness instead of using the fixture.
  EngineHarness engine([](ApplicationSettings& s) { s.PrefsInDataFolder = true; });
  Application& app = engine.world.App();
  const std::filesystem::path file = engine.dataFolder / "playerprefs.json";
  EXPECT_EQ(app.Prefs().File(), file);
  app.Prefs().SetInt("POLICY_ACCEPTED", 1);
  engine.world.SetPaused(true);
  // A second PlayerPrefs opened on the same file sees only what reached the disk; asking the app's
  // own object would pass without any save.
  EXPECT_EQ(PlayerPrefs(*engine.log, file).GetInt("POLICY_ACCEPTED"), 1);
  engine.world.SetPaused(false);

  // Written after the pause has ended, so the earlier save can't account for it and the quit has
  // to write the file again.
  app.Prefs().SetString("PlayerNickName", "Ash");
  app.Quit();
  engine.driver.Step();
  EXPECT_EQ(PlayerPrefs(*engine.log, file).GetString("PlayerNickName"), "Ash");

  // Preferences in the data folder need a folder: with an empty persistent path, construction
  // itself fails.
  EXPECT_THROW(EngineHarness([](ApplicationSettings& s) {
                 s.PrefsInDataFolder = true;
                 s.Info.PersistentDataPath.clear();
               }),
               std::invalid_argument);
}

TEST_F(ApplicationTest, TheTargetFrameRateSetsTheFrameTime) {
  EXPECT_EQ(app.TargetFrameRate(), -1);
  // Zero and -1 both fall back to the time of 60 frames per second. The division truncates:
  // 1,000,000,000 / 60 is 16,666,666.67 and gives 16,666,666 ns, not 667.
  for (const auto& [rate, frame] : std::vector<std::pair<int, std::chrono::nanoseconds>>{
           {-1, 16'666'666ns}, {0, 16'666'666ns}, {30, 33'333'333ns}, {60, 16'666'666ns}, {120, 8'333'333ns}}) {
    app.SetTargetFrameRate(rate);
    EXPECT_EQ(app.TargetFrameRate(), rate);
    EXPECT_EQ(app.TargetFrameTime(), frame) << rate;
  }
}

TEST(ApplicationStart, RunsTheHooksInOrderThenLoadsTheFirstScene) {
  // Declared before the harness and therefore destroyed after it, because the recorders in the
  // world keep writing to this journal.
  Journal journal;
  EngineHarness engine([](ApplicationSettings& s) { s.FirstScene = "StartScene"; });
  World& world = engine.world;
  world.RegisterScene("StartScene", [&](World& w) { w.CreateObject("SignIn").AddComponent<Recorder>(journal, "SignIn", false); });
  world.App().AddStartupHook([&](World&) { journal.Add("log manager"); });
  // Sits between two working hooks to show that a failure is logged and the next hook still runs.
  world.App().AddStartupHook([&](World&) { throw std::runtime_error("GameCore already created"); });
  world.App().AddStartupHook([&](World& w) {
    journal.Add("game core");
    // Without this the object would go when StartScene replaces the current scene; the Find at the
    // end relies on it.
    w.KeepAcrossSceneLoads(w.CreateObject("GameCore"));
  });
  world.App().Start();
  // Start runs the hooks at once but only requests the scene: no SignIn line appears until the
  // next step.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"log manager", "game core"}));
  EXPECT_EQ(engine.TakeErrors(), (std::vector<std::string>{"Exception in a start-up hook: GameCore already created"}));
  engine.driver.Step();
  EXPECT_EQ(world.ActiveScene().Name, "StartScene");
  // No SignIn.Start yet, since the scene is loaded too late in this frame for it; that call
  // belongs to the following step.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"SignIn.Awake", "SignIn.OnEnable"}));
  EXPECT_NE(world.Find("GameCore"), nullptr);

  EngineHarness missing([](ApplicationSettings& s) { s.FirstScene = "Nowhere"; });
  // The scene name is checked by Start, not when the settings are read, which leaves time to
  // register scenes after construction.
  EXPECT_THROW(missing.world.App().Start(), std::invalid_argument);
}

// A value kept in the world's statics. The reload must bring it back to this initial zero.
struct Counter {
  int Value = 0;
};

// The reload the failure dialogs offer: everything of the old start goes, with its hooks, and
// the app starts again as it did the first time; what belongs to the installation stays.
TEST(ApplicationReload, TearsTheWorldDownAndStartsAgainInTheSameProcess) {
  Journal journal;
  EngineHarness engine([](ApplicationSettings& s) { s.FirstScene = "StartScene"; });
  World& world = engine.world;
  Application& app = world.App();
  int starts = 0;
  world.RegisterScene("StartScene", [&](World& w) { w.CreateObject("SignIn").AddComponent<Recorder>(journal, "SignIn", false); });
  world.RegisterScene("Island", [](World& w) { w.CreateObject("Tree"); });
  app.Resources().AddText("Version", "3231");
  app.Resources().AddTemplate("~GameCore", [&](GameObject& root) { root.AddComponent<Recorder>(journal, "Core", false); });
  app.AddStartupHook([&](World& w) {
    ++starts;
    GameObject& core = w.Instantiate(*w.App().Resources().Load<GameObject>("~GameCore"));
    w.KeepAcrossSceneLoads(core);
  });
  app.Start();
  engine.driver.Step();
  ASSERT_EQ(world.ActiveScene().Name, "StartScene");

  // What the old start leaves behind.
  world.Statics().Get<Counter>().Value = 5;
  int sceneChanges = 0;
  world.ActiveSceneChanged().Add([&](const SceneInfo&, const SceneInfo&) { ++sceneChanges; });
  int pauses = 0;
  app.PauseChanged().Add([&](bool) { ++pauses; });
  app.Prefs().SetInt("TutorialCompleted", 1);
  // Held weakly on purpose: a shared pointer would keep the asset alive and hide whether the
  // reload released it.
  const std::weak_ptr<TextAsset> version = app.Resources().Load<TextAsset>("Version");
  const Ref<GameObject> coreTemplate = app.Resources().Load<GameObject>("~GameCore");
  auto pending = world.LoadSceneAsync("Island");
  // Keeps the load from finishing, so that it is still pending when the reload comes.
  pending->SetAllowSceneActivation(false);
  const float unscaledBefore = world.Time().UnscaledTime();
  journal.Take();

  // Like Quit, this only sets a request, which the next step carries out and clears.
  app.Reload();
  EXPECT_TRUE(app.ReloadRequested());
  engine.driver.Step();
  EXPECT_FALSE(app.ReloadRequested());
  // The old frame runs first, which is why SignIn.Start leads. Then the scene's object goes, then
  // the kept Core, and the hook creates a new Core. The new SignIn is missing because its scene
  // loads one step later.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"SignIn.Start", "SignIn.OnDisable", "SignIn.OnDestroy", "Core.OnDisable",
                                                      "Core.OnDestroy", "Core.Awake", "Core.OnEnable"}));
  // The hook was registered once and ran twice: start-up hooks survive a reload, unlike the
  // listeners checked below.
  EXPECT_EQ(starts, 2);
  EXPECT_FALSE(coreTemplate) << "the old template went with the world";
  EXPECT_EQ(world.Statics().Get<Counter>().Value, 0);
  EXPECT_TRUE(version.expired());
  EXPECT_EQ(app.Prefs().GetInt("TutorialCompleted"), 1);
  // The unscaled clock runs on through the reload instead of starting from zero.
  EXPECT_GT(world.Time().UnscaledTime(), unscaledBefore);

  engine.driver.Step();
  EXPECT_EQ(world.ActiveScene().Name, "StartScene");
  std::vector<std::string> loaded;
  for (const SceneInfo& scene : world.LoadedScenes()) loaded.push_back(scene.Name);
  EXPECT_EQ(loaded, std::vector<std::string>{"StartScene"}) << "the pending load went with the old start";
  // Cancelled is not done: the operation never reports completion, but its task ends, so an
  // awaiting caller isn't left hanging.
  EXPECT_FALSE(pending->IsDone());
  EXPECT_TRUE(pending->Completed().IsCanceled()) << "whoever awaits it hears that it will not come";
  // StartScene has become active again since the listener was added, so zero shows that it was
  // dropped and not merely that nothing happened.
  EXPECT_EQ(sceneChanges, 0) << "the old listeners are gone";
  world.SetPaused(true);
  world.SetPaused(false);
  EXPECT_EQ(pauses, 0);
  EXPECT_NE(world.Find("~GameCore"), nullptr) << "the new start's root object";

  // A quit in the same frame wins.
  app.Reload();
  app.Quit();
  engine.driver.Step();
  // Still two, so the hooks didn't run a third time before the loop ended.
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(engine.loop.HasQuit());
}

}  // namespace
}  // namespace cairn::engine::test
