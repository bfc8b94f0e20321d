// The headless game run by run, as the main job runs it (the start-up chain boots the game and
// starts the session, then the bot plays its road through the screens): a second run continues
// the first one's save at the hash it ended with, the save loads back to that hash, an unusable
// save is kept aside and reported, and a save that cannot be written is told.

#include "client/boot/headless_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/boot/definitions_loading.h"
#include "client/boot/headless_game_loop.h"
#include "client/boot/save_loading.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/bot/bot_player.h"
#include "client/bot/bot_road.h"
#include "core/executors/save_file.h"
#include "core/logging/engine_logger.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "platform/fs/folder_lock.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

using test::FileText;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ManualTimer final : public SystemTimer {
 public:
  explicit ManualTimer(int64_t now) : Now(now) {}
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now;
};

class NoAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

struct Played {
  HeadlessRunResult Result;
  bot::BotReport Bot;
  std::string Out;
  std::string Err;
  std::string Log;  // the game's log, a line each: what the start-up told
};

// The road as far as ashore on an island: the screens' commands (the first looks, the way to the
// global map, the trip) change the game.
bot::BotRoad AshoreOnAnIsland() {
  return {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"),
          bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::SailToAnIsland(), bot::GoAshore()};
}

class HeadlessSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.DataFolder = dir;
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = fs::path(testsupport::BundledDefinitionsPath());
    options.Log = log;
  }
  // A run of the main job with the bot on road (by default only as far as the game's start).
  Played Play(bot::BotRoad road = {bot::ReachTheGame()}) {
    std::ostringstream out;
    std::ostringstream err;
    log->Clear();
    options.Bot = std::make_shared<bot::BotRun>();
    options.Bot->Road = std::move(road);
    Played run;
    run.Result = RunHeadlessGameInLoop(settings, out, err, options);
    run.Bot = options.Bot->Report;
    run.Out = out.str();
    run.Err = err.str();
    for (const CapturingEngineLog::Line& line : log->Lines()) run.Log += line.Text + "\n";
    return run;
  }

  fs::path SavePath() const { return dir / "save.bin"; }

  // A core of the game on the states of the save file, built as the game builds its own.
  std::unique_ptr<SharedLogicCore> CoreOnSave() const {
    auto hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
    auto defs = LoadDefinitionsFile(settings.DefinitionsPath, DefinitionsFromResourcesLoader::kVersion).Store;
    auto s = std::make_shared<SharedLogicSettings>(
        CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(log), defs, hashMaps, std::make_shared<NoAnalytics>(),
        json::JsonSaveFileUtility::ReadModuleStates(FileText(SavePath())), std::make_shared<ManualTimer>(0));
    return std::make_unique<SharedLogicCore>(s);
  }
  static int32_t HashOf(SharedLogicCore& core) {
    return core.GetRequiredService<IModulesChangesTracker>()->ModulesHash();
  }

  test::TempFolder folder{"headless"};
  const fs::path& dir = folder.Path();
  AppSettings settings;
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  HeadlessOptions options;
};

