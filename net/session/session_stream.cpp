/*
 * Appends length-prefixed records to a session log and takes such a log apart again after a crash
 * or damage. On the writing side, a SessionStream owns one descriptor: Reset rotates the old file
 * to the backup and writes the header, then Write appends at size_ and moves size_ on only after a
 * successful fsync. On the reading side, ReadLog loads the bytes with ReadLogFile, has ParseLog
 * mark out the records, and turns to FirstIntactRunAfter and RunFrom when the reading stopped
 * early. The descriptor, size_ and flags are changed without a lock, so calls on one stream must
 * not overlap.
 */
#include "net/session/session_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"

namespace cairn {

namespace {

// PutInt and ReadInt handle exactly this many bytes. ReadLog also steps back a literal 4 from a
// record's body to its length, so the two must agree.
constexpr std::size_t kLengthSize = 4;

std::string Describe(const std::filesystem::path& path, std::string_view step, int errorNumber) {
  std::string text = "session log ";
  text += path.string();
  text += ": ";
  text += step;
  text += " failed";
  if (errorNumber != 0) {
    text += ": ";
    text += std::strerror(errorNumber);
  }
  return text;
}

std::string Prefix(const std::filesystem::path& path) { return "Session log " + path.string() + " "; }

// The caller must have checked that four bytes remain at at, since the span's index is not
// checked. Each byte is widened to unsigned before shifting: 2C 01 00 00 gives 300, and FF FF FF
// FF gives -1, which the parsers treat as damage.
std::int32_t ReadInt(std::span<const std::byte> file, std::size_t at) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(file[at + i]); };
  // Two's complement reinterpretation of the unsigned sum, as the four bytes were written.
  return static_cast<std::int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// Keeps only the low 32 bits of value, so callers run CheckLength on the size first.
void PutInt(std::vector<std::byte>& out, std::size_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::byte>((v >> shift) & 0xFF));
}

