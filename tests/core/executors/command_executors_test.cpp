// The command frame, numbering and failures of the single-core and the byte-saving double
// executors.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/executors/command_executor_base.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/executors/local_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "platform/fs/durable_file.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/support/temp_folder.h"

namespace cairn::exectest {
namespace {

using testsupport::CoreKit;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing save shows up as a failed comparison, not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length is passed explicitly because serialized state may hold zero bytes, which would cut
// the text short if it were read as a C string.
std::string AsText(const Bytes& bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

struct TempDir : test::TempFolder {
  TempDir() : TempFolder("exec") {}
};

class ExecutorTest : public ::testing::Test {
 protected:
  // Hooks is shared by the whole test program and its lambdas capture test locals by reference.
  // Resetting on both sides keeps a leftover hook from running in a later test with dangling
  // captures, and restarts the call counters.
  void SetUp() override { Hooks::Reset(); }
  void TearDown() override { Hooks::Reset(); }

  // Without a save the core starts with the tally at zero and the command counter at 0, which the
  // expected sums and numbers in these tests rely on.
  std::unique_ptr<SharedLogicCore> NewCore(std::optional<ModuleStateList> save = std::nullopt) {
    return kit.NewCore(std::move(save));
  }
  static int32_t Hash(SharedLogicCore& core) { return core.Get<IModulesChangesTracker>()->ModulesHash(); }
  // Returns the live state by reference, so a test reads what the last command left, even after
  // that command threw.
  static TallyState& TallyOf(SharedLogicCore& core) { return core.Get<TallyModule>()->Tally(); }
  static const CommandsHistoryData& HistoryOf(SharedLogicCore& core) {
    return core.Get<CommandsHistoryModule>()->Data();
  }

  // Executors read the time through this kit's timer, so changing kit.Timer->Now affects executors
  // that already exist. As a fixture member, the kit also outlives the cores and executors that
  // are locals of a test.
  CoreKit kit{ExecutorLibrary()};
  std::vector<std::string> events;
};

// --- the frame --------------------------------------------------------------------------------

TEST_F(ExecutorTest, FrameRunsHooksAroundTheHandlerAndClearsTheFlagBeforeTheEndHook) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  exec.OnStartExecute += Action<>([&] { events.push_back(std::string("start:") + (exec.ExecutionInProcess() ? "in" : "out")); });
  exec.OnEndExecute += Action<>([&] { events.push_back(std::string("end:") + (exec.ExecutionInProcess() ? "in" : "out")); });
  Hooks::OnPoke = [&] { events.push_back(std::string("module:") + (exec.ExecutionInProcess() ? "in" : "out")); };

  exec.ProcessCommand<TVoid>(TallyId("Poke"), std::nullopt);
  // The flag is up only while the module method runs. Both hooks see it down, which is what lets
  // an end hook issue a further command without being taken for a nested one.
  EXPECT_EQ(events, (std::vector<std::string>{"start:out", "module:in", "end:out"}));
  EXPECT_FALSE(exec.ExecutionInProcess());
  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{4})), 4) << "the method's value comes back";
}

TEST_F(ExecutorTest, HooksStartAsSharedDoNothingActions) {
  auto core = NewCore();
  LocalCommandExecutor a(*core, *kit.Timer, std::nullopt);
  LocalCommandExecutor b(*core, *kit.Timer, std::nullopt);
  EXPECT_EQ(a.OnStartExecute, b.OnStartExecute);
  EXPECT_EQ(a.OnEndExecute, b.OnEndExecute);
  // Equality here goes by the shared action and not by its effect: both defaults do nothing, yet
  // the start and end hooks compare unequal.
  EXPECT_FALSE(a.OnStartExecute == a.OnEndExecute) << "two distinct shared actions";
  EXPECT_TRUE(a.OnFail().IsEmpty());
  EXPECT_FALSE(a.AnyCommandInSendQueue());
  a.SetLocked(true);
  EXPECT_TRUE(a.Locked());
  EXPECT_EQ(a.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1})), 1) << "Locked changes nothing";
}

