#include "framework/architecture/framework_log.h"

#include "engine/scene/world.h"
#include "framework/services/error_names.h"

namespace cairn::architecture {

void LogInfo(engine::World& world, std::string_view line) { world.Log().Log(line); }
void LogWarning(engine::World& world, std::string_view line) { world.Log().LogWarning(line); }
void LogError(engine::World& world, std::string_view line) { world.Log().LogError(line); }
void LogException(engine::World& world, const std::exception_ptr& error) {
  world.Log().LogError(ErrorClassAndText(error));
}

}  // namespace cairn::architecture
