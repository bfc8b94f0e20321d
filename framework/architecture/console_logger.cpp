/*
 * Turns log calls into text on a world's log. Logger's overloads funnel into LogFormat or
 * LogException, which check the switch, and for formats the filter, before passing the call to the
 * replaceable handler. The default handler formats the text and picks the channel. The switch
 * lives in the world's App, so loggers of one world share it, while filter and handler belong to
 * the single Logger.
 */
#include "framework/architecture/console_logger.h"

#include <cctype>
#include <charconv>

#include "engine/scene/world.h"
#include "framework/services/error_names.h"

namespace cairn::architecture {

namespace {

// The default handler: the world's log, by channel.
class WorldLogHandler final : public ILogHandler {
 public:
  explicit WorldLogHandler(engine::World& world) : world_(world) {}
  void LogFormat(LogType logType, const engine::EngineObject*, std::string_view format,
                 std::span<const std::string> args) override {
    world_.Log().Write(ChannelOf(logType), FormatMessage(format, args));
  }
  void LogException(const std::exception_ptr& exception, const engine::EngineObject*) override {
    world_.Log().LogException(ErrorClassAndText(exception));
  }

 private:
  static EngineLogChannel ChannelOf(LogType type) {
    switch (type) {
      case LogType::Warning: return EngineLogChannel::Warning;
      case LogType::Log: return EngineLogChannel::Plain;
      default: return EngineLogChannel::Error;
    }
  }
  engine::World& world_;
};

struct DefaultLoggerSlot {
  explicit DefaultLoggerSlot(engine::World& world) : Current(std::make_shared<Logger>(world)) {}
  std::shared_ptr<ILogger> Current;
};

}  // namespace

// One pass from left to right; inserted arguments are not scanned again, so braces inside them
// survive. With the argument "a", "{{{0}}}" becomes "{a}": the first pair gives a brace, "{0}"
// gives the argument, the last pair gives the closing brace.
std::string FormatMessage(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      std::size_t index = 0;
      if (close != std::string_view::npos && close > i + 1) {
        const char* first = format.data() + i + 1;
        const char* last = format.data() + close;
        const auto [end, error] = std::from_chars(first, last, index);
        // The text between the braces must be a number to its last character and within range.
        // Otherwise, as with "{0:x}", just the opening brace is written and the scan goes on
        // behind it.
        if (error == std::errc() && end == last && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::shared_ptr<ILogger> DefaultLogger(engine::World& world) { return world.Statics().Get<DefaultLoggerSlot>().Current; }

void SetDefaultLogger(engine::World& world, std::shared_ptr<ILogger> logger) {
  // Null puts a fresh Logger in place, with the default handler and filter. The on/off switch
  // keeps its state, since it is not stored in the logger.
  world.Statics().Get<DefaultLoggerSlot>().Current = logger ? std::move(logger) : std::make_shared<Logger>(world);
}

Logger::Logger(engine::World& world) : world_(world), handler_(std::make_shared<WorldLogHandler>(world)) {}

bool Logger::GetLogEnabled() const { return world_.App().LogEnabled(); }

void Logger::SetLogEnabled(bool enabled) { world_.App().SetLogEnabled(enabled); }

bool Logger::IsLogTypeAllowed(LogType logType) const {
  // The switch outranks the filter, so it stops exceptions too.
  if (!GetLogEnabled()) return false;
  if (logType == LogType::Exception) return true;
  if (filter_ == LogType::Exception) return false;
  // Smaller values are weightier: with a filter of Warning, Error passes and Log does not.
  return static_cast<int>(logType) <= static_cast<int>(filter_);
}

void Logger::Log(LogType logType, std::string_view message, const engine::EngineObject* context) {
  // The message travels as an argument, not as the format, so a "{0}" inside it is printed
  // literally.
  const std::string args[] = {std::string(message)};
  LogFormat(logType, context, "{0}", args);
}

void Logger::Log(LogType logType, std::string_view tag, std::string_view message, const engine::EngineObject* context) {
  const std::string args[] = {std::string(tag), std::string(message)};
  LogFormat(logType, context, "{0}: {1}", args);
}

void Logger::LogFormat(LogType logType, const engine::EngineObject* context, std::string_view format,
                       std::span<const std::string> args) {
  if (handler_ && IsLogTypeAllowed(logType)) handler_->LogFormat(logType, context, format, args);
}

void Logger::LogException(const std::exception_ptr& exception, const engine::EngineObject* context) {
  if (handler_ && GetLogEnabled()) handler_->LogException(exception, context);
}

}  // namespace cairn::architecture
