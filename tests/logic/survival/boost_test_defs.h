#pragma once
// Experience-boost items over the items tests' records.

#include <memory>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/items/items_test_defs.h"  // in tests/
#include "logic/survival/exp_boost_module.h"

namespace cairn::items_test {

inline std::string BoostItem(const std::string& id, int minutes, const std::string& koeff) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":5,\"durationMin\":" + std::to_string(minutes) +
         ",\"expBoostKoeff\":" + koeff + "}";
}

// The items tests' records with the boosts "boost30" (30 minutes, x2) and "boost60" (60, x1.5),
// and "boost90" (90, x3) unless left out.
inline std::shared_ptr<Definitions> BoostDefs(bool withBoost90 = true) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  std::string doc = Document();
  doc.pop_back();
  doc += ",{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[" + BoostItem("boost30", 30, "2") + "," +
         BoostItem("boost60", 60, "1.5") + (withBoost90 ? "," + BoostItem("boost90", 90, "3") : "") + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

}  // namespace cairn::items_test
