// Kept apart from the event bus headers: the logging facade is seen only here.
#include "tests/support/logic_core/capturing_logger.h"

#include <memory>
#include <string>
#include <vector>

#include "core/logging/logger.h"

namespace cairn::testsupport {

namespace {
// The vector is owned jointly with the factory, so a logger can still write to it after the
// factory is gone.
class CapturingLogger final : public ILogger {
 public:
  explicit CapturingLogger(std::shared_ptr<std::vector<std::string>> entries) : entries_(std::move(entries)) {}
  void Log(LogLevel level, EventId, const std::exception* exception, const LogFormatter& formatter) override {
    entries_->push_back(LogLevelName(level) + " " + formatter(exception));
  }
  // True for every level, so code that asks before logging has its lowest levels recorded too.
  bool IsEnabled(LogLevel) const override { return true; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }

 private:
  std::shared_ptr<std::vector<std::string>> entries_;
};

class CapturingLoggerFactory final : public ILoggerFactory {
 public:
  explicit CapturingLoggerFactory(std::shared_ptr<std::vector<std::string>> entries) : entries_(std::move(entries)) {}
  // The category name is ignored: loggers from one factory append to the same vector, in the order
  // of the calls.
  std::shared_ptr<ILogger> CreateLogger(std::string_view) override { return std::make_shared<CapturingLogger>(entries_); }
  void AddProvider(std::shared_ptr<ILoggerProvider>) override {}
  void Dispose() override {}

 private:
  std::shared_ptr<std::vector<std::string>> entries_;
};
}  // namespace

// entries must not be null, since Log writes through it without a check.
std::shared_ptr<ILoggerFactory> MakeCapturingLoggerFactory(std::shared_ptr<std::vector<std::string>> entries) {
  return std::make_shared<CapturingLoggerFactory>(std::move(entries));
}

}  // namespace cairn::testsupport
