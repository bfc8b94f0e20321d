#pragma once
// The loggers the client gives to its cores: each entry becomes one line "{level} {text}" on the
// engine log, errors on its error channel, warnings on its warning channel, everything else
// (Critical included) on the plain channel. Category and minimum level change nothing.

#include <memory>
#include <string>
#include <span>
#include <string_view>

#include "core/logging/logger.h"
#include "engine/engine_log.h"

namespace cairn {

class EngineLogger final : public ILogger {
 public:
  // Throws std::invalid_argument when log is null.
  explicit EngineLogger(std::shared_ptr<EngineLog> log);

  const std::string& Name() const noexcept { return name_; }
  // Kept for the facade; never consulted.
  LogLevel MinLogLevel() const noexcept { return minLogLevel_; }
  void SetMinLogLevel(LogLevel level) noexcept { minLogLevel_ = level; }

  void Log(LogLevel level, EventId eventId, const std::exception* exception,
           const LogFormatter& formatter) override;
  bool IsEnabled(LogLevel level) const override;
  IDisposable* BeginScope(IDisposable* disposableState) override;

  // Direct writes that bypass the facade. Write always goes to the plain channel: "{level}
  // {message}", or with arguments "{level} {message} {arg1} {arg2} ..." (a trailing blank when
  // the argument list is empty, as the original's join gives).
  void Write(LogLevel level, std::string_view message);
  void Write(LogLevel level, std::string_view message, std::span<const std::string> args);
  void Log(std::string_view text);
  void LogWarning(std::string_view text);
  void LogError(std::string_view text);

 private:
  std::shared_ptr<EngineLog> log_;
  std::string name_ = "debug";
  LogLevel minLogLevel_ = LogLevel::Trace;
};

class EngineLoggerFactory final : public ILoggerFactory {
 public:
  // Writes to the process-wide stderr log.
  EngineLoggerFactory();
  // Throws std::invalid_argument when log is null.
  explicit EngineLoggerFactory(std::shared_ptr<EngineLog> log);

  // A new EngineLogger, the same kind whatever the category.
  std::shared_ptr<ILogger> CreateLogger(std::string_view categoryName) override;
  // Nothing: the engine log is the only destination.
  void AddProvider(std::shared_ptr<ILoggerProvider> provider) override;
  void Dispose() override;

 private:
  std::shared_ptr<EngineLog> log_;
};

}  // namespace cairn
