#pragma once
// The locations tests' document over the items tests' records (whose home_location comes first):
// a second home location, three islands in two regions, the global-map constants, the island objects of one
// island (a resource with a wood drop, a mob of two looks, a key chest, a door, a lever, a fog,
// an armed trap, a pet point) and the maps of two islands.

#include <memory>
#include <string>
#include <vector>

#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/location_record.h"

namespace cairn {
class Definitions;
}  // namespace cairn

namespace cairn::locations_test {

using items_test::Quoted;
using testsupport::LocationRecord;
using testsupport::LocationSpec;

std::string Spawnable(const std::string& id, const std::string& variants, const std::string& own);
std::string One(const std::string& name);

std::string Unlock(const std::string& type);

std::string EnemyRecord(const std::string& id, const std::string& tags);

std::string Point(int id, const std::vector<std::string>& presets, int x, const std::string& extra = "",
                  const std::string& levers = "", const std::string& fogs = "");

std::string Preset(const std::string& id, const std::string& allowed);

std::string MapRecord(const std::string& id, const std::vector<std::string>& points);

std::string Coll(const std::string& type, const std::vector<std::string>& rows);

// The locations after the items tests' home_location, in definitions order.
std::vector<LocationSpec> DefaultLocations();

std::string LocationsDocument(const std::vector<LocationSpec>& locations);

std::shared_ptr<Definitions> MakeDefs(const std::vector<LocationSpec>& locations = DefaultLocations());

}  // namespace cairn::locations_test
