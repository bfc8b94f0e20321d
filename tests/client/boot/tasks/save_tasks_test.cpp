// The save step of the start-up on real files in the test's data folder and the saved-games fake:
// the local save as docs/saves.md promises it, and the provider's reconciliation with the cloud
// slot, the cases where a failed read or a damaged record must not cost the player a save
// among them.

#include "client/boot/tasks/save_tasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/cloud/synced_prefs.h"
#include "core/logic/shared_logic_core.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world_statics.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/net/network/network_test_kit.h"
#include "tests/support/client/cloud_device.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;

// Opened as binary so that the bytes compare exactly with the saves made in SetUp. A missing file
// reads as an empty string, which is why the reconciliation test asks whether the file exists
// first.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A cloud whose open request throws, as a platform binding may.
class ThrowingCloud final : public ICloudSave {
 public:
  // Answers true so that the step goes on to the read, which throws from the call itself and never
  // hands back a task.
  bool IsAvailable() override { return true; }
  async::Task<CloudRead> ReadAsync(std::string) override { throw std::runtime_error("binding lost"); }
  // Counts the pushes tried. After a read that threw, the count must stay at zero, since nothing
  // is known about what the slot holds.
  async::Task<bool> WriteAsync(std::vector<std::uint8_t>, std::string) override {
    ++Writes;
    return async::FromResult(false);
  }
  async::Task<bool> DeleteAsync(std::string) override { return async::FromResult(false); }
  int Writes = 0;
};

// Gives each test a config, the local save path it names, a fake cloud and a device signed in to
// it. The order of the members matters: savePath is taken from config, and device is built over
// cloud.
class SaveStepTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<Config> config = std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, app);
  std::filesystem::path savePath = config->LocalSavePath();
  std::shared_ptr<sdk::FakeGamesCloud> cloud = testsupport::MakeFakeCloud(wallClock);
  testsupport::CloudDevice device{world, cloud};
  // Two valid saves of one new game, told apart by their layout.
  std::string localSave, cloudSave;

  // Writes the same module states twice, once in the default layout and once without formatting.
  // Both load as a game, but their bytes differ, so a comparison of text tells which copy won. The
  // objects of the game that produced them are destroyed before the test body starts.
  void SetUp() override {
    testsupport::LocalGame game(world);
    localSave = json::JsonSaveFileUtility::WriteModuleStates(game.FirstCore().ModulesStates());
    cloudSave = json::JsonSaveFileUtility::WriteModuleStates(game.FirstCore().ModulesStates(), json::JsonFormatting::None);
    world.DestroyAllObjects();
  }

  // Runs the step to its end, within a bounded wait, and returns the states. Result throws when
  // the step failed, so a failing load ends the test with its own error and not with an empty
  // list.
  ModuleStateList Run(LoadGameDataTask& task) {
    const async::Task<ModuleStateList> running = task.Run();
    EXPECT_TRUE(RunUntil([&] { return running.IsCompleted(); }, 100));
    return running.Result();
  }
  // Finds lines by a fragment, so the tests need not know the paths or times within them. Lines of
  // earlier runs in the same test count too, which is why the tests that run a step repeatedly
  // look for a different message after each run.
  std::vector<std::string> Logged(std::string_view text) const {
    std::vector<std::string> found;
    for (const auto& line : engine.log->Lines()) {
      if (line.Text.find(text) != std::string::npos) found.push_back(line.Text);
    }
    return found;
  }
  void WriteLocal(const std::string& text, sdk::PlatformTime stamped) {
    std::ofstream(savePath, std::ios::binary | std::ios::trunc) << text;
    // Must follow the write, because writing stamps the file with the present time. The temporary
    // stream above is closed at the end of its statement, so no later flush can move the stamp.
    std::filesystem::last_write_time(savePath, std::chrono::file_clock::from_sys(stamped));
  }
  // No record gives nullopt, while a record without data would give an empty string, so the two
  // cannot be confused in a comparison.
  std::optional<std::string> Slot(const std::string& name) const {
    const auto game = cloud->Find("player-1", name);
    if (!game) return std::nullopt;
    return std::string(game->Data.begin(), game->Data.end());
  }
  // Reads the flag the step leaves in the world's statics: whether the slot's content is known,
  // which is a different question from whether it holds a save.
  bool SlotRead() { return world.Statics().Get<CloudSaveReconciliation>().SlotRead; }
};

