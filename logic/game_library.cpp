/*
 * Hands a definition catalogue, the definitions and a code library on to the functions of each
 * feature, and holds no game rules of its own. Record types, checks and modules run through
 * separate lists, so a new feature has to be entered in every list it needs. The first two work on
 * what the caller passes in, while GameCodeLibrary makes its own library, fills it through
 * RegisterGameModules and keeps it for the whole process.
 */
#include "logic/game_library.h"

#include "core/defs/definition_catalogue.h"
#include "core/modules/module_declaration.h"
#include "logic/commerce/commerce_definition_types.h"
#include "logic/commerce/commerce_library.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/crafting_library.h"
#include "logic/game_modules.h"
#include "logic/items/drop_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_definition_types.h"
#include "logic/items/items_library.h"
#include "logic/items/loot_box_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_library.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_library.h"
#include "logic/progression/progression_definition_types.h"
#include "logic/progression/progression_library.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/survival_definition_types.h"
#include "logic/survival/survival_library.h"

namespace cairn {

void RegisterGameDefinitionTypes(DefinitionCatalogue& catalogue) {
  RegisterCoreDefinitionTypes(catalogue);
  RegisterItemsDefinitionTypes(catalogue);
  RegisterLocationsDefinitionTypes(catalogue);
  RegisterSurvivalDefinitionTypes(catalogue);
  RegisterCommerceDefinitionTypes(catalogue);
  RegisterProgressionDefinitionTypes(catalogue);
  RegisterCraftingAndBuildingDefinitionTypes(catalogue);
  RegisterPetsDefinitionTypes(catalogue);
}

// The checks run one after another and nothing here catches an exception, so a document with
// several errors is refused for the first one in this order and the later checks do not run.
void CheckGameDefinitions(const IDefinitions& definitions) {
  CheckDropDefinitions(definitions);
  CheckEquipmentDefinitions(definitions);
  CheckItemUseDefinitions(definitions);
  CheckItemAbilityDefinitions(definitions);
  CheckLocationDefinitions(definitions);
  CheckTravelDefinitions(definitions);
  CheckSoundDefinitions(definitions);
  CheckCraftingDefinitions(definitions);
  CheckSurvivalDefinitions(definitions);
  CheckDeathAndLooksDefinitions(definitions);
  CheckPlayerStatsDefinitions(definitions);
  CheckExperienceDefinitions(definitions);
  CheckQuestDefinitions(definitions);
  CheckAdsNpcDefinitions(definitions);
  CheckDailyDefinitions(definitions);
  CheckAchievementDefinitions(definitions);
  CheckDiaryDefinitions(definitions);
  CheckPhraseDefinitions(definitions);
  CheckShopDefinitions(definitions);
  CheckPetsDefinitions(definitions);
  CheckTraderDefinitions(definitions);
}

// Drop definitions are the sole source of warnings; a second source would have to append its lines
// to this list.
std::vector<std::string> GameDefinitionsWarnings(const IDefinitions& definitions) {
  return DropDefinitionsWarnings(definitions);
}

void RegisterGameModules(CodeLibrary& library) {
  // The wrapper holds just a pointer to library, so a copy of it passed to a feature still adds to
  // the same library. It must not be kept beyond the library's life.
  GameModules modules(library);
  RegisterItemsModules(modules);
  RegisterLocationsModules(modules);
  RegisterSurvivalModules(modules);
  RegisterCommerceModules(modules);
  RegisterProgressionModules(modules);
  RegisterCraftingModules(modules);
  RegisterPetsModules(modules);
}

const CodeLibrary& GameCodeLibrary() {
  // A function-local static is built on the first call, and concurrent first callers wait for it.
  // If a registration throws, the static stays unbuilt and the next call tries again.
  static const CodeLibrary library = [] {
    CodeLibrary lib("GameCode");
    RegisterGameModules(lib);
    return lib;
  }();
  return library;
}

}  // namespace cairn
