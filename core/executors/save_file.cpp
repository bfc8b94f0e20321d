#include "core/executors/save_file.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/fs/durable_file.h"

namespace cairn {

namespace {

void LogFailedWrite(const DurableWriteError& e, const std::filesystem::path& path, EngineLog& log) {
  // The error names the file and the failing step already, and when only the folder flush
  // failed, that the new save is in place; add only what became of the save otherwise.
  std::error_code ec;
  const char* outcome = e.Replaced()                      ? ""
                        : std::filesystem::exists(path, ec) ? "; the previous save is kept"
                                                            : "; there is no earlier save";
  log.LogError(std::string(e.what()) + outcome);
}

std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::filesystem::path FlushedSavePath(const std::filesystem::path& savePath) {
  std::filesystem::path flushed = savePath;
  flushed += ".flushed";
  return flushed;
}

SaveFile::SaveFile(std::filesystem::path path, std::shared_ptr<EngineLog> log, SaveDurability durability)
    : path_(std::move(path)), flushedPath_(FlushedSavePath(path_)), log_(std::move(log)), durability_(durability) {
  flusher_ = std::thread([this] { Run(); });
}

SaveFile::~SaveFile() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  flusher_.join();
  if (spare_) ::unlink(spare_->c_str());
}

void SaveFile::Write(std::string_view text) {
  std::string copy;
  {
    std::lock_guard lock(mutex_);
    copy.swap(spareText_);
  }
  copy.assign(text);
  std::string next = WriteOwned(std::move(copy));
  std::lock_guard lock(mutex_);
  if (next.capacity() > spareText_.capacity()) spareText_ = std::move(next);
}

std::string SaveFile::WriteOwned(std::string&& text) {
  std::optional<std::filesystem::path> spare;
  {
    std::lock_guard lock(mutex_);
    spare.swap(spare_);
  }
  std::optional<std::filesystem::path> old;
  try {
    old = ReplaceFileKeepingOld(path_, text, spare ? &*spare : nullptr);
  } catch (const DurableWriteError& e) {
    LogFailedWrite(e, path_, *log_);
    throw;
  }
  std::string next;
  {
    std::lock_guard lock(mutex_);
    if (pending_) {
      next = std::move(*pending_);  // superseded before the flusher took it
    } else {
      next.swap(spareText_);
      pendingSince_ = std::chrono::steady_clock::now();
    }
    pending_ = std::move(text);
    ++written_;
    if (old) stale_.push_back(std::move(*old));
  }
  changed_.notify_all();
  next.clear();
  return next;
}

void SaveFile::Write(std::span<const std::byte> bytes) { Write(AsText(bytes)); }

bool SaveFile::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = written_;
  flushNow_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return flushed_ >= target; });
  return lastFlushOk_;
}

void SaveFile::RemoveStale(std::unique_lock<std::mutex>& lock) {
  if (stale_.empty()) return;
  std::vector<std::filesystem::path> stale;
  stale.swap(stale_);
  // Only this thread makes spares; a write may take the one there meanwhile.
  const bool haveSpare = spare_.has_value();
  lock.unlock();
  // One old save is emptied to be the next write's file; the others go. A file that cannot be
  // removed is only space: the next start-up clears temporaries.
  std::optional<std::filesystem::path> spare;
  for (std::filesystem::path& path : stale) {
    if (!spare && !haveSpare && EmptyFile(path)) spare = std::move(path);
    else ::unlink(path.c_str());
  }
  lock.lock();
  if (spare) spare_ = std::move(spare);
}

void SaveFile::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return pending_ || !stale_.empty() || stopping_; });
    RemoveStale(lock);
    if (!pending_) {
      if (stopping_) return;  // stopping with nothing left
      continue;
    }
    // Coalesce: wait out the delay unless asked to flush now (Flush, or the end), removing the
    // old saves of a burst as they come, so that they never pile up on the device.
    const auto due = pendingSince_ + durability_.FlushDelay;
    while (changed_.wait_until(lock, due, [&] { return stopping_ || flushNow_ || !stale_.empty(); })) {
      if (stopping_ || flushNow_) break;
      RemoveStale(lock);
    }
    std::string content = std::move(*pending_);
    pending_.reset();
    const std::uint64_t generation = written_;
    // Every old save up to this generation goes before the flush reports it.
    RemoveStale(lock);
    lock.unlock();
    bool ok = true;
    std::string failure;
    try {
      WriteFileAtomically(flushedPath_, std::string_view(content));
    } catch (const std::exception& e) {
      ok = false;
      failure = e.what();
    }
    lock.lock();
    if (content.capacity() > spareText_.capacity()) spareText_ = std::move(content);
    if (!ok && !failureLogged_) {
      log_->LogError(failure + "; the save is in place, but may not survive a power cut");
      failureLogged_ = true;
    }
    if (ok) failureLogged_ = false;
    lastFlushOk_ = ok;
    flushed_ = generation;
    if (!pending_) flushNow_ = false;
    changed_.notify_all();
  }
}

void WriteSaveFile(const std::filesystem::path& path, std::span<const std::byte> bytes, EngineLog& log) {
  WriteSaveFile(path, AsText(bytes), log);
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view text, EngineLog& log) {
  try {
    WriteFileAtomically(path, text);
  } catch (const DurableWriteError& e) {
    LogFailedWrite(e, path, log);
    throw;
  }
}

}  // namespace cairn
