#pragma once
// Where the client framework writes its own lines: the world's default logger (console_logger.h),
// which writes to the world's log unless its handler was replaced. A caught failure is
// written as an exception, its class and its message ("std::runtime_error: the view broke").

#include <exception>
#include <string_view>

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

void LogInfo(engine::World& world, std::string_view line);
void LogWarning(engine::World& world, std::string_view line);
void LogError(engine::World& world, std::string_view line);
void LogException(engine::World& world, const std::exception_ptr& error);

}  // namespace cairn::architecture
