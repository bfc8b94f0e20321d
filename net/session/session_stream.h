#pragma once
// The session log of the network mode ("commandsQueue.dat"): the module-state list as it stood
// when the log was opened, then every command the client accepted since, each with the client's
// hash after it. At the next start the executor reads it back to find commands the last save
// lacks, replays them and opens a fresh log; the previous file survives once with ".bak" added.
//
// Layout, all lengths 32-bit signed little-endian:
//   header length H, H header bytes, then pairs of (record length L, L record bytes) to the end.
// There is no count, checksum or end marker, so the only damage a crash can do is cut the file
// short inside its last record. The reader therefore keeps every complete record before a cut
// (and logs the tear). Damage no writer makes (a negative length, a record that does not
// deserialise) ends the reading there too: the records before it are kept, the ones from it on
// are counted as lost (SessionLog::LostRecords) and the damage is logged as an error; only a
// negative header length leaves nothing to read. Every declared length is checked against the
// bytes that remain before anything is read or allocated. A length damaged inside the file
// looks like a cut, so a reader that drops bytes says so (SessionLog::BytesDropped), and the
// executor keeps that file aside instead of letting the next start replace it.
//
// Writes go straight to the file descriptor: one write per record (length and body together)
// followed by fsync, so a record either survives the end of the process whole or is the torn
// tail the reader forgives. A write that fails is cut back off the file, so later records never
// land behind a half-written one.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/engine_log.h"

namespace cairn {

// A failed operation on a session log file: which file, which step, and the system's reason
// (0 when the failure is not the system's).
class SessionStreamError : public std::runtime_error {
 public:
  SessionStreamError(const std::filesystem::path& path, std::string_view step, int errorNumber);

  const std::filesystem::path& Path() const noexcept { return path_; }
  const std::string& Step() const noexcept { return step_; }
  int ErrorNumber() const noexcept { return errorNumber_; }

 private:
  std::filesystem::path path_;
  std::string step_;
  int errorNumber_;
};

namespace session_detail {

// Where the records of a log file lie, every one inside the file.
struct LogLayout {
  // Torn: cut short inside the header or a record. Damaged: a record has a negative length
  // (Records holds the ones before it). Corrupt: the header length is negative.
  enum class Ending { Complete, Torn, Damaged, Corrupt };
  std::span<const std::byte> Header;  // empty when the file ends inside it
  std::vector<std::span<const std::byte>> Records;
  Ending End = Ending::Complete;
  // What is wrong, for a torn, damaged or corrupt file; names the file.
  std::string Problem;
};

LogLayout ParseLog(std::span<const std::byte> file, const std::filesystem::path& path);

// No session log comes near this; a larger file in its place is not one.
inline constexpr std::size_t MaxLogFileBytes = std::size_t{256} << 20;

// The whole file, or nothing: silently when there is no file, with an error line when it
// cannot be read or is not a regular file under MaxLogFileBytes.
std::optional<std::string> ReadLogFile(const std::filesystem::path& path, EngineLog& log);

inline std::span<const std::byte> BytesOf(const std::string& file) {
  return {reinterpret_cast<const std::byte*>(file.data()), file.size()};
}

std::string DescribeBadRecord(const std::filesystem::path& path, std::size_t index, std::string_view reason);
// What the reader keeps and loses from a damaged record on (index: the records before it).
std::string DescribeLoss(std::size_t index, std::size_t lost, bool lostMore);

}  // namespace session_detail

// What can turn one record's bytes into a T: a serializer with Deserialize<T>(bytes), as the
// core's SerializerBase has, or a callable T(bytes).
template <class S, class T>
concept SessionRecordReader =
    requires(const S& s, std::span<const std::byte> bytes) {
      { s.template Deserialize<T>(bytes) } -> std::convertible_to<T>;
    } || std::is_invocable_r_v<T, const S&, std::span<const std::byte>>;

// What a log file holds, as SessionStream::ReadLog reads it.
template <class T>
struct SessionLog {
  // The header: the state the log started from, undecoded.
  std::vector<std::byte> Header;
  std::vector<T> Records;
  // The file ended inside its header or a record, or a record was damaged, so bytes after the
  // last complete record were not read.
  bool BytesDropped = false;
  // Records the file holds from the first damaged one on, which were not read: 0 for a whole or
  // a torn file. Behind a damaged length no record can be found, so that length counts as one.
  std::size_t LostRecords = 0;
  // The tear or the damage, naming the file; empty for a whole file.
  std::string Problem;
};

class SessionStream {
 public:
  // Added to the log's name for the previous log.
  static constexpr std::string_view BackupSuffix = ".bak";
  // Added to the log's name for a previous log whose replay failed (see ClearAfterFailedReplay).
  static constexpr std::string_view FailedReplaySuffix = ".failed";

  // Keeps both and starts a new file (Reset): the file at filePath, if any, becomes the backup.
  // The header is fixed for the object's life. Throws SessionStreamError when the file system
  // refuses, std::length_error for a header of 2 GiB or more.
  SessionStream(std::filesystem::path filePath, std::vector<std::byte> startSessionData);
  ~SessionStream();

  SessionStream(const SessionStream&) = delete;
  SessionStream& operator=(const SessionStream&) = delete;
  SessionStream(SessionStream&& other) noexcept;
  SessionStream& operator=(SessionStream&& other) noexcept;

