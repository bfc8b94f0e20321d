/*
 * Every logger the factory makes passes its finished lines to one sink, which appends them under a
 * mutex to the store the recorder reads. Categories and event ids are dropped, so entries from
 * different loggers differ only in level and text.
 */
#include "tests/support/logging/log_recorder.h"

#include <functional>
#include <utility>

namespace cairn::test {
namespace {

class RecordingLogger final : public ILogger {
 public:
  explicit RecordingLogger(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}
  void Log(LogLevel level, EventId, const std::exception* exception, const LogFormatter& formatter) override {
    // The exception is seen only by the formatter, so it shows in an entry only as far as the
    // formatter writes it.
    sink_(LogLevelName(level) + " " + formatter(exception));
  }
  // Code that asks before logging is told yes at every level, so debug lines are recorded too.
  bool IsEnabled(LogLevel) const override { return true; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }

 private:
  std::function<void(std::string)> sink_;
};

class RecordingFactory final : public ILoggerFactory {
 public:
  explicit RecordingFactory(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}
  std::shared_ptr<ILogger> CreateLogger(std::string_view) override { return std::make_shared<RecordingLogger>(sink_); }
  void AddProvider(std::shared_ptr<ILoggerProvider>) override {}
  void Dispose() override {}

 private:
  std::function<void(std::string)> sink_;
};

}  // namespace

// The sink holds its own share of the store, so a logger that outlives the recorder still writes
// to live memory.
LogRecorder::LogRecorder()
    : factory_(std::make_shared<RecordingFactory>([shared = shared_](std::string entry) {
        std::lock_guard lock(shared->Mutex);
        shared->Entries.push_back(std::move(entry));
      })) {}

std::vector<std::string> LogRecorder::Entries() const {
  std::lock_guard lock(shared_->Mutex);
  return shared_->Entries;
}

// Searches the copy that Entries returns, so the mutex is not held meanwhile. An empty text
// matches every entry.
std::vector<std::string> LogRecorder::Matching(std::string_view text) const {
  std::vector<std::string> out;
  for (const std::string& e : Entries())
    if (e.find(text) != std::string::npos) out.push_back(e);
  return out;
}

void LogRecorder::Clear() {
  std::lock_guard lock(shared_->Mutex);
  shared_->Entries.clear();
}

}  // namespace cairn::test
