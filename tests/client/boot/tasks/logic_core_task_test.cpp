// The logic-core step of the start-up: definitions, then the save, then the core with its
// executor and facade, its status text following it; the executor factories of the load modes;
// and the road a player's game takes between worlds and devices through the save and the cloud.

#include "client/boot/tasks/logic_core_task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/cloud/cloud_prefs_sync.h"
#include "client/cloud/cloud_save_pusher.h"
#include "client/cloud/synced_prefs.h"
#include "client/events/in_game_event_manager.h"
#include "core/logic/shared_logic_core.h"
#include "engine/prefs/player_prefs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "engine/scene/world_statics.h"
#include "net/executors/with_server_command_executor.h"
#include "net/time/shared_time.h"
#include "serialization/executors/local_json_double_logic_command_executor.h"
#include "tests/net/network/network_test_kit.h"
#include "tests/support/client/cloud_device.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// The bundled definitions, given when the test says so; the status holder hears a text of its
// own meanwhile.
class HeldDefinitions final : public DefinitionsLoadTask {
 public:
  using DefinitionsLoadTask::DefinitionsLoadTask;
  // Has to come after the task was started: OnRun replaces the source, so a result set earlier
  // would go to one that nobody awaits.
  void Give() { pending_.SetResult(testsupport::BundledGameDefinitions()); }

 protected:
  async::Task<std::shared_ptr<Definitions>> OnRun() override {
    // A fresh source for each run, as a completion source can be settled once.
    pending_ = {};
    // The holder is optional. When the logic-core task has set itself as holder, this text becomes
    // the one it shows.
    if (statusHolder != nullptr) statusHolder->SetStatus("Initializing definitions (1/1)...");
    return pending_.GetTask();
  }

 private:
  async::TaskCompletionSource<std::shared_ptr<Definitions>> pending_;
};

class FailingSave final : public LoadGameDataTask {
 public:
  using LoadGameDataTask::LoadGameDataTask;

 protected:
  // Hands back a task that has already failed instead of throwing from the call, so the error
  // reaches the awaiting code the way a failed load does.
  async::Task<ModuleStateList> OnRun() override {
    return async::FromException<ModuleStateList>(std::make_exception_ptr(std::runtime_error("no save")));
  }
};

// The first function reads the world's own wall clock in milliseconds at each call, so time
// follows the test's clock and not the machine's. It holds the world by reference, so the world
// has to outlive the returned object.
std::shared_ptr<SharedTime> WallClockTime(engine::World& world) {
  return std::make_shared<SharedTime>(
      [&world] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(world.App().WallClock().UtcNow().time_since_epoch())
            .count();
      },
      [] { return std::int64_t{0}; });
}

// One start-up of the logic on a world: the local save of its data folder, or the provider's
// reconciled with the cloud through a device.
struct Boot {
  explicit Boot(engine::test::EngineHarness& engine) : engine(engine) {}

  // Runs one whole start-up with this world's factory and timer; the caller chooses the save task
  // and keeps it alive. The definitions and the step itself end with this call, and the result is
  // returned by value.
  CommandAndLogicTaskResult Run(LoadGameDataTask& save) {
    HeldDefinitions definitions(engine.world);
    InitializeCommandsAndLogicTask task(engine.world, definitions, save, factory, timer);
    // Run comes before Give, because the definitions can be given only once the step has started
    // their task.
    const async::Task<CommandAndLogicTaskResult> running = task.Run();
    definitions.Give();
    EXPECT_TRUE(engine.driver.RunUntil([&] { return running.IsCompleted(); }, 100));
    // If the start-up failed, this throws its error again, so a broken step ends the test here and
    // not at a later null pointer.
    return running.Result();
  }

  engine::test::EngineHarness& engine;
  // The order of the members matters from here on: the factory is built from the config and the
  // timer, so both have to be declared before it. Destruction runs the other way and takes the
  // factory first.
  std::shared_ptr<Config> config = std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, engine.world.App());
  std::shared_ptr<SharedTime> timer = WallClockTime(engine.world);
  LocalExecutorsFactory factory{config, *timer, engine.log};
};

class LogicCoreStepTest : public engine::test::EngineTest {
 protected:
  Boot boot{engine};
};

