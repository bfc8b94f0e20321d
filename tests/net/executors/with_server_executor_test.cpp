// The server-bound executor: queue, session log and save after each accepted command, and the
// start-up replay of the previous session log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/events/client_event_bridge.h"
#include "core/events/event_handler.h"
#include "core/logic/modules_changes_tracker.h"
#include "net/executors/with_server_command_executor.h"
#include "serialization/executors/json_save_writer.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/support/temp_folder.h"

namespace cairn::exectest {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so offsets computed on the result match the bytes on disk. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// file is complete on disk when the function returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sends nothing and takes nothing out of the queue, so whatever an executor queued is still there
// for the test to inspect.
class FakeSendJob final : public ICommandSendJob {
 public:
  void Start(SendJobLink link) override {
    // A bare pointer that does not keep the queue alive; compare it only while the executor
    // exists.
    started = link.Queue.get();
    ended = std::move(link.Ended);
  }
  void Stop() override { ++stops; }
  CommandsQueue* started = nullptr;
  std::function<void(CommandResultCode)> ended;
  int stops = 0;
};

// The client's bridge as the executor sees it: pushes reach the handlers subscribed here.
class RecordingBridge final : public IClientEventBridge {
 public:
  EventManager handlers;

 private:
  // Pushes on the caller's stack, so a subscribed handler has run by the time the push returns.
  void Deliver(const Delivery& delivery) override { delivery.PushOn(handlers); }
};

// Keeps one code per event heard, so comparing the list with a single element also checks that the
// event came exactly once.
struct OfflineSyncListener {
  std::vector<CommandResultCode> codes;
  void On(const WithServerCommandExecutor::FailSynchronizeAfterOfflineEvent& e) {
    codes.push_back(e.ExecutionFailReason.ResultCode);
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class WithServerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because the tests write and read JSON saves that
  // hold these module states.
  static void SetUpTestSuite() {
    json::InstallCoreJsonStateFormats();
    json::InstallJsonStateFormats<MarkState, TallyState, WalletState>();
  }
  void SetUp() override { Hooks::Reset(); }

  // Both variants name the same log file, so a second executor in one test finds the log the first
  // one left. With false there is no save path, and the log is the only file asked for.
  WithServerExecutorPaths Paths(bool withSave = true) const {
    return {withSave ? SavePath(dir / "save.bin") : std::nullopt, dir / "commandsQueue.dat"};
  }
  // Reads the file anew on each call. A log that cannot be read and a log without commands both
  // give an empty list, so an empty result does not tell them apart.
  std::vector<CommandData> LoggedCommands() const {
    SerializerBase s;
    auto read = SessionStream::ReadFromFile<CommandData>(dir / "commandsQueue.dat", s, *log);
    return read ? *read : std::vector<CommandData>{};
  }

  testsupport::CoreKit kit{ExecutorLibrary()};
  std::shared_ptr<FakeSendJob> job = std::make_shared<FakeSendJob>();
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  test::TempFolder folder{"server-exec"};
  // Refers into folder, so folder must stay declared above it.
  const std::filesystem::path& dir = folder.Path();
};

TEST_F(WithServerTest, AcceptedCommandIsQueuedLoggedAndSavedWithTheLocalHash) {
  auto core = kit.NewCore(SaveWithHistory(41, 500));
  {
    // The inner scope destroys the executor before the stop count is checked at the end of the
    // test.
    WithServerCommandExecutor exec(job, *core, *kit.Timer, Paths(), log);
    EXPECT_EQ(job->started, &exec.Queue());
    EXPECT_EQ(log->Lines().front().Text, "CurrCommandNumber 41");
    EXPECT_FALSE(exec.AnyCommandInSendQueue());

    EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{2})), 2);
    // Taken right after the command and before anything else changes the core, so it is the hash
    // that both the queue entry and the log record must carry.
    const int32_t hash = core->Get<IModulesChangesTracker>()->ModulesHash();
    const auto queued = exec.Queue().PeekFront(10);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].CommandNumber, 42);
    EXPECT_EQ(queued[0].ResultHash, hash);
    EXPECT_TRUE(exec.AnyCommandInSendQueue());
    const auto logged = LoggedCommands();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].CommandNumber, 42);
    EXPECT_EQ(logged[0].ResultHash, hash);
    // Loads the save into a second core instead of comparing text: the file has to be readable and
    // must already contain the 2 just added.
    auto reloaded = kit.NewCore(json::JsonSaveFileUtility::ReadModuleStates([&] {
      std::ifstream in(dir / "save.bin");
      return std::string(std::istreambuf_iterator<char>(in), {});
    }()));
    EXPECT_EQ(reloaded->Get<TallyModule>()->Tally().X, 2);
  }
  EXPECT_EQ(job->stops, 1) << "the send job ends with the executor";
}

