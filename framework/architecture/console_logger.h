#pragma once
// The engine's default logger, and the framework's console logger over it.
//
// Each world has a default logger (DefaultLogger(world)): an on/off switch, which is the world
// log's own (so turning it off silences every writer of the world's log, and the reverse), a
// minimum log type that passes, and a replaceable handler that writes the messages, by default
// to the world's log. The framework writes its own lines through it.
//
// EngineConsoleLogger gives framework code one object that speaks both the framework's logger
// interface and the engine's; it has no behaviour of its own: every call goes to the world's
// default logger as it is at the moment of the call, so replacing that logger takes effect at
// once.
//
//   EngineConsoleLogger console(world);
//   console.LogWarning("[Shop]", "no offers");       // "[Shop]: no offers" on the warning channel
//   console.SetFilterLogType(LogType::Warning);      // plain lines are dropped from now on
//
// Log types order by weight: Error, Assert, Warning, Log; a filter lets through its own type and
// the weightier ones, and exceptions always pass (a filter of Exception lets only them through).
// Formats take "{0}"-style placeholders ("{{" and "}}" for braces); a placeholder without its
// argument is written as it stands.

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/app/log_messages.h"

namespace cairn::engine {
class EngineObject;
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

using LogType = engine::LogMessageType;

// Writes messages.
class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  virtual void LogFormat(LogType logType, const engine::EngineObject* context, std::string_view format,
                         std::span<const std::string> args) = 0;
  virtual void LogException(const std::exception_ptr& exception, const engine::EngineObject* context) = 0;
};

// The engine's logger: what passes and to which handler.
class ILogger : public ILogHandler {
 public:
  using ILogHandler::LogException;
  using ILogHandler::LogFormat;

  virtual std::shared_ptr<ILogHandler> GetLogHandler() const = 0;
  virtual void SetLogHandler(std::shared_ptr<ILogHandler> handler) = 0;
  virtual bool GetLogEnabled() const = 0;
  virtual void SetLogEnabled(bool enabled) = 0;
  virtual LogType GetFilterLogType() const = 0;
  virtual void SetFilterLogType(LogType type) = 0;
  virtual bool IsLogTypeAllowed(LogType logType) const = 0;

  virtual void Log(LogType logType, std::string_view message) = 0;
  virtual void Log(LogType logType, std::string_view message, const engine::EngineObject* context) = 0;
  virtual void Log(LogType logType, std::string_view tag, std::string_view message) = 0;
  virtual void Log(LogType logType, std::string_view tag, std::string_view message,
                   const engine::EngineObject* context) = 0;
  virtual void Log(std::string_view message) = 0;
  virtual void Log(std::string_view tag, std::string_view message) = 0;
  virtual void Log(std::string_view tag, std::string_view message, const engine::EngineObject* context) = 0;
  virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
  virtual void LogWarning(std::string_view tag, std::string_view message, const engine::EngineObject* context) = 0;
  virtual void LogError(std::string_view tag, std::string_view message) = 0;
  virtual void LogError(std::string_view tag, std::string_view message, const engine::EngineObject* context) = 0;
  virtual void LogFormat(LogType logType, std::string_view format, std::span<const std::string> args) = 0;
  virtual void LogException(const std::exception_ptr& exception) = 0;
};

// The framework's own logger interface.
class IConsoleLogger {
 public:
  virtual ~IConsoleLogger() = default;
  virtual void Log(std::string_view message) = 0;
  virtual void Log(std::string_view tag, std::string_view message) = 0;
  virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
  virtual void LogError(std::string_view tag, std::string_view message) = 0;
  virtual void LogException(const std::exception_ptr& exception) = 0;
};

// "{0}"-style formatting, as the handlers use it.
std::string FormatMessage(std::string_view format, std::span<const std::string> args);

// The world's default logger (made on first use); replacing it changes what every later call
// through DefaultLogger reaches.
std::shared_ptr<ILogger> DefaultLogger(engine::World& world);
void SetDefaultLogger(engine::World& world, std::shared_ptr<ILogger> logger);

// The default logger's kind: switch, filter and handler over a world.
class Logger final : public ILogger {
 public:
  // The handler writes to the world's log: errors, asserts and exceptions on its error channel,
  // warnings on the warning channel, the rest plainly. The switch is the world log's.
  explicit Logger(engine::World& world);

  std::shared_ptr<ILogHandler> GetLogHandler() const override { return handler_; }
  void SetLogHandler(std::shared_ptr<ILogHandler> handler) override { handler_ = std::move(handler); }
  bool GetLogEnabled() const override;
  void SetLogEnabled(bool enabled) override;
  LogType GetFilterLogType() const override { return filter_; }
  void SetFilterLogType(LogType type) override { filter_ = type; }
  bool IsLogTypeAllowed(LogType logType) const override;

