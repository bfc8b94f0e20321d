// The items tests' definitions, compiled once for every test that uses them.

#include "tests/logic/items/items_test_defs.h"

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "logic/building/resource_game_item.h"
#include "logic/commerce/commerce_definition_types.h"
#include "logic/crafting/crafting_library.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/items_definition_types.h"
#include "logic/locations/locations_library.h"
#include "logic/survival/consumables.h"
#include "logic/survival/survival_definition_types.h"
#include "tests/support/logic/location_record.h"

namespace cairn::items_test {

// Produces a JSON string whose value itself has quotes around it: stone becomes "\"stone\"", and
// empty text becomes "\"\"", which is not an empty JSON string. The text is not escaped, so a
// quote or backslash in it would break the document.
std::string Quoted(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

// Leaves out rarityId, which is the one difference from Resource.
std::string PlainItem(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) + "}";
}

// The rarityId refers to the "common" row of RarityConfig in Document.
std::string Resource(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) +
         ",\"rarityId\":" + Quoted("common") + "}";
}

// Only the id, item type, durability and the two overrides vary; the damage and stat numbers are
// the same for each weapon, so a test cannot tell two weapons apart by them. Item type and rarity
// go through Quoted, while tags and stat names are plain JSON strings; the two forms are not
// interchangeable.
std::string WeaponRecord(const std::string& id, int durability, const std::string& itemType,
                         const std::string& overridePrefab, const std::string& overrideIcon) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":1,\"itemType\":" + Quoted(itemType) +
         ",\"physD\":10.5,\"elemD\":1,\"pierceD\":0.25,\"poisonD\":0,\"bleedingD\":2,"
         "\"physPabs\":1,\"elemPabs\":0,\"piercePabs\":0,\"physPpct\":0,\"elemPpct\":0.01,\"piercePpct\":0,"
         "\"poisonPabs\":0,\"bleedingPabs\":0,\"poisonPpct\":0,\"bleedingPpct\":0,\"accuracy\":0.9,"
         "\"durability\":" +
         std::to_string(durability) +
         ",\"critChance\":0.1,\"critMult\":1.5,\"range\":2,\"apS\":1.25,\"itemLevel\":3,"
         "\"statBuffsAbs\":{\"Accuracy\":0.5},\"statBuffsPct\":{},\"gearScore\":12,"
         "\"overridePrefab\":" +
         Quoted(overridePrefab) + ",\"effectsSprites\":[],\"overrideIconName\":" + Quoted(overrideIcon) +
         ",\"angle\":90,\"visualPreset\":" + Quoted("Standard") +
         ",\"findTargetRadius\":4,\"overrideReachDistance\":0,\"projectilePrefab\":" + Quoted("") +
         ",\"projectileSpeed\":0,\"projectileFlyDistance\":0,\"projectileOffset\":{\"X\":0,\"Y\":1.5,\"Z\":0},"
         "\"chanceToChop\":0,\"rarityId\":" +
         Quoted("uncommon") + ",\"tags\":[\"blade\",\"iron\"],\"randomAbilities\":{\"sharp\":2}}";
}

// The set id, armour type and item level are fixed, so pieces built here share the "leather" set
// and differ by id, durability, equip type, physArm and gearScore.
std::string ArmorRecord(const std::string& id, int durability, const std::string& equipType,
                        int physArm, int gearScore) {
  return "{\"id\":" + Quoted(id) + ",\"setId\":" + Quoted("leather") +
         ",\"rarity\":0,\"stackSize\":1,\"equipType\":" + Quoted(equipType) + ",\"armorType\":" + Quoted("ArmorLight") +
         ",\"durability\":" + std::to_string(durability) + ",\"physArm\":" + std::to_string(physArm) +
         ",\"elemArm\":1,\"pierceArm\":0,\"poisonArm\":0,\"bleedingArm\":0,\"hideHair\":true,"
         "\"hideBeard\":false,\"itemLevel\":2,\"statBuffsAbs\":{\"PhysicalDefence\":2},\"statBuffsPct\":{},"
         "\"gearScore\":" + std::to_string(gearScore) + ",\"overrideIconName\":" +
         Quoted("") + ",\"rarityId\":" + Quoted("common") + ",\"tags\":[],\"randomAbilities\":{}}";
}

