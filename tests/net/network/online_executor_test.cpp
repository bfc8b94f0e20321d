// The online executor with its send job against the game-server double over real sockets:
// commands run locally, are batched, replayed on the server and confirmed until the queue is
// empty; the server's refusals, lost and doubled replies, a restart that replays the command
// log, and the road through the TCP relay. Every wait is bounded by a condition.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <numeric>

#include "core/logic/modules_changes_tracker.h"
#include "engine/async/main_loop.h"
#include "engine/time/clock.h"
#include "net/executors/server_send_job.h"
#include "net/session/session_stream.h"
#include "net/contract/network_start.h"
#include "net/relay/udp_net_wrapper.h"
#include "serialization/json/json_state_format.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/net/network/network_test_kit.h"
#include "tests/support/temp_folder.h"

namespace cairn::nettest {
namespace {

using exectest::Args;
using exectest::TallyId;

bool Contains(const CapturingEngineLog& log, std::string_view text) {
  for (const auto& line : log.Lines())
    if (line.Text.find(text) != std::string::npos) return true;
  return false;
}

int32_t HashOf(SharedLogicCore& core) { return core.GetRequiredService<IModulesChangesTracker>()->ModulesHash(); }

ServerSendJobSettings FastJob() {
  ServerSendJobSettings s;
  s.SendCommandsDelay = std::chrono::milliseconds(2);
  s.PacketBatchingTime = std::chrono::milliseconds(10);
  s.MaxCommandsInPacket = 10;
  s.ReplyTimeout = std::chrono::milliseconds(3000);
  s.RefusedRetryDelay = std::chrono::milliseconds(10);
  return s;
}

// What the run starts from: a new game, or the game the server holds (as the network mode loads
// it), and whether it keeps a save on the device.
struct RunFrom {
  bool ServersGame = false;
  bool Save = false;
};

// The server's saved game as the start-up reads it, its reply taken on the client's main loop.
ModuleStateList ServersGame(NetKit& k, async::MainLoop& loop) {
  const async::Task<formats::StateList> save = LoadSaveFromServer(*k.manager, {}, {});
  EXPECT_TRUE(WaitUntil([&] {
    loop.RunFrame();
    return save.IsCompleted();
  }));
  const formats::StateList& states = save.Result();
  return ModuleStateList(states.begin(), states.end());
}

// One run of the client: a core, its executor and the executor's own send job, whose end is
// reported on the test's main loop.
struct ClientRun {
  ClientRun(NetKit& k, const std::filesystem::path& dir, ServerSendJobSettings settings = FastJob(), RunFrom from = {})
      : kit(k), core(from.ServersGame ? k.kit.NewCore(ServersGame(k, *mainLoop)) : k.kit.NewCore()) {
    job = std::make_shared<ServerSendJob>(k.manager, settings, k.pool, mainLoop);
    exec = std::make_unique<WithServerCommandExecutor>(
        job, *core, *k.kit.Timer,
        WithServerExecutorPaths{from.Save ? SavePath(dir / "save.bin") : std::nullopt, dir / "commandsQueue.dat"}, log);
    exec->SetOnFail(Action<ExecutionFailReason>([this](ExecutionFailReason r) { fails.push_back(r.ResultCode); }));
  }
  ~ClientRun() { exec.reset(); }

  void Add(int n) {
    for (int i = 0; i < n; ++i) exec->ProcessCommand<int32_t>(TallyId("Add"), Args(int32_t{1}));
  }
  // Runs the main loop's posts while waiting.
  bool Until(const std::function<bool()>& condition) {
    return WaitUntil([&] {
      mainLoop->RunFrame();
      return condition();
    });
  }
  bool Confirmed() {
    return Until([&] { return !exec->AnyCommandInSendQueue(); });
  }