TEST_F(LogicCoreStepTest, TheStatusFollowsTheStepsAndAFailedSaveLeavesItsText) {
  HeldDefinitions definitions(world);
  FailingSave save(world);
  InitializeCommandsAndLogicTask task(world, definitions, save, boot.factory, boot.timer);
  EXPECT_EQ(task.GetStatusMessage(), "");
  const async::Task<CommandAndLogicTaskResult> running = task.Run();
  // No frame has run since Run(), so the step reaches its definitions task within that call.
  EXPECT_EQ(task.GetStatusMessage(), "Initializing definitions (1/1)...") << "the definitions task's own text";
  definitions.Give();
  RunUntil([&] { return task.Status() == TaskStatus::Failed; }, 10);
  // The failure came in the save step, so the core step never set a text of its own. The message
  // still names the point where the start-up stopped.
  EXPECT_EQ(task.GetStatusMessage(), "Initializing save...");
  TakeErrors();  // the failure is logged as the task's
}

TEST_F(LogicCoreStepTest, ANewGameIsBuiltOnTheDoubleExecutorAndEachCreateMakesANewOne) {
  LoadSaveLocal save(world, boot.config);
  const CommandAndLogicTaskResult result = boot.Run(save);
  ASSERT_TRUE(result.LogicCore && result.Definitions && result.CmdExecutor && result.Commands);
  // The result holds the executor by its base type; the cast shows which kind the factory chose.
  EXPECT_NE(dynamic_cast<LocalJsonDoubleLogicCommandExecutor*>(result.CmdExecutor.get()), nullptr);
  EXPECT_FALSE(result.LogicCore->ModulesStates().empty()) << "every module from its default state";
  // Both temporaries live until the end of the expression, so equal pointers could not come from a
  // freed address being used again.
  EXPECT_NE(boot.factory.Create(*result.LogicCore), boot.factory.Create(*result.LogicCore));
}

TEST_F(LogicCoreStepTest, TheNetworkFactoryMakesTheOnlineExecutorWithItsSendJob) {
  nettest::NetKit net;
  auto events = std::make_shared<InGameEventManager>(world.MainThread(), world.LogPtr());
  NetworkCommandExecutorFactory factory(net.manager, boot.config, events, *boot.timer, world.LogPtr(), net.pool, nullptr);
  LoadEmptySaveTask save(world);
  // The core comes from the ordinary local start-up. The network factory under test then makes its
  // executors on top of that core.
  const CommandAndLogicTaskResult result = boot.Run(save);
  const std::shared_ptr<CommandExecutorBase> first = factory.Create(*result.LogicCore);
  EXPECT_NE(dynamic_cast<WithServerCommandExecutor*>(first.get()), nullptr);
  // The first executor is still held, so a different pointer proves a second object.
  EXPECT_NE(factory.Create(*result.LogicCore), first);
}

TEST(LogicCoreRoadTest, ASecondWorldContinuesFromTheSaveTheFirstWrote) {
  engine::test::EngineHarness first;
  Boot firstBoot(first);
  LoadSaveLocal firstSave(first.world, firstBoot.config);
  const CommandAndLogicTaskResult played = firstBoot.Run(firstSave);
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(*played.Commands).Add(0, "wood", 5, 0, 1.0f), 5);  // saved as it returns

  engine::test::EngineHarness second;
  Boot secondBoot(second);
  // The two worlds keep their saves at different paths. The copy has to come before the second
  // start-up reads its file, and copy_file with its defaults throws if a save is already there.
  std::filesystem::copy_file(firstBoot.config->LocalSavePath(), secondBoot.config->LocalSavePath());
  LoadSaveLocal secondSave(second.world, secondBoot.config);
  const CommandAndLogicTaskResult continued = secondBoot.Run(secondSave);
  EXPECT_FALSE(continued.LogicCore->ModulesStates().empty());
  // Compares the full serialized state, so the 5 wood and everything else in the save have to come
  // through alike.
  EXPECT_EQ(continued.LogicCore->SerializedState(), played.LogicCore->SerializedState());
}

