#pragma once
// The engine log as the application hands it on: every line written to a world's log goes to
// the log's own sink and to the handlers of the log-message notification (a log file, a crash
// reporter), on whichever thread wrote it. A switch turns all of it off.
//
// Handlers are guarded three ways, since they run on any thread:
//   - a line a handler writes itself (or that a handler of the same relay writes while it runs)
//     goes to the sink but not to the handlers again, so a handler never feeds itself;
//   - a handler that throws is reported on the sink, and the next handler runs;
//   - once Remove returns, the handler is not running on any other thread and never runs again,
//     so its owner may close what it writes to. (Removed from inside a handler, it may still be
//     finishing on other threads; Remove does not wait there, which could deadlock.)

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/engine_log.h"

namespace cairn::engine {

// The kinds of message, in the numbering the client's log file names them by.
enum class LogMessageType : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
std::string_view LogMessageTypeName(LogMessageType type);
LogMessageType LogMessageTypeOf(EngineLogChannel channel);

class LogMessageRelay final : public EngineLog {
 public:
  // (message, stack trace, type). The stack trace is empty: the engine keeps none.
  using Handler = std::function<void(std::string_view message, std::string_view stackTrace, LogMessageType type)>;
  using Connection = std::uint64_t;

  explicit LogMessageRelay(std::shared_ptr<EngineLog> sink);

  // Any thread.
  void Write(EngineLogChannel channel, std::string_view line) override;

  // Any thread. Handlers run in the order they were added.
  Connection Add(Handler handler);
  // False when no handler has that id. See the guarantees above.
  bool Remove(Connection connection);
  std::size_t HandlerCount() const;

  // While off, every line is dropped: neither the sink nor the handlers see it.
  void SetEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_release); }
  bool Enabled() const { return enabled_.load(std::memory_order_acquire); }

  const std::shared_ptr<EngineLog>& Sink() const { return sink_; }

 private:
  struct Entry {
    Connection Id = 0;
    Handler Run;
    int Running = 0;  // deliveries under way, guarded by mutex_
  };
  void Deliver(std::string_view line, LogMessageType type);

  std::shared_ptr<EngineLog> sink_;
  std::atomic<bool> enabled_{true};
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<std::shared_ptr<Entry>> entries_;
  Connection lastId_ = 0;
};

}  // namespace cairn::engine
