#pragma once
// Warning and debug texts of logic modules, written through a typed logger. The calls go through
// one translation unit of their own: the logging facade's header and the event bus's headers
// cannot be included together (both declare an IDisposable).

#include <string_view>

namespace cairn {

class ILogger;

void LogWarningText(ILogger& logger, std::string_view text);
void LogDebugText(ILogger& logger, std::string_view text);

}  // namespace cairn