// Mended: a refused command used to consume its number, so every later one was refused too.
TEST_F(WithServerTest, RefusedCommandLeavesNoTraceAndTheNextOneIsAccepted) {
  auto core = kit.NewCore();
  WithServerCommandExecutor exec(job, *core, *kit.Timer, Paths(), log);
  std::vector<CommandResultCode> fails;
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));
  try {
    exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt);
    // Reached only if the command did not throw. The refusal has to show both ways, as the
    // exception here and as the code passed to the fail callback.
    FAIL();
  } catch (const CommandExecutionError& e) {
    EXPECT_STREQ(e.what(), "Local command execution failed FatalInLogicException");
  }
  EXPECT_EQ(fails, std::vector<CommandResultCode>{CommandResultCode::FatalInLogicException});
  EXPECT_TRUE(exec.Queue().Empty());
  EXPECT_TRUE(LoggedCommands().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "save.bin"));

  auto core2 = kit.NewCore(SaveWithHistory(3, 900'000));
  WithServerCommandExecutor exec2(job, *core2, *kit.Timer, Paths(), log);
  // Only the clock differs between the two Bump calls. The history's last command is stamped
  // 900000, so at 10 the command is refused and at 1000000 it is accepted. It gets number 4, the
  // one after the history's 3, which shows that the refusal used up no number.
  kit.Timer->Now = 10;
  EXPECT_THROW(exec2.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt), CommandExecutionError);
  kit.Timer->Now = 1'000'000;
  exec2.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
  EXPECT_EQ(exec2.Queue().PeekFront(5).at(0).CommandNumber, 4);
}

TEST_F(WithServerTest, CommandsKeepTheirOrderInQueueAndLogAlsoWithoutSavePath) {
  auto core = kit.NewCore();
  WithServerCommandExecutor exec(job, *core, *kit.Timer, Paths(false), log);
  for (int i = 1; i <= 3; ++i) {
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{i}));
    // Moves the clock on between commands, so the times compared below differ from record to
    // record and a swapped pair would show.
    ++kit.Timer->Now;
  }
  const auto queued = exec.Queue().PeekFront(10);
  const auto logged = LoggedCommands();
  ASSERT_EQ(queued.size(), 3u);
  ASSERT_EQ(logged.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(queued[i].CommandNumber, static_cast<int8_t>(i + 1));
    EXPECT_EQ(logged[i].CommandNumber, queued[i].CommandNumber);
    EXPECT_EQ(logged[i].Time, queued[i].Time);
    EXPECT_EQ(logged[i].ResultHash, queued[i].ResultHash);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "save.bin"));
  exec.Queue().RemoveFront(2);
  EXPECT_EQ(exec.Queue().PeekFront(10).at(0).CommandNumber, 3) << "the send job removes from the front";
}

TEST_F(WithServerTest, StartUpReplaysTheCommandsTheSaveLacks) {
  SerializerBase s;
  auto first = kit.NewCore();
  // With no save path nothing writes a save, so the core's state after the first command is
  // captured here and used as the save for the restart.
  Bytes afterOne;
  {
    WithServerCommandExecutor exec(job, *first, *kit.Timer, Paths(false), log);
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
    afterOne = first->SerializedState();  // the last save the device kept
    ++kit.Timer->Now;
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{10}));
    ++kit.Timer->Now;
    exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
  }
  auto second = kit.NewCore(s.Deserialize<ModuleStateList>(std::span<const std::byte>(afterOne.data(), afterOne.size())));
  // The replay happens inside the constructor, so its effects can be checked at once. The save has
  // X 1 after command 1; replaying command 2 adds 10 and command 3 bumps Y, giving X 11, Y 1 and
  // current number 3.
  WithServerCommandExecutor exec(job, *second, *kit.Timer, Paths(false), log);
  EXPECT_EQ(second->Get<TallyModule>()->Tally().X, 11);
  EXPECT_EQ(second->Get<TallyModule>()->Tally().Y, 1);
  EXPECT_EQ(exec.CurrCommandNumber(), 3);
  EXPECT_EQ(exec.Queue().Size(), 2u) << "the replayed commands wait for the server again";
  EXPECT_EQ(LoggedCommands().size(), 2u) << "and are in the new log";
  exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
  EXPECT_EQ(exec.Queue().PeekFront(5).back().CommandNumber, 4);
}

