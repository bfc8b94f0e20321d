// The two installers: the start-up container's bindings by load mode, built with validation,
// and the final container's client components in their order, one frame and 0.02 of progress
// each.

#include "client/boot/installers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/boot/tasks/auth_tasks.h"
#include "client/boot/tasks/bundle_manager_tasks.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/boot/tasks/game_versions_task.h"
#include "client/boot/tasks/logic_core_task.h"
#include "client/boot/tasks/network_tasks.h"
#include "client/boot/tasks/save_tasks.h"
#include "client/cloud/cloud_prefs_sync.h"
#include "client/cloud/cloud_save.h"
#include "client/cloud/cloud_save_pusher.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/resource_manager.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_manager.h"
#include "tests/client/boot/final_container_table.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineHarness;
using engine::test::EngineTest;
using NetworkTask = GameTask<std::shared_ptr<contract::NetworkManager>>;

// The start-up container as the game core fills it, for mode.
di::ServiceCollection StartupCollection(EngineHarness& h, LoadModes mode, std::shared_ptr<Config>* config = nullptr,
                                       const ConfigDocument& document = {}, ConfigSettings settings = {}) {
  // The mode argument replaces whatever LoadMode the settings carried, so callers fill in only the
  // other fields.
  settings.LoadMode = mode;
  auto made = std::make_shared<Config>(document, settings, h.world.App());
  // The caller gets the very Config the container holds, not a copy, so a change made through it
  // later reaches the services that read it.
  if (config) *config = made;
  di::ServiceCollection services;
  // The installer does not register these three instances itself. Leave out the event manager and
  // the setup still succeeds, but a validated build throws, as the last test of this installer
  // shows.
  services.AddSingletonInstance<InGameEventManager>(std::make_shared<InGameEventManager>(h.world.MainThread(), h.log));
  services.AddSingletonInstance<Config>(made);
  services.AddSingletonInstance<StartupPlatform>(std::make_shared<StartupPlatform>(StartupSettingsOf(h.world).Platform));
  InitializationServiceInstaller::SetupGameInitializationServices(services, *made);
  return services;
}

// Resolves S and compares the dynamic type of the result with T. The match is exact: a class
// derived from T counts as another type. The answer is text rather than a bool so that a failed
// expectation prints the type that was bound. S has to be polymorphic, or typeid would report S
// itself.
template <class T, class S>
std::string TypeOf(di::IServiceProvider& sp) {
  // Holding the pointer here keeps a transient alive until its type has been read.
  const std::shared_ptr<S> made = sp.GetService<S>();
  if (!made) return "none";
  const S& object = *made;
  return typeid(object) == typeid(T) ? "ok" : std::string("another: ") + typeid(object).name();
}