TEST_F(ExecutorTest, FailedCommandReportsOnFailThenEndHookThenThrows) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) {
    events.push_back("fail:" + CommandResultCodeName(r.ResultCode));
  }));
  exec.OnEndExecute += Action<>([&] { events.push_back("end"); });

  try {
    exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt);
    FAIL() << "a failing module method must throw";
  } catch (const CommandExecutionError& e) {
    events.push_back("caught");
    EXPECT_STREQ(e.what(), "Command execution failed FatalInLogicException");
    EXPECT_EQ(e.ResultCode(), CommandResultCode::FatalInLogicException);
  }
  // "caught" is pushed by the handler above, so its last place shows that OnFail and the end hook
  // both finish before the exception leaves ProcessCommand.
  EXPECT_EQ(events, (std::vector<std::string>{"fail:FatalInLogicException", "end", "caught"}));

  // A crashed core refuses everything after.
  events.clear();
  EXPECT_THROW(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1})), CommandExecutionError);
  // Just the first entry is checked, because the end hook is still attached and may add one of its
  // own after the report.
  EXPECT_EQ(events.front(), "fail:FatalExceptionUseAfterCrash");
}

TEST_F(ExecutorTest, WithoutOnFailARefusalOnlyThrows) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  // OnFail is empty by default, so the refusal has to skip the callback and still reach the caller
  // as an exception.
  EXPECT_THROW(exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt), CommandExecutionError);
}

TEST_F(ExecutorTest, StartHookFailureSkipsTheHandlerButNotTheEndHook) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  exec.OnStartExecute += Action<>([] { throw std::runtime_error("start hook"); });
  exec.OnEndExecute += Action<>([&] { events.push_back("end"); });
  EXPECT_THROW(
      {
        try {
          exec.ProcessCommand<TVoid>(TallyId("Poke"), std::nullopt);
        } catch (const std::runtime_error& e) {
          // EXPECT_THROW checks the type alone, so the text is compared here and the exception is
          // thrown again for the outer check. It arrives as the hook's own runtime_error, not
          // wrapped in a CommandExecutionError.
          EXPECT_STREQ(e.what(), "start hook");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(Hooks::PokeCalls, 0);
  EXPECT_EQ(events, std::vector<std::string>{"end"});
  EXPECT_EQ(exec.CurrentIndex(), 0) << "the counter did not move";
  EXPECT_FALSE(exec.ExecutionInProcess());
}

TEST_F(ExecutorTest, EndHookFailureReplacesTheResultOfAnAppliedCommand) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  exec.OnEndExecute += Action<>([] { throw std::logic_error("end hook"); });
  // The module has already returned 3 when the end hook throws, so the caller loses the value but
  // not the effect: X is 3 and the command keeps number 1. Sending it again after such an
  // exception would apply it twice.
  EXPECT_THROW(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3})), std::logic_error);
  EXPECT_EQ(TallyOf(*core).X, 3) << "the command stays applied";
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 1);
}

// Mended: an end hook that raised after a failed command hid the command's failure, so a caller
// that tells a failed hook from a failed command took the failed command for a good one.
TEST_F(ExecutorTest, AFailedCommandStaysFailedWhenItsEndHookRaisesToo) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  exec.OnEndExecute += Action<>([&] {
    events.push_back("end");
    throw std::logic_error("end hook");
  });
  // When both the command and its end hook fail, the command's error wins. The logic_error would
  // escape this catch clause and fail the test.
  try {
    exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt);
    FAIL() << "the failing command must throw";
  } catch (const CommandExecutionError& e) {
    EXPECT_EQ(e.ResultCode(), CommandResultCode::FatalInLogicException);
  }
  EXPECT_EQ(events, std::vector<std::string>{"end"});
}

