/*
 * Describes factories and recipes as small specs with defaults, which the record functions turn
 * into JSON text. A test names what matters through chained setters and passes the result straight
 * to a record function. Plain text members are encoded on the way, while JSON members are copied
 * in unchanged.
 */
#pragma once
// Crafting and building records of test definitions documents: every member given, the
// interesting ones chosen by the test. Object and list members are plain JSON ("{\"wood\":5}").

#include <string>
#include <utility>

namespace cairn::testsupport {

std::string CraftingText(const std::string& text);

// The setters return a reference to the spec itself. Chained on a temporary, it is valid until the
// end of the full expression, so copy the spec to keep it.
struct FactorySpec {
  explicit FactorySpec(std::string id) : Id(std::move(id)) {}
  // Sets both names, whereas ParsingTable changes FactoryType and leaves Type at "factory".
  FactorySpec& Oven() { Type = "oven", FactoryType = "Oven"; return *this; }
  FactorySpec& ParsingTable(int availableResultSlots) {
    FactoryType = "ParsingTable", AvailableResultSlots = availableResultSlots;
    return *this;
  }
  FactorySpec& UpgradesTo(std::string id) { UpgradeItem = std::move(id); return *this; }
  FactorySpec& Broken() { NeedRepair = true; return *this; }

  std::string Id;
  std::string Type = "factory";  // a FurnitureType name; "oven" burns fuel
  std::string FactoryType = "Workbench";
  int AvailableResultSlots = 1;
  // Empty unless UpgradesTo is called.
  std::string UpgradeItem;
  bool SaveDurability = false;
  bool NeedRepair = false;
};

std::string FactoryRecord(const FactorySpec& s);

std::string PreBuildsRecord(const std::string& id, const std::string& dropId, const std::string& productId);

// One spec serves both recipe records, and each writes just the members its kind has.
struct RecipeSpec {
  RecipeSpec(std::string id, std::string products, std::string requirements)
      : Id(std::move(id)), Products(std::move(products)), Requirements(std::move(requirements)) {}
  RecipeSpec& Time(int seconds) { TimeInSeconds = seconds; return *this; }
  // Replaces the list, so name every factory in one call.
  RecipeSpec& On(std::string factories) { Factories = std::move(factories); return *this; }
  RecipeSpec& WithExp(int exp) { Exp = exp; return *this; }
  RecipeSpec& NeedsRecipe() { NeedRecipe = true; return *this; }
  RecipeSpec& IsExperimental() { Experimental = true; return *this; }
  RecipeSpec& NoAdverts() { CanAccelerationForAdv = false; return *this; }

  std::string Id;
  std::string Products;      // JSON object
  std::string Requirements;  // JSON object
  // Applies to recipes that never call Time, such as plank_recipe.
  int TimeInSeconds = 60;
  std::string Factories = "[]";  // JSON list of ids (factory recipes)
  int Exp = 0;
  bool NeedRecipe = false;
  bool Hide = false;
  bool Experimental = false;
  bool CanAccelerationForAdv = true;
  int Lvl = 0;
  // Read by RecipeCraftRecord and not by RecipeFactoryRecord.
  int RecipeType = 1;  // craft recipes
};

std::string RecipeFactoryRecord(const RecipeSpec& s);

std::string RecipeCraftRecord(const RecipeSpec& s);

std::string ParsingRecord(const std::string& id, const std::string& requirement, const std::string& pull,
                          const std::string& durabilityCoefficient, int timeInSeconds, float recipeExp);

std::string CategoryRecord(const std::string& id, const std::string& items, long long expBonusTime,
                           unsigned changePrice, float boost, float weight, const std::string& lvlMap,
                           const std::string& iconOverride = "");

std::string FuelRecord(const std::string& id, int stackSize, long long seconds);

}  // namespace cairn::testsupport
