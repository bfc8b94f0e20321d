#pragma once
// Durable whole-file replacement. A crash, a kill or a full disk in the middle of a write must
// never leave a half-written file where a good one was: the bytes go to a temporary file in the
// same folder (so the rename cannot cross file systems), are flushed to the device, and only
// then is the temporary renamed over the target; the folder is flushed last so the rename itself
// survives a power cut. A write that fails removes its temporary and leaves the old file as it
// was.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {

// A failed durable write: which file, which step, and the system's reason.
class DurableWriteError : public std::runtime_error {
 public:
  DurableWriteError(const std::filesystem::path& path, std::string_view step, int errorNumber);

  const std::filesystem::path& Path() const noexcept { return path_; }
  // The failing step ("create temporary file", "write", "flush", "rename", "flush folder").
  const std::string& Step() const noexcept { return step_; }
  int ErrorNumber() const noexcept { return errorNumber_; }
  // True when the new content is already in place (only the folder flush failed), so the old
  // content is gone although the rename may not yet be durable.
  bool Replaced() const noexcept { return step_ == "flush folder"; }

 private:
  std::filesystem::path path_;
  std::string step_;
  int errorNumber_;
};

// Replaces the whole content of the file at path with bytes, durably (see above). Creates the
// file when there is none; the folder must exist. Throws DurableWriteError on any failure.
// Safe to call from several threads and processes at once on the same path: each writer uses a
// temporary of its own, and the last rename wins.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes);

// Replaces the whole content of the file at path with bytes, safe against a kill or a crash of
// the process (the old content stays until the complete new one is renamed over it) but not
// against a power cut: nothing is flushed, so it costs no wait on the device. Throws
// DurableWriteError on any failure.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);
void ReplaceFile(const std::filesystem::path& path, std::span<const std::byte> bytes);

// The same, leaving the old file to be removed later: the new file trades places with the old
// one in one step, and the old one stays under a temporary name, which is returned (none when
// there was no old file, or where the file system cannot trade places and the old file was
// replaced). On a journalled file system, replacing a file over an old one costs several times
// the write (the old file's blocks are freed and the new one's forced out at once), so a caller
// on a hot path removes the old file off it. The old file's name is a temporary's (see below).
// spare, when given, is such an old file emptied by EmptyFile: it is written instead of a new
// temporary, so that a file is neither made nor freed on the caller's road. A spare that is gone
// or no longer an empty file of its own is removed and a new temporary made instead.
std::optional<std::filesystem::path> ReplaceFileKeepingOld(const std::filesystem::path& path,
                                                           std::string_view bytes,
                                                           const std::filesystem::path* spare = nullptr);

// Empties the regular file at path (never following a link), freeing its blocks: an old file
// that ReplaceFileKeepingOld left becomes a spare for the next replace. Emptied first, a spare
// never holds an earlier content beside the new one, so a power cut cannot mix two contents.
// False, with errno set, when it cannot.
bool EmptyFile(const std::filesystem::path& path);

// The name of the temporary file a writer uses for path: the file's name, ".tmp.", then the
// process id, a thread token and a per-process counter. Exposed so a start-up clean-up or a
// test can recognise leftovers of a killed writer.
bool IsDurableWriteTemporary(const std::filesystem::path& candidate, const std::filesystem::path& target);

// Removes the temporaries that killed writers left for target (never anything else); returns
// the paths removed. Only for the process that alone writes target (see folder_lock.h): it
// would take a running writer's temporary too.
std::vector<std::filesystem::path> RemoveDurableWriteTemporaries(const std::filesystem::path& target);

// Moves the file (or whatever lies) at from to base, or to the first of base-2, base-3, ...
// that is free, never replacing anything. Returns the new path, or nothing with the reason in
// error and the system's in errno.
std::optional<std::filesystem::path> MoveToFreeName(const std::filesystem::path& from,
                                                    const std::filesystem::path& base, std::string& error);

}  // namespace cairn