// Mended: the inner call used to run the end hook (and clear the flag) while the outer command
// was still running.
TEST_F(ExecutorTest, ReenteredCommandIsRefusedAndHooksRunOnlyForTheOuterCommand) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  int starts = 0;
  exec.OnStartExecute += Action<>([&] { ++starts; });
  // Records "end" only if Poke has run once and the nested Bump has left Y at 0. Anything else
  // records "?", which breaks the list comparison below.
  exec.OnEndExecute += Action<>([&] { events.push_back(Hooks::PokeCalls == 1 && TallyOf(*core).Y == 0 ? "end" : "?"); });
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) {
    events.push_back("fail:" + CommandResultCodeName(r.ResultCode));
  }));
  bool innerSawFlag = false;
  Hooks::OnPoke = [&] {
    // The refusal is caught inside the module method, so Poke returns normally and the outer
    // command succeeds. The next test lets it escape.
    try {
      exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
    } catch (const CommandExecutionError& e) {
      events.push_back(std::string("inner:") + e.what());
    }
    // Read after the refusal, because a refused inner call must not clear the flag that belongs to
    // the outer command.
    innerSawFlag = exec.ExecutionInProcess();
  };

  exec.ProcessCommand<TVoid>(TallyId("Poke"), std::nullopt);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(innerSawFlag) << "the outer command is still running";
  EXPECT_EQ(events, (std::vector<std::string>{"fail:FatalExceptionRecursiveCommand",
                                              "inner:Command execution failed FatalExceptionRecursiveCommand", "end"}));
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 1);
  EXPECT_EQ(exec.CurrentIndex(), 1) << "the refused inner command took no number";
  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{2})), 2) << "and the next one is in order";
}

TEST_F(ExecutorTest, ReenteredCommandEscapingTheModuleFailsTheOuterCommand) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  int ends = 0;
  exec.OnEndExecute += Action<>([&] { ++ends; });
  // Nothing catches the refusal here, so it leaves Poke as an ordinary module exception. The outer
  // command therefore fails with FatalInLogicException and not with the recursion code, and the
  // end hook still runs once.
  Hooks::OnPoke = [&] { exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt); };
  try {
    exec.ProcessCommand<TVoid>(TallyId("Poke"), std::nullopt);
    FAIL();
  } catch (const CommandExecutionError& e) {
    EXPECT_EQ(e.ResultCode(), CommandResultCode::FatalInLogicException);
  }
  EXPECT_EQ(ends, 1);
}

TEST_F(ExecutorTest, EndHookMayIssueTheNextCommandAtOnce) {
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  bool issued = false;
  exec.OnEndExecute += Action<>([&] {
    if (issued) return;
    // Set before the nested call, because Bump runs this same end hook when it finishes. Setting
    // it afterwards would make the hook issue commands without end. Add takes number 1 and Bump
    // number 2.
    issued = true;
    exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
  });
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  EXPECT_EQ(TallyOf(*core).Y, 1);
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 2);
}

// --- numbering ---------------------------------------------------------------------------------

TEST_F(ExecutorTest, NumbersFollowTheHistoryAndWrapInEightBits) {
  struct Case {
    int8_t last;
    int8_t expected;
  };
  // Each executor continues from the last number in the loaded history. Numbers are signed 8-bit
  // values, so 127 is followed by -128, and -1 by 0. Neither the wrap nor the zero is refused as
  // out of order.
  for (const Case c : {Case{5, 6}, Case{127, -128}, Case{-1, 0}}) {
    auto core = NewCore(SaveWithHistory(c.last, 500));
    LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
    exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
    // The cast makes the message print a number, since streams write an int8_t as a character.
    EXPECT_EQ(HistoryOf(*core).LastCommandId, c.expected) << "after " << int(c.last);
    EXPECT_EQ(HistoryOf(*core).LastCommandTimeStamp.Value, kit.Timer->Now);
  }
}

// Mended: the counter moved before the core had accepted the command and never moved back, so
// one refused command made every later one WrongCommandOrder.
TEST_F(ExecutorTest, RefusedCommandDoesNotConsumeANumber) {
  auto core = NewCore(SaveWithHistory(5, 900'000));
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  std::vector<CommandResultCode> fails;
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));

  // The saved history ends at 900,000, so a command at 800,000 is refused with WrongCommandTime
  // and the counter stays at 5. At 1,000,000 the same command is accepted as number 6, the number
  // that the refused one would have had.
  kit.Timer->Now = 800'000;  // before the last command
  EXPECT_THROW(exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt), CommandExecutionError);
  EXPECT_EQ(fails, std::vector<CommandResultCode>{CommandResultCode::WrongCommandTime});
  EXPECT_EQ(exec.CurrentIndex(), 5);

  kit.Timer->Now = 1'000'000;
  exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 6);
  EXPECT_EQ(fails.size(), 1u);
}