// A run tells the hash it starts from and the one it ends with; the second run on the folder
// starts at the first's end, and the save the first wrote loads back to that hash, in a text that
// writes back the same.
TEST_F(HeadlessSessionTest, TheSecondRunContinuesAtTheHashTheFirstEndedWithAndItsSaveLoadsBackToIt) {
  const Played first = Play(AshoreOnAnIsland());
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Bot.Failure << "\n" << first.Out << first.Err;
  EXPECT_TRUE(first.Bot.Finished);
  EXPECT_EQ(first.Bot.Disagreements, 0);
  EXPECT_FALSE(first.Result.Continued);
  EXPECT_NE(first.Out.find("cairn: new game: " + std::to_string(first.Result.ModuleCount) + " modules (66 with state), "
                           "all-modules hash " + std::to_string(first.Result.StartHash) + "\n"),
            std::string::npos)
      << first.Out;
  // What a newcomer reads: the modules by name, with their saved state and commands.
  for (const SharedModuleTypeInfo& module : SharedLogicHashMaps(GameCodeLibrary()).ModulesInfo) {
    EXPECT_NE(first.Out.find("\n    " + std::string(module.ModuleType.FullName)), std::string::npos)
        << module.ModuleType.FullName << "\n" << first.Out;
  }
  EXPECT_NE(first.Out.find("\n    CommonModules.StoragesModule: saved state, 15 commands\n"), std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("\n  inventory: empty; 10 of 10 slots free\n"), std::string::npos) << first.Out;
  EXPECT_GT(first.Bot.Commands, 0);
  EXPECT_NE(first.Result.StartHash, first.Result.FinalHash) << "the screens' commands changed the game";
  EXPECT_TRUE(first.Out.ends_with("cairn: the run ends with all-modules hash " + std::to_string(first.Result.FinalHash) +
                                  "\n"))
      << first.Out;

  const std::string text = FileText(SavePath());
  auto core = CoreOnSave();
  EXPECT_EQ(HashOf(*core), first.Result.FinalHash);
  std::string again = json::JsonSaveFileUtility::WriteModuleStates(core->ModulesStates());
  json::JsonSaveFileUtility::AppendChecksum(again);
  EXPECT_EQ(again, text) << "the text is stable, its checksum last";

  const Played second = Play({bot::ReachTheGame(), bot::ClearTheScreen("clear the screen")});
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Bot.Failure << "\n" << second.Out << second.Err;
  EXPECT_TRUE(second.Result.Continued);
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Out.find("continuing the saved game: " + std::to_string(second.Result.ModuleCount) +
                            " modules (66 with state), all-modules hash " + std::to_string(first.Result.FinalHash) + "\n"),
            std::string::npos)
      << second.Out;
  EXPECT_EQ(HashOf(*CoreOnSave()), second.Result.FinalHash);
  EXPECT_TRUE(second.Err.empty()) << second.Err;
}

TEST_F(HeadlessSessionTest, AnUnusableSaveIsKeptAsideAndReportedAndANewGameStarts) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Reason;
  };
  const Case cases[] = {
      {"malformed", "[{\"$type\": \"Bogus", "malformed JSON"},
      {"empty", "", "it is empty"},
      {"unknown type", R"([{"$type": "CommonModules.NoSuchState, GameCode"}])", "CommonModules.NoSuchState"},
      {"not a list", R"({"Modules": 3})", "it is not a save of this game"},
      {"binary", std::string("\x93\xa4wood\x00\xff", 8), "it is not a save of this game"},
      {"a JSON scalar", "\"wood\"", "it is not a save of this game"},
      {"blank", " \n\t ", "it holds only blank space"},
      {"zero bytes", std::string(4096, '\0'), "it holds only zero bytes"},
      {"byte-order mark", "\xEF\xBB\xBF[]", "it starts with a byte-order mark"},
      // Mended: a damaged member name was skipped, so the save loaded as an empty game and the
      // next save replaced it.
      {"a damaged member name", R"([{"$type": "CommonModules.StoragesModuleState, GameCode", "Storgaes": {}}])",
       "\"Storgaes\" is no member of CommonModules.StoragesModuleState"},
      // Mended: an empty list loaded as a new game's save, and a history dated near the end of
      // time made the game refuse every command for good.
      {"an empty list", "[]", "it holds no module state, as no saved game does"},
      {"a history far in the future",
       R"([{"$type": "SharedLogic.CommandsHistoryData, SharedLogic", "LastCommandTimeStamp": {"Value": 9223372036854775000}, "LastCommandId": 3}])",
       "its last command lies 2922"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    WriteFile(SavePath(), c.Text);

    const Played run = Play();
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Out << run.Err;
    EXPECT_FALSE(run.Result.Continued);
    ASSERT_TRUE(run.Result.KeptAside);
    EXPECT_EQ(run.Result.KeptAside->parent_path(), dir);
    EXPECT_TRUE(run.Result.KeptAside->filename().string().starts_with("save.bin.corrupt-"));
    EXPECT_EQ(FileText(*run.Result.KeptAside), c.Text) << "kept as it was";
    // Told as the start-up's warning, on the game's log.
    EXPECT_NE(run.Log.find("Warning The save " + SavePath().string() + " cannot be used: "), std::string::npos) << run.Log;
    EXPECT_NE(run.Log.find(c.Reason), std::string::npos) << run.Log;
    EXPECT_NE(run.Log.find("it is kept as " + run.Result.KeptAside->string() + "; starting a new game\n"),
              std::string::npos)
        << run.Log;
    EXPECT_NE(run.Out.find("new game: "), std::string::npos);
    EXPECT_EQ(HashOf(*CoreOnSave()), run.Result.FinalHash) << "a new, good save took its place";
  }
}