// Two phones of one player on one cloud, and a third signed out when it starts.
TEST(LogicCoreRoadTest, ASecondDeviceTakesTheFirstsSaveAndTutorialAndASignedOutOneOverwritesNothing) {
  engine::test::EngineHarness phone;
  // Made on the first phone's clock and shared by all three devices. That harness is declared
  // first, so it outlives the others.
  const auto cloud = testsupport::MakeFakeCloud(*phone.wallClock);
  // Registration belongs to a world, so each of the three needs its own call, made here before its
  // save is loaded.
  const auto registerTutorial = [](engine::World& world) {
    SyncedPrefs::Of(world).RegisterKey("TutorialCompleted", SyncedPrefType::Int);
  };
  // Returns a copy of the slot's data, so what is kept from one moment can be compared with a
  // later one. A slot that does not exist gives an empty vector.
  const auto bytes = [&](const std::string& slot) {
    const auto game = cloud->Find("player-1", slot);
    return game ? game->Data : std::vector<std::uint8_t>{};
  };

  // The first phone starts with an empty cloud, finishes the tutorial and is paused.
  Boot phoneBoot(phone);
  testsupport::CloudDevice phoneDevice(phone.world, cloud);
  registerTutorial(phone.world);
  auto phoneEvents = std::make_shared<InGameEventManager>(phone.world.MainThread(), phone.log);
  LoadSaveFromProvider phoneSave(phone.world, phoneBoot.config, phoneDevice.store);
  const CommandAndLogicTaskResult phoneGame = phoneBoot.Run(phoneSave);
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(*phoneGame.Commands).Add(0, "wood", 5, 0, 1.0f), 5);
  // Set before the pause below, so that the preferences sent to the cloud already contain it.
  phone.world.App().Prefs().SetInt("TutorialCompleted", 1);
  CloudSavePusher pusher(phone.world, phoneBoot.config->LocalSavePath(), phoneEvents, phoneDevice.store);
  CloudPrefsSync prefsSync(phone.world, phoneEvents, phoneDevice.store);
  // The pause is the signal to upload. The frames that follow give both uploads time to reach the
  // cloud.
  phoneEvents->PushEvent(GameCorePauseEvent{true});
  phone.driver.RunFor(1.0f);
  ASSERT_FALSE(bytes("game_save").empty());
  ASSERT_FALSE(bytes("player_prefs").empty());
  // The reference copies: the signed-out phone must leave both slots exactly as they are now.
  const std::vector<std::uint8_t> pushedSave = bytes("game_save");
  const std::vector<std::uint8_t> pushedPrefs = bytes("player_prefs");

  // A third phone is signed out when it starts, plays a fresh game, then signs in.
  engine::test::EngineHarness signedOut;
  Boot signedOutBoot(signedOut);
  testsupport::CloudDevice signedOutDevice(signedOut.world, cloud);
  registerTutorial(signedOut.world);
  // Has to come before the start-up, so that the save is loaded without the cloud and the game
  // begins afresh.
  signedOutDevice.platform->SetSignedIn(false);
  auto signedOutEvents = std::make_shared<InGameEventManager>(signedOut.world.MainThread(), signedOut.log);
  LoadSaveFromProvider signedOutSave(signedOut.world, signedOutBoot.config, signedOutDevice.store);
  const CommandAndLogicTaskResult fresh = signedOutBoot.Run(signedOutSave);
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(*fresh.Commands).Add(0, "stone", 2, 0, 1.0f), 2);
  signedOut.world.App().Prefs().SetInt("weaponSpawned", 1);
  CloudSavePusher signedOutPusher(signedOut.world, signedOutBoot.config->LocalSavePath(), signedOutEvents,
                                  signedOutDevice.store);
  // Signing in after the start is the critical moment: the cloud can be reached now, but this
  // phone's game was never reconciled with it.
  signedOutDevice.platform->SetSignedIn(true);
  signedOutEvents->PushEvent(GameCorePauseEvent{true});
  signedOutEvents->PushEvent(GameCoreDestroyEvent{});
  // Eighty frames of half a second, long enough for a delayed or repeated upload to show itself.
  signedOut.driver.RunFor(40.0f, 0.5f);
  EXPECT_EQ(bytes("game_save"), pushedSave);
  EXPECT_EQ(bytes("player_prefs"), pushedPrefs);

  // The second phone starts on the first one's save and tutorial.
  engine::test::EngineHarness tablet;
  Boot tabletBoot(tablet);
  testsupport::CloudDevice tabletDevice(tablet.world, cloud);
  registerTutorial(tablet.world);
  LoadSaveFromProvider tabletSave(tablet.world, tabletBoot.config, tabletDevice.store);
  const CommandAndLogicTaskResult continued = tabletBoot.Run(tabletSave);
  // The tablet has no local game of its own, so an equal state can only have come from the cloud.
  EXPECT_EQ(continued.LogicCore->SerializedState(), phoneGame.LogicCore->SerializedState());
  // No CloudPrefsSync is made on this world; the value arrives through the device and the start-up
  // alone.
  EXPECT_EQ(tablet.world.App().Prefs().GetInt("TutorialCompleted"), 1);
}

}  // namespace
}  // namespace cairn
