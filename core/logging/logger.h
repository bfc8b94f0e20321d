#pragma once
// The logging facade of the logic core. Each class of a core gets a logger of its own category
// from the logger factory in the core's settings. Entries are never filtered: every call formats
// its text and hands it to the logger. Logic code builds its texts itself and logs them as
// plain messages (braces in them are not placeholders).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/disposable.h"

namespace cairn {

enum class LogLevel : std::int32_t {
  Trace = 0,
  Debug = 1,
  Information = 2,
  Warning = 3,
  Error = 4,
  Critical = 5,
  None = 6,
};

// The level's name ("Trace" .. "None"), or its number for a value outside 0 to 6.
std::string LogLevelName(LogLevel level);

struct EventId {
  std::int32_t Id = 0;
  std::string_view Name;
};


// Makes an entry's text from the entry's exception (or null); it has the entry state bound.
using LogFormatter = std::function<std::string(const std::exception* exception)>;

class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual void Log(LogLevel level, EventId eventId, const std::exception* exception,
                   const LogFormatter& formatter) = 0;
  virtual bool IsEnabled(LogLevel level) const = 0;
  // disposableState is the scope's state when that state is disposable, else null. The result
  // is the scope handle for the caller to dispose, or null when the logger keeps none.
  virtual IDisposable* BeginScope(IDisposable* disposableState) = 0;
};

// The typed entry points of the facade: any entry state with a formatter over (state, exception).
template <class TState, class Formatter>
void Log(ILogger& logger, LogLevel level, EventId eventId, const TState& state,
         const std::exception* exception, Formatter&& formatter) {
  logger.Log(level, eventId, exception,
             [&](const std::exception* e) { return std::string(formatter(state, e)); });
}

template <class TState>
IDisposable* BeginScope(ILogger& logger, TState& state) {
  if constexpr (std::is_base_of_v<IDisposable, TState>) {
    return logger.BeginScope(&state);
  } else {
    return logger.BeginScope(nullptr);
  }
}

// A message without arguments: the text is written unchanged.
void LogMessage(ILogger& logger, LogLevel level, std::string_view text);
inline void LogTrace(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Trace, text); }
inline void LogDebug(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Debug, text); }
inline void LogInformation(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Information, text); }
inline void LogWarning(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Warning, text); }
inline void LogError(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Error, text); }
inline void LogCritical(ILogger& logger, std::string_view text) { LogMessage(logger, LogLevel::Critical, text); }

// The one-line form the logic modules use: msg as a debug entry, unchanged.
struct LoggerExtension {
  static void Log(ILogger& logger, std::string_view msg) { LogMessage(logger, LogLevel::Debug, msg); }
};

class ILoggerProvider {
 public:
  virtual ~ILoggerProvider() = default;
  virtual std::shared_ptr<ILogger> CreateLogger(std::string_view categoryName) = 0;
};

class ILoggerFactory : public IDisposable {
 public:
  virtual std::shared_ptr<ILogger> CreateLogger(std::string_view categoryName) = 0;
  virtual void AddProvider(std::shared_ptr<ILoggerProvider> provider) = 0;
};

// Loggers that take nothing, for code whose log no one reads (benchmarks, say).
class NullLogger final : public ILogger {
 public:
  void Log(LogLevel, EventId, const std::exception*, const LogFormatter&) override {}
  bool IsEnabled(LogLevel) const override { return false; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }
};
class NullLoggerFactory final : public ILoggerFactory {
 public:
  std::shared_ptr<ILogger> CreateLogger(std::string_view) override { return std::make_shared<NullLogger>(); }
  void AddProvider(std::shared_ptr<ILoggerProvider>) override {}
  void Dispose() override {}
};

}  // namespace cairn