// Mended: two games on one data folder both reported success while one's commands were lost.
TEST_F(HeadlessSessionTest, ASecondGameOnTheSameDataFolderRefusesToStart) {
  std::string error;
  const std::optional<FolderLock> held = FolderLock::TryLock(dir, error);
  ASSERT_TRUE(held) << error;
  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 1);
  EXPECT_NE(run.Err.find("cairn: the data folder " + dir.string() + " cannot be used: it is locked by another process"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(fs::exists(SavePath())) << "nothing was written";
}

// Mended: temporaries of a save killed midway stayed in the data folder for good.
// Mended too: a first run killed while it wrote the device's identifier (or the preferences) left
// their temporaries for good.
TEST_F(HeadlessSessionTest, TemporariesOfAKilledSaveAreRemovedAtTheStart) {
  ASSERT_EQ(Play().Result.ExitCode, 0);
  WriteFile(dir / "save.bin.tmp.4242.1.0", "[{\"$type\"");
  WriteFile(dir / "device_id.tmp.4242.2.0", "0123");
  WriteFile(dir / "playerprefs.json.tmp.4242.3.0", "{");
  WriteFile(dir / "notes.tmp.4242.4.0", "not the game's");
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Err;
  EXPECT_TRUE(run.Result.Continued);
  for (const char* name : {"save.bin.tmp.4242.1.0", "device_id.tmp.4242.2.0", "playerprefs.json.tmp.4242.3.0"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
  EXPECT_TRUE(fs::exists(dir / "notes.tmp.4242.4.0")) << "only the game's own temporaries go";
  EXPECT_NE(run.Out.find("cairn: removed save.bin.tmp.4242.1.0, left by a save that was cut short"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("cairn: removed device_id.tmp.4242.2.0, left by a write that was cut short"), std::string::npos)
      << run.Out;
}

TEST_F(HeadlessSessionTest, ASaveThatIsAFolderIsMovedAsideWhole) {
  fs::create_directories(SavePath() / "inner");
  WriteFile(SavePath() / "inner" / "x", "keep me");
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Err;
  ASSERT_TRUE(run.Result.KeptAside);
  EXPECT_EQ(FileText(*run.Result.KeptAside / "inner" / "x"), "keep me");
  EXPECT_NE(run.Log.find("it is a folder"), std::string::npos) << run.Log;
  EXPECT_TRUE(fs::is_regular_file(SavePath()));
}

// Mended: the save was read whole before any check, so a FIFO in its place blocked the start
// for ever and a link to an endless device ended in an allocation failure.
TEST(LoadSaveFile, OnlyARegularFileOfASaveSizeIsRead) {
  const test::TempFolder folder("save-kinds");
  const fs::path save = folder.Path() / "save.bin";
  struct Case {
    const char* Name;
    std::function<void()> Make;
    std::string Reason;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0) << std::strerror(errno); },
       "it is a FIFO, not a regular file"},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", save); },
       "it is a character device, not a regular file"},
      {"larger than any save", [&] {
         WriteFile(save, "[");
         fs::resize_file(save, MaxSaveFileBytes + 1);
       },
       "it is larger than " + std::to_string(MaxSaveFileBytes) + " bytes"},
      {"a link to nothing", [&] { fs::create_symlink(folder.Path() / "gone", save); },
       "it is a link to a file that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove_all(e.path());
    c.Make();
    const SaveLoadResult result = LoadSaveFile(save);
    EXPECT_FALSE(result.States);
    EXPECT_NE(result.Problem.find(c.Reason), std::string::npos) << result.Problem;
    ASSERT_TRUE(result.KeptAside);
    EXPECT_TRUE(fs::symlink_status(*result.KeptAside).type() != fs::file_type::not_found);
    EXPECT_FALSE(fs::exists(fs::symlink_status(save)));
  }
}

// A save torn by a power cut: the flushed generation beside it carries the game on; without one,
// or with one torn too, a new game starts and both are kept aside.
TEST_F(HeadlessSessionTest, ATornSaveFallsBackToTheFlushedGenerationBesideIt) {
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Err;
  const fs::path flushed = dir / "save.bin.flushed";
  ASSERT_TRUE(fs::is_regular_file(flushed)) << "the session's end flushed its last save";
  const std::string whole = FileText(SavePath());
  WriteFile(SavePath(), whole.substr(0, whole.size() / 2));  // torn midway

  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Err;
  EXPECT_TRUE(second.Result.Continued);
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Log.find("continuing from the save last made safe against a power cut, " + flushed.string()),
            std::string::npos)
      << second.Log;
  ASSERT_TRUE(second.Result.KeptAside);
  EXPECT_EQ(FileText(*second.Result.KeptAside), whole.substr(0, whole.size() / 2));

  WriteFile(SavePath(), "");
  WriteFile(flushed, std::string(16, '\0'));
  const Played third = Play();
  ASSERT_EQ(third.Result.ExitCode, 0) << third.Err;
  EXPECT_FALSE(third.Result.Continued);
  EXPECT_NE(third.Log.find("the flushed save beside it cannot be used either"), std::string::npos) << third.Log;
  EXPECT_NE(third.Log.find("starting a new game"), std::string::npos) << third.Log;
}

