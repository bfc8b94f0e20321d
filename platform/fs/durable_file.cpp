#include "platform/fs/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

namespace cairn {

namespace {

constexpr std::string_view kFlushFolder = "flush folder";

std::string Describe(const std::filesystem::path& path, std::string_view step, int errorNumber) {
  std::string text;
  if (step == kFlushFolder) {
    // The rename has happened: the new content is there, only its durability is in doubt.
    text = "saved " + path.string() + ", but flushing its folder failed, so the new content may not survive a "
           "power cut: ";
  } else {
    text = "could not save " + path.string() + ": " + std::string(step) + " failed: ";
  }
  text += std::strerror(errorNumber);
  return text;
}

constexpr std::string_view kTempMarker = ".tmp.";

std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long long> counter{0};
  const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  std::string name = path.filename().string();
  name += kTempMarker;
  name += std::to_string(static_cast<long long>(::getpid()));
  name += '.';
  name += std::to_string(thread % 1000000007ull);
  name += '.';
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  return path.parent_path() / name;
}

// Closes the descriptor and removes the temporary unless released: every early exit below
// leaves the folder as it was.
class TemporaryFile {
 public:
  TemporaryFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.c_str());
  }

  int Fd() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }
  // Closes the descriptor; false (errno set) when the close reports a write failure.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Release() { released_ = true; }

 private:
  std::filesystem::path path_;
  int fd_;
  bool released_ = false;
};

void WriteAll(int fd, const char* data, size_t size, const std::filesystem::path& target) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw DurableWriteError(target, "write", errno);
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void FlushFolder(const std::filesystem::path& folder, const std::filesystem::path& target) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) throw DurableWriteError(target, kFlushFolder, errno);
  int result;
  do {
    result = ::fsync(dirFd);
  } while (result != 0 && errno == EINTR);
  const int error = errno;
  ::close(dirFd);
  if (result != 0) throw DurableWriteError(target, kFlushFolder, error);
}

}  // namespace

DurableWriteError::DurableWriteError(const std::filesystem::path& path, std::string_view step, int errorNumber)
    : std::runtime_error(Describe(path, step, errorNumber)), path_(path), step_(step), errorNumber_(errorNumber) {}

namespace {

enum class ReplaceMode { Durable, KillSafe, KillSafeKeepingOld };

// Whether the file system has answered that it cannot trade two names' places; asked once.
std::atomic<bool> g_exchangeUnsupported{false};

// Trades the places of the temporary and the target in one step. False when there is no target
// to trade with or the file system cannot trade (the caller renames instead); any other failure
// throws.
bool Exchange(const std::filesystem::path& temp, const std::filesystem::path& target) {
  if (g_exchangeUnsupported.load(std::memory_order_relaxed)) return false;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    g_exchangeUnsupported.store(true, std::memory_order_relaxed);
    return false;
  }
  if (errno == ENOENT) return false;
  throw DurableWriteError(target, "rename", errno);
}

// The regular file at path opened for writing, never through a link: -1 (errno set) when there
// is none. info receives what the file is.
int OpenRegularForWriting(const std::filesystem::path& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  int error = 0;
  if (::fstat(fd, &info) != 0) error = errno;
  else if (!S_ISREG(info.st_mode)) error = EINVAL;
  else return fd;
  ::close(fd);
  errno = error;
  return -1;
}

// The emptied spare at path opened for writing, or -1 when it is gone or no longer an empty
// file of its own (then a new temporary is made instead).
int OpenSpare(const std::filesystem::path& spare) {
  struct stat info {};
  const int fd = OpenRegularForWriting(spare, info);
  if (fd < 0 || (info.st_size == 0 && info.st_nlink == 1)) return fd;
  ::close(fd);
  return -1;
}

// Temporary, write, (flush,) rename, (flush the folder): the flushes are what a power cut needs;
// a kill or a crash needs only the rename. Keeping the old file, the temporary trades places
// with the target instead, and the temporary's path (now the old file's) is returned.
std::optional<std::filesystem::path> Replace(const std::filesystem::path& path, std::string_view bytes,
                                             ReplaceMode mode, const std::filesystem::path* spare = nullptr) {
  const bool durable = mode == ReplaceMode::Durable;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  int fd = spare != nullptr ? OpenSpare(*spare) : -1;
  if (fd < 0 && spare != nullptr) ::unlink(spare->c_str());
  const std::filesystem::path tempPath = fd >= 0 ? *spare : TemporaryFor(path);
  // New files get the usual permissions (0666 less the umask), as a plain create would.
  if (fd < 0) fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw DurableWriteError(path, "create temporary file", errno);
  TemporaryFile temp(tempPath, fd);

  WriteAll(temp.Fd(), bytes.data(), bytes.size(), path);
  if (durable) {
    int result;
    do {
      result = ::fsync(temp.Fd());
    } while (result != 0 && errno == EINTR);
    if (result != 0) throw DurableWriteError(path, "flush", errno);
  }
  if (!temp.Close()) throw DurableWriteError(path, durable ? "flush" : "write", errno);

  if (mode == ReplaceMode::KillSafeKeepingOld && Exchange(temp.Path(), path)) {
    temp.Release();
    return tempPath;
  }
  if (::rename(temp.Path().c_str(), path.c_str()) != 0) throw DurableWriteError(path, "rename", errno);
  temp.Release();

  if (durable) FlushFolder(folder, path);
  return std::nullopt;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  Replace(path, bytes, ReplaceMode::Durable);
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  Replace(path, bytes, ReplaceMode::KillSafe);
}

std::optional<std::filesystem::path> ReplaceFileKeepingOld(const std::filesystem::path& path,
                                                           std::string_view bytes,
                                                           const std::filesystem::path* spare) {
  return Replace(path, bytes, ReplaceMode::KillSafeKeepingOld, spare);
}

bool EmptyFile(const std::filesystem::path& path) {
  struct stat info {};
  const int fd = OpenRegularForWriting(path, info);
  if (fd < 0) return false;
  int result;
  do {
    result = ::ftruncate(fd, 0);
  } while (result != 0 && errno == EINTR);
  const bool ok = result == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

void ReplaceFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool IsDurableWriteTemporary(const std::filesystem::path& candidate, const std::filesystem::path& target) {
  if (candidate.parent_path() != target.parent_path()) return false;
  const std::string name = candidate.filename().string();
  const std::string prefix = target.filename().string() + std::string(kTempMarker);
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace cairn

namespace cairn {

std::vector<std::filesystem::path> RemoveDurableWriteTemporaries(const std::filesystem::path& target) {
  std::vector<std::filesystem::path> removed;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path candidate = target.parent_path() / it->path().filename();
    if (!IsDurableWriteTemporary(candidate, target)) continue;
    if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
    if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
  }
  return removed;
}

std::optional<std::filesystem::path> MoveToFreeName(const std::filesystem::path& from,
                                                    const std::filesystem::path& base, std::string& error) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path to = base;
    if (n > 1) to += "-" + std::to_string(n);
    // Moves only onto a free name, in one step; a file system without that step gets a check
    // first, which is enough for the one process that owns the folder.
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
      struct stat info {};
      if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
      } else {
        result = ::rename(from.c_str(), to.c_str());
      }
    }
    if (result == 0) return to;
    const int reason = errno;
    if (reason == EEXIST) continue;
    error = "it cannot be moved aside to '" + to.string() + "': " + std::strerror(reason);
    errno = reason;
    return std::nullopt;
  }
  error = "no free name to move it aside under '" + base.string() + "'";
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace cairn