  NetKit& kit;
  engine::SystemClock clock;
  std::shared_ptr<async::MainLoop> mainLoop = std::make_shared<async::MainLoop>(clock);
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  std::unique_ptr<SharedLogicCore> core;
  std::shared_ptr<ServerSendJob> job;
  std::unique_ptr<WithServerCommandExecutor> exec;
  std::vector<CommandResultCode> fails;
};

class OnlineExecutor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    json::InstallCoreJsonStateFormats();
    json::InstallJsonStateFormats<exectest::MarkState, exectest::TallyState, exectest::WalletState>();
  }
  NetKit k;
  test::TempFolder folder{"online-exec"};
};

TEST_F(OnlineExecutor, CommandsAreBatchedReplayedOnTheServerAndConfirmed) {
  ASSERT_TRUE(k.Connect());
  ClientRun run(k, folder.Path());
  run.exec->SetLocked(true);
  run.Add(25);
  EXPECT_EQ(run.exec->Queue().Size(), 25u) << "nothing leaves while locked";
  run.exec->SetLocked(false);
  ASSERT_TRUE(run.Confirmed());

  const auto batches = k.server.BatchSizes();
  ASSERT_FALSE(batches.empty());
  EXPECT_EQ(batches.front(), 10u) << "the ten oldest go first";
  EXPECT_EQ(std::accumulate(batches.begin(), batches.end(), size_t{0}), 25u);
  const auto applied = k.server.Applied();
  ASSERT_EQ(applied.size(), 25u);
  for (size_t i = 0; i < applied.size(); ++i) EXPECT_EQ(applied[i].CommandNumber, static_cast<int8_t>(i + 1));
  EXPECT_EQ(k.server.ModulesHash(), HashOf(*run.core));
  EXPECT_TRUE(run.fails.empty());
}

// Mended: an error reply carries no result, whose default code is Success, so the batch was
// taken as confirmed and dropped.
TEST_F(OnlineExecutor, AnErrorReplyToLogicCommandKeepsTheBatch) {
  ASSERT_TRUE(k.Connect());
  k.server.FaultNext(LogicCommand::Operation.Code, ReplyFault::InternalError);
  ClientRun run(k, folder.Path());
  run.Add(3);
  ASSERT_TRUE(run.Confirmed());
  EXPECT_EQ(k.server.Applied().size(), 3u) << "the batch went again after the error";
  EXPECT_TRUE(k.logs.Contains("the server answered LogicCommand with InternalError"));
  EXPECT_EQ(k.server.ModulesHash(), HashOf(*run.core));
  EXPECT_TRUE(run.fails.empty());
}

// The server applied the batch but its answer went astray (a wrong id): the batch goes again,
// is refused as out of order, and the restore finds the server's last command in the queue.
TEST_F(OnlineExecutor, ALostReplyIsRestoredThroughGetLastCommand) {
  ASSERT_TRUE(k.Connect());
  k.server.FaultNext(LogicCommand::Operation.Code, ReplyFault::WrongId);
  ServerSendJobSettings settings = FastJob();
  settings.ReplyTimeout = std::chrono::milliseconds(300);
  ClientRun run(k, folder.Path(), settings);
  run.exec->SetLocked(true);
  run.Add(3);
  run.exec->SetLocked(false);
  ASSERT_TRUE(run.Confirmed());
  EXPECT_TRUE(Contains(*run.log, "Failed to send command") || k.logs.Contains("Failed to send command"));
  EXPECT_TRUE(k.logs.Contains("Restore success"));
  EXPECT_GE(k.server.RequestsOf(GetLastCommand::Operation.Code), 1);
  EXPECT_EQ(k.server.Applied().size(), 3u);
  EXPECT_EQ(k.server.ModulesHash(), HashOf(*run.core));
  EXPECT_TRUE(run.fails.empty());
}

