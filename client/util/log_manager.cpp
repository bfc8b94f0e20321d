/*
 * Writes log lines and other data to files that keep one backup each. RollingTextFile does the
 * opening, appending and renaming and returns problems as text; LogManager turns them into a
 * stopped log with one report, while the two data loggers throw. A log line comes from the relay
 * into OnLogCallBack, is formatted there, and goes under the lock through WriteLocked, which rolls
 * the file over when it is full. Methods ending in Locked expect mutex_ to be held; ReportFailure
 * expects it to be free.
 */
#include "client/util/log_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time_text.h"

namespace cairn {
namespace {

// Owns the world's manager. Stop leaves Logger in place, so switching the log on again within the
// same world appends to the current file, without a second backup or header.
struct LogManagerStatics {
  std::filesystem::path PersistentDataPath;
  std::unique_ptr<LogManager> Logger;
};

// Reads errno, so it has to run directly after the C call that failed, before another call can
// change it.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Built once, in the manager's constructor, and kept: a roll-over on a logging thread reuses these
// lines and need not ask the application again.
std::vector<std::string> HeaderOf(const engine::Application& app) {
  const engine::DeviceInfo& device = app.Device();
  return {"START NEW DEBUG SESSION\r\n",
          "OS: " + device.OperatingSystem + "\r\n",
          "Version: " + app.Version() + "\r\n",
          // The device signs in with its identifier beside the client secret: a log that a player
          // sends along must not carry it. The line stays, for readers of the header's layout.
          "DeviceId: withheld\r\n",
          "Device: " + device.Model + "\r\n",
          "Processor: " + device.ProcessorType + "\r\n",
          "Memory: " + std::to_string(device.SystemMemoryMb) + " Mb\r\n",
          std::string("IsDevelopmentBuild: ") + (app.IsDebugBuild() ? "True" : "False") + "\r\n"};
}

// The first count characters of text (code points, so no character is cut in two).
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size(); ++end) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character; all others start one.
    const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    // The loop stops at the start of the character after the last one wanted, so that one keeps
    // its continuation bytes. With count 2, the bytes 61 C3 A9 62 are cut before 62, which leaves
    // three bytes and two characters.
    if (startsCharacter && characters++ == count) break;
  }
  return text.substr(0, end);
}

bool HasStackPart(engine::LogMessageType type) {
  return type == engine::LogMessageType::Error || type == engine::LogMessageType::Assert ||
         type == engine::LogMessageType::Exception;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RollingTextFile

std::string RollingTextFile::Open() {
  Close();
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ == nullptr) return SystemError("it cannot be opened");
  std::error_code ec;
  // Appending may continue a file that has content, so the count starts from its size: one of
  // 390000 bytes has 10000 left before it is due for a roll-over. If the size cannot be read,
  // counting starts at 0.
  const auto length = std::filesystem::file_size(path_, ec);
  length_ = ec ? 0 : static_cast<std::int64_t>(length);
  return {};
}

void RollingTextFile::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

// A missing file counts as success, as on a first run. The rename works on the path, not on an
// open stream, which could go on writing into the renamed file; both roll-overs therefore close
// first.
std::string RollingTextFile::Backup() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return {};
  const std::filesystem::path old = OldPath();
  // The rename replaces an older backup in one step.
  std::filesystem::rename(path_, old, ec);
  if (ec) return "it cannot be renamed to " + old.filename().string() + ": " + ec.message();
  return {};
}

std::string RollingTextFile::Write(std::string_view text) {
  if (file_ == nullptr) return "it is not open";
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), file_);
  length_ += static_cast<std::int64_t>(written);
  // Flushing hands each entry to the system at once, so a later crash of the process does not lose
  // it in the buffer. It also brings out write errors that buffering would hide.
  if (written != text.size() || std::fflush(file_) != 0) return SystemError("it cannot be written");
  return {};
}

// ---------------------------------------------------------------------------------------------
// LogManager: the world's

void LogManager::Init(engine::World& world) {
  world.Statics().Get<LogManagerStatics>().PersistentDataPath = world.App().PersistentDataPath();
  EnableLogger(world);
}

void LogManager::EnableLogger(engine::World& world) {
  LogManagerStatics& statics = world.Statics().Get<LogManagerStatics>();
  // Enabled without Init (by the game core's start): the file still goes to the data folder,
  // never to whatever folder the process runs in.
  if (statics.PersistentDataPath.empty()) statics.PersistentDataPath = world.App().PersistentDataPath();
  // The constructor leaves its file closed and does not listen yet; the calls below do both. On a
  // repeated call StartListen changes nothing, while StartNewStream reopens the file and clears an
  // earlier failure.
  if (!statics.Logger) statics.Logger = std::make_unique<LogManager>(world, statics.PersistentDataPath);
  statics.Logger->StartListen();
  statics.Logger->StartNewStream();
  world.App().SetLogEnabled(true);
}