// ConsumableWith searches this text for "cooldownTime":1.5 and "onUseDrop":{} exactly as written.
// Changing either default, or adding a space, makes that search fail.
std::string ConsumableRecord(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) +
         ",\"healthTickValue\":2,\"healthTicks\":5,\"staminaTickValue\":0,\"staminaTicks\":0,"
         "\"consumableType\":" + Quoted("Food") + ",\"buffs\":[],\"effectsToRemove\":[],"
         "\"immunityCombinationType\":" + Quoted("Addition") + ",\"onUseDrop\":{},\"hungerTickValue\":3,"
         "\"hungerTicks\":4,\"thirstTickValue\":0,\"thirstTicks\":0,\"cooldownTime\":1.5,"
         "\"cooldownColor\":" + Quoted("#FF0000") + ",\"tags\":[]}";
}

// Stack size is fixed at 1 and only the capacity varies; bag6 and bag4 in Document carry theirs in
// their names.
std::string BagRecord(const std::string& id, int capacity) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":1,\"capacity\":" + std::to_string(capacity) + "}";
}

// levels is the text of zero or more rows already joined with commas, without the surrounding
// brackets.
std::string Document(const std::string& levels) {
  // The optional collection brings its own trailing comma. With no levels the whole piece is empty
  // and the array starts directly with the resources, so no stray comma is left.
  const std::string levelCollection =
      levels.empty() ? std::string() : "{\"TypeName\":\"CommonModules.PlayerStatsDef\",\"Data\":[" + levels + "]},";
  // Tests rely on the numbers here, for example stacks of 5 for stone, 10 for fiber and 3 for
  // rope, or a durability of 0 for weapon_hand against 30 for fists. The location is
  // LocationSpec's default, the home_location that a game document needs.
  return "[" + levelCollection + "{\"TypeName\":\"CommonModules.ResourceGameItem\",\"Data\":[" + Resource("stone", 5) +
         "," + Resource("fiber", 10) + "," + Resource("sand", 1000) +
         "]},{\"TypeName\":\"SharedLogic.Defs.Items.GameItemDef\",\"Data\":[" + PlainItem("shell", 7) + "," +
         PlainItem("rope", 3) + "]},{\"TypeName\":\"CommonModules.Consumables\",\"Data\":[" +
         ConsumableRecord("apple", 3) + "]},{\"TypeName\":\"CommonModules.Weapon\",\"Data\":[" +
         WeaponRecord("sword", 100, "OnehandedSword", "", "") + "," +
         WeaponRecord("axe", 80, "TwohandedAxe", "axe_model", "axe_special") + "," +
         WeaponRecord("weapon_hand", 0, "Hands", "", "") + "," + WeaponRecord("fists", 30, "Hands", "", "") +
         "]},{\"TypeName\":\"CommonModules.ArmorDef\",\"Data\":[" + ArmorRecord("helm", 50) + "," +
         ArmorRecord("plate", 60, "Plate", 10, 7) + "]},{\"TypeName\":\"CommonModules.BagDef\",\"Data\":[" +
         BagRecord("bag6", 6) + "," + BagRecord("bag4", 4) + "]},{\"TypeName\":\"CommonModules.CoinsDef\",\"Data\":[" +
         PlainItem("coins", 1000) + "]},{\"TypeName\":\"CommonModules.GameConstantsDef\",\"Data\":[" + kConstants +
         "]},{\"TypeName\":\"CommonModules.RarityConfig\",\"Data\":[{\"id\":" + Quoted("common") +
         ",\"bgColor\":" + Quoted("#808080") + ",\"localizationKey\":" + Quoted("rarity_common") +
         ",\"textColor\":" + Quoted("#FFFFFF") + "}]}," +
         testsupport::LocationCollection(testsupport::LocationRecord({})) + "," + testsupport::SurvivalCollections() +
         "]";
}

// Each type named in a test document has to be registered here before the document is read. The
// item-use and locations tests build their catalogues with this function too, so a registration
// added or removed affects them as well.
DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  RegisterItemsDefinitionTypes(catalogue);
  RegisterSurvivalDefinitionTypes(catalogue);
  RegisterLocationsDefinitionTypes(catalogue);
  // Item kinds whose modules register them; the items tests need them as kinds.
  catalogue.Register<ResourceGameItem>();
  RegisterCommerceDefinitionTypes(catalogue);
  RegisterCraftingAndBuildingDefinitionTypes(catalogue);
  return catalogue;
}

// Reads the same document as SharedDefs but into a separate object, so definitions must not be
// compared by address between the two. The catalogue is declared first and is therefore destroyed
// after the definitions built with it.
const Definitions& Defs() {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  static const Definitions definitions = Definitions::FromDocument(Document(), catalogue, 1);
  return definitions;
}

}  // namespace cairn::items_test
