#pragma once
// The travel tests' document: the locations tests' one with a paid island, an island for level
// 5, two motorcycle models and raft rows.

#include <memory>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "locations_test_defs.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::locations_test {

// The bike burns rope (3 a stack), 10 charge a unit, up to 100; it starts at 95. A second model
// of 99 charge. Raft rows: home to isle_a 600 s and back 700 s; isle_b to home 300 s.
inline std::string TravelDocument(const std::string& energyKoeff = "4", const std::string& fastKoeff = "2") {
  auto specs = DefaultLocations();
  specs.push_back({.Id = "isle_paid", .Type = "RegularIsland", .IsOpened = false,
                   .FirstEnterRequirements = "{\"shell\":2}"});
  specs.push_back({.Id = "isle_high", .Type = "RegularIsland", .PlayerLvl = 5});
  std::string doc = LocationsDocument(specs);
  auto swap = [&doc](const std::string& from, const std::string& to) { doc.replace(doc.find(from), from.size(), to); };
  swap("\"energyFromTimeKoeff\":4", "\"energyFromTimeKoeff\":" + energyKoeff);
  swap("\"fastTravelTimeKoeff\":2", "\"fastTravelTimeKoeff\":" + fastKoeff);
  doc.pop_back();
  auto bike = [](const std::string& id, int maxCharge) {
    return "{\"id\":" + Quoted(id) + ",\"icon\":" + Quoted("") + ",\"prefabName\":" + Quoted(id + "_model") +
           ",\"maxHealth\":50,\"maxCharge\":" + std::to_string(maxCharge) +
           ",\"startCharge\":95,\"maxSlots\":6,\"unlockedSlots\":3,\"fuelResourceId\":" + Quoted("rope") +
           ",\"chargeInFuelUnit\":10}";
  };
  auto raft = [](const std::string& from, const std::string& to, int seconds) {
    return "{\"fromId\":" + Quoted(from) + ",\"toId\":" + Quoted(to) + ",\"travelTime\":" + std::to_string(seconds) +
           "}";
  };
  return doc + "," + Coll("MotorcycleSettings", {bike("bike", 100), bike("bike_99", 99)}) + "," +
         Coll("MotorcycleConstants", {"{\"playerMotorcycleID\":" + Quoted("bike") + ",\"prebuildID\":" +
                                      Quoted("factory_motorbike_lvl_0") + ",\"fuelOfferInfo\":[]}"}) +
         "," +
         Coll("RaftTravelTime", {raft("home_location", "isle_a", 600), raft("isle_a", "home_location", 700),
                                 raft("isle_b", "home_location", 300)}) +
         "]";
}

inline std::shared_ptr<Definitions> TravelDefs(const std::string& energyKoeff = "4", const std::string& fastKoeff = "2",
                                        int32_t version = 1) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return std::make_shared<Definitions>(
      Definitions::FromDocument(TravelDocument(energyKoeff, fastKoeff), catalogue, version));
}

}  // namespace cairn::locations_test
