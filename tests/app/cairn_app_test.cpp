// The built game as a player or an installer meets it: the executable itself, run in a process
// of its own with an environment of the test's making, from the build tree and from a copy laid
// out as an installation is. Each run is a fresh process, so nothing this test set up (the code
// library, the state types it registers) helps the game read its save.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/definitions_loading.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "core/logging/engine_logger.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/net/account_service_double.h"
#include "tests/support/net/game_server_double.h"
#include "tests/support/temp_folder.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltGame = CAIRN_APP_PATH;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ran {
  int ExitCode = -1;
  int Signal = 0;  // the signal that ended it, if one did
  std::string Out;
  std::string Err;
};

// A command line and an environment as execve takes them, pointing into the texts it keeps.
struct ExecArgs {
  ExecArgs(const fs::path& program, const std::vector<std::string>& args, const std::vector<std::string>& env)
      : argStrings{program.string()}, envStrings(env) {
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> argStrings;
  std::vector<std::string> envStrings;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

// Runs program with args and exactly the environment env, its output caught in files of scratch;
// with a file size limit, as a system can set one (SIGXFSZ at its default, ending the process).
Ran RunProgram(const fs::path& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const fs::path& scratch, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const fs::path outPath = scratch / "out.txt";
  const fs::path errPath = scratch / "err.txt";
  ExecArgs exec(program, args, env);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (fileSizeLimit) {
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *fileSizeLimit;
      if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    ::execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  Ran ran;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return ran;
  if (WIFEXITED(status)) ran.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ran.Signal = WTERMSIG(status);
  ran.Out = ReadFile(outPath);
  ran.Err = ReadFile(errPath);
  return ran;
}

// Runs program with args and the environment env, its output into a pipe of one page that this
// side reads only until the bot has told steps done (": done in "), then kills it with SIGKILL.
// The game can write at most a page past what was read, so it dies in the middle of its road
// whatever the machine's speed. Out is all that reached the pipe.
Ran RunUntilStepsDoneThenKill(const fs::path& program, const std::vector<std::string>& env, const fs::path& scratch,
                              int steps) {
  ExecArgs exec(program, {}, env);
  const fs::path errPath = scratch / "err.txt";

  int pipeEnds[2];
  Ran ran;
  if (::pipe(pipeEnds) != 0 || ::fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096) < 0) return ran;
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(pipeEnds[1], 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  const auto told = [&] {
    int count = 0;
    for (size_t at = ran.Out.find(": done in "); at != std::string::npos; at = ran.Out.find(": done in ", at + 1)) ++count;
    return count;
  };
  char chunk[256];
  for (ssize_t got; told() < steps && (got = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0) ran.Out.append(chunk, static_cast<size_t>(got));
    else if (errno != EINTR) break;
  }
  if (child > 0) ::kill(child, SIGKILL);
  for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0) ran.Out.append(chunk, static_cast<size_t>(got));
    else if (errno != EINTR) break;
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return ran;
  if (WIFEXITED(status)) ran.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ran.Signal = WTERMSIG(status);
  ran.Err = ReadFile(errPath);
  return ran;
}

// What a run wrote to its error stream besides the debug and information lines (a controlled
// drop starting a new cycle, a door opening, a start-up step, say): the problems it reported. The
// internet probe's warning that the time endpoint did not answer is no problem of the game's
// here: the tests run without a route to it.
std::string Problems(const std::string& err) {
  std::string problems;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string_view line(err.data() + at, end - at);
    const bool offlineProbe = line.starts_with("Warning [InternetService] No answer from ");
    // Offline, the services behind the probe never come up: the achievement bridge says what it skips.
    const bool achievementsAway =
        line.starts_with("Warning [GPGS-Ach] ") && line.find("сервис не готов (") != std::string_view::npos;
    // A completed quest waits in the HUD's tracker for its reward: its entry says so at each refresh.
    const bool questWaits = line.starts_with("Warning [QuestTracker] Unknown command None for state Completed") ||
                            line.starts_with("Warning [QuestTracker] Unknown command None for state Opened");
    // The desktop build carries no baked island maps or combined meshes: the scenes the bot
    // walks make them as they load, and say so.
    const bool madeAtRuntime = (line.starts_with("Warning not found generated location map ") &&
                                line.find(" - take screen runtime") != std::string_view::npos) ||
                               (line.starts_with("Warning mesh on ") && line.find(" combined runtime") != std::string_view::npos);
    if (!line.starts_with("Debug ") && !line.starts_with("Information ") && !offlineProbe && !achievementsAway &&
        !questWaits && !madeAtRuntime)
      problems += line;
    at = end;
  }
  return problems;
}

// The all-modules hash a run started from and the one it ended with.
std::optional<std::pair<std::string, std::string>> Hashes(const std::string& out) {
  static const std::regex start(R"(cairn: (?:new game|continuing the saved game): .*all-modules hash (-?\d+)\n)");
  static const std::regex end(R"(cairn: the run ends with all-modules hash (-?\d+)\n)");
  std::smatch s;
  std::smatch e;
  if (!std::regex_search(out, s, start) || !std::regex_search(out, e, end)) return std::nullopt;
  return std::pair(s[1].str(), e[1].str());
}

class CairnApp : public ::testing::Test {
 protected:
  Ran Run(const fs::path& game, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunProgram(game, args, env, folder.Path());
  }