TEST_F(OnlineExecutor, AReplySentTwiceConfirmsTheBatchOnce) {
  ASSERT_TRUE(k.Connect());
  k.server.FaultNext(LogicCommand::Operation.Code, ReplyFault::Twice);
  ClientRun run(k, folder.Path());
  run.Add(3);
  ASSERT_TRUE(run.Confirmed());
  run.Add(2);
  ASSERT_TRUE(run.Confirmed());
  EXPECT_EQ(k.server.Applied().size(), 5u);
  EXPECT_EQ(k.server.ModulesHash(), HashOf(*run.core));
  EXPECT_TRUE(run.fails.empty());
}

// A refusal the restore cannot repair ends the job: the queue goes, OnFail hears the code on
// the main thread, and the executor refuses every later command with it.
TEST_F(OnlineExecutor, AnUnrepairableRefusalEndsTheJobThroughOnFail) {
  for (CommandResultCode code : {CommandResultCode::HashMismatch, CommandResultCode::WrongCommandOrder}) {
    SCOPED_TRACE(CommandResultCodeName(code));
    NetKit net;
    ASSERT_TRUE(net.Connect());
    net.server.ForceLogicCode(code);
    ClientRun run(net, folder.Path());
    run.exec->SetLocked(true);
    run.Add(2);
    run.exec->SetLocked(false);
    ASSERT_TRUE(run.Until([&] { return !run.fails.empty(); }));
    EXPECT_EQ(run.fails, std::vector<CommandResultCode>{code});
    EXPECT_EQ(run.exec->SendJobEnded(), code);
    EXPECT_FALSE(run.exec->AnyCommandInSendQueue());
    EXPECT_TRUE(Contains(*run.log, "Execution fail " + CommandResultCodeName(code)));
    EXPECT_THROW(run.Add(1), CommandExecutionError);
  }
}

// Mended: a restore whose GetLastCommand erred or went unanswered sent the batch again, which
// after an unknown outcome may play a command twice; it ends the job with WrongCommandOrder.
TEST_F(OnlineExecutor, ARestoreWithoutTheServersLastCommandEndsTheJob) {
  for (ReplyFault fault : {ReplyFault::InternalError, ReplyFault::Withhold}) {
    SCOPED_TRACE(static_cast<int>(fault));
    NetKit net;
    ASSERT_TRUE(net.Connect());
    net.server.ForceLogicCode(CommandResultCode::WrongCommandOrder);
    net.server.FaultNext(GetLastCommand::Operation.Code, fault);
    ServerSendJobSettings settings = FastJob();
    settings.ReplyTimeout = std::chrono::milliseconds(300);
    ClientRun run(net, folder.Path(), settings);
    run.exec->SetLocked(true);
    run.Add(2);
    run.exec->SetLocked(false);
    ASSERT_TRUE(run.Until([&] { return !run.fails.empty(); }));
    EXPECT_EQ(run.fails, std::vector<CommandResultCode>{CommandResultCode::WrongCommandOrder});
    EXPECT_TRUE(net.logs.Contains("Restore failed"));
    EXPECT_EQ(net.server.RequestsOf(LogicCommand::Operation.Code), 1) << "the batch did not go again";
    EXPECT_TRUE(net.server.Applied().empty());
    EXPECT_FALSE(run.exec->AnyCommandInSendQueue());
  }
}

// Mended: the started flag was one for the process, so the executor built after a reload had
// no send job. Here the first run's commands never left (locked), the app went down, and the
// next run replays them from the command log and sends them with a job of its own.
TEST_F(OnlineExecutor, ARestartReplaysTheCommandLogAndSendsWithItsOwnJob) {
  ASSERT_TRUE(k.Connect());
  int32_t hash = 0;
  {
    ClientRun first(k, folder.Path());
    first.exec->SetLocked(true);
    first.Add(3);
    hash = HashOf(*first.core);
  }
  EXPECT_TRUE(k.server.Applied().empty());
  ClientRun second(k, folder.Path());
  EXPECT_TRUE(Contains(*second.log, "Found cached queue of commands"));
  EXPECT_EQ(HashOf(*second.core), hash) << "the log's commands are applied again";
  ASSERT_TRUE(second.Confirmed());
  EXPECT_EQ(k.server.Applied().size(), 3u);
  EXPECT_EQ(k.server.ModulesHash(), hash);
  second.Add(1);
  ASSERT_TRUE(second.Confirmed());
  EXPECT_EQ(k.server.Applied().size(), 4u);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The files the start-up kept aside in folder, by the start of their name.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& folder, std::string_view name) {
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(name)) kept.push_back(entry.path());
  }
  return kept;
}