  // Appends one record holding data and flushes it to the storage device. Throws
  // SessionStreamError when the stream is closed or the write fails; a failed write leaves the
  // file as it was before the call.
  void Write(std::span<const std::byte> data);
  // Starts a new file with the same header (the same as Reset).
  void Clear();
  // Closes the current file, turns it into the backup (replacing the previous backup in one
  // rename, so one of the two copies always exists) and starts a file holding only the header.
  void Reset();
  // Closes the file. Reset and Clear open a new one again.
  void Dispose();
  // Does nothing.
  void CheckStream() {}

  // Moves the previous log, which the constructor turned into the backup, to the log's name
  // with ".failed" added (or ".failed-2", ...: an older one is never replaced), so that no later
  // Reset can rotate over the only copy of commands the server may not have seen. Returns the
  // path it was kept under, or nothing when this object's backup does not hold a previous log
  // (there was none, or it was kept aside already or replaced by a later Reset). Throws
  // SessionStreamError, with nothing changed, when the previous log cannot be moved.
  std::optional<std::filesystem::path> KeepPreviousLogAside();

  // For the start-up replay when the previous log could not be replayed (or read): keeps it
  // aside as KeepPreviousLogAside does, and only then starts afresh as Clear does.
  std::optional<std::filesystem::path> ClearAfterFailedReplay();

  const std::filesystem::path& FilePath() const noexcept { return filePath_; }
  std::filesystem::path BackupPath() const;
  std::filesystem::path FailedReplayPath() const;
  bool IsOpen() const noexcept { return fd_ >= 0; }

  // The log at filePath, each record turned into a T by serializer; nothing when there is no
  // file. A file cut short inside its header or its last record yields the complete records
  // before the cut, marked BytesDropped, and the tear is logged as a warning. A damaged record
  // (a negative length, or bytes that do not deserialise) yields the records before it, marked
  // BytesDropped with the records lost counted, and the damage is logged as an error. A negative
  // header length, or a file that cannot be read, yields nothing, and the reason is logged as an
  // error. The header is never decoded.
  template <class T, class S>
    requires SessionRecordReader<S, T>
  static std::optional<SessionLog<T>> ReadLog(const std::filesystem::path& filePath, const S& serializer,
                                              EngineLog& log = *StderrEngineLog::Shared());

  // The records of ReadLog alone.
  template <class T, class S>
    requires SessionRecordReader<S, T>
  static std::optional<std::vector<T>> ReadFromFile(const std::filesystem::path& filePath, const S& serializer,
                                                    EngineLog& log = *StderrEngineLog::Shared()) {
    std::optional<SessionLog<T>> read = ReadLog<T>(filePath, serializer, log);
    if (!read) return std::nullopt;
    return std::move(read->Records);
  }

 private:
  void CloseFile() noexcept;

  std::filesystem::path filePath_;
  std::vector<std::byte> startData_;
  int fd_ = -1;
  // End of the last complete record: where the next one goes, and where a failed write is cut.
  std::uint64_t size_ = 0;
  // A failed write could not be cut back off; the file must not grow until the next Reset.
  bool broken_ = false;
  bool resetOnce_ = false;
  // The backup is the file found at the path when this object was made.
  bool backupHoldsPreviousLog_ = false;
};

template <class T, class S>
  requires SessionRecordReader<S, T>
std::optional<SessionLog<T>> SessionStream::ReadLog(const std::filesystem::path& filePath, const S& serializer,
                                                    EngineLog& log) {
  std::optional<std::string> file = session_detail::ReadLogFile(filePath, log);
  if (!file) return std::nullopt;
  session_detail::LogLayout layout = session_detail::ParseLog(session_detail::BytesOf(*file), filePath);
  if (layout.End == session_detail::LogLayout::Ending::Corrupt) {
    log.LogError(layout.Problem);
    return std::nullopt;
  }

  SessionLog<T> read;
  read.Header.assign(layout.Header.begin(), layout.Header.end());
  read.BytesDropped = layout.End != session_detail::LogLayout::Ending::Complete;
  const bool damagedLength = layout.End == session_detail::LogLayout::Ending::Damaged;
  read.LostRecords = damagedLength ? 1 : 0;
  read.Problem = layout.Problem;
  std::vector<T>& records = read.Records;
  records.reserve(layout.Records.size());
  for (std::size_t i = 0; i < layout.Records.size(); ++i) {
    std::string failure;
    try {
      if constexpr (requires { serializer.template Deserialize<T>(layout.Records[i]); }) {
        records.push_back(serializer.template Deserialize<T>(layout.Records[i]));
      } else {
        records.push_back(serializer(layout.Records[i]));
      }
      continue;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    // Nothing after a damaged record can be replayed: the commands must follow one another.
    read.BytesDropped = true;
    read.LostRecords = layout.Records.size() - i + read.LostRecords;
    read.Problem = session_detail::DescribeBadRecord(filePath, i, failure) +
                   session_detail::DescribeLoss(i, read.LostRecords, damagedLength);
    log.LogError(read.Problem);
    return read;
  }
  if (damagedLength) {
    read.Problem += session_detail::DescribeLoss(records.size(), read.LostRecords, true);
    log.LogError(read.Problem);
  } else if (read.BytesDropped) {
    log.LogWarning(read.Problem);
  }
  return read;
}

}  // namespace cairn
