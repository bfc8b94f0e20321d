/*
 * Opens the path once, then judges and reads the file through that descriptor, in chunks up to its
 * end. Each failure returns early with its reason in the result, and Content is set only after the
 * last read, so a partial file is never handed back.
 */
#include "platform/fs/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cairn {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

std::string TooLarge(std::size_t maxBytes) {
  return "it is larger than " + std::to_string(maxBytes) + " bytes, the most this file may hold";
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead result;
  // Non-blocking, so that opening a FIFO does not wait for a writer; no effect on a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      result.Missing = true;
    } else {
      result.Denied = errno == EACCES || errno == EPERM;
      result.Problem = std::string("it cannot be opened: ") + std::strerror(errno);
    }
    return result;
  }
  // Closes the descriptor on each return below.
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } closer{fd};

  struct stat info {};
  // Asked of the descriptor, not the path, so the file checked is the one read even if the path is
  // replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    result.Problem = std::string("its status cannot be read: ") + std::strerror(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.Problem = KindOf(info.st_mode);
    return result;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.Problem = TooLarge(maxBytes);
    return result;
  }

  std::string content;
  // The size is only a hint for the allocation, already held to maxBytes; the loop reads until
  // read returns 0.
  content.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.Problem = std::string("reading it failed: ") + std::strerror(errno);
      return result;
    }
    if (got == 0) break;
    // Counts the bytes really read. With maxBytes at 100000, a chunk of 65536 passes, and a
    // further 40000 would make 105536 and is refused.
    if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
      result.Problem = TooLarge(maxBytes);
      return result;
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
  result.Content = std::move(content);
  return result;
}

}  // namespace cairn
