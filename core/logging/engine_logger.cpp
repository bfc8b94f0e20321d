/*
 * Joins level and text into one string and passes it to the engine log in a single call. The
 * facade's Log picks the channel by level; Write shows the level in the text alone, and the
 * one-argument forms add no prefix. Loggers made by one factory share its log.
 */
#include "core/logging/engine_logger.h"

#include <stdexcept>
#include <utility>

namespace cairn {
namespace {

// Hands the pointer back so that it can run in a member initialiser: a constructor given null
// throws before an object with a null log_ exists.
std::shared_ptr<EngineLog> Checked(std::shared_ptr<EngineLog> log) {
  if (!log) throw std::invalid_argument("an engine logger needs an engine log");
  return log;
}

}  // namespace

EngineLogger::EngineLogger(std::shared_ptr<EngineLog> log) : log_(Checked(std::move(log))) {}

void EngineLogger::Log(LogLevel level, EventId /*eventId*/, const std::exception* exception,
                       const LogFormatter& formatter) {
  // The event id and the exception reach the line only through what the formatter makes.
  const std::string line = LogLevelName(level) + " " + formatter(exception);
  switch (level) {
    case LogLevel::Error:
      log_->LogError(line);
      break;
    case LogLevel::Warning:
      log_->LogWarning(line);
      break;
    default:
      log_->Log(line);
      break;
  }
}

void EngineLogger::Write(LogLevel level, std::string_view message) {
  log_->Log(LogLevelName(level) + " " + std::string(message));
}

void EngineLogger::Write(LogLevel level, std::string_view message, std::span<const std::string> args) {
  // The blank after the message is added here, so the loop puts one only between arguments:
  // message m with arguments a and b ends in "m a b".
  std::string line = LogLevelName(level) + " " + std::string(message) + " ";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    line += args[i];
  }
  log_->Log(line);
}

void EngineLogger::Log(std::string_view text) { log_->Log(text); }
void EngineLogger::LogWarning(std::string_view text) { log_->LogWarning(text); }
void EngineLogger::LogError(std::string_view text) { log_->LogError(text); }

bool EngineLogger::IsEnabled(LogLevel /*level*/) const { return true; }

IDisposable* EngineLogger::BeginScope(IDisposable* disposableState) { return disposableState; }

EngineLoggerFactory::EngineLoggerFactory() : log_(StderrEngineLog::Shared()) {}

EngineLoggerFactory::EngineLoggerFactory(std::shared_ptr<EngineLog> log)
    : log_(Checked(std::move(log))) {}

std::shared_ptr<ILogger> EngineLoggerFactory::CreateLogger(std::string_view /*categoryName*/) {
  // The logger co-owns the log, so it can outlive the factory.
  return std::make_shared<EngineLogger>(log_);
}

void EngineLoggerFactory::AddProvider(std::shared_ptr<ILoggerProvider> /*provider*/) {}

void EngineLoggerFactory::Dispose() {}

}  // namespace cairn