  // The built game copied as an installation lays it out: bin/cairn and every bundled file.
  fs::path Install(const fs::path& prefix) const {
    fs::create_directories(prefix / "bin");
    fs::copy_file(kBuiltGame, prefix / "bin" / "cairn");
    const fs::path data = (prefix / "bin" / CAIRN_DATA_FROM_BINARY).lexically_normal();
    fs::create_directories(data);
    // As the installation copies it: the whole folder, the language documents' folder too.
    fs::copy(testsupport::BundledDataDir(), data, fs::copy_options::recursive);
    return prefix / "bin" / "cairn";
  }

  test::TempFolder folder{"app"};
  const fs::path home = folder / "home";
  const fs::path userData = home / ".local" / "share" / "cairn";
};

// With no setting at all the game reads the definitions bundled beside it and keeps its save in
// the user's data folder; a second run, a fresh process, continues from the first one's hash.
TEST_F(CairnApp, FindsItsBundledDataFromTheBuildTreeAndFromAnInstallation) {
  struct Layout {
    const char* Name;
    fs::path Game;
  };
  const Layout layouts[] = {
      {"build tree", kBuiltGame},
      {"installed elsewhere", Install(folder / "prefix")},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.Name);
    fs::remove_all(home);
    const fs::path definitions =
        (fs::canonical(layout.Game).parent_path() / CAIRN_DATA_FROM_BINARY / "definitions.json").lexically_normal();
    ASSERT_TRUE(fs::is_regular_file(definitions));

    const Ran first = Run(layout.Game, {}, {"HOME=" + home.string()});
    ASSERT_EQ(first.ExitCode, 0) << first.Out << first.Err;
    EXPECT_TRUE(first.Out.starts_with("cairn: definitions " + definitions.string() + ", data folder " +
                                      userData.string() + "\n"))
        << first.Out;
    EXPECT_TRUE(fs::is_regular_file(userData / "save.bin"));

    const Ran second = Run(layout.Game, {}, {"HOME=" + home.string()});
    ASSERT_EQ(second.ExitCode, 0) << second.Out << second.Err;
    EXPECT_NE(second.Out.find("continuing the saved game"), std::string::npos) << second.Out;
    const auto before = Hashes(first.Out);
    const auto after = Hashes(second.Out);
    ASSERT_TRUE(before && after) << first.Out << second.Out;
    EXPECT_EQ(after->first, before->second) << "the second run starts where the first ended";
    EXPECT_EQ(Problems(second.Err), "");
  }
}

// Mended: a file size limit (a quota, a ulimit) killed the game with SIGXFSZ at its first save,
// silently. The write fails instead, and the run reports it as it reports a full disk.
TEST_F(CairnApp, AFileSizeLimitIsReportedLikeAFullDisk) {
  const Ran ran = RunProgram(kBuiltGame, {}, {"HOME=" + home.string()}, folder.Path(), 16 * 1024);
  EXPECT_EQ(ran.Signal, 0) << "ended by a signal";
  EXPECT_EQ(ran.ExitCode, 1) << ran.Out << ran.Err;
  EXPECT_NE(ran.Err.find(std::strerror(EFBIG)), std::string::npos) << ran.Err;
  // The game's start already saves: the start-up stops with the reason.
  EXPECT_NE(ran.Err.find("cairn: the game could not start: could not save "), std::string::npos) << ran.Err;
}