// Mended: one damaged record made the whole log unreadable, so the intact commands before it
// were dropped too, and the run said nothing of it. They are replayed and confirmed; the log is
// kept aside and the start-up says how many were lost.
TEST_F(OnlineExecutor, ADamagedRecordReplaysTheCommandsBeforeItAndKeepsTheLogAside) {
  ASSERT_TRUE(k.Connect());
  {
    ClientRun first(k, folder.Path());
    first.exec->SetLocked(true);
    first.Add(3);
  }
  // The second record's bytes, damaged: 0xc1 begins no MessagePack value.
  std::string file = ReadFile(folder.Path() / "commandsQueue.dat");
  const auto lengthAt = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[at + static_cast<size_t>(i)]);
    return static_cast<size_t>(v);
  };
  const size_t firstRecord = 4 + lengthAt(0);
  const size_t secondRecord = firstRecord + 4 + lengthAt(firstRecord);
  file[secondRecord + 4] = '\xc1';
  WriteFile(folder.Path() / "commandsQueue.dat", file);

  ClientRun second(k, folder.Path(), FastJob(), {.ServersGame = true});
  EXPECT_EQ(second.core->Get<exectest::TallyModule>()->Tally().X, 1) << "the command before the damage";
  ASSERT_TRUE(second.Confirmed());
  EXPECT_EQ(k.server.Applied().size(), 1u);
  EXPECT_EQ(k.server.ModulesHash(), HashOf(*second.core));
  const auto kept = KeptAside(folder.Path(), "commandsQueue.dat.failed");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), file);
  ASSERT_EQ(second.exec->StartUpProblems().size(), 1u);
  const std::string& problem = second.exec->StartUpProblems()[0];
  EXPECT_NE(problem.find("record 2 cannot be read"), std::string::npos) << problem;
  EXPECT_NE(problem.find("2 records from it on are lost"), std::string::npos) << problem;
  EXPECT_NE(problem.find(kept[0].string()), std::string::npos) << problem;
}

// The command log rewritten with its records changed by damage: every record as the executor
// writes it, then a change to the file's bytes.
struct LogEdit {
  std::function<void(std::vector<CommandData>&)> Commands = {};  // none: the records as they were
  std::function<void(std::string&)> Bytes = {};                   // none: the bytes as written
};

void RewriteLog(const std::filesystem::path& path, const LogEdit& edit) {
  CapturingEngineLog quiet;
  const SerializerBase serializer;
  auto read = SessionStream::ReadLog<CommandData>(path, serializer, quiet);
  ASSERT_TRUE(read.has_value());
  if (edit.Commands) edit.Commands(read->Records);
  const std::filesystem::path rewritten = path.string() + ".rewritten";
  {
    SessionStream stream(rewritten, read->Header);
    for (const CommandData& c : read->Records) {
      const Bytes bytes = serializer.Serialize<CommandData>(c);
      stream.Write(std::span<const std::byte>(bytes.data(), bytes.size()));
    }
  }
  std::string file = ReadFile(rewritten);
  if (edit.Bytes) edit.Bytes(file);
  WriteFile(path, file);
  std::filesystem::remove(rewritten);
  std::filesystem::remove(rewritten.string() + ".bak");
}

// Where each record of a log file starts (its length's offset).
std::vector<size_t> RecordOffsets(const std::string& file) {
  const auto lengthAt = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[at + static_cast<size_t>(i)]);
    return static_cast<size_t>(v);
  };
  std::vector<size_t> offsets;
  for (size_t at = 4 + lengthAt(0); at + 4 <= file.size(); at += 4 + lengthAt(at)) offsets.push_back(at);
  return offsets;
}