// Mended: no log record carries the number the save holds when a session's first command was
// logged but not saved, so it was never replayed; and a replay did not rewrite the save, so the
// second restart found neither the save's command nor the replayed one in the new log.
TEST_F(WithServerTest, ACommandLoggedButNotSavedSurvivesTwoRestarts) {
  // Builds a fresh core from the file on each call, so a check through it sees what reached the
  // disk and not what a running core holds in memory.
  auto reload = [&] { return kit.NewCore(json::JsonSaveFileUtility::ReadModuleStates(ReadFile(dir / "save.bin"))); };
  auto initial = kit.NewCore(SaveWithHistory(41, 500));
  // Puts the state at command 41 on disk before any command runs, so that it can be restored after
  // command 42 has been saved over it.
  JsonSaveWriter().Write(initial->ModulesStates(), dir / "save.bin", *log);
  const std::string before = ReadFile(dir / "save.bin");
  {
    WithServerCommandExecutor exec(job, *initial, *kit.Timer, Paths(), log);
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{7}));
  }
  WriteFile(dir / "save.bin", before);  // the process died between the log write and the save

  // The first restart has to replay command 42 from the log, and the second must still end at the
  // same state. X stays 7 both times; applying the command twice would give 14.
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    auto core = reload();
    WithServerCommandExecutor exec(job, *core, *kit.Timer, Paths(), log);
    EXPECT_EQ(core->Get<TallyModule>()->Tally().X, 7);
    EXPECT_EQ(exec.CurrCommandNumber(), 42);
    EXPECT_EQ(reload()->Get<TallyModule>()->Tally().X, 7) << "the save holds the replayed command";
  }
}

// Mended: a damaged length inside the log read as a torn tail, and the records after it were
// dropped with the file at the next start's rotation.
TEST_F(WithServerTest, ALogThatLostBytesIsKeptAside) {
  Bytes afterOne;
  {
    auto first = kit.NewCore();
    WithServerCommandExecutor exec(job, *first, *kit.Timer, Paths(false), log);
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
    afterOne = first->SerializedState();
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{2}));
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3}));
  }
  // The second record's length, damaged.
  std::string file = ReadFile(dir / "commandsQueue.dat");
  // Reads a four-byte length, lowest byte first: bytes 5, 1, 0, 0 give 261. The cast to unsigned
  // char matters where char is signed, since a byte above 127 would otherwise turn negative and
  // set the higher bits.
  auto lengthAt = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(file[at + static_cast<size_t>(k)]);
    return v;
  };
  // The file opens with a length-prefixed block that comes before the command records, and each
  // step skips four length bytes plus the content. With a leading block of 10 bytes and a first
  // record of 20, the records start at 14 and 38.
  const size_t firstRecord = 4 + lengthAt(0);
  const size_t secondRecord = firstRecord + 4 + lengthAt(firstRecord);
  // Four bytes replace four, so the file keeps its size and the third record stays intact behind
  // the damage.
  file.replace(secondRecord, 4, std::string("\xF0\xFF\xFF\x7F", 4));
  WriteFile(dir / "commandsQueue.dat", file);

  SerializerBase s;
  auto second = kit.NewCore(s.Deserialize<ModuleStateList>(std::span<const std::byte>(afterOne.data(), afterOne.size())));
  WithServerCommandExecutor exec(job, *second, *kit.Timer, Paths(false), log);
  EXPECT_EQ(second->Get<TallyModule>()->Tally().X, 1) << "nothing readable lies after the save";
  ASSERT_TRUE(fs::exists(exec.Session().FailedReplayPath()));
  // The copy must equal the damaged file byte for byte, so the third record is still in it.
  EXPECT_EQ(ReadFile(exec.Session().FailedReplayPath()), file);
}

TEST_F(WithServerTest, FailedReplayKeepsThePreviousLogAside) {
  auto first = kit.NewCore();
  {
    WithServerCommandExecutor exec(job, *first, *kit.Timer, Paths(false), log);
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
    ++kit.Timer->Now;
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{2}));
  }
  // A save that lacks the second command but differs elsewhere: the replayed command's hash
  // cannot match on it.
  auto history = std::make_shared<CommandsHistoryData>(first->Get<CommandsHistoryModule>()->Data());
  history->LastCommandId = 1;
  // One tick back matches the step of the clock between the two Add calls, so the history reads as
  // it did after command 1 and command 2 is the next to replay.
  history->LastCommandTimeStamp = SharedLogicTimeStamp(first->Get<CommandsHistoryModule>()->Data().LastCommandTimeStamp.Value - 1);
  auto tally = std::make_shared<TallyState>();
  // Add 2 was logged with the hash of a tally of 3; replayed on 500 it gives 502, so the hashes
  // differ.
  tally->X = 500;
  auto second = kit.NewCore(ModuleStateList{history, tally});
  RecordingBridge bridge;
  OfflineSyncListener client;
  // Subscribe before creating the executor, because the replay and its failure event happen in the
  // constructor.
  bridge.handlers.SubscribeTo(BindEventHandler<&OfflineSyncListener::On>(&client));
  WithServerCommandExecutor exec(job, *second, *kit.Timer, Paths(false), log, &bridge);
  EXPECT_EQ(client.codes, std::vector<CommandResultCode>{CommandResultCode::HashMismatch})
      << "the client hears of it through its event bridge";
  EXPECT_TRUE(exec.Queue().Empty());
  EXPECT_EQ(second->Get<TallyModule>()->Tally().X, 500) << "nothing of the failed replay reached the core";
  EXPECT_TRUE(std::filesystem::exists(exec.Session().FailedReplayPath())) << "the only copy of the log is kept";
  EXPECT_TRUE(LoggedCommands().empty());
}

}  // namespace
}  // namespace cairn::exectest