// Each row lists six bindings in the same order: social manager, versions task, network task, auth
// task, command executor factory, save task. Local and ProviderNetwork share the versions, network
// and executor bindings and differ in the other three.
TEST(InitializationServiceInstaller, EachLoadModeBindsItsOwnStartUpServices) {
  struct Case {
    LoadModes mode;
    // A function per row, because the expected types are template arguments and cannot be stored
    // as data.
    std::function<std::vector<std::string>(di::IServiceProvider&)> kinds;
    // Whether the cloud save, its pusher and the prefs sync are registered; the three come and go
    // together.
    bool cloud;
  };
  const std::vector<Case> cases = {
      {LoadModes::Local,
       [](di::IServiceProvider& sp) {
         return std::vector<std::string>{TypeOf<auth::EditorSocialManager, auth::ISocialManager>(sp),
                                         TypeOf<LoadGameVersionsLocal, LoadGameVersionsTask>(sp),
                                         TypeOf<InitLocalNetworkTask, NetworkTask>(sp),
                                         TypeOf<EditorSocialAuth, AuthTask>(sp),
                                         TypeOf<LocalExecutorsFactory, ICommandExecutorFactory>(sp),
                                         TypeOf<LoadSaveLocal, LoadGameDataTask>(sp)};
       },
       false},
      {LoadModes::Network,
       [](di::IServiceProvider& sp) {
         return std::vector<std::string>{TypeOf<auth::SocialsManager, auth::ISocialManager>(sp),
                                         TypeOf<LoadGameVersionsFromNetTask, LoadGameVersionsTask>(sp),
                                         TypeOf<InitNetworkTask, NetworkTask>(sp),
                                         TypeOf<WithNetworkAuthTask, AuthTask>(sp),
                                         TypeOf<NetworkCommandExecutorFactory, ICommandExecutorFactory>(sp),
                                         TypeOf<LoadSaveFromInternet, LoadGameDataTask>(sp)};
       },
       false},
      {LoadModes::ProviderNetwork,
       [](di::IServiceProvider& sp) {
         return std::vector<std::string>{TypeOf<auth::ProviderSocialManager, auth::ISocialManager>(sp),
                                         TypeOf<LoadGameVersionsLocal, LoadGameVersionsTask>(sp),
                                         TypeOf<InitLocalNetworkTask, NetworkTask>(sp),
                                         TypeOf<ProviderAuthTask, AuthTask>(sp),
                                         TypeOf<LocalExecutorsFactory, ICommandExecutorFactory>(sp),
                                         TypeOf<LoadSaveFromProvider, LoadGameDataTask>(sp)};
       },
       true},
  };
  // The Network mode's versions come from the content network its document names.
  ConfigDocument named;
  // All three modes get this document, yet only Network binds the task that loads versions from
  // the net, so a URL alone does not switch the other modes.
  named.CdnUrl = "https://cdn.test/";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each mode gets a fresh world. The container is declared after the harness and so is
    // destroyed before it.
    EngineHarness h;
    // With validation the constructor itself throws when a registered service lacks a dependency,
    // so a broken binding shows up even if nothing below asks for it.
    di::ServiceContainer sp(StartupCollection(h, c.mode, nullptr, named), di::BuildValidation::ValidateOnBuild);
    // Comparing whole vectors prints all six answers at once, and the position of the odd one
    // tells which binding is wrong.
    EXPECT_EQ(c.kinds(sp), std::vector<std::string>(6, "ok"));
    // The extra parentheses keep the macro from splitting the template arguments at their comma.
    EXPECT_EQ((TypeOf<DefinitionsFromResourcesLoader, DefinitionsLoadTask>(sp)), "ok") << "outside the editor";
    EXPECT_EQ((TypeOf<InitializeLocalBundleManagerTask, GameTask<BundleManagerResult>>(sp)), "ok") << "the Local bundle mode";
    EXPECT_NE(sp.GetService<GameTask<std::shared_ptr<ResourceManager>>>(), nullptr);
    EXPECT_NE(sp.GetService<InitializeCommandsAndLogicTask>(), nullptr);
    // GetService gives null for a type that was not registered, so this checks absence in two
    // modes as well as presence in the third.
    EXPECT_EQ(sp.GetService<ICloudSave>() != nullptr, c.cloud);
    EXPECT_EQ(sp.GetService<CloudSavePusher>() != nullptr, c.cloud);
    EXPECT_EQ(sp.GetService<CloudPrefsSync>() != nullptr, c.cloud);
    if (c.cloud) {
      EXPECT_EQ((TypeOf<GoogleCloudSave, ICloudSave>(sp)), "ok");
    }
    // Transients are new on each request; the singletons are not.
    EXPECT_NE(sp.GetService<AuthTask>(), sp.GetService<AuthTask>());
    EXPECT_EQ(sp.GetService<NetworkTask>(), sp.GetService<NetworkTask>());
  }
}

