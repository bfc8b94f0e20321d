#pragma once
// The client's rolling log file: every line of the world's log, with its type, the local date
// and time and (for errors) its stack text, in "LogFile" in the data folder, the previous run's
// (or the file before the last roll-over) in "LogFile.old". Each file starts with a header that
// describes the device; a file that has reached 400000 bytes is rolled over before the next
// entry, so a file ends at most one entry past that size and there are never more than two.
//
// Threads: lines reach the file from whatever thread logged them (the engine's log-message
// notification). One lock keeps each entry whole, and a roll-over whole, while other threads
// write. A file that cannot be opened, written or renamed is reported once, on the engine log,
// and the file log stops there (until logging is switched on again); nothing is thrown into the
// thread that logged.
//
// The manager is the world's (a world static): Init, at the app's first start-up stage, makes
// it; it goes with the world, or with a reload, whose start makes it again.
//
// DataLogger and StreamDataLogger keep other named files in the data folder with the same
// one-backup rule ("<name>.old").

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/log_messages.h"

namespace cairn {

namespace engine {
class World;
class WallClock;
}  // namespace engine

// A text file opened for appending that knows its length: the shared part of the log files.
// Not thread-safe; its owner locks.
class RollingTextFile {
 public:
  explicit RollingTextFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~RollingTextFile() { Close(); }
  RollingTextFile(const RollingTextFile&) = delete;
  RollingTextFile& operator=(const RollingTextFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path OldPath() const { return std::filesystem::path(path_.string() + ".old"); }
  bool IsOpen() const { return file_ != nullptr; }
  std::int64_t Length() const { return length_; }

  // Each returns an empty text when it worked, else why not.
  // Opens for appending (made when missing); an open file is closed first.
  std::string Open();
  void Close();
  // When the file exists: the old backup goes and the file becomes it.
  std::string Backup();
  // Writes and flushes.
  std::string Write(std::string_view text);

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::int64_t length_ = 0;
};

class LogManager {
 public:
  static constexpr std::int64_t kMaxFileSize = 400000;
  static constexpr std::string_view kLogFileName = "LogFile";
  // Of the stack text of an error, this many characters go into its entry.
  static constexpr std::size_t kStackCharacters = 500;

  // The app's first start-up stage: records the data folder, then EnableLogger.
  static void Init(engine::World& world);
  // Makes the manager when there is none (the previous file backed up, a new one with the
  // header), listens, opens the file and switches the engine log on.
  static void EnableLogger(engine::World& world);
  // The same as EnableLogger; the bootstrap calls it once start-up has finished.
  static void UpdateLogEnabled(engine::World& world) { EnableLogger(world); }
  // Switches the engine log to enable, then EnableLogger or Stop.
  static void UpdateEnabled(engine::World& world, bool enable);
  // Switches the engine log off (every log call is dropped), stops listening and closes the
  // file. Never throws.
  static void Stop(engine::World& world);
  static std::filesystem::path GetLogPath(engine::World& world);
  static std::filesystem::path GetLogPathOld(engine::World& world);
  // The world's manager, or null before Init.
  static LogManager* Logger(engine::World& world);

  // Backs the previous file up and writes a fresh one holding only the header, closed again.
  LogManager(engine::World& world, std::filesystem::path folder);
  ~LogManager();
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  void StartListen();
  void StopListen();
  void StartNewStream();
  void CloseStream();
  void BackupLogFile();
  void WriteHeader();
  void WriteToFile(std::string_view entry);
  // One log line from any thread: types not written are ignored.
  void OnLogCallBack(std::string_view condition, std::string_view stackTrace, engine::LogMessageType type);

  // The file log stopped after a failure.
  bool Failed() const;
  const std::filesystem::path& LogPath() const { return file_.Path(); }

 private:
  // Each with the lock held; a failure stops the file log and is kept to be reported.
  void WriteLocked(std::string_view entry);
  void WriteHeaderLocked();
  void FailLocked(const std::string& what, const std::string& reason);
  // Reports a failure once, with the lock released (the report is a log line too).
  void ReportFailure();

  engine::World& world_;
  engine::LogMessageRelay& relay_;
  const engine::WallClock& wallClock_;
  const std::vector<engine::LogMessageType> logTypes_;
  const std::vector<std::string> header_;
  engine::LogMessageRelay::Connection listening_ = 0;
  bool listened_ = false;

  mutable std::mutex mutex_;  // the file, its roll-over and the failure below
  RollingTextFile file_;
  bool failed_ = false;
  std::string failure_;  // to be reported, once
};

// A named file in the data folder whose whole content each write replaces; the previous run's
// is kept as "<name>.old".
class DataLogger {
 public:
  DataLogger(const std::filesystem::path& folder, std::string fileName);
  // Throws std::runtime_error when the file cannot be written.
  void WriteToFile(std::span<const std::byte> entry);
  void BackupLogFile();
  std::filesystem::path GetLogPath() const { return folder_ / fileName_; }
  std::filesystem::path GetLogPathOld() const { return folder_ / (fileName_ + ".old"); }

 private:
  std::filesystem::path folder_;
  std::string fileName_;
};

// A named file in the data folder that text is appended to, rolled over (without a header) once
// it has reached maxFileSize; the previous one is "<name>.old". Throws std::runtime_error when
// the file cannot be opened, written or renamed.
class StreamDataLogger {
 public:
  StreamDataLogger(const std::filesystem::path& folder, std::string fileName, std::int64_t maxFileSize);
  void StartNewStream();
  void BackupLogFile();
  void CloseStream();
  void WriteToFile(std::string_view entry);
  std::filesystem::path GetLogPath() const { return file_.Path(); }
  std::filesystem::path GetLogPathOld() const { return file_.OldPath(); }

 private:
  std::int64_t maxFileSize_;
  RollingTextFile file_;
};

}  // namespace cairn
