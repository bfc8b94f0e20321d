// The banner records and the view of the banners' flags, compiled once for every test that uses them.

#include "tests/support/logic/banner_record.h"

#include "logic/progression/banners_module.h"

namespace cairn::testsupport {

// Text values carry a second pair of quotes inside the JSON string: the id sale is written as
// "\"sale\"". The location id in the list has only the plain pair.
std::string BannerRecord(const std::string& id, int minLevel) {
  return "{\"id\":\"\\\"" + id +
         "\\\"\",\"bannerImage\":\"\\\"banner_art\\\"\",\"prefabName\":\"\\\"banner_view\\\"\",\"showOnGm\":true,"
         "\"locationIdsToShow\":[\"home_location\"],\"showTime\":3.5,\"weight\":1,\"windowToOpen\":\"\\\"Shop\\\"\","
         "\"windowShowParam\":\"null\",\"characterMinLvl\":" +
         std::to_string(minLevel) + "}";
}

std::string BannerCollection(const std::vector<std::string>& records) {
  std::string out = "{\"TypeName\":\"CommonModules.BannerDef\",\"Data\":[";
  // The comma goes before every record but the first, so an empty list still gives a valid empty
  // array.
  for (size_t i = 0; i < records.size(); ++i) out += (i == 0 ? "" : ",") + records[i];
  return out + "]}";
}

std::vector<std::string> BannerFlags(BannersModule& banners, const IDefinitions& definitions) {
  std::vector<std::string> out;
  // The cast is unchecked and relies on the module's state being a BannersModuleState.
  for (const BannerFlag& flag : static_cast<BannersModuleState&>(banners.ModuleState()).BannersState) {
    const BannerDef* def = nullptr;
    // A flag's key is not the text id, so the banner is looked up in the definitions to get a
    // readable name.
    const std::string id = definitions.TryGetValue(flag.Key.Value, def) ? def->Id : "?";
    out.push_back(id + (flag.Value ? " on" : " off"));
  }
  return out;
}

}  // namespace cairn::testsupport