// Mended: a damaged record that still read (another argument, number or hash) failed the replay
// on the clone, and the intact commands before it were dropped with it; a length grown over the
// records after it was counted as one record lost where many were; and damage in a record the
// server had confirmed left every unconfirmed command behind it unreplayed. The intact commands
// that follow the game replay and are sent, the log is kept aside, and the start-up says how many
// commands were kept and how many lost, exactly. Mended too: a damaged start state (the log's
// header) made every command of the log one that did not follow the game; they prove it
// themselves now, the first taken by the game with its number and hash.
TEST(OnlineExecutorDamagedLog, TheIntactCommandsThatFollowTheGameReplayAndTheLostAreCountedExactly) {
  json::InstallCoreJsonStateFormats();
  json::InstallJsonStateFormats<exectest::MarkState, exectest::TallyState, exectest::WalletState>();
  struct Case {
    const char* name;
    int confirmed;    // commands the server confirmed in the first run
    int unconfirmed;  // commands it never saw
    LogEdit damage;
    int replayed;     // of the unconfirmed, sent in the second run
    const char* problem;  // null: nothing lost, nothing said
  };
  const std::vector<Case> cases = {
      {"a hash changed in the second unconfirmed record", 0, 3,
       {.Commands = [](std::vector<CommandData>& c) { c[1].ResultHash = c[1].ResultHash == 0x5a5a5a5a ? 0x5a5a5a5b : 0x5a5a5a5a; }},
       1, "of the 3 commands in it that the game lacks, 1 is replayed and sent, 2 are lost"},
      {"an argument changed in the third unconfirmed record", 0, 4,
       {.Commands = [](std::vector<CommandData>& c) { (*c[2].Params)[0] = Bytes{std::byte{0x05}}; }},
       2, "of the 4 commands in it that the game lacks, 2 are replayed and sent, 2 are lost"},
      {"the second record's length grown over the three after it", 0, 12,
       {.Bytes =
            [](std::string& file) {
              const std::vector<size_t> at = RecordOffsets(file);
              const auto grown = static_cast<uint32_t>(at[5] - at[1] - 4);
              for (int i = 0; i < 4; ++i) file[at[1] + static_cast<size_t>(i)] = static_cast<char>((grown >> (8 * i)) & 0xFF);
            }},
       1, "of the 12 commands in it that the game lacks, 1 is replayed and sent, 11 are lost"},
      {"a confirmed record damaged, three unconfirmed behind it", 3, 3,
       {.Bytes = [](std::string& file) { file[RecordOffsets(file)[1] + 4] = '\xc1'; }}, 3, nullptr},
      {"the start state damaged", 0, 3,
       {.Bytes = [](std::string& file) { std::fill(file.begin() + 4, file.begin() + RecordOffsets(file)[0], '\xc1'); }},
       3, nullptr},
      {"the start state's length grown past the end", 0, 3, {.Bytes = [](std::string& file) { file[2] = '\x10'; }}, 3,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetKit k;
    test::TempFolder folder{"online-exec-damaged"};
    ASSERT_TRUE(k.Connect());
    {
      ClientRun first(k, folder.Path());
      first.Add(c.confirmed);
      ASSERT_TRUE(first.Confirmed());
      first.exec->SetLocked(true);
      first.Add(c.unconfirmed);
    }
    ASSERT_EQ(k.server.Applied().size(), static_cast<size_t>(c.confirmed));
    RewriteLog(folder.Path() / "commandsQueue.dat", c.damage);
    const std::string damaged = ReadFile(folder.Path() / "commandsQueue.dat");

    ClientRun second(k, folder.Path(), FastJob(), {.ServersGame = true});
    EXPECT_EQ(second.core->Get<exectest::TallyModule>()->Tally().X, c.confirmed + c.replayed);
    ASSERT_TRUE(second.Confirmed());
    EXPECT_EQ(k.server.Applied().size(), static_cast<size_t>(c.confirmed + c.replayed));
    EXPECT_EQ(k.server.ModulesHash(), HashOf(*second.core));
    const auto kept = KeptAside(folder.Path(), "commandsQueue.dat.failed");
    ASSERT_EQ(kept.size(), 1u) << "a damaged log is never rotated away";
    EXPECT_EQ(ReadFile(kept[0]), damaged);
    if (c.problem == nullptr) {
      EXPECT_TRUE(second.exec->StartUpProblems().empty());
      continue;
    }
    ASSERT_EQ(second.exec->StartUpProblems().size(), 1u);
    const std::string& problem = second.exec->StartUpProblems()[0];
    EXPECT_NE(problem.find("The command log of the previous run is damaged ("), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_NE(problem.find(kept[0].string()), std::string::npos) << problem;
  }
}

// Mended: a log whose records all missed the server's last command (another device played
// meanwhile) was rotated to the backup without a word and lost at the next start. It is kept
// aside for good and reported; nothing of it is replayed.
TEST_F(OnlineExecutor, ALogThatDoesNotFollowTheServersGameIsKeptAsideAndReported) {
  ASSERT_TRUE(k.Connect());
  test::TempFolder otherDevice{"online-exec-other"};
  {
    ClientRun first(k, folder.Path());
    first.exec->SetLocked(true);
    first.Add(3);
  }
  const std::string log = ReadFile(folder.Path() / "commandsQueue.dat");
  {
    ClientRun other(k, otherDevice.Path());
    k.kit.Timer->Now += 10;  // its commands come later than the waiting ones
    other.Add(2);
    ASSERT_TRUE(other.Confirmed());
  }
  {
    ClientRun second(k, folder.Path(), FastJob(), {.ServersGame = true});
    EXPECT_EQ(HashOf(*second.core), k.server.ModulesHash()) << "nothing replayed";
    ASSERT_EQ(second.exec->StartUpProblems().size(), 1u);
    const std::string& problem = second.exec->StartUpProblems()[0];
    EXPECT_NE(problem.find("None of the 3 commands"), std::string::npos) << problem;
    second.Add(1);
    ASSERT_TRUE(second.Confirmed());
    EXPECT_EQ(k.server.Applied().size(), 3u);
  }
  ClientRun third(k, folder.Path(), FastJob(), {.ServersGame = true});
  EXPECT_TRUE(third.exec->StartUpProblems().empty());
  const auto kept = KeptAside(folder.Path(), "commandsQueue.dat.failed");
  ASSERT_EQ(kept.size(), 1u) << "no later start rotates it away";
  EXPECT_EQ(ReadFile(kept[0]), log);
}

// Mended: a server that lost the player's game sent a new one, and the first command saved it
// over the device's save. The save, holding a later game than the one the run continues, is
// kept aside first, and so is the log that cannot bring the new game to it.
TEST_F(OnlineExecutor, AServerThatLostTheGameLeavesTheDevicesSaveKeptAside) {
  ASSERT_TRUE(k.Connect());
  {
    ClientRun first(k, folder.Path(), FastJob(), {.Save = true});
    first.Add(3);
    ASSERT_TRUE(first.Confirmed());
  }
  {
    ClientRun second(k, folder.Path(), FastJob(), {.ServersGame = true, .Save = true});
    EXPECT_TRUE(second.exec->StartUpProblems().empty()) << "the save and the server agree";
    second.Add(2);
    ASSERT_TRUE(second.Confirmed());
  }
  const std::string save = ReadFile(folder.Path() / "save.bin");
  k.server.LoseGame();

  ClientRun third(k, folder.Path(), FastJob(), {.ServersGame = true, .Save = true});
  const auto keptSaves = KeptAside(folder.Path(), "save.bin.kept-");
  ASSERT_EQ(keptSaves.size(), 1u);
  EXPECT_EQ(ReadFile(keptSaves[0]), save);
  EXPECT_EQ(KeptAside(folder.Path(), "commandsQueue.dat.failed").size(), 1u);
  const std::vector<std::string>& problems = third.exec->StartUpProblems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].find("holds a later game"), std::string::npos) << problems[1];
  EXPECT_NE(problems[1].find(keptSaves[0].string()), std::string::npos) << problems[1];
  third.Add(1);
  EXPECT_EQ(third.core->Get<exectest::TallyModule>()->Tally().X, 1) << "the run plays the server's new game";
}

