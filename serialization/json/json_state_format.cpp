/*
 * Fills the command history's JSON slots, required before saving or loading it.
 */
#include "serialization/json/json_state_format.h"

#include "core/logic/commands_history_module.h"

namespace cairn::json {

void InstallCoreJsonStateFormats() { InstallJsonStateFormats<CommandsHistoryData>(); }

}  // namespace cairn::json