// Mended: into a pipe or a file the game's output was written in blocks, so a run that was
// killed lost the lines that said what it had done, and the last one it kept was cut. Each line
// is written as it is told; a killed run keeps them up to the kill, and the next run continues
// the game the kill left.
TEST_F(CairnApp, AKilledRunHasToldEveryLineUpToTheKillAndTheNextRunPlaysOn) {
  const std::vector<std::string> env{"HOME=" + home.string()};
  const Ran killed = RunUntilStepsDoneThenKill(kBuiltGame, env, folder.Path(), 3);
  ASSERT_EQ(killed.Signal, SIGKILL) << killed.Out << killed.Err;
  EXPECT_TRUE(killed.Out.ends_with("\n")) << "no line is cut: " << killed.Out.substr(killed.Out.size() - 200);
  EXPECT_EQ(killed.Out.find("the run ends with"), std::string::npos) << "killed before its end";
  const Ran next = Run(kBuiltGame, {}, env);
  ASSERT_EQ(next.ExitCode, 0) << next.Out << next.Err;
  EXPECT_NE(next.Out.find("continuing the saved game"), std::string::npos) << next.Out;
  EXPECT_EQ(Problems(next.Err), "");
}

// The window's and the pictures' libraries (SDL2, cairo) bring the display's and the sound
// server's with them: a headless run loads none of them, and a run asked for a picture loads
// them for it, from the module beside the game. The loader's own report names each file it
// opens.
TEST_F(CairnApp, AHeadlessRunLoadsNoDisplayOrSoundLibraryAndAPictureRunLoadsTheModule) {
  const char* const display[] = {"libSDL2", "libcairo", "libX11", "libxcb", "libwayland", "libpulse", "libasound"};
  const auto opened = [](const Ran& ran, const char* name) {
    return ran.Err.find(std::string("file=") + name) != std::string::npos;
  };
  const std::vector<std::string> env{"HOME=" + home.string(), "LD_DEBUG=files"};
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{}}) {
    const Ran headless = Run(kBuiltGame, args, env);
    ASSERT_EQ(headless.ExitCode, 0) << headless.Out;
    ASSERT_TRUE(opened(headless, "libstdc++")) << "the loader reports its files";
    for (const char* name : display) EXPECT_FALSE(opened(headless, name)) << name << (args.empty() ? "" : " --help");
  }
  const fs::path picture = folder / "end.png";
  const Ran pictured = Run(kBuiltGame, {"--ui-picture", picture.string()}, env);
  ASSERT_EQ(pictured.ExitCode, 0) << pictured.Out;
  EXPECT_NE(pictured.Err.find("libcairn_window_module.so [0];  dynamically loaded"), std::string::npos);
  EXPECT_TRUE(opened(pictured, "libcairo"));
  EXPECT_TRUE(fs::is_regular_file(picture));
  EXPECT_NE(pictured.Out.find("UI picture: " + picture.string()), std::string::npos) << pictured.Out;
}