// Runs one task object three times, over no file, a good file and a bad one, so each run must look
// at the disk again.
TEST_F(SaveStepTest, TheLocalSaveLoadsAndAnUnusableOneIsKeptAsideForANewGame) {
  LoadSaveLocal task(world, config);
  EXPECT_TRUE(Run(task).empty()) << "no file is a new game";

  std::ofstream(savePath) << localSave;
  EXPECT_FALSE(Run(task).empty());

  // Well-formed JSON that names a state type the game does not have. It fails when the states are
  // made and not when the text is parsed.
  std::ofstream(savePath, std::ios::trunc) << "[{\"$type\":\"no such state\"}]";
  EXPECT_TRUE(Run(task).empty());
  // The bad file has left the save path, so the new game's first save cannot write over it.
  EXPECT_FALSE(std::filesystem::exists(savePath));
  EXPECT_EQ(Logged("; it is kept as ").size(), 1u);
  EXPECT_EQ(Logged("; starting a new game").size(), 1u);

  LoadEmptySaveTask empty(world);
  EXPECT_TRUE(Run(empty).empty());
}

// Damaged stores the two bytes "[{", the beginning of a JSON array that never closes.
enum class Cloud { Nothing, Save, Damaged };
// Three ways for a read to give no answer: the platform call fails, the player is signed out, or
// the request itself throws. None of them may be taken for an empty slot.
enum class Reading { Works, Fails, SignedOut, Throws };

// One row of the table: what lies on each side before the step, then what must be there after it.
// Rows are filled by position, so a new field belongs at the end with a default, as LocalDamaged
// has.
struct Reconciliation {
  std::string Name;
  bool Local;
  Cloud InCloud;
  // The local file's time against the cloud record's, in ticks of 100 ns.
  int LocalLater;
  Reading Read;
  // What follows.
  std::string SaveAfter;  // "local", "cloud", "none"
  // "cloud" here together with "local" in SaveAfter means that the local save was kept but not
  // pushed.
  std::string SlotAfter;  // "local", "cloud", "damaged", "none"
  bool KeptAside;
  bool SlotKnown;
  // A fragment that must occur in exactly one log line.
  std::string Line;
  bool LocalDamaged = false;  // the local file holds no save
};

// Each row runs as a test of its own with a fresh fixture, so neither files nor cloud records pass
// from one row to the next.
class ReconciliationTest : public SaveStepTest, public ::testing::WithParamInterface<Reconciliation> {};