// --- saving ------------------------------------------------------------------------------------

TEST_F(ExecutorTest, SingleCoreSavesTheStateBytesAfterAcceptedCommandsAndGrants) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, path);

  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{7}));
  EXPECT_EQ(ReadFile(path), AsText(core->SerializedState()));
  const std::string afterAdd = ReadFile(path);

  // The failing method may already have changed the state in memory, so the file is compared with
  // the bytes kept from the last accepted command, not with the core's current state.
  EXPECT_THROW(exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt), CommandExecutionError);
  EXPECT_EQ(ReadFile(path), afterAdd) << "a refused command leaves the save as it was";

  // A second core is needed because the first has crashed and refuses whatever follows. Its grant
  // replaces the save at the same path.
  auto core2 = NewCore();
  LocalCommandExecutor exec2(*core2, *kit.Timer, path);
  EXPECT_TRUE(exec2.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(ReadFile(path), AsText(core2->SerializedState())) << "a grant is saved";
  // A product that the core does not grant is answered with false, not with an exception.
  EXPECT_FALSE(exec2.ProcessPurchase("nothing", 1'000'000));
}

TEST_F(ExecutorTest, WithoutSavePathNothingIsWritten) {
  TempDir dir;
  auto core = NewCore();
  LocalCommandExecutor single(*core, *kit.Timer, std::nullopt);
  single.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  // The double executor is built on a core that has already run a command. Its second core has to
  // start from that state, or the Add would leave the two with different tallies and be refused.
  LocalDoubleLogicCommandExecutor twice(*core, *kit.Timer, std::nullopt);
  twice.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  EXPECT_TRUE(twice.ProcessPurchase("gems", 1'000'000));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A game reset's first step: once saving stopped, what was written is durable beside the save,
// and no command or grant of either kind of executor writes the save again.
TEST_F(ExecutorTest, AfterStopSavingCommandsAndGrantsApplyButNothingIsWritten) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto single = NewCore();
  LocalCommandExecutor one(*single, *kit.Timer, path);
  auto doubled = NewCore();
  LocalDoubleLogicCommandExecutor two(*doubled, *kit.Timer, dir.Path() / "save2.bin");
  // The casts give both executor types one base pointer type, so the same steps run through the
  // interface they share.
  for (CommandExecutorBase* exec : {static_cast<CommandExecutorBase*>(&one), static_cast<CommandExecutorBase*>(&two)}) {
    exec->ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{7}));
    EXPECT_FALSE(exec->SavingStopped());
    exec->StopSaving();
    EXPECT_TRUE(exec->SavingStopped());
  }
  const std::string saved = ReadFile(path);
  // StopSaving leaves a second copy under the flushed path. It must equal the save itself, since
  // no command ran between the last write and the stop.
  EXPECT_EQ(ReadFile(FlushedSavePath(path)), saved) << "the pending flush was made";
  // Both files are removed so that a later write of either would bring one back. The existence
  // checks below then detect it whatever its content.
  std::filesystem::remove(path);
  std::filesystem::remove(FlushedSavePath(path));
  one.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  EXPECT_TRUE(one.ProcessPurchase("gems", 1'000'000));
  // 7 from before the stop plus 1 after it: stopping the saves does not stop commands from
  // changing the core.
  EXPECT_EQ(TallyOf(*single).X, 8) << "applied";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(FlushedSavePath(path)));
  // This save is left in place and compared by content. The Add and the grant both change the
  // state, so a write would change these bytes.
  const std::string second = ReadFile(dir.Path() / "save2.bin");
  two.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  EXPECT_TRUE(two.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(ReadFile(dir.Path() / "save2.bin"), second);
  EXPECT_TRUE(two.FlushSave()) << "nothing left to flush";
}

