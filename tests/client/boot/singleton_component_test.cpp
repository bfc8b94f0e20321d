// Singleton components: one instance across scene loads, found, made from a stored template or
// made anew, a second one giving way, DestroyAll; the remote-configuration stub as one of them;
// and the app reloader of each platform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/boot/app_reloader.h"
#include "client/boot/singleton_component.h"
#include "client/config/remote_config_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineHarness;
using engine::test::EngineTest;

// Checks the singleton component machinery with a probe that writes its waking and release into a
// journal and carries a setting telling where it came from. The tests ask for instances through
// both `SingletonComponent` and `SingletonComponents`, then compare addresses, the registered
// handlers, the journal and the engine's log. Destruction takes effect over a frame, so the tests
// call `Step()` before they expect an object to be gone. The reloader cases build a separate
// harness for each platform, as the platform is part of the settings a world starts with.
struct Journal {
  std::vector<std::string> lines;
};

class Probe final : public SingletonComponent<Probe> {
 public:
  // Used when an instance is made on demand, with no arguments to pass: such a probe has no
  // journal and leaves no lines.
  Probe() = default;
  explicit Probe(Journal& journal, std::string setting = "made") : journal_(&journal), setting(std::move(setting)) {}
  Journal* journal_ = nullptr;
  std::string setting = "made";

 protected:
  // The setting comes from the constructor, so it is already in place when the component wakes and
  // the line names the probe's origin.
  void OnAwake() override { Note("awake " + setting); }
  void OnReleaseResource() override { Note("release " + setting); }

 private:
  void Note(const std::string& line) {
    if (journal_) journal_->lines.push_back(line);
  }
};

class SingletonComponentTest : public EngineTest {
 protected:
  void SetUp() override {
    // The scene adds nothing, so a probe found after loading it can only be the one from before.
    world.RegisterScene("Location_Home", [](engine::World&) {});
  }
  std::vector<std::string> DestroyLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine.log->Lines()) {
      if (line.Text.starts_with("SingletonComponents: ")) out.push_back(line.Text);
    }
    return out;
  }
  Journal journal;
};

TEST_F(SingletonComponentTest, OneInstanceMadeOnDemandSurvivesASceneLoad) {
  EXPECT_FALSE(SingletonComponent<Probe>::HasInstance(world));
  Probe& made = SingletonComponents::Create<Probe>(world);
  // A second Create returns the existing instance; it neither fails nor replaces it.
  EXPECT_EQ(&SingletonComponents::Create<Probe>(world), &made);
  EXPECT_EQ(made.GetGameObject().Name(), "~Probe");
  EXPECT_TRUE(SingletonComponent<Probe>::HasInstance(world));

  world.LoadScene("Location_Home");
  Step();
  EXPECT_EQ(&SingletonComponent<Probe>::Instance(world), &made) << "kept across the scene load";
  EXPECT_EQ(SingletonComponents::Registered(world), (std::vector<SingletonDestroyHandler*>{&made}));
}

TEST_F(SingletonComponentTest, TheInstanceIsFoundInTheScenesOrMadeFromItsStoredTemplate) {
  // A scene that holds one.
  world.RegisterScene("WithProbe", [this](engine::World& w) { w.CreateObject("Sound").AddComponent<Probe>(journal, "scene"); });
  world.LoadScene("WithProbe");
  Step();
  EXPECT_EQ(SingletonComponent<Probe>::Instance(world).setting, "scene");
  // The scene's probe has to go first: while it lived, Instance would return it and the stored
  // template would not be used.
  SingletonComponents::DestroyAll(world);
  Step();

  // Without one in the scenes: the stored template.
  app.Resources().AddTemplate("Singletones/Probe", [this](engine::GameObject& root) {
    root.AddComponent<Probe>(journal, "stored");
  });
  Probe& stored = SingletonComponent<Probe>::Instance(world);
  EXPECT_EQ(stored.setting, "stored");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"awake scene", "release scene", "awake stored"}));
}

TEST_F(SingletonComponentTest, ASecondOneGivesWay) {
  Probe& first = world.CreateObject("first").AddComponent<Probe>(journal, "first");
  Probe& second = world.CreateObject("second").AddComponent<Probe>(journal, "second");
  // Taken before the step, because the reference `second` must not be used once its object is
  // destroyed, while the Ref then reads as null.
  const engine::Ref<engine::GameObject> secondObject = &second.GetGameObject();
  Step();
  EXPECT_EQ(secondObject.Get(), nullptr) << "its object destroyed itself";
  EXPECT_EQ(&SingletonComponent<Probe>::Instance(world), &first);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"awake first"})) << "the second neither woke nor released";
}

