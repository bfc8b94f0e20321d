#pragma once
// The survival modules and services, for the game's one central list of registrations.

#include "core/modules/module_declaration.h"

namespace cairn {

void RegisterSurvivalModules(CodeLibrary& library);

}  // namespace cairn
