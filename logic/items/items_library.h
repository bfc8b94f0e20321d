#pragma once
// The items modules, their state builders and definition records, for the game's one central
// list of registrations.

#include "core/modules/module_declaration.h"

namespace cairn {

void RegisterItemsModules(CodeLibrary& library);

}  // namespace cairn