// Flags win over the environment, which wins over the defaults; what is missing is asked for.
TEST_F(CairnApp, SettingsComeFromFlagsThenTheEnvironment) {
  const std::string bundled = (fs::path(testsupport::BundledDefinitionsPath())).string();
  const std::string missing = (folder / "missing.json").string();
  const std::string elsewhere = (folder / "elsewhere").string();
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    int ExitCode;
    std::string Out;  // the start of what it prints
    std::string Err;  // found in its errors
  };
  const Case cases[] = {
      {"the environment", {}, {"CAIRN_DATA_DIR=" + elsewhere, "CAIRN_DEFINITIONS=" + bundled}, 0,
       "cairn: definitions " + bundled + ", data folder " + elsewhere + "\n", ""},
      {"a flag over the environment", {"--definitions=" + bundled}, {"HOME=" + home.string(), "CAIRN_DEFINITIONS=" + missing},
       0, "cairn: definitions " + bundled + ", data folder " + userData.string() + "\n", ""},
      {"a missing document", {}, {"HOME=" + home.string(), "CAIRN_DEFINITIONS=" + missing}, 1, "",
       "cairn: definitions document '" + missing + "' is not a file; give another with --definitions FILE or "
       "CAIRN_DEFINITIONS\n"},
      {"no home", {}, {}, 1, "", "cairn: no data folder: neither XDG_DATA_HOME nor HOME is set"},
      {"help", {"--help"}, {}, 0, std::string(AppUsage()), ""},
      {"a bad flag", {"--save"}, {}, 2, "", "cairn: unknown argument '--save'\nusage: cairn"},
      // Said at once, never a hang or a window nobody sees.
      {"a window without a display", {"--window"}, {"HOME=" + home.string()}, 1, "",
       "cairn: --window: no display to open a window on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Ran ran = Run(kBuiltGame, c.Args, c.Env);
    EXPECT_EQ(ran.ExitCode, c.ExitCode) << ran.Out << ran.Err;
    EXPECT_TRUE(ran.Out.starts_with(c.Out)) << ran.Out;
    if (c.Err.empty()) {
      EXPECT_EQ(Problems(ran.Err), "");
    } else {
      EXPECT_NE(ran.Err.find(c.Err), std::string::npos) << ran.Err;
    }
  }
  EXPECT_TRUE(fs::is_regular_file(fs::path(elsewhere) / "save.bin"));
}

// The clock of the server's core: the system's UTC milliseconds, which the client's synced
// clock trails.
class UtcTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override {
    return SharedLogicTimeStamp(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  }
};

// A game server on the bundled definitions that accepts one token, its cores on the system's
// UTC clock. Its definitions are the version the game's start-up loads, as the game's own
// server's are: a save of another version would be adapted on the client alone.
struct ServerOnBundledGame {
  explicit ServerOnBundledGame(std::string token)
      : defs(LoadDefinitionsFile(fs::path(testsupport::BundledDefinitionsPath()), DefinitionsFromResourcesLoader::kVersion)),
        server(logs, {.MakeCore =
                          [this] {
                            return std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
                                CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(serverLog),
                                defs.Store, hashMaps, std::make_shared<testsupport::NullAnalytics>(), std::nullopt,
                                timer));
                          },
                      .ValidToken = std::move(token),
                      .Clock = {}}) {}
  test::LogRecorder logs;
  DefinitionsLoadResult defs;
  std::shared_ptr<SharedLogicHashMaps> hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  std::shared_ptr<UtcTimer> timer = std::make_shared<UtcTimer>();
  std::shared_ptr<CapturingEngineLog> serverLog = std::make_shared<CapturingEngineLog>();
  test::GameServerDouble server;
};

// The network mode: the game signs in with its account, synchronises its clock, takes the
// server's saved game and plays its session there; the server replays every command and ends
// with the client's hash. A second run continues the server's game; a server that refuses the
// game for good stops the run at once, with the reason.
TEST_F(CairnApp, PlaysItsSessionAgainstAGameServer) {
  ServerOnBundledGame game("player-7");
  ASSERT_TRUE(game.defs.Store) << game.defs.Error;
  test::GameServerDouble& server = game.server;
  const std::vector<std::string> args{"--server", "127.0.0.1:" + std::to_string(server.EndPoint().Port), "--account",
                                      "player-7"};
  const std::vector<std::string> env{"HOME=" + home.string()};

  const Ran first = Run(kBuiltGame, args, env);
  ASSERT_EQ(first.ExitCode, 0) << first.Out << first.Err;
  EXPECT_NE(first.Out.find("cairn: connected to the game server"), std::string::npos) << first.Out;
  EXPECT_NE(first.Out.find("cairn: the game server confirmed every command"), std::string::npos) << first.Out;
  const auto played = Hashes(first.Out);
  ASSERT_TRUE(played) << first.Out;
  EXPECT_EQ(std::to_string(server.ModulesHash()), played->second) << "the server replayed the session";
  EXPECT_FALSE(server.Applied().empty());
  EXPECT_EQ(server.ConnectPayloads().front().AuthorizationToken, "player-7");
  EXPECT_TRUE(fs::is_regular_file(userData / "commandsQueue.dat"));
  EXPECT_TRUE(fs::is_regular_file(userData / "save.bin"));

  const Ran second = Run(kBuiltGame, args, env);
  ASSERT_EQ(second.ExitCode, 0) << second.Out << second.Err;
  const auto continued = Hashes(second.Out);
  ASSERT_TRUE(continued) << second.Out;
  EXPECT_EQ(continued->first, played->second) << "the second run continues the server's game";
  EXPECT_EQ(std::to_string(server.ModulesHash()), continued->second);

  server.RefuseConnects(contract::ConnectionErrors::IncompatibleClientVersion);
  const Ran refused = Run(kBuiltGame, args, env);
  EXPECT_EQ(refused.ExitCode, 1) << refused.Out << refused.Err;
  EXPECT_NE(refused.Err.find("the server refused this game: WrongGameVersion"), std::string::npos) << refused.Err;
}

