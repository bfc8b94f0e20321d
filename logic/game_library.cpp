#include "logic/game_library.h"

#include "core/defs/definition_catalogue.h"

namespace cairn {

void RegisterGameDefinitionTypes(DefinitionCatalogue& catalogue) {
  RegisterCoreDefinitionTypes(catalogue);
}

}  // namespace cairn
