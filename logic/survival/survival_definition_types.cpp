#include "logic/survival/survival_definition_types.h"

#include "logic/survival/exp_boost_module.h"
#include "logic/survival/game_constants_def.h"

namespace cairn {

void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<GameConstantsDef>();
  catalogue.Register<RarityConfig>();
  catalogue.Register<ExpBoostItem>();
}

}  // namespace cairn
