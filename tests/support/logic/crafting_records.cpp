// The crafting and building records, compiled once for every test that uses them.

#include "tests/support/logic/crafting_records.h"

namespace cairn::testsupport {

// Encodes a text twice: the JSON string holds another quoted string, so oven becomes "\"oven\"".
// An empty text becomes "\"\"", which is an encoded empty string and not a missing value. The text
// itself is not escaped, so it must not contain quotes or backslashes.
std::string CraftingText(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

// Writes what the spec holds and fixed values for the rest. The model name is derived from the id,
// so bench_1 gets the prefabName bench_1_model. Without UpgradesTo, upgradeItem is an encoded
// empty string.
std::string FactoryRecord(const FactorySpec& s) {
  const auto q = CraftingText;
  return "{\"id\":" + q(s.Id) +
         ",\"resources\":{},\"rarity\":0,\"stackSize\":1,\"playerLvl\":0,\"size\":1,\"upgradeItem\":" +
         q(s.UpgradeItem) +
         ",\"ownLimitByLevelTrasholds\":{},\"buildMode\":1,\"upgradeItemPrice\":[],\"subAnchors\":{},"
         "\"rotationVariants\":[0],\"buildingAnchorTypes\":[0],\"subAnchorTypes\":[],\"type\":" +
         q(s.Type) + ",\"parentContainerLvl\":0,\"prefabName\":" + q(s.Id + "_model") +
         ",\"needRepair\":" + (s.NeedRepair ? "true" : "false") + ",\"level\":1,\"factoryType\":" + q(s.FactoryType) +
         ",\"ignoreTypeOwnLimit\":false,\"interactionDelay\":0,\"interactionIcon\":" + q("") +
         ",\"factoryLvl\":1,\"sendToMailIfMissing\":false,\"lifeTimeInMail\":-1,\"maxSendToMailCount\":0,"
         "\"overrideSelectorColor\":" +
         q("") + ",\"availableCraftResultSlotsCount\":" + std::to_string(s.AvailableResultSlots) +
         ",\"overrideWhatCreateUIView\":" + q("") + ",\"showResultCompareData\":false,\"saveDurability\":" +
         (s.SaveDurability ? "true" : "false") + "}";
}

// The three ids tie a building to its repair: dropId names a root dice row and productId the
// factory. In the crafting document these are repair_drop and forge.
std::string PreBuildsRecord(const std::string& id, const std::string& dropId, const std::string& productId) {
  const auto q = CraftingText;
  return "{\"id\":" + q(id) + ",\"dropId\":" + q(dropId) + ",\"productId\":" + q(productId) + ",\"icon\":" + q("") +
         ",\"canRemoveAfterRepair\":false,\"completeBtnKeyOverride\":" + q("") + "}";
}

// Products, Requirements and Factories are spliced in as they stand, so malformed JSON in a spec
// breaks the whole document. RecipeType is not written here. A spec with Time(20),
// On(R"(["bench_1"])") and NoAdverts() gives timeInSeconds 20, that one factory and
// canAccelerationForAdv false, while exp stays 0.
std::string RecipeFactoryRecord(const RecipeSpec& s) {
  const auto q = CraftingText;
  // Spells out the JSON words, because std::to_string on a bool would give 1 or 0.
  const auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  return "{\"id\":" + q(s.Id) + ",\"rarity\":0,\"stackSize\":1,\"products\":" + s.Products +
         ",\"requirements\":" + s.Requirements + ",\"needRecipe\":" + b(s.NeedRecipe) +
         ",\"lvl\":" + std::to_string(s.Lvl) + ",\"timeInSeconds\":" + std::to_string(s.TimeInSeconds) +
         ",\"overrideInventoryIcon\":" + q("") + ",\"exp\":" + std::to_string(s.Exp) + ",\"hideRecipe\":" + b(s.Hide) +
         ",\"isExperimental\":" + b(s.Experimental) + ",\"factories\":" + s.Factories +
         ",\"craftProductType\":0,\"canAccelerationForAdv\":" + b(s.CanAccelerationForAdv) + "}";
}

// Shares its first members with the factory record but ends in backgroundIcon and recipeType.
// Factories, Experimental and CanAccelerationForAdv are not written, so On, IsExperimental and
// NoAdverts have no effect on a craft recipe.
std::string RecipeCraftRecord(const RecipeSpec& s) {
  const auto q = CraftingText;
  const auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  return "{\"id\":" + q(s.Id) + ",\"rarity\":0,\"stackSize\":1,\"products\":" + s.Products +
         ",\"requirements\":" + s.Requirements + ",\"needRecipe\":" + b(s.NeedRecipe) +
         ",\"lvl\":" + std::to_string(s.Lvl) + ",\"timeInSeconds\":" + std::to_string(s.TimeInSeconds) +
         ",\"overrideInventoryIcon\":" + q("") + ",\"exp\":" + std::to_string(s.Exp) + ",\"hideRecipe\":" + b(s.Hide) +
         ",\"backgroundIcon\":" + q("") + ",\"recipeType\":" + std::to_string(s.RecipeType) + "}";
}

// Requirement, pull and durabilityCoefficient are raw JSON, while the id is plain text that gets
// encoded here. The factory list is fixed as empty, so this record names no table of its own.
std::string ParsingRecord(const std::string& id, const std::string& requirement, const std::string& pull,
                                 const std::string& durabilityCoefficient, int timeInSeconds, float recipeExp) {
  const auto q = CraftingText;
  // std::to_string writes a float with six decimals, so a recipeExp of 4 appears as 4.000000 and
  // finer digits are lost.
  return "{\"id\":" + q(id) + ",\"rarity\":0,\"stackSize\":1,\"requirement\":" + requirement +
         ",\"factories\":[],\"resourcesPull\":" + pull + ",\"durabilityCoefficient\":" + durabilityCoefficient +
         ",\"timeInSeconds\":" + std::to_string(timeInSeconds) + ",\"recipeExp\":" + std::to_string(recipeExp) + "}";
}

// Items and lvlMap are raw JSON; iconOverride is plain text and may be empty. The boost and weight
// are written with six decimals, so 0.25 becomes 0.250000. As changePrice is unsigned, a negative
// argument would wrap to a large number.
std::string CategoryRecord(const std::string& id, const std::string& items, long long expBonusTime,
                                  unsigned changePrice, float boost, float weight, const std::string& lvlMap,
                                  const std::string& iconOverride) {
  const auto q = CraftingText;
  return "{\"id\":" + q(id) + ",\"items\":" + items + ",\"expBonusTime\":" + std::to_string(expBonusTime) +
         ",\"changePrice\":" + std::to_string(changePrice) + ",\"boostCoefficient\":" + std::to_string(boost) +
         ",\"weight\":" + std::to_string(weight) + ",\"categoryLvlMap\":" + lvlMap +
         ",\"overrideCategoryIconName\":" + q(iconOverride) + "}";
}

// The rarity is fixed as common. FuelRecord("coal", 10, 100) gives a stack size of 10 and 100
// seconds of fuel time.
std::string FuelRecord(const std::string& id, int stackSize, long long seconds) {
  const auto q = CraftingText;
  return "{\"id\":" + q(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) +
         ",\"fuelTimeSeconds\":" + std::to_string(seconds) + ",\"rarityId\":" + q("common") + "}";
}

}  // namespace cairn::testsupport
