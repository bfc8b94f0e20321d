#pragma once
// How the executors rewrite the save file after an accepted command or a granted purchase.
//
// Two promises, kept apart so that the command never waits on the device:
//   - Kill-safe at once. Before the command returns, the whole new content has replaced the
//     save (written to a temporary that trades places with it: platform/fs/durable_file.h). A
//     crash or a kill at any moment leaves either the old save or the new one, whole. The old
//     save, left under a temporary name, is emptied by the flusher's thread to be the next
//     write's file, or removed (making and freeing files is most of a replace's cost); one left
//     by a kill is cleared at the next start-up.
//   - Power-safe soon after. A background flusher makes the latest content durable within
//     SaveDurability::FlushDelay plus the time of one flushed write, coalescing a burst of
//     commands into one flush: it writes the content, flushed to the device, as the flushed
//     generation beside the save ("save.bin.flushed"). A save torn by a power cut falls back to
//     that generation when it is loaded (client/boot/save_loading.h), losing at most the last
//     moments, never the game.
// A failed write is logged as an error, in one line that says what became of the save, and its
// DurableWriteError passes on to the executor's caller (which need not report it again); the
// command stays applied in memory. A failed flush is logged by the flusher (once until a flush
// succeeds again); the save itself is in place.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/engine_log.h"

namespace cairn {

// Where an executor saves; absent: it saves nothing. An empty path counts as set.
using SavePath = std::optional<std::filesystem::path>;

// The flushed generation kept beside a save: its name with ".flushed" added.
std::filesystem::path FlushedSavePath(const std::filesystem::path& savePath);

struct SaveDurability {
  // How long the flusher waits after a write before it flushes, so that a burst of commands
  // costs one flush.
  std::chrono::milliseconds FlushDelay{500};
};

class SaveFile {
 public:
  // The flusher writes to log from its own thread.
  SaveFile(std::filesystem::path path, std::shared_ptr<EngineLog> log, SaveDurability durability = {});
  // Flushes what is still pending, then ends the flusher.
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }

  // Replaces the save with bytes (kill-safe when it returns) and hands a copy to the flusher.
  // Throws DurableWriteError (logged) when the save cannot be replaced.
  void Write(std::span<const std::byte> bytes);
  void Write(std::string_view text);
  // The same, handing text itself to the flusher instead of a copy (a save's whole text, after
  // every command). Returns an empty buffer for the next save's text: one the flusher is done
  // with, or a text it never got to, with its capacity kept. When the save cannot be replaced,
  // text is left as it was.
  std::string WriteOwned(std::string&& text);

  // Waits until everything written so far has been through the flusher (made durable, or its
  // failure logged); returns whether the last flush succeeded.
  bool Flush();

 private:
  void Run();
  // Empties one old save handed over so far as the next write's spare and removes the others,
  // with the lock released meanwhile.
  void RemoveStale(std::unique_lock<std::mutex>& lock);

  std::filesystem::path path_;
  std::filesystem::path flushedPath_;
  std::shared_ptr<EngineLog> log_;
  SaveDurability durability_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;
  std::string spareText_;  // a text the flusher is done with, for the next write to fill
  std::chrono::steady_clock::time_point pendingSince_;
  std::vector<std::filesystem::path> stale_;  // old saves to remove
  std::optional<std::filesystem::path> spare_;  // an emptied old save for the next write
  std::uint64_t written_ = 0;  // generations handed over
  std::uint64_t flushed_ = 0;  // generations through the flusher
  bool lastFlushOk_ = true;
  bool failureLogged_ = false;
  bool stopping_ = false;
  bool flushNow_ = false;
  std::thread flusher_;
};

// One kill-safe, flushed replacement of the file, for callers without a flusher of their own
// (the flushed write of platform/fs/durable_file.h, with the failure logged as above).
void WriteSaveFile(const std::filesystem::path& path, std::span<const std::byte> bytes, EngineLog& log);
void WriteSaveFile(const std::filesystem::path& path, std::string_view text, EngineLog& log);

}  // namespace cairn