TEST_F(SingletonComponentTest, DestroyAllDestroysEachOnceAndTheNextInstanceIsFresh) {
  Probe& old = world.CreateObject("old").AddComponent<Probe>(journal, "old");
  RemoteConfigManager& remote = SingletonComponents::Create<RemoteConfigManager>(world);
  const engine::Ref<Probe> oldRef = &old;

  SingletonComponents::DestroyAll(world);
  EXPECT_TRUE(SingletonComponents::Registered(world).empty());
  SingletonComponents::DestroyAll(world);  // nothing is destroyed twice
  // Two calls to DestroyAll leave just one line for each singleton, in the order they were made
  // here, each naming the type and its object.
  EXPECT_EQ(DestroyLines(), (std::vector<std::string>{"SingletonComponents: destroying Probe of 'old'",
                                                      "SingletonComponents: destroying RemoteConfigManager of '~RemoteConfigManager'"}));
  Probe& fresh = SingletonComponent<Probe>::Instance(world);
  EXPECT_NE(&fresh, &old) << "in the same frame, the one on its way out is no instance";
  // The remote configuration is here only to give DestroyAll a second type; the cast marks the
  // variable as used.
  static_cast<void>(remote);
  Step();
  EXPECT_EQ(oldRef.Get(), nullptr);
  EXPECT_EQ(&SingletonComponent<Probe>::Instance(world), &fresh);
  // The fresh probe was made without a journal, so its waking is not listed.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"awake old", "release old"}));
}

TEST_F(SingletonComponentTest, TheRemoteConfigurationIsReadyAndEmpty) {
  RemoteConfigManager& remote = SingletonComponent<RemoteConfigManager>::Instance(world);
  EXPECT_EQ(remote.GetGameObject().Name(), "~RemoteConfigManager");
  EXPECT_TRUE(remote.IsReady());
  const async::Task<bool> ready = remote.WaitUntilReady();
  // An assertion, so that Result() is not read from a task that has not completed.
  ASSERT_TRUE(ready.IsCompletedSuccessfully()) << "at once";
  EXPECT_TRUE(ready.Result());
  EXPECT_EQ(remote.GetValue("external_offers"), std::nullopt);
}

TEST(ApplicationReloader, EachPlatformReloadsItsWay) {
  // What one platform should do: Android quits, the player reloads in place, and the editor does
  // neither, so only there does the probe remain.
  struct Case {
    engine::RuntimePlatform platform;
    const char* reloader;
    bool quits;
    bool reloads;
  };
  for (const Case& c : std::vector<Case>{{engine::RuntimePlatform::Android, "AndroidAppReloader", true, false},
                                         {engine::RuntimePlatform::LinuxEditor, "InEditorAppReloader", false, false},
                                         {engine::RuntimePlatform::LinuxPlayer, "InProcessAppReloader", false, true}}) {
    SCOPED_TRACE(c.reloader);
    Journal journal;  // outlives the world, whose objects write to it as they go
    EngineHarness h([&](engine::ApplicationSettings& app) { app.Info.Platform = c.platform; });
    int starts = 0;
    h.world.App().AddStartupHook([&](engine::World&) { ++starts; });
    h.world.App().Start();
    h.world.CreateObject("probe").AddComponent<Probe>(journal);

    ApplicationReloader::Reload(h.world);
    // Read before the step, while the reloader's message is still the last line in the log.
    EXPECT_EQ(h.log->Lines().back().Text, std::string("Reloading app by ") + c.reloader);
    h.driver.Step();
    EXPECT_EQ(h.world.QuitRequested(), c.quits);
    // Start runs the hook once; an in-process reload runs it again, giving 2.
    EXPECT_EQ(starts, c.reloads ? 2 : 1);
    // A reload is a fresh world: the singleton went with the rest, and a new one is made.
    EXPECT_EQ(SingletonComponent<Probe>::HasInstance(h.world), !c.reloads && !c.quits);
    // The hook only counts, so nothing adds a probe to the new world and the journal holds a
    // single waking and release.
    if (c.reloads) {
      EXPECT_EQ(journal.lines, (std::vector<std::string>{"awake made", "release made"}));
    }
  }
}

}  // namespace
}  // namespace cairn