TEST_P(ReconciliationTest, ThePlayersNewerSaveWinsAndNothingIsLost) {
  const Reconciliation& c = GetParam();
  // The time both copies are measured from. The row SameTime relies on it being equal to the stamp
  // of the record stored next.
  const sdk::PlatformTime cloudTime = engine::PlatformClockOf(wallClock)();
  if (c.InCloud != Cloud::Nothing) {
    cloud->Store("player-1", "game_save", {}, c.InCloud == Cloud::Save ? std::vector<std::uint8_t>(cloudSave.begin(), cloudSave.end())
                                                                       : std::vector<std::uint8_t>{'[', '{'});
  }
  if (c.Local) WriteLocal(c.LocalDamaged ? "[{" : localSave, cloudTime);
  // Moves the file's stamp by whole ticks: LocalLater 1 puts it 100 ns after the cloud record and
  // -1 puts it 100 ns before. One tick must be enough to decide which copy is newer.
  if (c.Local && c.LocalLater != 0) {
    std::filesystem::last_write_time(
        savePath, std::chrono::file_clock::from_sys(cloudTime) + std::chrono::nanoseconds(100 * c.LocalLater));
  }
  std::shared_ptr<ICloudSave> store = device.store;
  // Made for every row, though only ReadThrows uses it as the store, so that its write count can
  // be checked without a condition at the end.
  auto throwing = std::make_shared<ThrowingCloud>();
  if (c.Read == Reading::Throws) store = throwing;
  if (c.Read == Reading::Fails) device.platform->Script(GamesCall::ReadBinaryData, FakeAnswer::Failure());
  if (c.Read == Reading::SignedOut) device.platform->SetSignedIn(false);

  LoadSaveFromProvider task(world, config, store);
  const ModuleStateList states = Run(task);
  StepFrames(5);  // the first push, when one starts

  // An absent file becomes nullopt, which lets "none" stand for no file and not for an empty one.
  const std::optional<std::string> save =
      std::filesystem::exists(savePath) ? std::optional(ReadText(savePath)) : std::nullopt;
  EXPECT_EQ(save, c.SaveAfter == "local" ? std::optional(localSave)
                  : c.SaveAfter == "cloud" ? std::optional(cloudSave)
                                           : std::nullopt);
  // The step returns a game exactly when a usable save is left on disk. States must not be handed
  // over without their file, nor the other way round.
  EXPECT_EQ(states.empty(), c.SaveAfter == "none");
  EXPECT_EQ(Slot("game_save"), c.SlotAfter == "local"   ? std::optional(localSave)
                               : c.SlotAfter == "cloud" ? std::optional(cloudSave)
                               : c.SlotAfter == "damaged" ? std::optional(std::string("[{"))
                                                          : std::nullopt);
  bool keptAside = false;
  // Looks for a local save set aside in favour of the cloud's, by the beginning of its name only.
  // OnlyALocalThatIsNoSave also loses its file from the save path, but under no such name, so it
  // expects false.
  for (const auto& entry : std::filesystem::directory_iterator(savePath.parent_path())) {
    keptAside |= entry.path().filename().string().starts_with("save.bin.replaced-");
  }
  EXPECT_EQ(keptAside, c.KeptAside);
  // True for an empty or a damaged slot as well, since the read did answer. It is false just for
  // the rows Fails, SignedOut and Throws.
  EXPECT_EQ(SlotRead(), c.SlotKnown);
  EXPECT_EQ(Logged(c.Line).size(), 1u) << c.Line;
  EXPECT_EQ(throwing->Writes, 0);
}

// The first field also becomes the test's name, so it must be unique and made of letters and
// digits. To read a row, take LocalNewer: both copies exist, the local one is a tick later, the
// file stays "local", and the slot changes from the cloud's text to the local one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReconciliationTest,
    ::testing::Values(
        Reconciliation{"NothingAnywhere", false, Cloud::Nothing, 0, Reading::Works, "none", "none", false, true,
                       "[LoadSaveFromProvider] No save data anywhere. Starting fresh."},
        Reconciliation{"OnlyInTheCloud", false, Cloud::Save, 0, Reading::Works, "cloud", "cloud", false, true,
                       "Overwriting local."},
        Reconciliation{"SameTime", true, Cloud::Save, 0, Reading::Works, "local", "cloud", false, true,
                       "[LoadSaveFromProvider] Local and cloud in sync (or both empty). No transfer."},
        Reconciliation{"LocalNewer", true, Cloud::Save, 1, Reading::Works, "local", "local", false, true,
                       "than cloud. Initial push to cloud..."},
        Reconciliation{"OnlyLocal", true, Cloud::Nothing, 0, Reading::Works, "local", "local", false, true,
                       "than cloud. Initial push to cloud..."},
        Reconciliation{"CloudNewerByATick", true, Cloud::Save, -1, Reading::Works, "cloud", "cloud", true, true,
                       "[LoadSaveFromProvider] The local save is kept as "},
        // A damaged record does not replace the local save (it did, and start-up then failed).
        Reconciliation{"CloudNewerButDamaged", true, Cloud::Damaged, -1, Reading::Works, "local", "damaged", false,
                       true, "[LoadSaveFromProvider] The cloud save cannot be used: "},
        Reconciliation{"OnlyADamagedCloudSave", false, Cloud::Damaged, 0, Reading::Works, "none", "damaged", false,
                       true, "[LoadSaveFromProvider] The cloud save cannot be used: "},
        // A read that failed is no empty slot: the player's newer cloud save is not written over.
        Reconciliation{"ReadFails", true, Cloud::Save, 1, Reading::Fails, "local", "cloud", false, false,
                       "[LoadSaveFromProvider] The cloud save could not be read, so the local one is not pushed"},
        Reconciliation{"SignedOut", true, Cloud::Save, 1, Reading::SignedOut, "local", "cloud", false, false,
                       "[LoadSaveFromProvider] The cloud save could not be read, so the local one is not pushed"},
        Reconciliation{"ReadThrows", true, Cloud::Save, 1, Reading::Throws, "local", "cloud", false, false,
                       "[LoadSaveFromProvider] Cloud read threw: binding lost. Falling back to local."},
        // Mended: a newer local file that is no save was pushed over the cloud's save, and then
        // kept aside for a new game: both copies of the game were lost.
        Reconciliation{"NewerLocalIsNoSave", true, Cloud::Save, 1, Reading::Works, "cloud", "cloud", true, true,
                       "[LoadSaveFromProvider] The local save cannot be used (", true},
        Reconciliation{"OnlyALocalThatIsNoSave", true, Cloud::Nothing, 0, Reading::Works, "none", "none", false, true,
                       "), so it is not pushed to the cloud.", true}),
    [](const ::testing::TestParamInfo<Reconciliation>& info) { return info.param.Name; });