TEST_F(ExecutorTest, FailedSaveIsReportedAndTheCommandStaysApplied) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto log = std::make_shared<CapturingEngineLog>();
  auto core = NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, path, log);
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  const std::string good = ReadFile(path);

  // A folder where the temporary file would go makes every write fail: the save's name stays
  // a file, and a file in place of the folder cannot hold the temporary.
  const auto blocked = dir.Path() / "blocked";
  { std::ofstream(blocked) << "x"; }
  // Shares the core with the first executor and picks up its numbering after that executor's Add.
  // Only the save path differs, so the failure comes from writing alone.
  LocalCommandExecutor broken(*core, *kit.Timer, blocked / "save.bin", log);
  // The command is applied before the save is tried, so this exception means "applied but not
  // stored", unlike CommandExecutionError. A caller that repeats the command on it would apply it
  // twice.
  EXPECT_THROW(broken.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1})), DurableWriteError);
  ASSERT_FALSE(log->Lines().empty());
  EXPECT_EQ(log->Lines().back().Channel, EngineLogChannel::Error);
  // The text names the save path, the step that failed, the system's reason and whether an earlier
  // save exists. The reason is ENOTDIR because a path component is a regular file.
  EXPECT_EQ(log->Lines().back().Text, "could not save " + (blocked / "save.bin").string() +
                                         ": create temporary file failed: " + std::strerror(ENOTDIR) +
                                         "; there is no earlier save");
  EXPECT_EQ(TallyOf(*core).X, 2) << "the command stays applied in memory";
  EXPECT_EQ(ReadFile(path), good) << "another executor's save is untouched";
  EXPECT_THROW(broken.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{5})), DurableWriteError);
  // The good Add and the two whose saves failed make three stored commands. X follows the same
  // way: 1, then 2, then 2 + 5 = 7.
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 3) << "a failed save does not break the numbering";
  EXPECT_EQ(TallyOf(*core).X, 7);
}

// --- the double executor -----------------------------------------------------------------------

TEST_F(ExecutorTest, DoubleExecutorRunsEveryCommandOnBothCoresAndSavesTheFirst) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  // Starting at 127 puts the wrap inside the test: the three commands below take -128, -127 and
  // -126 on both cores. IsOdd takes a number too, although it just returns a value.
  auto core = NewCore(SaveWithHistory(127, 500));
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, path, {.CompareSerializedStates = true, .Log = nullptr});
  // The second core must be a separate object. Were it the same one, each command would be applied
  // twice and the comparison would always agree.
  ASSERT_NE(&exec.SecondCore(), core.get());

  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3})), 3);
  EXPECT_EQ(exec.ProcessCommand<bool>(TallyId("IsOdd"), std::nullopt), true);
  exec.ProcessCommand<TVoid>(TallyId("Set"), Args(int32_t{8}, int32_t{9}));

  EXPECT_EQ(TallyOf(exec.SecondCore()).X, 8);
  EXPECT_EQ(TallyOf(exec.SecondCore()).Y, 9);
  EXPECT_EQ(Hash(*core), Hash(exec.SecondCore()));
  EXPECT_EQ(HistoryOf(*core).LastCommandId, -126);
  EXPECT_EQ(HistoryOf(exec.SecondCore()).LastCommandId, -126);
  EXPECT_EQ(ReadFile(path), AsText(core->SerializedState()));
}

TEST_F(ExecutorTest, FirstCoreRefusalNeverReachesTheSecondCore) {
  auto core = NewCore(SaveWithHistory(1, 900'000));
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  // Far earlier than the stored 900,000, so the first core refuses. The second core still has
  // number 1 as its last, and the accepted Add below then takes 2 on both.
  kit.Timer->Now = 10;
  try {
    exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3}));
    FAIL();
  } catch (const CommandExecutionError& e) {
    EXPECT_STREQ(e.what(), "Command execution failed WrongCommandTime");
  }
  EXPECT_EQ(HistoryOf(exec.SecondCore()).LastCommandId, 1);
  kit.Timer->Now = 1'000'000;
  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3})), 3) << "numbering stayed in step";
}

