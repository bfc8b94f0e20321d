/*
 * Extends the item tests' document with a collection of experience boosts and loads it as version
 * 1. The 90 minute boost is optional, so a test can compare definitions with and without it.
 */
#include "tests/logic/survival/boost_test_defs.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::items_test {

// The factor is inserted without quotes, so it has to be the text of a JSON number, such as 1.5.
std::string BoostItem(const std::string& id, int minutes, const std::string& koeff) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":5,\"durationMin\":" + std::to_string(minutes) +
         ",\"expBoostKoeff\":" + koeff + "}";
}

std::shared_ptr<Definitions> BoostDefs(bool withBoost90) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  std::string doc = Document();
  // Opens the document's outer array again; the text added next closes it.
  doc.pop_back();
  doc += ",{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[" + BoostItem("boost30", 30, "2") + "," +
         BoostItem("boost60", 60, "1.5") + (withBoost90 ? "," + BoostItem("boost90", 90, "3") : "") + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

}  // namespace cairn::items_test
