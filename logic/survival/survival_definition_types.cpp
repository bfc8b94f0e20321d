#include "logic/survival/survival_definition_types.h"

#include "logic/survival/game_constants_def.h"

namespace cairn {

void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<GameConstantsDef>();
  catalogue.Register<RarityConfig>();
}

}  // namespace cairn