TEST_F(ExecutorTest, HashMismatchNamesExactlyTheDifferingClassesAndSavesNothing) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto log = std::make_shared<CapturingEngineLog>();
  auto core = NewCore();
  // With the byte comparison off, the state hash alone has to reveal the difference.
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, path, {.CompareSerializedStates = false, .Log = log});
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  const std::string saved = ReadFile(path);

  // The second core's run (every even call) lands elsewhere, in both stateful modules.
  Hooks::OnSet = [](TallyState& t, MarkState& m, int32_t x, int32_t, int call) {
    // For the Set of 4 below, the first core gets X = 4 and one mark, the second X = 5 and two
    // marks. Both state classes therefore differ and both must be named.
    t.X = x + (call % 2 == 0 ? 1 : 0);
    m.Marks += call % 2 == 0 ? 2 : 1;
  };
  std::vector<CommandResultCode> fails;
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));
  try {
    exec.ProcessCommand<TVoid>(TallyId("Set"), Args(int32_t{4}, int32_t{0}));
    FAIL();
  } catch (const CommandExecutionError& e) {
    EXPECT_STREQ(e.what(), "Command execution failed serv side HashMismatch");
  }
  EXPECT_EQ(fails, std::vector<CommandResultCode>{CommandResultCode::HashMismatch});
  // The comparison comes before the save, so the file still holds the state after the Add,
  // although both cores have already moved past it.
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_EQ(HistoryOf(exec.SecondCore()).LastCommandId, 2) << "both cores stored the command";

  // The report lists the first core's classes in its list order.
  std::vector<std::string> expected;
  // The expected names are collected by walking the core's own list, so the test does not depend
  // on the order in which the library registers its modules.
  for (const ModuleStatePtr& s : core->ModulesStates()) {
    const auto name = s->StateType().FullName;
    if (name == "Tests.Executors.TallyState" || name == "Tests.Executors.MarkState") expected.emplace_back(name);
  }
  std::string report = "Hash mismatch in modules:\n";
  for (const auto& name : expected) report += name + "\n";
  bool found = false;
  // The whole log is searched because the report need not be the last line written.
  for (const auto& line : log->Lines()) found |= line.Channel == EngineLogChannel::Error && line.Text == report;
  EXPECT_TRUE(found) << "expected the report:\n" << report;
}

TEST(ModulesMismatchReport, ListsMissingAndDifferingClassesOnly) {
  testsupport::CoreKit kit(ExecutorLibrary());
  auto core = kit.NewCore();
  const ModuleStateList& states = core->ModulesStates();  // hashed by the core
  ModuleStateList second;
  // The second list holds the same state pointers without the wallet, so each remaining pair
  // agrees and the missing class is the one difference to report.
  for (const auto& s : states) {
    if (s->StateType().FullName != "Tests.Executors.WalletState") second.push_back(s);
  }
  const std::string report = DoubleLogicCommandExecutorBase::ModulesMismatchReport(states, second);
  EXPECT_EQ(report, "Hash mismatch in modules:\nTests.Executors.WalletState\n");
  // Equal lists give the bare heading, not an empty string, so an empty result cannot be used as
  // the test for agreement.
  EXPECT_EQ(DoubleLogicCommandExecutorBase::ModulesMismatchReport(states, states), "Hash mismatch in modules:\n");
}