// Writes all of data at offset; false (errno set) on failure.
bool WriteAllAt(int fd, std::span<const std::byte> data, std::uint64_t offset) {
  // pwrite may take only part of the data, so the loop goes on with the rest at the advanced
  // offset. It does not use the descriptor's own position, so a write after a truncation lands
  // exactly where the caller says.
  while (!data.empty()) {
    const ssize_t written = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero return sets no errno, so one is supplied for the caller's error message and the loop
    // cannot spin.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data = data.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool Sync(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The rename and the new file's entry must survive a power cut too.
bool SyncFolder(const std::filesystem::path& file) {
  // A bare file name has no parent path, and its entry lives in the current folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = Sync(fd);
  // close may overwrite errno, which the caller reports as the reason for the failed flush.
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

std::vector<std::byte> LengthPrefixed(std::span<const std::byte> data) {
  std::vector<std::byte> out;
  out.reserve(kLengthSize + data.size());
  PutInt(out, data.size());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A length of 2147483647 passes; one byte more would be stored as a negative number, which the
// reader takes for damage.
void CheckLength(std::size_t size, std::string_view what) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("session log " + std::string(what) + " of " + std::to_string(size) +
                            " bytes does not fit its 32-bit length");
  }
}

}  // namespace

SessionStreamError::SessionStreamError(const std::filesystem::path& path, std::string_view step, int errorNumber)
    : std::runtime_error(Describe(path, step, errorNumber)), path_(path), step_(step), errorNumber_(errorNumber) {}

namespace session_detail {

// The returned spans point into file, so its buffer must outlive the layout. A file that ends
// right after its header is Complete with no records, while an empty one is Torn.
LogLayout ParseLog(std::span<const std::byte> file, const std::filesystem::path& path) {
  LogLayout layout;
  const std::size_t size = file.size();
  // Counts the records at the moment of the call, so it must run before anything else is added to
  // the layout.
  const auto torn = [&](std::string text) {
    layout.End = LogLayout::Ending::Torn;
    layout.Problem = Prefix(path) + std::move(text) + "; keeping the " + std::to_string(layout.Records.size()) +
                     " complete records before it";
  };

  if (size < kLengthSize) {
    torn("ends inside its header length (" + std::to_string(size) + " of 4 bytes)");
    return layout;
  }
  const std::int32_t headerLength = ReadInt(file, 0);
  if (headerLength < 0) {
    layout.End = LogLayout::Ending::Corrupt;
    layout.Problem = Prefix(path) + "is corrupt: header length " + std::to_string(headerLength) + " is negative";
    return layout;
  }
  // Subtracting from the known size keeps the sum of untrusted lengths out of the comparison. With
  // 10 bytes in the file and a header length of 8, only 6 remain and the header is torn.
  if (static_cast<std::size_t>(headerLength) > size - kLengthSize) {
    torn("ends inside its header (" + std::to_string(size - kLengthSize) + " of " + std::to_string(headerLength) +
         " bytes)");
    return layout;
  }

  layout.Header = file.subspan(kLengthSize, static_cast<std::size_t>(headerLength));
  std::size_t pos = kLengthSize + static_cast<std::size_t>(headerLength);
  while (pos < size) {
    const std::size_t remaining = size - pos;
    const std::string record = "record " + std::to_string(layout.Records.size() + 1) + " at offset " +
                               std::to_string(pos);
    // Torn and damaged returns leave this at the length that could not be taken, where ReadLog
    // starts its search. After a complete parse it merely holds the last record's offset, and
    // ReadLog ignores it.
    layout.StopOffset = pos;
    if (remaining < kLengthSize) {
      torn("ends inside the length of " + record + " (" + std::to_string(remaining) + " of 4 bytes)");
      return layout;
    }
    const std::int32_t length = ReadInt(file, pos);
    layout.StopOffset = pos;
    if (length < 0) {
      layout.End = LogLayout::Ending::Damaged;
      layout.Problem = Prefix(path) + "is damaged: " + record + " has the negative length " + std::to_string(length);
      return layout;
    }
    // A record may end exactly at the end of the file. With pos 7 in a file of 20 bytes, 9 bytes
    // follow the length: a length of 9 completes the file, and 10 is a tear.
    if (static_cast<std::size_t>(length) > remaining - kLengthSize) {
      torn("ends inside " + record + " (" + std::to_string(remaining - kLengthSize) + " of " +
           std::to_string(length) + " bytes)");
      return layout;
    }
    layout.Records.push_back(file.subspan(pos + kLengthSize, static_cast<std::size_t>(length)));
    pos += kLengthSize + static_cast<std::size_t>(length);
  }
  return layout;
}

std::optional<std::string> ReadLogFile(const std::filesystem::path& path, EngineLog& log) {
  FileRead read = ReadRegularFile(path, MaxLogFileBytes);
  if (!read.Content && !read.Missing) log.LogError(Prefix(path) + "cannot be read: " + read.Problem);
  return std::move(read.Content);
}

// index counts from zero and equals the number of records kept before the bad one; the message
// counts from one.
std::string DescribeBadRecord(const std::filesystem::path& path, std::size_t index, std::string_view reason) {
  return Prefix(path) + "record " + std::to_string(index + 1) + " cannot be read: " + std::string(reason);
}

std::string DescribeLongRecord(const std::filesystem::path& path, std::size_t index, std::size_t offset) {
  return Prefix(path) + "is damaged: the length of record " + std::to_string(index + 1) + " at offset " +
         std::to_string(offset) + " runs past the end of the file, and whole records lie behind it";
}

std::string DescribeLongHeader(const std::filesystem::path& path) {
  return Prefix(path) + "is damaged: the length of its header runs past the end of the file, and whole records lie "
                        "behind it";
}

// Starts with a semicolon because it is appended to a problem text. Index 3, lost 2 and behind 1
// give "; the 3 complete records before it are kept, 2 records from it on are lost (1 of them
// found behind it)".
std::string DescribeLoss(std::size_t index, std::size_t lost, std::size_t behind) {
  std::string text = "; the " + std::to_string(index) +
                     (index == 1 ? " complete record before it is kept, " : " complete records before it are kept, ");
  text += std::to_string(lost) + (lost == 1 ? " record from it on is lost" : " records from it on are lost");
  if (behind > 0) text += " (" + std::to_string(behind) + " of them found behind it)";
  return text;
}

std::optional<std::size_t> FirstIntactRunAfter(std::span<const std::byte> file, std::size_t from,
                                               const std::function<bool(std::span<const std::byte>)>& reads) {
  const std::size_t size = file.size();
  // There must be room for the damaged length itself and for at least one more length behind it.
  if (from > size || size - from < 2 * kLengthSize) return std::nullopt;
  // From the end backwards: whether whole records that read run from each offset to the end.
  const std::size_t first = from + kLengthSize;
  // Entry i stands for offset first + i. The end of the file counts as an empty run; the three
  // offsets before it stay false, as no length fits there.
  std::vector<bool> runsToEnd(size - first + 1, false);
  runsToEnd[size - first] = true;
  std::optional<std::size_t> found;
  for (std::size_t at = size - kLengthSize + 1; at-- > first;) {
    const std::int32_t length = ReadInt(file, at);
    if (length < 0 || static_cast<std::size_t>(length) > size - at - kLengthSize) continue;
    const std::size_t next = at + kLengthSize + static_cast<std::size_t>(length);
    // Tested before reads, so only records that chain to the end are deserialised. With damage at
    // 10 in a 30-byte file, a 4-byte record at 22 ends at 30 and is marked; one at 14 ends at 22
    // and is marked through it.
    if (!runsToEnd[next - first]) continue;
    if (!reads(file.subspan(at + kLengthSize, static_cast<std::size_t>(length)))) continue;
    runsToEnd[at - first] = true;
    // The scan moves towards the front, so the last assignment is the earliest start and gives the
    // longest run.
    found = at;
  }
  return found;
}

// For an offset from FirstIntactRunAfter the lengths lead exactly to the end of the file; the
// bounds check stops the walk for any other start.
std::vector<std::span<const std::byte>> RunFrom(std::span<const std::byte> file, std::size_t at) {
  std::vector<std::span<const std::byte>> records;
  while (at + kLengthSize <= file.size()) {
    const std::int32_t length = ReadInt(file, at);
    if (length < 0 || static_cast<std::size_t>(length) > file.size() - at - kLengthSize) break;
    records.push_back(file.subspan(at + kLengthSize, static_cast<std::size_t>(length)));
    at += kLengthSize + static_cast<std::size_t>(length);
  }
  return records;
}

}  // namespace session_detail

SessionStream::SessionStream(std::filesystem::path filePath, std::vector<std::byte> startSessionData)
    : filePath_(std::move(filePath)), startData_(std::move(startSessionData)) {
  // Checked before Reset, so an oversized header throws while the existing log is still in place.
  CheckLength(startData_.size(), "header");
  Reset();
}

SessionStream::~SessionStream() { CloseFile(); }

SessionStream::SessionStream(SessionStream&& other) noexcept
    : filePath_(std::move(other.filePath_)),
      startData_(std::move(other.startData_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      broken_(other.broken_),
      resetOnce_(other.resetOnce_),
      backupHoldsPreviousLog_(other.backupHoldsPreviousLog_) {}

// The own descriptor is closed before it is overwritten, or it would leak. The source is left with
// -1, so its destructor closes nothing.
SessionStream& SessionStream::operator=(SessionStream&& other) noexcept {
  if (this != &other) {
    CloseFile();
    filePath_ = std::move(other.filePath_);
    startData_ = std::move(other.startData_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    broken_ = other.broken_;
    resetOnce_ = other.resetOnce_;
    backupHoldsPreviousLog_ = other.backupHoldsPreviousLog_;
  }
  return *this;
}

std::filesystem::path SessionStream::BackupPath() const {
  std::filesystem::path p = filePath_;
  // Appends to the whole name and keeps the extension: "commandsQueue.dat" becomes
  // "commandsQueue.dat.bak".
  p += BackupSuffix;
  return p;
}

std::filesystem::path SessionStream::FailedReplayPath() const {
  std::filesystem::path p = filePath_;
  p += FailedReplaySuffix;
  return p;
}

void SessionStream::CloseFile() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    // Makes a second call harmless, as when the destructor follows Dispose; the number may by then
    // belong to another open file.
    fd_ = -1;
  }
}

void SessionStream::Write(std::span<const std::byte> data) {
  if (fd_ < 0) throw SessionStreamError(filePath_, "write to the closed log", 0);
  if (broken_) throw SessionStreamError(filePath_, "write after an earlier write could not be undone", 0);
  CheckLength(data.size(), "record");

  const std::vector<std::byte> record = LengthPrefixed(data);
  const bool written = WriteAllAt(fd_, record, size_);
  const bool synced = written && Sync(fd_);
  if (!synced) {
    // Saved before the truncation and its flush, which may set errno themselves.
    const int error = errno;
    // Cut the partial record off, or the next record would be read as its missing tail.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 || !Sync(fd_)) broken_ = true;
    throw SessionStreamError(filePath_, written ? "flush" : "write", error);
  }
  // With size_ at 100, 20 bytes of data make a 24-byte record and move size_ to 124; a failure
  // would have cut the file back to 100.
  size_ += record.size();
}

void SessionStream::Clear() { Reset(); }

void SessionStream::Reset() {
  CloseFile();

  // rename replaces the old backup in one step: at every moment one of the two files exists.
  const std::filesystem::path backup = BackupPath();
  if (::rename(filePath_.c_str(), backup.c_str()) == 0) {
    // True only for the first rotation, made by the constructor. A later one replaces the backup
    // with a log this object wrote. When there was nothing to rename, the backup is untouched and
    // the flag keeps its value.
    backupHoldsPreviousLog_ = !resetOnce_;
  } else if (errno != ENOENT) {
    throw SessionStreamError(filePath_, "move to backup", errno);
  }
  resetOnce_ = true;

  const int fd = ::open(filePath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw SessionStreamError(filePath_, "create", errno);
  const std::vector<std::byte> header = LengthPrefixed(startData_);
  const char* step = nullptr;
  if (!WriteAllAt(fd, header, 0)) step = "write header";
  else if (!Sync(fd)) step = "flush";
  else if (!SyncFolder(filePath_)) step = "flush folder";
  // The descriptor stays local until every step has succeeded. It is closed here because a throw
  // out of the constructor runs no destructor; fd_ is still -1, so Write refuses until a Reset
  // succeeds.
  if (step != nullptr) {
    const int error = errno;
    ::close(fd);
    throw SessionStreamError(filePath_, step, error);
  }
  fd_ = fd;
  size_ = header.size();
  broken_ = false;
}

void SessionStream::Dispose() { CloseFile(); }

std::optional<std::filesystem::path> SessionStream::KeepPreviousLogAside() {
  if (!backupHoldsPreviousLog_) return std::nullopt;
  std::string error;
  std::optional<std::filesystem::path> kept = MoveToFreeName(BackupPath(), FailedReplayPath(), error);
  if (!kept) {
    // No backup at all (it was removed meanwhile) leaves nothing to keep.
    if (errno == ENOENT) {
      backupHoldsPreviousLog_ = false;
      return std::nullopt;
    }
    throw SessionStreamError(BackupPath(), "keep aside as " + FailedReplayPath().filename().string(), errno);
  }
  // Cleared only after the move, so a call that threw can be repeated.
  backupHoldsPreviousLog_ = false;
  return kept;
}

std::optional<std::filesystem::path> SessionStream::ClearAfterFailedReplay() {
  // Must come before Reset, whose rename would replace the backup. If it throws, Reset is not
  // reached and the previous log stays where it is.
  std::optional<std::filesystem::path> kept = KeepPreviousLogAside();
  Reset();
  return kept;
}

}  // namespace cairn
