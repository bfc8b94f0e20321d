/*
 * Fetches the world's default logger anew on every call and keeps no state, passing a line on with
 * its log type and a failure as the exception pointer itself, not rethrown here.
 */
#include "framework/architecture/framework_log.h"

#include "framework/architecture/console_logger.h"

namespace cairn::architecture {

void LogInfo(engine::World& world, std::string_view line) { DefaultLogger(world)->Log(LogType::Log, line); }
void LogWarning(engine::World& world, std::string_view line) { DefaultLogger(world)->Log(LogType::Warning, line); }
void LogError(engine::World& world, std::string_view line) { DefaultLogger(world)->Log(LogType::Error, line); }
void LogException(engine::World& world, const std::exception_ptr& error) { DefaultLogger(world)->LogException(error); }

}  // namespace cairn::architecture
