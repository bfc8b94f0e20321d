/*
 * Puts the crafting modules and record types on the game's registration lists and checks, across
 * records, the rules that a single record cannot check alone. CheckCraftingDefinitions walks the
 * pre-builds, then the categories, then the default fuel, and hands over to the building check
 * last. The first broken rule throws, so one run reports one problem. The checks read derived
 * fields such as ParsingItemId and FuelTime, so the deserialize hooks must have run before.
 */
#include "logic/crafting/crafting_library.h"

#include <string>

// The command delegates made here read their arguments through the formats.
#include "core/defs/definitions.h"
#include "core/formats/formats.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/crafting_library_parts.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/drop_defs.h"
#include "logic/items/items_init_module.h"
#include "logic/survival/game_constants_def.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

// Follows the drop by ids through three tables: the root rows with the record's drop id name tiers
// in their slots, the rows of a tier name a block, and the rows of that block carry the counts a
// repair would ask for.
void CheckPreBuilds(const IDefinitions& definitions, const PreBuilds& record) {
  const std::string where = "definitions document: PreBuilds " + Quoted(record.Id);
  const FactoryDef* factory = nullptr;
  if (!definitions.TryGetValue<FactoryDef>(record.ProductID, factory)) {
    throw DefinitionsError(where + ", member 'productId': " + Quoted(record.ProductID) + " is no FactoryDef");
  }
  bool found = false;
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(definitions)) {
    // Several root rows may share one drop id, so the loop goes on after a match and checks them
    // all.
    if (root->DropId != record.DropID) continue;
    found = true;
    for (const std::string& tier : root->Slots) {
      for (const TierDiceDef* tierRow : AllOrNone<TierDiceDef>(definitions)) {
        if (tierRow->TierId != tier) continue;
        for (const BlockDiceDef* block : AllOrNone<BlockDiceDef>(definitions)) {
          // Only a count above the limit is refused; one equal to MaxCount still fits a trade.
          if (block->BlockId != tierRow->BlockId || block->Count <= TradeIteInfo::MaxCount) continue;
          throw DefinitionsError(where + ", member 'dropId': the drop " + Quoted(record.DropID) + " gives " +
                                 std::to_string(block->Count) + " units of " + Quoted(block->Id) + " (block " +
                                 Quoted(block->BlockId) + "), and a repair trade counts at most " +
                                 std::to_string(TradeIteInfo::MaxCount));
        }
      }
    }
  }
  if (!found) {
    throw DefinitionsError(where + ", member 'dropId': " + Quoted(record.DropID) + " names no drop");
  }
}

void CheckCategory(const IDefinitions& definitions, const RecipeCategory& category) {
  const std::string where = "definitions document: RecipeCategory " + Quoted(category.Id);
  // The longest pull among the category's parsing recipes sets the need, because one level list
  // serves them all.
  size_t positions = 0;
  for (const ParsingRecipe* recipe : AllOrNone<ParsingRecipe>(definitions)) {
    for (const std::string& item : category.Items)
      if (item == recipe->ParsingItemId && recipe->ResourcesPull.size() > positions)
        positions = recipe->ResourcesPull.size();
  }
  for (const auto& [level, values] : category.CategoryLvlMap) {
    // Index 0 holds the experience threshold and pull position i reads index i + 1. Pulls of 3 and
    // 5 entries therefore need 6 values per level; a shorter list would make GetDropProbability
    // fail in the middle of a craft.
    if (values.size() < positions + 1) {
      throw DefinitionsError(where + ", member 'categoryLvlMap': level " + std::to_string(level) + " lists " +
                             std::to_string(values.size()) + " values; its parsing recipes need a threshold and " +
                             std::to_string(positions) + " chances");
    }
  }
}

void CheckDefaultFuel(const IDefinitions& definitions) {
  bool ovens = false;
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(definitions)) ovens = ovens || factory->Type() == FurnitureType::oven;
  // The default fuel matters for the ovens' speed-up alone, so definitions without an oven may
  // leave out the constants.
  if (!ovens) return;
  const GameConstantsDef* constants = nullptr;
  try {
    constants = &definitions.Get<GameConstantsDef>();
  } catch (const DefinitionNotFoundError&) {
    // Replaces the plain lookup failure with an error that says what needs the record.
    throw DefinitionsError("definitions document: the ovens' speed-up needs a GameConstantsDef");
  }
  const FuelDef* fuel = nullptr;
  // A fuel with no burn time is refused like a missing one.
  if (!definitions.TryGetValue<FuelDef>(constants->CraftSpeedUpFuel, fuel) || fuel->FuelTime <= 0) {
    throw DefinitionsError("definitions document: GameConstantsDef, member 'craftSpeedUpFuel': " +
                           Quoted(constants->CraftSpeedUpFuel) + " is no FuelDef that burns");
  }
}

}  // namespace

void RegisterCraftingModules(GameModules modules) {
  modules.Add<RecipesModule>()
      .Add<RecipeCategoriesModule>()
      .Add<WorkBenchesModule>()
      .Add<InHandCraftModule>()
      .Add<BrokenFactoriesModule>();
  AddCraftingModulesPart1(modules);
}

void RegisterCraftingAndBuildingDefinitionTypes(DefinitionCatalogue& catalogue) {
  RegisterBuildingDefinitionTypes(catalogue);
  RegisterCraftingDefinitionTypes(catalogue);
}

// New cross-record rules belong here, so that a bad document fails at load and not when a player's
// command reaches the record.
void CheckCraftingDefinitions(const IDefinitions& definitions) {
  for (const PreBuilds* record : AllOrNone<PreBuilds>(definitions)) CheckPreBuilds(definitions, *record);
  for (const RecipeCategory* category : AllOrNone<RecipeCategory>(definitions)) CheckCategory(definitions, *category);
  CheckDefaultFuel(definitions);
  CheckBuildingDefinitions(definitions);
}

}  // namespace cairn
