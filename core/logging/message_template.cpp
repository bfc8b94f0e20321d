/*
 * Fills templates in one pass from left to right, and LogTemplate defers that pass to the
 * formatter it hands the logger.
 */
#include "core/logging/message_template.h"

#include <vector>

namespace cairn {

std::string RenderMessageTemplate(std::string_view text, std::span<const std::string> values) {
  std::string out;
  out.reserve(text.size());
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Doubled braces are tested first, so "{{a}}" gives "{a}" and uses up no value.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = text.find('}', i + 1);
      // With the single value "x", "{a} {b}" gives "x {b}": next is 1 by then, so the second brace
      // is copied as text.
      if (close != std::string_view::npos && next < values.size()) {
        out += values[next++];
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void LogTemplate(ILogger& logger, LogLevel level, std::string_view messageTemplate,
                 std::initializer_list<std::string> values, const std::exception* exception) {
  if (!logger.IsEnabled(level)) return;
  const std::vector<std::string> kept(values);
  logger.Log(level, EventId{}, exception,
             [&](const std::exception*) { return RenderMessageTemplate(messageTemplate, kept); });
}

}  // namespace cairn
