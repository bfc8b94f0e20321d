// The items tests' definitions, compiled once for every test that uses them.

#include "tests/logic/items/items_test_defs.h"

namespace cairn::items_test {

std::string Document(const std::string& levels) {
  const std::string levelCollection =
      levels.empty() ? std::string() : "{\"TypeName\":\"CommonModules.PlayerStatsDef\",\"Data\":[" + levels + "]},";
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

const Definitions& Defs() {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  static const Definitions definitions = Definitions::FromDocument(Document(), catalogue, 1);
  return definitions;
}

}  // namespace cairn::items_test