// The 32-bit hash misses changes that cancel out in it; the byte comparison does not.
TEST_F(ExecutorTest, StateBytesComparisonCatchesWhatTheHashMisses) {
  auto core = NewCore();
  auto hasher = core->Get<IHashCodeProvider>();
  ASSERT_NE(hasher, nullptr);
  auto hashOf = [&](int32_t x, int32_t y) {
    TallyState s;
    s.X = x;
    s.Y = y;
    return hasher->GetHashCode(s, StateTypeEntryOf<TallyState>());
  };
  // h = hash(Y) ^ (g(X) * F): Y' = H(1, 0) ^ H(2, 0) ^ 0 gives (2, Y') the hash of (1, 0)
  // when an integer hashes as itself, which the assertion below checks.
  const int32_t y2 = hashOf(1, 0) ^ hashOf(2, 0);
  // Traced: hash(2, y2) = y2 ^ hash(2, 0) = hash(1, 0) ^ hash(2, 0) ^ hash(2, 0) = hash(1, 0). If
  // the hash function changes, this assertion stops the test before the checks below lose their
  // meaning.
  ASSERT_EQ(hashOf(2, y2), hashOf(1, 0)) << "a colliding pair of tally states";

  // The arguments are ignored: the first core gets (1, 0) and the second (2, y2). Each command
  // makes two calls, so odd calls stay with the first core for both executors below.
  Hooks::OnSet = [&](TallyState& t, MarkState&, int32_t, int32_t, int call) {
    t.X = call % 2 == 0 ? 2 : 1;
    t.Y = call % 2 == 0 ? y2 : 0;
  };
  auto log = std::make_shared<CapturingEngineLog>();
  LocalDoubleLogicCommandExecutor lenient(*core, *kit.Timer, std::nullopt, {.CompareSerializedStates = false, .Log = log});
  // Returning without an exception is the check here: the cores now hold different tallies and the
  // hash alone does not show it.
  lenient.ProcessCommand<TVoid>(TallyId("Set"), Args(int32_t{0}, int32_t{0}));  // the hash agrees

  // A new core is used because the lenient executor's two cores have already diverged.
  auto core2 = NewCore();
  LocalDoubleLogicCommandExecutor strict(*core2, *kit.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = log});
  try {
    strict.ProcessCommand<TVoid>(TallyId("Set"), Args(int32_t{0}, int32_t{0}));
    FAIL();
  } catch (const CommandExecutionError& e) {
    EXPECT_EQ(e.ResultCode(), CommandResultCode::HashMismatch);
  }
  // The heading differs from that of a hash mismatch, so the log tells which comparison found the
  // difference. Only the tally is named, since the hook leaves the marks alone.
  EXPECT_EQ(log->Lines().back().Text, "State bytes mismatch in modules:\nTests.Executors.TallyState\n");
}

// Mended: a grant that only the first core made answered true and was saved, so the store took
// the purchase as done while the reload that the divergence asks for had it, or not, by chance.
TEST_F(ExecutorTest, DoublePurchaseAsksTheSecondCoreOnlyAfterAGrantAndSavesOnlyAgreedGrants) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto log = std::make_shared<CapturingEngineLog>();
  auto core = NewCore();
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, path, {.CompareSerializedStates = false, .Log = log});
  std::vector<CommandResultCode> fails;
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));
  auto gems = [](SharedLogicCore& c) { return c.Get<WalletModule>()->Wallet().Gems; };

  // An unknown product is refused before anything is saved, so the file does not exist yet.
  EXPECT_FALSE(exec.ProcessPurchase("unknown", 1'000'000));
  EXPECT_FALSE(std::filesystem::exists(path));

  EXPECT_TRUE(exec.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(gems(*core), 10);
  EXPECT_EQ(gems(exec.SecondCore()), 10);
  const std::string agreed = ReadFile(path);
  EXPECT_EQ(agreed, AsText(core->SerializedState()));
  EXPECT_EQ(exec.CurrentIndex(), 0) << "purchases stand outside the command sequence";

  Hooks::Grant = [](int call) { return call % 2 == 1; };  // the first core grants, the second refuses
  // Restarts the count so that the next purchase makes call 1 on the first core, which grants, and
  // call 2 on the second, which refuses. The earlier grants could otherwise shift the parity.
  Hooks::GrantCalls = 0;
  EXPECT_FALSE(exec.ProcessPurchase("gems", 1'000'000)) << "not granted: the cores disagree";
  EXPECT_EQ(ReadFile(path), agreed) << "and not saved";
  EXPECT_EQ(fails, std::vector<CommandResultCode>{CommandResultCode::HashMismatch}) << "reported as a divergence";
  EXPECT_NE(log->Lines().back().Text.find("Tests.Executors.WalletState"), std::string::npos);

  Hooks::Grant = [](int) { return false; };
  // A refusal by the first core is an ordinary answer, not a divergence, so OnFail is not called
  // again and the count stays at 1.
  EXPECT_FALSE(exec.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(fails.size(), 1u);
}

// Mended: a failed core granted a purchase and the executor saved it, so the next start loaded
// the half-applied failed command.
TEST_F(ExecutorTest, APurchaseOnAFailedCoreIsRefusedAndNotSaved) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto core = NewCore();
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, path);
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  // Kept for the last check: after the failed command, the file must still hold this state,
  // whatever the failure and the refused purchase left in memory.
  const std::string good = ReadFile(path);
  EXPECT_THROW(exec.ProcessCommand<TVoid>(TallyId("Fail"), std::nullopt), CommandExecutionError);
  // The refusal comes back as false while the failed command threw, so a caller has to check the
  // result of a purchase.
  EXPECT_FALSE(exec.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(core->Get<WalletModule>()->Wallet().Gems, 0);
  EXPECT_EQ(ReadFile(path), good);
}