  void Log(LogType logType, std::string_view message) override { Log(logType, message, nullptr); }
  void Log(LogType logType, std::string_view message, const engine::EngineObject* context) override;
  void Log(LogType logType, std::string_view tag, std::string_view message) override {
    Log(logType, tag, message, nullptr);
  }
  void Log(LogType logType, std::string_view tag, std::string_view message, const engine::EngineObject* context) override;
  void Log(std::string_view message) override { Log(LogType::Log, message, nullptr); }
  void Log(std::string_view tag, std::string_view message) override { Log(LogType::Log, tag, message, nullptr); }
  void Log(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Log(LogType::Log, tag, message, context);
  }
  void LogWarning(std::string_view tag, std::string_view message) override { Log(LogType::Warning, tag, message, nullptr); }
  void LogWarning(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Log(LogType::Warning, tag, message, context);
  }
  void LogError(std::string_view tag, std::string_view message) override { Log(LogType::Error, tag, message, nullptr); }
  void LogError(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Log(LogType::Error, tag, message, context);
  }
  void LogFormat(LogType logType, std::string_view format, std::span<const std::string> args) override {
    LogFormat(logType, nullptr, format, args);
  }
  void LogException(const std::exception_ptr& exception) override { LogException(exception, nullptr); }
  void LogFormat(LogType logType, const engine::EngineObject* context, std::string_view format,
                 std::span<const std::string> args) override;
  void LogException(const std::exception_ptr& exception, const engine::EngineObject* context) override;

 private:
  engine::World& world_;
  std::shared_ptr<ILogHandler> handler_;
  LogType filter_ = LogType::Log;
};

// Every operation goes to the world's default logger of the moment.
class EngineConsoleLogger final : public IConsoleLogger, public ILogger {
 public:
  explicit EngineConsoleLogger(engine::World& world) : world_(world) {}

  std::shared_ptr<ILogHandler> GetLogHandler() const override { return Current()->GetLogHandler(); }
  void SetLogHandler(std::shared_ptr<ILogHandler> handler) override { Current()->SetLogHandler(std::move(handler)); }
  bool GetLogEnabled() const override { return Current()->GetLogEnabled(); }
  void SetLogEnabled(bool enabled) override { Current()->SetLogEnabled(enabled); }
  LogType GetFilterLogType() const override { return Current()->GetFilterLogType(); }
  void SetFilterLogType(LogType type) override { Current()->SetFilterLogType(type); }
  bool IsLogTypeAllowed(LogType logType) const override { return Current()->IsLogTypeAllowed(logType); }

  void Log(LogType logType, std::string_view message) override { Current()->Log(logType, message); }
  void Log(LogType logType, std::string_view message, const engine::EngineObject* context) override {
    Current()->Log(logType, message, context);
  }
  void Log(LogType logType, std::string_view tag, std::string_view message) override {
    Current()->Log(logType, tag, message);
  }
  void Log(LogType logType, std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Current()->Log(logType, tag, message, context);
  }
  void Log(std::string_view message) override { Current()->Log(message); }
  void Log(std::string_view tag, std::string_view message) override { Current()->Log(tag, message); }
  void Log(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Current()->Log(tag, message, context);
  }
  void LogWarning(std::string_view tag, std::string_view message) override { Current()->LogWarning(tag, message); }
  void LogWarning(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Current()->LogWarning(tag, message, context);
  }
  void LogError(std::string_view tag, std::string_view message) override { Current()->LogError(tag, message); }
  void LogError(std::string_view tag, std::string_view message, const engine::EngineObject* context) override {
    Current()->LogError(tag, message, context);
  }
  void LogFormat(LogType logType, std::string_view format, std::span<const std::string> args) override {
    Current()->LogFormat(logType, format, args);
  }
  void LogException(const std::exception_ptr& exception) override { Current()->LogException(exception); }
  void LogFormat(LogType logType, const engine::EngineObject* context, std::string_view format,
                 std::span<const std::string> args) override {
    Current()->LogFormat(logType, context, format, args);
  }
  void LogException(const std::exception_ptr& exception, const engine::EngineObject* context) override {
    Current()->LogException(exception, context);
  }

 private:
  // Taken anew at every call.
  std::shared_ptr<ILogger> Current() const { return DefaultLogger(world_); }

  engine::World& world_;
};

// A base for loggers of the engine's kind; nothing derives from it.
class EngineLoggerBase {
 public:
  virtual ~EngineLoggerBase() = default;
  virtual void Log() = 0;

 protected:
  EngineLoggerBase() = default;
};

}  // namespace cairn::architecture
