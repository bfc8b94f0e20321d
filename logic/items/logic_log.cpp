/*
 * Forwards each text to the logging facade's function of the same level.
 */
#include "logic/items/logic_log.h"

#include "core/logging/logger.h"

namespace cairn {

void LogWarningText(ILogger& logger, std::string_view text) { LogWarning(logger, text); }
void LogDebugText(ILogger& logger, std::string_view text) { LogDebug(logger, text); }

}  // namespace cairn