// Mended: a token the server refuses was tried again and again until the start-up's 30 s ran out,
// and the run blamed a server that did not answer. The account's token cannot change within a
// run, so the first refusal ends it, naming the server's reason.
TEST_F(CairnApp, ATokenTheServerRefusesEndsTheRunAtOnceWithTheServersReason) {
  ServerOnBundledGame game("player-7");
  ASSERT_TRUE(game.defs.Store) << game.defs.Error;
  const std::vector<std::string> args{"--server", "127.0.0.1:" + std::to_string(game.server.EndPoint().Port),
                                      "--account", "someone-else"};
  const Ran refused = Run(kBuiltGame, args, {"HOME=" + home.string()});
  EXPECT_EQ(refused.ExitCode, 1) << refused.Out << refused.Err;
  EXPECT_NE(refused.Err.find("the game server refused the account's token: InvalidToken"), std::string::npos)
      << refused.Err;
  EXPECT_LE(game.server.ConnectTokens().size(), 2u) << "no round of retries";
  EXPECT_FALSE(fs::exists(userData / "save.bin"));
}

// Mended: a server that lost the player's game sent a new one, the device's save was saved over
// and the command log rotated away without a word. Both are kept aside, the run says so and ends
// with 1, and the next run plays on.
TEST_F(CairnApp, AServerThatLostTheGameLeavesTheSaveAndTheLogKeptAside) {
  ServerOnBundledGame game("player-7");
  ASSERT_TRUE(game.defs.Store) << game.defs.Error;
  const std::vector<std::string> args{"--server", "127.0.0.1:" + std::to_string(game.server.EndPoint().Port),
                                      "--account", "player-7"};
  const std::vector<std::string> env{"HOME=" + home.string()};
  const Ran first = Run(kBuiltGame, args, env);
  ASSERT_EQ(first.ExitCode, 0) << first.Out << first.Err;
  const std::string save = ReadFile(userData / "save.bin");
  const std::string log = ReadFile(userData / "commandsQueue.dat");

  game.server.LoseGame();
  const Ran lost = Run(kBuiltGame, args, env);
  EXPECT_EQ(lost.ExitCode, 1) << lost.Out << lost.Err;
  EXPECT_NE(lost.Err.find("holds a later game"), std::string::npos) << lost.Err;
  EXPECT_NE(lost.Err.find("commands of an earlier run are not in this game"), std::string::npos) << lost.Out << lost.Err;
  std::vector<fs::path> keptSaves, keptLogs;
  for (const auto& entry : fs::directory_iterator(userData)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("save.bin.kept-")) keptSaves.push_back(entry.path());
    if (name.starts_with("commandsQueue.dat.failed")) keptLogs.push_back(entry.path());
  }
  ASSERT_EQ(keptSaves.size(), 1u) << lost.Err;
  EXPECT_EQ(ReadFile(keptSaves[0]), save);
  ASSERT_EQ(keptLogs.size(), 1u) << lost.Err;
  EXPECT_EQ(ReadFile(keptLogs[0]), log);

  const Ran next = Run(kBuiltGame, args, env);
  EXPECT_EQ(next.ExitCode, 0) << next.Out << next.Err;
}