// Mended: one changed digit in the save (an id, a count) loaded silently, and every later run
// played on a game the player never had. The save's checksum makes it damage: kept aside, and
// the flushed generation carries the game on.
TEST_F(HeadlessSessionTest, AChangedDigitInTheSaveIsDamageAndTheFlushedGenerationCarriesOn) {
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Err;
  std::string changed = FileText(SavePath());
  const size_t digit = changed.find_first_of("123456789", changed.find("\"Value\": "));
  ASSERT_NE(digit, std::string::npos);
  changed[digit] = static_cast<char>(changed[digit] ^ 0x01);  // one flipped bit, still a digit
  WriteFile(SavePath(), changed);

  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Err;
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Log.find("its checksum does not match its text"), std::string::npos) << second.Log;
  EXPECT_NE(second.Log.find("continuing from the save last made safe against a power cut"), std::string::npos)
      << second.Log;
  ASSERT_TRUE(second.Result.KeptAside);
  EXPECT_EQ(FileText(*second.Result.KeptAside), changed);
}

// Mended: a save the game may not open (its read permission taken) was taken for damage, moved
// aside, and a new game started. It is the player's save, not damage: the game refuses to start
// and leaves it where it is. Run in a child process, as a user other than root, whom no
// permission stops.
TEST(LoadSaveFile, ASaveTheGameMayNotOpenIsLeftInPlaceAndNoGameStarts) {
  const test::TempFolder folder("save-denied");
  const fs::path save = folder.Path() / "save.bin";
  WriteFile(save, "[]");
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(save, fs::perms::none);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        const SaveLoadResult result = LoadSaveFile(save);
        const bool ok = !result.States && result.Blocked && result.Denied && !result.KeptAside &&
                        result.Problem.find("Permission denied") != std::string::npos && fs::exists(save);
        std::fprintf(stderr, "%s\n", result.Problem.c_str());
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Permission denied");
  EXPECT_TRUE(fs::exists(save));
}

TEST(LoadSaveFile, WithoutASaveThereIsANewGameWhateverLiesBesideIt) {
  const test::TempFolder folder("no-save");
  WriteFile(folder.Path() / "save.bin.flushed", "[]");
  const SaveLoadResult result = LoadSaveFile(folder.Path() / "save.bin");
  EXPECT_FALSE(result.States);
  EXPECT_TRUE(result.Problem.empty());
  EXPECT_TRUE(fs::exists(folder.Path() / "save.bin.flushed"));
}

TEST(KeepSaveAside, TakesATimeStampedNameAndNeverReplacesAnEarlierOne) {
  const test::TempFolder folder("aside");
  const fs::path& dir = folder.Path();
  const auto when = std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
                    std::chrono::minutes{4} + std::chrono::seconds{5};
  std::string error;
  WriteFile(dir / "save.bin", "one");
  EXPECT_EQ(KeepSaveAside(dir / "save.bin", error, when), dir / "save.bin.corrupt-20240102T030405Z");
  WriteFile(dir / "save.bin", "two");
  EXPECT_EQ(KeepSaveAside(dir / "save.bin", error, when), dir / "save.bin.corrupt-20240102T030405Z-2");
  EXPECT_EQ(FileText(dir / "save.bin.corrupt-20240102T030405Z"), "one");
  EXPECT_EQ(FileText(dir / "save.bin.corrupt-20240102T030405Z-2"), "two");
  EXPECT_FALSE(fs::exists(dir / "save.bin"));
  EXPECT_FALSE(KeepSaveAside(dir / "save.bin", error, when));
  EXPECT_NE(error.find("cannot be moved aside"), std::string::npos) << error;
}

