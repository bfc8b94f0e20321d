#pragma once
// The home base tests' definitions (the bundled ones with the kiln family added), the game's
// catalogue, and the game's library with the crafting tests' experience stand-in; without the
// facade, for the tests that drive the modules themselves.

#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/modules/module_declaration.h"
#include "logic/crafting/crafting_core.h"  // the crafting tests' experience stand-in, in tests/

namespace cairn {
class DefinitionCatalogue;
}  // namespace cairn

namespace cairn::building_test {

std::string KilnRecord(const std::string& id);

std::string BuildingDocument();

const DefinitionCatalogue& GameCatalogue();

std::shared_ptr<Definitions> BuildingDefs();

const CodeLibrary& BuildingLibrary();

}  // namespace cairn::building_test
