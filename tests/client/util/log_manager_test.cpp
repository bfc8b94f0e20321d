// The client's log file: its header, its entries, the roll-over at 400000 bytes, switching it
// off, a file that cannot be written, and four threads logging at once (these also run under
// ThreadSanitizer).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/util/log_manager.h"
#include "engine/time/time_zone.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;
using engine::LogMessageType;
using engine::test::EngineTest;

// Opens in binary so the header's "\r\n" and the byte counts come back unchanged. A file that
// cannot be opened gives an empty string, so a missing log shows up as a failed comparison and not
// as an exception.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it. The
// text is therefore on disk before the next line runs.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Header lines end in "\r\n" while entries end in a bare "\n". The tests also use its size (175
// bytes) to skip to the entries: substr(kHeader.size()) throws if a file is shorter than the
// header.
const std::string kHeader =
    "START NEW DEBUG SESSION\r\n"
    "OS: Test system 1.0\r\n"
    "Version: 0.56.3\r\n"
    "DeviceId: withheld\r\n"
    "Device: Test device\r\n"
    "Processor: Test processor\r\n"
    "Memory: 4096 Mb\r\n"
    "IsDevelopmentBuild: False\r\n";

class LogManagerTest : public EngineTest {
 protected:
  // Both paths are spelled out here and not asked of the manager, so that the first test can check
  // GetLogPath and GetLogPathOld against them.
  fs::path LogFile() const { return app.PersistentDataPath() / "LogFile"; }
  fs::path OldLogFile() const { return app.PersistentDataPath() / "LogFile.old"; }
};

// Mended: the header printed the device's identifier, which signs the device in beside the
// client secret.
TEST_F(LogManagerTest, EachStartBeginsAFileWithTheHeaderAndKeepsThePreviousOne) {
  // Has to exist before Init, which is what moves it to LogFile.old.
  Write(LogFile(), "the previous run's log\n");
  // Pins the value the harness reports, so the search for it in the log further down looks for a
  // real identifier.
  ASSERT_EQ(app.Device().UniqueIdentifier, "0123456789abcdef0123456789abcdef");
  LogManager::Init(world);
  EXPECT_EQ(Read(OldLogFile()), "the previous run's log\n");
  EXPECT_EQ(Read(LogFile()), kHeader) << "the manager's own first line does not reach the file";
  EXPECT_EQ(Read(LogFile()).find(app.Device().UniqueIdentifier), std::string::npos);
  EXPECT_EQ(LogManager::GetLogPath(world), LogFile());
  EXPECT_EQ(LogManager::GetLogPathOld(world), OldLogFile());

  // The end of start-up enables it again: the same manager, no new header.
  world.Log().Log("first");
  LogManager::UpdateLogEnabled(world);
  world.Log().Log("second");
  const std::string text = Read(LogFile());
  EXPECT_EQ(text.substr(kHeader.size()), "Log 2025-06-15 09:30:00Z Message: first\n"
                                         "Log 2025-06-15 09:30:00Z Message: second\n");
}

TEST_F(LogManagerTest, EntriesCarryTheirTypeTheLocalTimeAndTheStackOfErrors) {
  // 09:30 UTC is 11:30 in summer in Central Europe: the file shows the device's clock as it reads.
  wallClock.SetLocalZone(engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  LogManager::Init(world);
  LogManager& logger = *LogManager::Logger(world);
  // 1000 characters in 1001 bytes, since the é takes two. The file is expected to keep 499 's' and
  // the whole é: the cut counts 500 characters, whereas a cut at 500 bytes would split the é.
  const std::string stack = std::string(499, 's') + "\xC3\xA9" + std::string(500, 't');  // an é as the 500th
  world.Log().LogWarning("low on water");
  // The callback is called directly so that the test can choose the stack. It writes to the file
  // alone, which is why no engine errors are left to take afterwards.
  logger.OnLogCallBack("the save is torn", stack, LogMessageType::Error);
  logger.OnLogCallBack("a handler threw", "at Update", LogMessageType::Exception);
  logger.OnLogCallBack("a check failed", "", LogMessageType::Assert);
  EXPECT_TRUE(TakeErrors().empty());
  // The warning has no stack line. An empty stack still prints its label, and an exception ends
  // with one more newline than an error or an assert.
  EXPECT_EQ(Read(LogFile()).substr(kHeader.size()),
            "Warning 2025-06-15 11:30:00Z Message: low on water\n"
            "Error 2025-06-15 11:30:00Z Message: the save is torn\n Stack: " + std::string(499, 's') +
                "\xC3\xA9\n\n"
                "Exception 2025-06-15 11:30:00Z Message: a handler threw\n Stack: at Update\n\n\n"
                "Assert 2025-06-15 11:30:00Z Message: a check failed\n Stack: \n\n");
}

TEST_F(LogManagerTest, AFullFileIsRolledOverBeforeTheNextEntry) {
  LogManager::Init(world);
  LogManager& logger = *LogManager::Logger(world);
  // Fills the file to the limit to the byte: 400000 - 175 = 399825 characters.
  const std::string filler(LogManager::kMaxFileSize - kHeader.size(), 'x');
  logger.WriteToFile(filler);
  // Reaching the limit does not move the file yet. The size is looked at when the next entry
  // comes, and that entry opens the new file, behind a fresh header.
  EXPECT_EQ(fs::file_size(LogFile()), static_cast<std::uintmax_t>(LogManager::kMaxFileSize));
  world.Log().Log("after the roll-over");
  EXPECT_EQ(Read(OldLogFile()), kHeader + filler);
  EXPECT_EQ(Read(LogFile()), kHeader + "Log 2025-06-15 09:30:00Z Message: after the roll-over\n");
}

TEST_F(LogManagerTest, SwitchedOffTheEngineDropsEveryLineAndTheFileStaysAsItWas) {
  LogManager::Init(world);
  world.Log().Log("on");
  LogManager::UpdateEnabled(world, false);
  // Counted after the switch, so that only lines logged while it is off could change the number.
  const std::size_t captured = engine.log->Lines().size();
  world.Log().Log("off");
  world.Log().LogError("off as well");
  EXPECT_EQ(engine.log->Lines().size(), captured) << "the engine's log drops them";
  EXPECT_EQ(Read(LogFile()), kHeader + "Log 2025-06-15 09:30:00Z Message: on\n");

  // Switching on again continues the same file: no second header and no roll-over, just the next
  // entry behind the last.
  LogManager::UpdateEnabled(world, true);
  world.Log().Log("on again");
  EXPECT_EQ(Read(LogFile()), kHeader + "Log 2025-06-15 09:30:00Z Message: on\n" +
                                 "Log 2025-06-15 09:30:00Z Message: on again\n");
}

TEST_F(LogManagerTest, AFileThatCannotBeWrittenIsReportedOnceAndTheFileLogStops) {
  LogManager::Init(world);
  // The manager is stopped before its file is exchanged, and starts again on whatever then stands
  // at the path.
  LogManager::Stop(world);
  // The device is full: the file opens, but nothing can be written to it.
  fs::remove(LogFile());
  fs::create_symlink("/dev/full", LogFile());
  LogManager::UpdateEnabled(world, true);
  // The first failed write happens on the worker. Three entries there and one on the main thread
  // must still give a single error, read only after the join.
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) world.Log().Log("from a worker " + std::to_string(i));
  });
  worker.join();
  world.Log().Log("from the main thread");
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("the file log stops"), std::string::npos) << errors[0];
  EXPECT_TRUE(LogManager::Logger(world)->Failed());

  // A file that cannot even be opened: a folder in its place.
  LogManager::Stop(world);
  // Removes the link itself and not the device it points to, which frees the name for the folder.
  fs::remove(LogFile());
  fs::create_directory(LogFile());
  // Starting again clears the earlier failure, so this one is reported in its turn.
  LogManager::UpdateEnabled(world, true);
  world.Log().Log("lost");
  const std::vector<std::string> again = TakeErrors();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].find("cannot be opened"), std::string::npos) << again[0];
}