// Mended: on the double executor the first core is idle while the second runs the command, so
// a purchase asked for then was granted by the first core alone; and a command issued by a
// grant ran on both cores in the middle of it.
TEST_F(ExecutorTest, PurchasesAndCommandsCannotNestOnTheDoubleExecutor) {
  auto log = std::make_shared<CapturingEngineLog>();
  auto core = NewCore();
  LocalDoubleLogicCommandExecutor exec(*core, *kit.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = log});
  std::vector<CommandResultCode> fails;
  exec.SetOnFail(Action<ExecutionFailReason>([&](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));
  auto gems = [](SharedLogicCore& c) { return c.Get<WalletModule>()->Wallet().Gems; };

  std::vector<bool> bought;
  // Poke runs once on each core, so one command makes two purchase attempts, one during each run.
  // Both must be refused, or one core would gain gems that the other lacks.
  Hooks::OnPoke = [&] { bought.push_back(exec.ProcessPurchase("gems", 1'000'000)); };
  exec.ProcessCommand<TVoid>(TallyId("Poke"), std::nullopt);
  EXPECT_EQ(bought, (std::vector<bool>{false, false})) << "refused during the run on either core";
  EXPECT_EQ(gems(*core), 0);
  EXPECT_EQ(gems(exec.SecondCore()), 0);

  std::vector<CommandResultCode> inner;
  // The grant also runs once per core, and each run tries a command. Catching the refusal here
  // lets the grant finish, so the purchase itself still succeeds on both cores.
  Hooks::Grant = [&](int) {
    try {
      exec.ProcessCommand<TVoid>(TallyId("Bump"), std::nullopt);
    } catch (const CommandExecutionError& e) {
      inner.push_back(e.ResultCode());
    }
    return true;
  };
  EXPECT_TRUE(exec.ProcessPurchase("gems", 1'000'000));
  EXPECT_EQ(inner, (std::vector<CommandResultCode>(2, CommandResultCode::FatalExceptionRecursiveCommand)));
  EXPECT_EQ(TallyOf(*core).Y, 0);
  EXPECT_EQ(TallyOf(exec.SecondCore()).Y, 0);
  EXPECT_EQ(HistoryOf(*core).LastCommandId, 1) << "only the Poke was stored";
  // The two entries come from the nested commands. The two purchases refused earlier added none,
  // so a refused nested purchase shows only in its false result.
  EXPECT_EQ(fails, (std::vector<CommandResultCode>(2, CommandResultCode::FatalExceptionRecursiveCommand)));
  EXPECT_EQ(gems(*core), gems(exec.SecondCore()));

  Hooks::Reset();
  // The byte comparison is on for this executor, so an accepted Add shows that neither the refused
  // calls nor the grant left the two states different. The result 3 also shows that X was still 0.
  EXPECT_EQ(exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{3})), 3) << "the cores still agree";
}

TEST_F(ExecutorTest, SaveAfterPurchaseVariantSavesBytesAfterCommandsAndGrants) {
  TempDir dir;
  const auto path = dir.Path() / "save.bin";
  auto core = NewCore();
  LocalDoubleLogicCommandExecutorWithSaveAfterPurchase exec(*core, *kit.Timer, path);
  exec.ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{2}));
  EXPECT_EQ(ReadFile(path), AsText(core->SerializedState()));
  EXPECT_TRUE(exec.ProcessPurchase("gems", 1'000'000));
  // The expected bytes are taken again after the grant, which changed the wallet. A save made only
  // after the command would still hold the older state and fail here.
  EXPECT_EQ(ReadFile(path), AsText(core->SerializedState()));
}

}  // namespace
}  // namespace cairn::exectest