// With an account service instead of a token, the device signs in there by its installation's
// identifier and plays with the server token it is given; a service that gives no token ends the
// run with the reason, before the game server is asked, and no secret is shown.
TEST_F(CairnApp, SignsInAtTheAccountServiceForItsServerToken) {
  ServerOnBundledGame game("device-token-1");
  ASSERT_TRUE(game.defs.Store) << game.defs.Error;
  test::GameServerDouble& server = game.server;
  test::AccountServiceDouble accounts;
  const fs::path secrets = folder / "account-secrets.json";
  std::ofstream(secrets) << R"({"ClientSecret":")" << test::AccountServiceDouble::ClientSecret
                         << R"(","MobileClientSecret":")" << test::AccountServiceDouble::MobileClientSecret << R"("})";
  const std::vector<std::string> args{"--server", "127.0.0.1:" + std::to_string(server.EndPoint().Port),
                                      "--account-service", accounts.BaseUrl(), "--account-secrets", secrets.string()};
  const std::vector<std::string> env{"HOME=" + home.string()};

  const Ran ran = Run(kBuiltGame, args, env);
  ASSERT_EQ(ran.ExitCode, 0) << ran.Out << ran.Err;
  EXPECT_NE(ran.Out.find("cairn: signed in at the account service " + accounts.BaseUrl()), std::string::npos) << ran.Out;
  EXPECT_NE(ran.Out.find("cairn: the game server confirmed every command"), std::string::npos) << ran.Out;
  ASSERT_FALSE(server.ConnectPayloads().empty());
  EXPECT_EQ(server.ConnectPayloads().front().AuthorizationToken, "device-token-1");
  const auto tokenAsks = accounts.RequestsTo("/connect/token");
  ASSERT_FALSE(tokenAsks.empty());
  std::string deviceId = ReadFile(userData / "device_id");
  while (!deviceId.empty() && deviceId.back() == '\n') deviceId.pop_back();
  EXPECT_EQ(deviceId.size(), 32u);
  EXPECT_EQ(tokenAsks.front().FormValue("deviceid"), deviceId) << "the installation's own identifier";

  accounts.SetReply("/connect/token", {401, R"({"error":"invalid_client"})"});
  const size_t connects = server.ConnectPayloads().size();
  const Ran refused = Run(kBuiltGame, args, env);
  EXPECT_EQ(refused.ExitCode, 1) << refused.Out << refused.Err;
  EXPECT_NE(refused.Err.find("gave this device no server token"), std::string::npos) << refused.Err;
  EXPECT_EQ(server.ConnectPayloads().size(), connects) << "the game server is not asked without a token";
  // Mended: the log file's header printed the identifier the device signs in with.
  const std::string logFile = ReadFile(userData / "LogFile.old") + ReadFile(userData / "LogFile");
  for (const Ran* r : {&ran, &refused}) {
    EXPECT_EQ((r->Out + r->Err).find(test::AccountServiceDouble::ClientSecret), std::string::npos);
    EXPECT_EQ((r->Out + r->Err).find(deviceId), std::string::npos);
  }
  EXPECT_FALSE(logFile.empty());
  EXPECT_EQ(logFile.find(deviceId), std::string::npos);
  EXPECT_EQ(logFile.find(test::AccountServiceDouble::ClientSecret), std::string::npos);
}

// A server needs an account and the other way round; the address is IPv4 and a port.
TEST_F(CairnApp, TheNetworkSettingsAreCheckedBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--server", "127.0.0.1:7777"}, "--server needs --account TOKEN"},
           {{"--account", "player-7"}, "--account needs --server ADDRESS:PORT"},
           {{"--server", "game.example:7777", "--account", "p"}, "is not an IPv4 address and port"},
           {{"--server", "127.0.0.1:0", "--account", "p"}, "is not an IPv4 address and port"},
       }) {
    const Ran ran = Run(kBuiltGame, c.args, {"HOME=" + home.string()});
    EXPECT_EQ(ran.ExitCode, 2);
    EXPECT_NE(ran.Err.find(c.error), std::string::npos) << ran.Err;
  }
}

}  // namespace
}  // namespace cairn
