/*
 * Gives log levels a printable name and passes fixed texts to a logger with an empty event id and
 * no exception.
 */
#include "core/logging/logger.h"

namespace cairn {

std::string LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return "Trace";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Information: return "Information";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Critical: return "Critical";
    case LogLevel::None: return "None";
  }
  return std::to_string(static_cast<std::int32_t>(level));
}

void LogMessage(ILogger& logger, LogLevel level, std::string_view text) {
  // The formatter captures the view, not the characters, so it may run only while the caller's
  // text lives.
  logger.Log(level, EventId{}, nullptr,
             [text](const std::exception*) { return std::string(text); });
}

}  // namespace cairn
