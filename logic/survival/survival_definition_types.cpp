#include "logic/survival/survival_definition_types.h"

#include "logic/survival/consumables.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/game_constants_def.h"
#include "logic/survival/player_stats.h"

namespace cairn {

void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<GameConstantsDef>();
  catalogue.Register<RarityConfig>();
  catalogue.Register<Consumables>();
  catalogue.Register<CharacterStatsConfig>();
  catalogue.Register<PlayerStatsDef>();
  catalogue.Register<ExpBoostItem>();
}

}  // namespace cairn
