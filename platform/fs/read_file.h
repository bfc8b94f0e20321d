#pragma once
// Reading a whole file that outside hands may have put anything in place of (a save, a session
// log, a document given on the command line). Only a regular file is read (a link to one is
// followed): a FIFO, a device, a socket or a folder is refused without blocking on it, and a
// file larger than the caller's limit is refused before anything is allocated for it, and again
// while it is read, should it grow meanwhile.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace cairn {

struct FileRead {
  // The whole file; absent when there is none at the path or it cannot be used.
  std::optional<std::string> Content;
  // Nothing is at the path (not even a dangling link's target).
  bool Missing = false;
  // The system refused to open it (no read permission): not damage, but not to be read either.
  bool Denied = false;
  // Why the file cannot be used, as a clause about it ("it is a FIFO, not a regular file");
  // empty when it was read or is missing.
  std::string Problem;
};

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace cairn