TEST_F(LogManagerTest, EntriesAndRollOversStayWholeWhileFourThreadsLog) {
  LogManager::Init(world);
  constexpr int kThreads = 4;
  constexpr int kEntries = 2500;  // about 630000 bytes: one roll-over
  const std::string padding(20, '.');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread needs its own copy of t, which the loop goes on changing. The rest can be
    // captured by reference because the threads are joined before it goes out of scope.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEntries; ++i) world.Log().Log("t" + std::to_string(t) + " " + std::to_string(i) + " " + padding);
    });
  }
  for (std::thread& thread : threads) thread.join();

  // Must match a whole line, so two entries run together or one cut short fails here.
  const std::regex entry("Log 2025-06-15 09:30:00Z Message: t([0-9]) ([0-9]+) \\.{20}");
  std::map<int, int> next;  // per thread, the entry expected next
  int entries = 0;
  // The older file comes first, so each thread's count runs on across the roll-over. A second
  // roll-over would have replaced the old file and lost entries.
  for (const fs::path& file : {OldLogFile(), LogFile()}) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = Read(file);
    ASSERT_EQ(text.substr(0, kHeader.size()), kHeader);
    std::istringstream lines(text.substr(kHeader.size()));
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(line, match, entry)) << "a torn or mixed entry: " << line;
      const int thread = std::stoi(match[1]);
      // A missing key starts at 0, so a thread's entries have to read 0, 1, 2 and so on without a
      // gap or a repeat.
      EXPECT_EQ(std::stoi(match[2]), next[thread]++) << "thread " << thread << "'s entries in order";
      ++entries;
    }
  }
  EXPECT_EQ(entries, kThreads * kEntries) << "every entry in one of the two files";
  // The size is checked before an entry is written, so the last one may pass the limit. An entry
  // here has at most 63 bytes, well within the 100 allowed.
  EXPECT_LT(fs::file_size(OldLogFile()), static_cast<std::uintmax_t>(LogManager::kMaxFileSize + 100));
}

TEST(DataLoggers, TheirFilesKeepOneBackup) {
  test::TempFolder folder{"data-loggers"};
  Write(folder.Path() / "trace.bin", "last run");
  // The constructor moves the previous file aside, before anything is written.
  DataLogger data(folder.Path(), "trace.bin");
  EXPECT_EQ(Read(folder.Path() / "trace.bin.old"), "last run");
  const std::string bytes = "whole";
  data.WriteToFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
  // Shorter than the first write on purpose: if the content were overwritten in place, "whole"
  // would still be there and not "wh".
  data.WriteToFile(std::as_bytes(std::span(bytes.data(), 2)));
  EXPECT_EQ(Read(data.GetLogPath()), "wh") << "each write replaces the content";

  StreamDataLogger stream(folder.Path(), "moves.txt", 10);
  // Ten bytes reach the limit of 10 exactly, so "next" goes into a new file.
  stream.WriteToFile("0123456789");
  stream.WriteToFile("next");
  // Closed before the files are read, so that nothing is still waiting in the stream's buffer.
  stream.CloseStream();
  EXPECT_EQ(Read(stream.GetLogPathOld()), "0123456789");
  EXPECT_EQ(Read(stream.GetLogPath()), "next") << "rolled over without a header";
}

}  // namespace
}  // namespace cairn