// Without a content network named, the Network mode's versions table is the local one whose
// record points at the server the player gave; the network manager, made with the chain before the
// version check, connects to the end point that check stores.
TEST(InitializationServiceInstaller, TheNetworkModeWithoutAContentNetworkUsesTheGivenServer) {
  EngineHarness h;
  std::shared_ptr<Config> config;
  ConfigSettings given;
  given.GameServer = Config::CreateIPEndPoint("127.0.0.1:7777");
  di::ServiceContainer sp(StartupCollection(h, LoadModes::Network, &config, {}, given), di::BuildValidation::ValidateOnBuild);
  EXPECT_EQ((TypeOf<LoadGameVersionsLocal, LoadGameVersionsTask>(sp)), "ok");
  // The table comes straight from the static function, without running the task. Its one record is
  // the same object handed to SetGameVersionInfo further down.
  const GameVersionsTable table = LoadGameVersionsLocal::LocalTable(*config);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].second->GameServerIp.value_or(""), "127.0.0.1:7777");

  // The manager has to be resolved before the version info is stored. The end point then appears
  // on an existing manager, which proves it is not fixed at construction.
  const auto manager = sp.GetRequiredService<contract::NetworkManager>();
  EXPECT_FALSE(manager->GameServerEndPoint().has_value()) << "nothing stored before the version check";
  config->SetGameVersionInfo(table[0].second);
  ASSERT_TRUE(manager->GameServerEndPoint());
  EXPECT_EQ(manager->GameServerEndPoint()->ToString(), "127.0.0.1:7777");
  manager->Dispose();

  // Outside the Network mode the given server is nobody's.
  std::shared_ptr<Config> local;
  // Only the Config is wanted here, so the returned collection is dropped and no container is
  // built.
  StartupCollection(h, LoadModes::Local, &local, {}, given);
  EXPECT_FALSE(local->GivenGameServer().has_value());
  // The fallback differs from the expected text, so a record with no address at all fails instead
  // of passing as a match.
  EXPECT_EQ(LoadGameVersionsLocal::LocalTable(*local)[0].second->GameServerIp.value_or("?"), "");
}

TEST(InitializationServiceInstaller, AnUnknownModeOrAMissingPrerequisiteStopsTheSetup) {
  EngineHarness h;
  // Config accepts a mode it does not know; the exception comes from the installer, before any
  // container exists.
  Config unknown(ConfigDocument{}, ConfigSettings{static_cast<LoadModes>(7), {}, {}}, h.world.App());
  di::ServiceCollection services;
  EXPECT_THROW(InitializationServiceInstaller::SetupGameInitializationServices(services, unknown), std::out_of_range);

  // Without the event bridge the build names what needs it and what it lacks.
  Config local(ConfigDocument{}, ConfigSettings{LoadModes::Local, {}, {}}, h.world.App());
  di::ServiceCollection lacking;
  lacking.AddSingletonInstance<StartupPlatform>(std::make_shared<StartupPlatform>(StartupSettingsOf(h.world).Platform));
  // Registration alone does not notice the missing event manager. The lack surfaces only when the
  // container is built with validation.
  InitializationServiceInstaller::SetupGameInitializationServices(lacking, local);
  try {
    di::ServiceContainer sp(std::move(lacking), di::BuildValidation::ValidateOnBuild);
    // Reaching this line means that validation let the gap through. An exception of another type
    // is not caught below and fails the test too.
    ADD_FAILURE() << "built without the bridge";
  } catch (const di::ServiceValidationError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("InGameEventManager"), std::string::npos) << what;
    EXPECT_NE(what.find("while validating"), std::string::npos) << what;
  }
}

// Adds no behaviour of its own; SetupSingletons just needs a component on a scene object to work
// from.
class Host final : public engine::Behaviour {};