void LogManager::UpdateEnabled(engine::World& world, bool enable) {
  world.App().SetLogEnabled(enable);
  if (enable) {
    EnableLogger(world);
  } else {
    Stop(world);
  }
}

void LogManager::Stop(engine::World& world) {
  try {
    world.App().SetLogEnabled(false);
    if (LogManager* logger = Logger(world)) {
      // Listening ends before the file closes, so no delivery is still writing when the stream
      // goes.
      logger->StopListen();
      logger->CloseStream();
    }
  } catch (const std::exception& e) {
    world.Log().LogError(std::string("LogManager: stopping failed: ") + e.what());
  }
}

std::filesystem::path LogManager::GetLogPath(engine::World& world) {
  // The folder is filled in by Init or EnableLogger; before either has run, this is the bare
  // relative file name.
  return world.Statics().Get<LogManagerStatics>().PersistentDataPath / kLogFileName;
}

std::filesystem::path LogManager::GetLogPathOld(engine::World& world) {
  return world.Statics().Get<LogManagerStatics>().PersistentDataPath / (std::string(kLogFileName) + ".old");
}

LogManager* LogManager::Logger(engine::World& world) {
  const LogManagerStatics* statics = world.Statics().Find<LogManagerStatics>();
  return statics != nullptr ? statics->Logger.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// LogManager

LogManager::LogManager(engine::World& world, std::filesystem::path folder)
    : world_(world),
      relay_(world.App().LogMessages()),
      wallClock_(world.App().WallClock()),
      logTypes_{engine::LogMessageType::Assert, engine::LogMessageType::Error, engine::LogMessageType::Exception,
                engine::LogMessageType::Log, engine::LogMessageType::Warning},
      header_(HeaderOf(world.App())),
      file_(std::move(folder) / kLogFileName) {
  world_.Log().Log("Log manager inited");
  // The backup must come before the open, which would otherwise append this run to the previous
  // run's file.
  BackupLogFile();
  StartNewStream();
  WriteHeader();
  CloseStream();
}

LogManager::~LogManager() {
  StopListen();
  CloseStream();
}

void LogManager::StartListen() {
  // A second registration would write each line twice.
  if (listened_) return;
  listened_ = true;
  listening_ = relay_.Add([this](std::string_view message, std::string_view stackTrace, engine::LogMessageType type) {
    OnLogCallBack(message, stackTrace, type);
  });
}

void LogManager::StopListen() {
  if (!listened_) return;
  listened_ = false;
  // Waits for deliveries under way on other threads; the lock is not held here, as they take it.
  relay_.Remove(listening_);
}

void LogManager::StartNewStream() {
  {
    std::lock_guard lock(mutex_);
    // Switching the log on again tries a file that failed before once more.
    failed_ = false;
    failure_.clear();
    if (const std::string problem = file_.Open(); !problem.empty()) FailLocked("opened", problem);
  }
  ReportFailure();
}

void LogManager::CloseStream() {
  std::lock_guard lock(mutex_);
  file_.Close();
}

void LogManager::BackupLogFile() {
  {
    std::lock_guard lock(mutex_);
    if (const std::string problem = file_.Backup(); !problem.empty()) FailLocked("kept as the old log", problem);
  }
  ReportFailure();
}

void LogManager::WriteHeader() {
  {
    std::lock_guard lock(mutex_);
    WriteHeaderLocked();
  }
  ReportFailure();
}

void LogManager::WriteToFile(std::string_view entry) {
  {
    std::lock_guard lock(mutex_);
    WriteLocked(entry);
  }
  ReportFailure();
}

void LogManager::OnLogCallBack(std::string_view condition, std::string_view stackTrace, engine::LogMessageType type) {
  if (std::find(logTypes_.begin(), logTypes_.end(), type) == logTypes_.end()) return;
  // The device's clock as it reads, without conversion, in the universal sortable form.
  const engine::ZonedTime local = wallClock_.LocalNow();
  std::string entry = std::string(engine::LogMessageTypeName(type)) + " " +
                      engine::FormatUniversalSortable(engine::WallTime(local.Local.time_since_epoch())) +
                      " Message: " + std::string(condition) + "\n";
  if (HasStackPart(type)) entry += " Stack: " + std::string(FirstCharacters(stackTrace, kStackCharacters)) + "\n\n";
  {
    // The entry is built before locking, so threads wait only for the file work. Since the clock
    // is read earlier still, entries of two threads can land slightly out of time order.
    std::lock_guard lock(mutex_);
    WriteLocked(entry);
    if (type == engine::LogMessageType::Exception) {
      // The rest of the call stack would follow; the engine records none, so the piece is empty.
      WriteLocked("\n");
    }
  }
  ReportFailure();
}

bool LogManager::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void LogManager::WriteLocked(std::string_view entry) {
  if (failed_ || !file_.IsOpen()) return;
  // The length is checked before the entry, not with it: at 399990 bytes an entry of 300 still
  // goes in, and the next one, finding 400290, starts a new file.
  if (file_.Length() >= kMaxFileSize) {
    file_.Close();
    if (const std::string problem = file_.Backup(); !problem.empty()) return FailLocked("kept as the old log", problem);
    if (const std::string problem = file_.Open(); !problem.empty()) return FailLocked("opened", problem);
    WriteHeaderLocked();
    if (failed_) return;
  }
  if (const std::string problem = file_.Write(entry); !problem.empty()) FailLocked("written", problem);
}

void LogManager::WriteHeaderLocked() {
  // Uses file_.Write rather than WriteLocked, so a header cannot start another roll-over from
  // within one.
  for (const std::string& line : header_) {
    if (failed_) return;
    if (const std::string problem = file_.Write(line); !problem.empty()) FailLocked("written", problem);
  }
}

void LogManager::FailLocked(const std::string& what, const std::string& reason) {
  failed_ = true;
  file_.Close();
  failure_ = "LogManager: the log file " + file_.Path().string() + " cannot be " + what + " (" + reason +
             "); the file log stops";
}

// The report travels back through the relay into OnLogCallBack, which takes mutex_ again; logging
// it under the lock would deadlock. Swapping the text out under the lock lets just one thread
// report it, and the text is already gone when the nested call arrives here.
void LogManager::ReportFailure() {
  std::string report;
  {
    std::lock_guard lock(mutex_);
    report.swap(failure_);
  }
  if (!report.empty()) world_.Log().LogError(report);
}

// ---------------------------------------------------------------------------------------------
// DataLogger, StreamDataLogger

DataLogger::DataLogger(const std::filesystem::path& folder, std::string fileName)
    : folder_(folder), fileName_(std::move(fileName)) {
  // The only backup this class makes by itself: later writes replace the content and leave the old
  // file as it was at construction.
  BackupLogFile();
}

void DataLogger::BackupLogFile() {
  RollingTextFile file(GetLogPath());
  if (const std::string problem = file.Backup(); !problem.empty()) {
    throw std::runtime_error(GetLogPath().string() + ": " + problem);
  }
}

void DataLogger::WriteToFile(std::span<const std::byte> entry) {
  std::ofstream out(GetLogPath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
  // Flushed before the check, so an error held back by buffering shows up. A failed open also
  // leaves the stream in a failed state and ends in the same throw.
  out.flush();
  if (!out) throw std::runtime_error(GetLogPath().string() + ": it cannot be written");
}

StreamDataLogger::StreamDataLogger(const std::filesystem::path& folder, std::string fileName, std::int64_t maxFileSize)
    : maxFileSize_(maxFileSize), file_(folder / fileName) {
  BackupLogFile();
  StartNewStream();
}

void StreamDataLogger::StartNewStream() {
  if (const std::string problem = file_.Open(); !problem.empty()) {
    throw std::runtime_error(file_.Path().string() + ": " + problem);
  }
}

void StreamDataLogger::BackupLogFile() {
  if (const std::string problem = file_.Backup(); !problem.empty()) {
    throw std::runtime_error(file_.Path().string() + ": " + problem);
  }
}

void StreamDataLogger::CloseStream() { file_.Close(); }

void StreamDataLogger::WriteToFile(std::string_view entry) {
  // Close keeps the length, so if the backup or the reopening throws, the next call finds the
  // limit still reached and tries the roll-over again. There is no lock here; callers must write
  // from one thread at a time.
  if (file_.Length() >= maxFileSize_) {
    CloseStream();
    BackupLogFile();
    StartNewStream();
  }
  if (const std::string problem = file_.Write(entry); !problem.empty()) {
    throw std::runtime_error(file_.Path().string() + ": " + problem);
  }
}

}  // namespace cairn