// Three runs of one step over a good payload, an unreadable one and no record at all. The last two
// must finish without throwing, and each outcome has its own log line.
TEST_F(SaveStepTest, TheCloudsPreferencesAreRestoredAndABadPayloadOnlyReported) {
  SyncedPrefs::Of(world).RegisterKey("TutorialCompleted", SyncedPrefType::Int);
  const std::string snapshot = R"({"version":1,"entries":[{"key":"TutorialCompleted","type":0,"value":"1"}]})";
  cloud->Store("player-1", "player_prefs", {}, {snapshot.begin(), snapshot.end()});
  LoadSaveFromProvider task(world, config, device.store);
  Run(task);
  // The snapshot carries the value as text, "1", and it arrives as the integer 1. The preference
  // was not set before, so this is the one key the log line counts.
  EXPECT_EQ(app.Prefs().GetInt("TutorialCompleted"), 1);
  EXPECT_EQ(Logged("[LoadSaveFromProvider] Restored synced prefs from cloud: 1 key(s) raised.").size(), 1u);

  // The two bytes "no" replace the snapshot in the same slot and are not JSON.
  cloud->Store("player-1", "player_prefs", {}, {'n', 'o'});
  Run(task);
  EXPECT_EQ(Logged("[LoadSaveFromProvider] Cloud prefs payload could not be parsed.").size(), 1u);
  cloud->Erase("player-1", "player_prefs");
  Run(task);
  EXPECT_EQ(Logged("[LoadSaveFromProvider] No cloud prefs to restore.").size(), 1u);
}

// One error reply is set up for the request for the user's data. The first request uses it up, the
// step asks again, and the second reply brings the game, hence the two requests counted at the
// end.
TEST_F(SaveStepTest, TheNetworkModeTakesTheServersGameFromASuccessReplyOnly) {
  nettest::NetKit net;
  net.server.FaultNext(contract::GetUserData::Operation.Code, nettest::ReplyFault::InternalError);
  LoadSaveFromInternet task(world, net.manager);
  const async::Task<ModuleStateList> running = task.Run();
  // The server answers in real time, so the wait is bounded by a real duration and not by a number
  // of frames on the fake clock.
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return running.IsCompleted(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_FALSE(running.Result().empty()) << "the error reply stood in for no save";
  EXPECT_EQ(net.server.RequestsOf(contract::GetUserData::Operation.Code), 2);
}

}  // namespace
}  // namespace cairn
