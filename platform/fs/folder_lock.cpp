/*
 * Opens the folder and takes an exclusive flock on that descriptor, which the returned FolderLock
 * then owns. The descriptor is the object's whole state: -1 marks one that was moved from and has
 * nothing to close.
 */
#include "platform/fs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace cairn {

std::optional<FolderLock> FolderLock::TryLock(const std::filesystem::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("it cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  int result;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its holder.
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, since close may change errno.
    const int reason = errno;
    ::close(fd);
    error = reason == EWOULDBLOCK ? std::string("it is locked by another process")
                                  : std::string("it cannot be locked: ") + std::strerror(reason);
    return std::nullopt;
  }
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace cairn