// A clock behind the save's last command: the core refuses the session's start before running
// it, so the game stays as it was; the refusal puts up the failure's dialog, which waits for a
// choice nobody here can make, and the save stays as it was.
TEST_F(HeadlessSessionTest, AClockBehindTheSavesLastCommandLeavesTheGameAsItWas) {
  auto timer = std::make_shared<ManualTimer>(2'000'000'000'000);
  options.Timer = timer;
  ASSERT_EQ(Play().Result.ExitCode, 0);
  const std::string saved = FileText(SavePath());

  timer->Now = 1'000'000'000'000;
  const Played behind = Play();
  EXPECT_EQ(behind.Result.ExitCode, 1) << behind.Err;
  EXPECT_NE(behind.Err.find("cairn: the game waits for a choice nobody here can make: dialog "), std::string::npos)
      << behind.Err;
  EXPECT_FALSE(behind.Bot.Finished);
  EXPECT_EQ(FileText(SavePath()), saved);
}

// The engine log of the game on a terminal: its lines land in the stream the run prints on.
class StreamEngineLog final : public EngineLog {
 public:
  explicit StreamEngineLog(std::ostream& out) : out_(out) {}
  void Write(EngineLogChannel, std::string_view line) override { out_ << line << "\n"; }

 private:
  std::ostream& out_;
};

// A save that cannot be written (here a file size limit, as a full disk, from a step of the road
// on) is reported once, on a line of its own, saying what became of the save, and the run ends
// with exit code 1, the save as it was before. The core's session start saved the game already,
// so a new game has an earlier save too.
TEST_F(HeadlessSessionTest, AFailedSaveIsReportedOnceOnALineOfItsOwn) {
  for (const bool savedBefore : {false, true}) {
    SCOPED_TRACE(savedBefore ? "a continued game" : "a new game");
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    if (savedBefore) {
      const Played saved = Play({bot::ReachTheGame(), bot::ChooseFirstLooks()});
      ASSERT_EQ(saved.Result.ExitCode, 0) << saved.Out << saved.Err;
    }
    std::string before;
    std::optional<test::FileSizeLimit> limit;
    // The screens' commands after the disk filled: the first looks of a new game, the way off
    // home of either.
    bot::BotRoad road{bot::ReachTheGame(),
                      {"fill the disk", 10,
                       [&](bot::BotContext&) {
                         before = FileText(SavePath());
                         limit.emplace(64);
                         return bot::StepOutcome::Done();
                       }},
                      bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"), bot::WalkOffTheIsland()};
    options.Bot = std::make_shared<bot::BotRun>();
    options.Bot->Road = std::move(road);
    std::ostringstream all;
    options.Log = std::make_shared<StreamEngineLog>(all);
    const HeadlessRunResult result = RunHeadlessGameInLoop(settings, all, all, options);
    limit.reset();
    options.Log = log;
    const std::string text = all.str();
    EXPECT_EQ(result.ExitCode, 1) << text;

    std::vector<std::string> reports;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // The save's own reports of what became of it (whatever sent the command tells that it
      // failed; a log file that stops under the same limit tells its own).
      if (line.starts_with("Error could not save " + SavePath().string() + ":")) reports.push_back(line);
    }
    ASSERT_EQ(reports.size(), 1u) << text;
    EXPECT_NE(text.find("cairn: the run stopped at a save that failed; " + SavePath().string() +
                        " holds the game as of its last saved command\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(reports[0], "Error could not save " + SavePath().string() + ": write failed: " + std::strerror(EFBIG) +
                              "; the previous save is kept");
    ASSERT_FALSE(before.empty()) << "the session's start saved the game";
    EXPECT_EQ(FileText(SavePath()), before);
  }
}

TEST_F(HeadlessSessionTest, DefinitionsThatCannotBeLoadedEndTheRunBeforeAnySave) {
  settings.DefinitionsPath = dir / "missing.json";
  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 1);
  EXPECT_NE(run.Err.find("cairn: the game could not start: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("definitions document " + settings.DefinitionsPath.string() + ": cannot open definitions "
                         "document '" + settings.DefinitionsPath.string() + "'"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(run.Bot.Finished);
  EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
}  // namespace cairn
