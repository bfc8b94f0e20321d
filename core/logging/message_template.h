#pragma once
// Message templates with named placeholders, for code that logs structured entries:
//
//   LogTemplate(logger, LogLevel::Error, "Handle error : {exception}", {ErrorText(error)});
//
// Each {Name} takes the next value, in order, whatever its name; "{{" and "}}" stand for
// braces, and a placeholder without a value is left as it stands. The entry's text is made only
// when the logger is enabled for its level.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/logging/logger.h"

namespace cairn {

std::string RenderMessageTemplate(std::string_view messageTemplate, std::span<const std::string> values);

void LogTemplate(ILogger& logger, LogLevel level, std::string_view messageTemplate,
                 std::initializer_list<std::string> values, const std::exception* exception = nullptr);

}  // namespace cairn
