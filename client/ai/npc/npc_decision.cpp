/*
 * Builds the error for a config of the wrong kind, naming both classes, in one place shared by
 * every instantiation of ConfigAs.
 */
#include "client/ai/npc/npc_decision.h"

#include "core/commands/command_errors.h"
#include "engine/scene/component.h"

namespace cairn {

void ThrowConfigMismatch(const std::type_info& decision, const std::type_info& capability) {
  throw InvalidCastError("the decision " + engine::detail::SimpleTypeName(decision) + " reads " +
                         engine::detail::SimpleTypeName(capability) + ", which the config it is given lacks");
}

}  // namespace cairn