TEST(AfterInitializeServiceInstaller, SetsTheClientComponentsUpInOrderOneFrameAndOneStepOfProgressEach) {
  struct Case {
    const char* name;
    engine::RuntimePlatform platform;
    int apiLevel;
    // The sum of the 0.02 steps: 26 components give 0.52, and the push tracker as the 27th gives
    // 0.54.
    double progress;
    // Whether entry 26 of the final container table is set up on this platform.
    bool pushTracker;
  };
  // The two Android rows sit on either side of the limit: API level 26 brings the push tracker, 25
  // does not. The level is left at 0 where the platform is not Android.
  const std::vector<Case> cases = {
      {"the desktop player", engine::RuntimePlatform::LinuxPlayer, 0, 0.52, false},
      {"the editor", engine::RuntimePlatform::LinuxEditor, 0, 0.54, true},
      {"Android 8.0", engine::RuntimePlatform::Android, 26, 0.54, true},
      {"Android 7.1", engine::RuntimePlatform::Android, 25, 0.52, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The platform and API level are set while the harness is being made, so they are in place
    // before the setup starts.
    EngineHarness h([&](engine::ApplicationSettings& s) {
      s.Info.Platform = c.platform;
      s.Device.ApiLevel = c.apiLevel;
    });
    Host& host = h.world.CreateObject("GameCore").AddComponent<Host>();
    // The setup fills this collection over many frames through a reference. It must stay where it
    // is until the task has completed, and only then is it moved into a container.
    di::ServiceCollection collection;
    const async::Task<void> setup = AfterInitializeServiceInstaller::SetupSingletons(collection, host);
    int frames = 0;
    // The limit turns a setup that never finishes into a failed assertion instead of a hang. The
    // loop also ends on a failed task, which is why success is asserted separately.
    while (!setup.IsCompleted() && frames < 100) {
      h.driver.Step();
      ++frames;
    }
    ASSERT_TRUE(setup.IsCompletedSuccessfully());
    // One frame more than there are components: 26 + 1 = 27, or 27 + 1 = 28 with the push tracker.
    EXPECT_EQ(frames, c.pushTracker ? 28 : 27) << "a frame per component and one before the audio package's";
    EXPECT_NEAR(LoadingProgress(h.world), c.progress, 1e-9);

    std::vector<std::string> setUp;
    for (const auto& line : h.log->Lines()) {
      // Searching backwards from position 0 matches only at the start of the line. The prefix is
      // ten characters long with its space, so substr(10) leaves the component's name.
      if (line.Text.rfind("Setupping ", 0) == 0) setUp.push_back(line.Text.substr(10));
    }
    std::vector<std::string> expected;
    for (const testsupport::FinalContainerEntry& entry : testsupport::FinalContainerTable()) {
      // Entries without a SetUpAs name are left out of the expected log, though the container
      // check below still asks for them.
      if (!entry.SetUpAs.empty() && (entry.Number != 26 || c.pushTracker)) expected.emplace_back(entry.SetUpAs);
    }
    // Vector equality checks the order too, and catches a component set up twice or left out.
    EXPECT_EQ(setUp, expected);

    // Each entry is the world's one instance of its component, the real one where it is built.
    di::ServiceContainer container(std::move(collection));
    const testsupport::Resolver resolve = [&](di::ServiceKey type) { return container.GetService(type); };
    for (const testsupport::FinalContainerEntry& entry : testsupport::FinalContainerTable()) {
      SCOPED_TRACE(entry.Component);
      const bool held = entry.Number != 26 || c.pushTracker;
      // The skipped push tracker must resolve to nothing, rather than to an instance that was
      // never set up.
      EXPECT_EQ(entry.Resolve(resolve, h.world),
                held ? testsupport::FinalContainerEntry::Answer::TheInstance : testsupport::FinalContainerEntry::Answer::None);
    }
    // GetServices returns one result per registration, so a double registration shows as two
    // elements. Both have to be the same object, or the game would have two advert managers.
    const auto adverts = container.GetServices<client::AdvertisementManager>();
    ASSERT_EQ(adverts.size(), 2u) << "registered twice";
    EXPECT_EQ(adverts[0], adverts[1]) << "the one instance";
  }
}

}  // namespace
}  // namespace cairn
