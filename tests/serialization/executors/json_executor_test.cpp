// The JSON-saving double executor: the save it writes, what leaves it alone, and a save that
// survives the process being killed in the middle of writing it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "serialization/executors/local_json_double_logic_command_executor.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/support/temp_folder.h"

namespace cairn::exectest {
namespace {

// The bytes come back untranslated, and a path that cannot be opened gives an empty string rather
// than an error, so a missing save shows up as empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The formats are installed once for the suite; kit, folder and path are made anew for each test.
// The hooks are static, so they are reset on both sides of a test, or an OnSet left by one would
// act in the next.
class JsonExecutorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    json::InstallCoreJsonStateFormats();
    json::InstallJsonStateFormats<MarkState, TallyState, WalletState>();
  }
  void SetUp() override {
    Hooks::Reset();
    path = dir / "save.bin";
  }
  void TearDown() override { Hooks::Reset(); }

  testsupport::CoreKit kit{ExecutorLibrary()};
  test::TempFolder folder{"json-exec"};
  const std::filesystem::path& dir = folder.Path();
  std::filesystem::path path;
};

TEST_F(JsonExecutorTest, AcceptedCommandSavesTheFirstCoresStatesAsJson) {
  auto core = kit.NewCore();
  LocalJsonDoubleLogicCommandExecutor exec(*core, *kit.Timer, path, {.CompareSerializedStates = true, .Log = nullptr});
  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{6})), 6);

  const std::string text = ReadFile(path);
  // The expected text is rebuilt from the live core after the command; the checksum goes on last
  // because it covers the text before it.
  std::string expected = json::JsonSaveFileUtility::WriteModuleStates(core->ModulesStates());
  json::JsonSaveFileUtility::AppendChecksum(expected);
  EXPECT_EQ(text, expected) << "the save text, its checksum last";
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '[');
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";

  const ModuleStateList read = json::JsonSaveFileUtility::ReadModuleStates(text);
  ASSERT_EQ(read.size(), core->ModulesStates().size()) << "one object per stateful module";
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i]->StateType().FullName, core->ModulesStates()[i]->StateType().FullName);
  }
  // The save seeds an equal core.
  auto reloaded = kit.NewCore(read);
  EXPECT_EQ(reloaded->Get<TallyModule>()->Tally().X, 6);
  EXPECT_EQ(reloaded->SerializedState(), core->SerializedState());
}

TEST_F(JsonExecutorTest, RefusedAndMismatchedCommandsLeaveTheSaveAsItWas) {
  auto log = std::make_shared<CapturingEngineLog>();
  auto core = kit.NewCore();
  LocalJsonDoubleLogicCommandExecutor exec(*core, *kit.Timer, path, {.CompareSerializedStates = false, .Log = log});
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  const std::string saved = ReadFile(path);

  EXPECT_THROW(exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt), CommandExecutionError);
  EXPECT_EQ(ReadFile(path), saved);

  // The second core starts fresh but its executor shares the path, so a refused command here would
  // overwrite the first executor's save if it saved anything.
  auto core2 = kit.NewCore();
  LocalJsonDoubleLogicCommandExecutor exec2(*core2, *kit.Timer, path, {.CompareSerializedStates = false, .Log = log});
  // X depends on call, so the executor's runs of one command end in different TallyState values
  // although the arguments are equal. MarkState is left alone, which is why the log names one
  // module only.
  Hooks::OnSet = [](TallyState& t, MarkState&, int32_t x, int32_t, int call) { t.X = x + call; };
  EXPECT_THROW(exec2.ProcessCommand<TVoid>(TallyId("Set"), Args(int32_t{1}, int32_t{1})), CommandExecutionError);
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_EQ(log->Lines().back().Text, "Hash mismatch in modules:\nTests.Executors.TallyState\n");
}

TEST_F(JsonExecutorTest, GrantedPurchaseIsSaved) {
  auto core = kit.NewCore();
  LocalJsonDoubleLogicCommandExecutor exec(*core, *kit.Timer, path);
  EXPECT_TRUE(exec.ProcessPurchase("gems", kit.Timer->Now));
  auto reloaded = kit.NewCore(json::JsonSaveFileUtility::ReadModuleStates(ReadFile(path)));
  EXPECT_EQ(reloaded->Get<WalletModule>()->Wallet().Gems, 10);
}

// A child process saves in a loop and is killed with SIGKILL at a random moment: whatever the
// moment, save.bin is a whole save, never a torn or empty one.
TEST_F(JsonExecutorTest, KillDuringSaveNeverLeavesAnUnreadableSave) {
  unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int round = 0; round < 12; ++round) {
    // The child sends one byte through this pipe after its first command, so the parent starts its
    // delay only once a save exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      auto core = kit.NewCore();
      LocalJsonDoubleLogicCommandExecutor exec(*core, *kit.Timer, path);
      for (int i = 0; i < 200000; ++i) {
        exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
        ++kit.Timer->Now;
        if (i == 0) {
          const char one = 1;
          // _exit skips the exit handlers and destructors the child has copied from the parent,
          // which are the parent's to run.
          if (::write(ready[1], &one, 1) != 1) ::_exit(2);
        }
      }
      ::_exit(0);  // never reached in time: the parent kills it long before
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early gives a read of 0 here
    // instead of a wait without end.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child saved once";
    ::close(ready[0]);
    // One linear congruential step, wrapping as unsigned arithmetic does. The shift drops the low
    // bits, which repeat soonest, and the wait comes to 1,000 to 20,999 microseconds.
    seed = seed * 1103515245u + 12345u;
    ::usleep(1000 + (seed >> 8) % 20000);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const std::string text = ReadFile(path);
    ModuleStateList states;
    ASSERT_NO_THROW(states = json::JsonSaveFileUtility::ReadModuleStates(text)) << "round " << round << ":\n" << text;
    auto reloaded = kit.NewCore(states);
    // The first Add was saved before the byte was sent, so X is at least 1.
    EXPECT_GE(reloaded->Get<TallyModule>()->Tally().X, 1);
    // The flushed generation, when the flusher got that far, is whole too and no newer.
    const std::filesystem::path flushed = FlushedSavePath(path);
    if (std::filesystem::exists(flushed)) {
      ModuleStateList flushedStates;
      ASSERT_NO_THROW(flushedStates = json::JsonSaveFileUtility::ReadModuleStates(ReadFile(flushed))) << "round " << round;
      EXPECT_LE(kit.NewCore(flushedStates)->Get<TallyModule>()->Tally().X, reloaded->Get<TallyModule>()->Tally().X);
      // A flushed file kept from this round could hold a larger X than the next child's save,
      // which counts from a new core, and would break the comparison above.
      std::filesystem::remove(flushed);
    }
  }
}

}  // namespace
}  // namespace cairn::exectest
