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
// deserialise, a length that runs past the end) ends the reading there too: the records before
// it are kept and the damage is logged as an error; only a negative header length leaves nothing
// to read. Behind the damage the reader looks for the records that follow it: the first place
// from which whole records, each of which reads, run on exactly to the end of the file. A grown
// length (a record's, or the header's) swallows the records after it, so without that search
// they could not be counted;
// found, they are read (SessionLog::Behind) but never taken for records that follow the ones
// before the damage. A length past the end with no such records behind it is a cut. Every
// declared length is checked against the bytes that remain before anything is read or
// allocated. A reader that drops bytes says so (SessionLog::BytesDropped), and the executor
// keeps that file aside instead of letting the next start replace it.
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
#include <functional>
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
  // For a file torn or damaged after its header: the offset of the length the reading stopped
  // at (0 when it stopped inside the header).
  std::size_t StopOffset = 0;
  // What is wrong, for a torn, damaged or corrupt file; names the file.
  std::string Problem;
};

LogLayout ParseLog(std::span<const std::byte> file, const std::filesystem::path& path);

// Behind damage at offset from (the length of a record that could not be taken): the first
// offset after from's length from which whole records run on exactly to the end of the file,
// every one of them accepted by reads; nothing when there is none. Each offset's record is
// offered to reads at most once.
std::optional<std::size_t> FirstIntactRunAfter(std::span<const std::byte> file, std::size_t from,
                                               const std::function<bool(std::span<const std::byte>)>& reads);
// The records of the run that starts at offset at, which FirstIntactRunAfter found.
std::vector<std::span<const std::byte>> RunFrom(std::span<const std::byte> file, std::size_t at);

// No session log comes near this; a larger file in its place is not one.
inline constexpr std::size_t MaxLogFileBytes = std::size_t{256} << 20;

// The whole file, or nothing: silently when there is no file, with an error line when it
// cannot be read or is not a regular file under MaxLogFileBytes.
std::optional<std::string> ReadLogFile(const std::filesystem::path& path, EngineLog& log);

inline std::span<const std::byte> BytesOf(const std::string& file) {
  return {reinterpret_cast<const std::byte*>(file.data()), file.size()};
}

std::string DescribeBadRecord(const std::filesystem::path& path, std::size_t index, std::string_view reason);
// A record whose length runs past the end of the file while records lie behind it.
std::string DescribeLongRecord(const std::filesystem::path& path, std::size_t index, std::size_t offset);
// The same of the header's length.
std::string DescribeLongHeader(const std::filesystem::path& path);
// What the reader keeps and loses from a damaged record on (index: the records before it;
// behind: the records found behind the damage, among the lost).
std::string DescribeLoss(std::size_t index, std::size_t lost, std::size_t behind);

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
  // Records the file holds from the first damaged one on, which do not follow Records: 0 for a
  // whole or a torn file. With records found behind the damage, the damaged one (none when the
  // damage is the header's length) and those; otherwise the damaged one and the records the
  // lengths after it still mark out.
  std::size_t LostRecords = 0;
  // The records found behind the damage, in order (see the file's note): among the lost, since
  // a record between them and Records is missing, but read, so that a caller can tell whether
  // its game already holds them or stands among them.
  std::vector<T> Behind;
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
  // (a negative length, bytes that do not deserialise, a length past the end with records
  // behind it) yields the records before it and those found behind it, marked BytesDropped with
  // the records lost counted, and the damage is logged as an error. A negative header length,
  // or a file that cannot be read, yields nothing, and the reason is logged as an error. The
  // header is never decoded.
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
  const std::span<const std::byte> bytes = session_detail::BytesOf(*file);
  session_detail::LogLayout layout = session_detail::ParseLog(bytes, filePath);
  if (layout.End == session_detail::LogLayout::Ending::Corrupt) {
    log.LogError(layout.Problem);
    return std::nullopt;
  }
  const auto readOne = [&serializer](std::span<const std::byte> record) -> T {
    if constexpr (requires { serializer.template Deserialize<T>(record); }) {
      return serializer.template Deserialize<T>(record);
    } else {
      return serializer(record);
    }
  };

  SessionLog<T> read;
  read.Header.assign(layout.Header.begin(), layout.Header.end());
  read.BytesDropped = layout.End != session_detail::LogLayout::Ending::Complete;
  read.Problem = layout.Problem;
  std::vector<T>& records = read.Records;
  records.reserve(layout.Records.size());
  std::optional<std::size_t> damagedAt;
  std::string failure;
  for (std::size_t i = 0; i < layout.Records.size() && !damagedAt; ++i) {
    try {
      records.push_back(readOne(layout.Records[i]));
      continue;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    damagedAt = static_cast<std::size_t>(layout.Records[i].data() - bytes.data()) - 4;
  }
  // Where the layout stopped: at a record's length, or (offset 0) inside the header, whose length
  // may have grown over every record.
  if (!damagedAt && layout.End != session_detail::LogLayout::Ending::Complete) damagedAt = layout.StopOffset;
  const bool inHeader = damagedAt == std::size_t{0};
  if (!damagedAt) return read;

  // Nothing behind a damaged record can be replayed, as the commands must follow one another;
  // what is found there is read to count it.
  const std::optional<std::size_t> behind =
      session_detail::FirstIntactRunAfter(bytes, *damagedAt, [&readOne](std::span<const std::byte> record) {
        try {
          (void)readOne(record);
          return true;
        } catch (...) {
          return false;
        }
      });
  if (behind) {
    for (const std::span<const std::byte> record : session_detail::RunFrom(bytes, *behind)) {
      read.Behind.push_back(readOne(record));
    }
  }
  if (failure.empty() && layout.End == session_detail::LogLayout::Ending::Torn && !behind) {
    log.LogWarning(read.Problem);  // a write the end of the process cut short
    return read;
  }
  read.BytesDropped = true;
  if (behind) {
    read.LostRecords = (inHeader ? 0 : 1) + read.Behind.size();
  } else {
    // The lengths from the damage on still mark out records, up to a negative one, which is one
    // more.
    read.LostRecords = layout.Records.size() - records.size() +
                       (layout.End == session_detail::LogLayout::Ending::Damaged ? 1 : 0);
  }
  if (!failure.empty()) {
    read.Problem = session_detail::DescribeBadRecord(filePath, records.size(), failure);
  } else if (inHeader) {
    read.Problem = session_detail::DescribeLongHeader(filePath);
  } else if (layout.End == session_detail::LogLayout::Ending::Torn) {
    read.Problem = session_detail::DescribeLongRecord(filePath, records.size(), *damagedAt);
  }
  read.Problem += session_detail::DescribeLoss(records.size(), read.LostRecords, read.Behind.size());
  log.LogError(read.Problem);
  return read;
}

}  // namespace cairn
