#pragma once
// An exclusive lock on a folder, held while the object lives: two processes that each think
// they alone write a folder's files (a save, a session log) would silently lose one another's
// work. The lock is the system's advisory lock on the folder itself, so it needs no file of
// its own and goes with the process, however it ends.

#include <filesystem>
#include <optional>
#include <string>

namespace cairn {

class FolderLock {
 public:
  // The lock of folder, or nothing with the reason in error, as a clause about the folder ("it
  // is locked by another process"). A second lock of the same folder fails in one process too.
  static std::optional<FolderLock> TryLock(const std::filesystem::path& folder, std::string& error);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace cairn