// Mended: the restore's pause while the manager refused ignored cancellation; every wait of the
// restore ends with the executor's token.
TEST_F(OnlineExecutor, StoppingTheExecutorEndsARestoreThatWaits) {
  ASSERT_TRUE(k.Connect());
  k.server.ForceLogicCode(CommandResultCode::WrongCommandOrder);
  k.server.FaultNext(GetLastCommand::Operation.Code, ReplyFault::Withhold);
  ServerSendJobSettings settings = FastJob();
  settings.ReplyTimeout = std::chrono::seconds(60);
  auto run = std::make_unique<ClientRun>(k, folder.Path(), settings);
  run->Add(1);
  ASSERT_TRUE(run->Until([&] { return k.server.Withheld() == 1; }));
  const std::shared_ptr<ServerSendJob> job = run->job;
  run.reset();
  EXPECT_EQ(job->WorkStatus(), "RanToCompletion");
  EXPECT_TRUE(k.logs.Contains("Canceled: "));
  EXPECT_FALSE(k.logs.Contains("did not end"));
}

uint16_t FreeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// The relay's road: the client's datagrams go over TCP to the server's relay, which hands them
// to the game server, and back.
TEST(OnlineExecutorRelay, CommandsReachTheServerThroughTheTcpRelay) {
  LogRecorder relayLogs;
  const uint16_t transportPort = FreeUdpPort();
  // The server's end first: its target is the double, known only once the kit is made; the
  // kit is made pointing at the client relay's port, chosen here.
  const uint16_t relayPort = FreeUdpPort();
  const rpc::IpEndPoint relayEnd{rpc::IpAddress::V4(127, 0, 0, 1), relayPort};
  NetKit k(relayEnd, CairnClientSettings{.DisconnectTimeoutMs = 3000,
                                         .LocalEndPoint = rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1),
                                                                          transportPort}});
  relay::UdpNetWrapper serverRelay(relay::RelayServerSettings{.Listen = {rpc::IpAddress::V4(127, 0, 0, 1), 0},
                                                              .TargetPort = k.server.EndPoint().Port,
                                                              .MaxFrame = relay::kDefaultMaxFrame},
                                   relayLogs.Factory().CreateLogger("Tests.ServerRelay"));
  ASSERT_TRUE(serverRelay.Start());
  relay::UdpNetWrapper clientRelay(
      relay::RelayClientSettings{.Server = {rpc::IpAddress::V4(127, 0, 0, 1), serverRelay.TcpPort()},
                                 .ListenPort = relayPort,
                                 .TransportPort = transportPort,
                                 .MaxFrame = relay::kDefaultMaxFrame},
      relayLogs.Factory().CreateLogger("Tests.ClientRelay"));
  ASSERT_TRUE(clientRelay.Start());

  ASSERT_TRUE(k.Connect());
  test::TempFolder folder{"online-relay"};
  {
    ClientRun run(k, folder.Path());
    run.Add(4);
    ASSERT_TRUE(run.Confirmed());
    EXPECT_EQ(k.server.Applied().size(), 4u);
    EXPECT_EQ(k.server.ModulesHash(), HashOf(*run.core));
  }
  k.manager->Dispose();
  clientRelay.Close();
  serverRelay.Close();
}

}  // namespace
}  // namespace cairn::nettest
